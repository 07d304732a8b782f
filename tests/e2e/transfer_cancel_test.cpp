// A Cancel the user chose in the transfer window: the copy ends with the word that it did not
// finish, said as information, not as an error.
#include <QDir>
#include <QProgressBar>

#include "explorer/Unit6.h"
#include "phone_fixture.h"
#include "support/command_end.h"

namespace {

class TransferCancel : public PhoneTest {
 protected:
  phonesim::Options phoneOptions() const override {
    phonesim::Options options = PhoneTest::phoneOptions();
    options.baud = 115200;  // a copy of some seconds, to cancel in the middle of
    return options;
  }
  void SetUp() override {
    PhoneTest::SetUp();
    writeFile(QStringLiteral("mmc/long.bin"), 60000);
    writeFile(QStringLiteral("mmc/Pictures/long.bin"), 60000);
    QFile file(QDir(pc.path()).filePath(QStringLiteral("big.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(60000, 'u'));
  }

  // Runs the copy from `pane` with the one row `caption` selected, and presses Cancel once
  // the first part of the file has moved.
  void copyAndCancel(PaneList* pane, const QString& caption) {
    const auto found = pane->findItems(caption, Qt::MatchExactly, 0);
    ASSERT_EQ(found.size(), 1) << caption.toStdString();
    pane->selectOnly(pane->indexOfTopLevelItem(found.first()));
    if (pane == w.phonePane->ListMO())
      w.activatePhonePane();
    else
      w.activatePCPane();
    bool cancelled = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      TForm6* dialog = w.state.transferDialog;
      if (cancelled || !dialog || dialog->ProgressBar1->value() < 4096) return;
      cancelled = true;
      dialog->CancelButton->click();
    });
    user.start(5);
    runToEnd(w, [&] { runGuarded([&] { w.copyCommand(); }); });
    user.stop();
    ASSERT_TRUE(cancelled) << "the copy ended before Cancel";
  }

  QTemporaryDir pc;
};

TEST_F(TransferCancel, IsSaidAsInformationInEveryDirection) {
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  w.PCFolderListing(pc.path());
  const std::pair<bool, const char*> copies[] = {
      {true, "big.bin"}, {false, "long.bin"}, {false, "[Pictures]"}};  // up, down, a phone folder down
  for (const auto& [upload, caption] : copies) {
    SCOPED_TRACE(caption);
    prompts.shown.clear();
    copyAndCancel(upload ? w.pcPane->listPC() : w.phonePane->ListMO(), QString::fromLatin1(caption));
    ASSERT_EQ(prompts.messages(), QStringList{w.line(kLineTransferUnfinished)});
    EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Information);
    EXPECT_EQ(w.state.transferDialog, nullptr);
    EXPECT_TRUE(w.port->isOpen());
    ASSERT_TRUE(waitListed());
  }
  EXPECT_FALSE(QFile::exists(tree.filePath(QStringLiteral("mmc/big.bin"))));
  EXPECT_FALSE(QFile::exists(pc.filePath(QStringLiteral("long.bin"))));
  EXPECT_FALSE(QFile::exists(pc.filePath(QStringLiteral("Pictures/long.bin"))));
}

}  // namespace
