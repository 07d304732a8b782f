// The cable pulled out: the emulated phone goes away with its pseudo-terminal in the middle
// of a job, and comes back under the same link.
#include <QDir>
#include <QProgressBar>

#include "explorer/Unit6.h"
#include "phone_fixture.h"

namespace {

class LostCable : public PhoneTest {
 protected:
  phonesim::Options phoneOptions() const override {
    phonesim::Options options = PhoneTest::phoneOptions();
    options.link = linkPath().toStdString();
    options.baud = 115200;  // a download of some seconds, to pull the cable in the middle of
    return options;
  }
  void SetUp() override {
    PhoneTest::SetUp();
    writeFile(QStringLiteral("mmc/long.bin"), 60000);
    w.port->setPortName(linkPath());
  }
  QString linkPath() const { return links.filePath(QStringLiteral("phone")); }

  // Waits for the device to come back under its link and connects again.
  void plugBackIn() {
    startPhone(phoneOptions());
    w.port->setPortName(linkPath());
    prompts.shown.clear();
    connectForFiles();
    // The connection lists the folder the user was in when the cable went.
    EXPECT_GT(w.phonePane->ListMO()->rowCount(), 0);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  }

  QTemporaryDir links;
  QTemporaryDir pc;
};

TEST_F(LostCable, DuringADownloadTheJobEndsWithTheFailureAndTheNextConnectionWorks) {
  const QString device = QString::fromStdString(phone->devicePath());
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  w.PCFolderListing(pc.path());
  w.phonePane->ListMO()->selectOnly(rowIndex(QStringLiteral("long.bin")));
  w.activatePhonePane();
  // The cable goes once the first part of the file is in.
  QTimer pull;
  QObject::connect(&pull, &QTimer::timeout, [&] {
    TForm6* dialog = w.state.transferDialog;
    if (phone && dialog && dialog->ProgressBar1->value() >= 4096) phone.reset();
  });
  pull.start(5);
  runGuarded([&] { w.copyCommand(); });  // as the key's handler runs it
  pull.stop();

  ASSERT_FALSE(phone) << "the download ended before the cable was pulled";
  const QStringList messages = prompts.messages();
  ASSERT_EQ(messages.size(), 2) << messages.join(u'|').toStdString();
  EXPECT_TRUE(messages[0].startsWith(w.line(kLineErrorPrefix) + QStringLiteral("Port ") + device))
      << messages[0].toStdString();
  EXPECT_TRUE(messages[1].startsWith(w.line(kLineTransferUnfinished))) << messages[1].toStdString();
  EXPECT_EQ(w.state.transferDialog, nullptr);
  EXPECT_FALSE(w.port->isOpen());
  expectTimersStopped();
  EXPECT_TRUE(QDir(pc.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
  EXPECT_EQ(w.statusPanelText(0), w.line(kLineNotConnected));

  plugBackIn();
}

TEST_F(LostCable, WhileBrowsingTheWindowFallsBackToNotConnected) {
  const QString device = QString::fromStdString(phone->devicePath());
  connectForFiles();
  phone.reset();
  ASSERT_TRUE(waitUntil([&] { return !prompts.messages().isEmpty(); }, 5000));
  EXPECT_TRUE(prompts.messages().first().startsWith(w.line(kLineErrorPrefix) + QStringLiteral("Port ") + device))
      << prompts.messages().first().toStdString();
  expectNotConnectedAfterFailure();

  plugBackIn();
}

}  // namespace
