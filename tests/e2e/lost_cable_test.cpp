// The cable pulled out: the emulated phone goes away with its pseudo-terminal in the middle
// of a job, and comes back under the same link.
#include <QDir>
#include <QProgressBar>
#include <functional>

#include "explorer/Unit6.h"
#include "phone_fixture.h"
#include "support/command_end.h"

namespace {

// Records, at each message box, whether the transfer window still waits beneath it.
struct WatchingPrompts : ScriptedPrompts {
  void message(const QString& text, platform::Icon icon, const QString& title) override {
    if (onMessage) onMessage();
    ScriptedPrompts::message(text, icon, title);
  }
  std::function<void()> onMessage;
  bool windowWaitsUnderTheBox = false;
};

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
  runToEnd(w, [&] { runGuarded([&] { w.copyCommand(); }); });  // as the key's handler runs it
  pull.stop();

  ASSERT_FALSE(phone) << "the download ended before the cable was pulled";
  const QStringList messages = prompts.messages();
  // The failure path's box is the one word: nothing after it says again that the copy failed.
  ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
  EXPECT_TRUE(messages[0].startsWith(w.line(kLineErrorPrefix) + QStringLiteral("Port ") + device))
      << messages[0].toStdString();
  EXPECT_EQ(w.state.transferDialog, nullptr);
  EXPECT_FALSE(w.port->isOpen());
  expectTimersStopped();
  EXPECT_TRUE(QDir(pc.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
  EXPECT_EQ(w.statusPanelText(0), w.line(kLineNotConnected));

  plugBackIn();
}

// The cable goes in the middle of an upload: the window is gone by the time the box says
// why, so that it does not go on waiting for the phone under the box, and that box is the one
// word of the end.
TEST_F(LostCable, DuringAnUploadTheWindowGoesWithTheOneMessage) {
  const QString device = QString::fromStdString(phone->devicePath());
  {
    QFile file(QDir(pc.path()).filePath(QStringLiteral("big.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(60000, 'u'));
  }
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  w.PCFolderListing(pc.path());
  const auto found = w.pcPane->listPC()->findItems(QStringLiteral("big.bin"), Qt::MatchExactly, 0);
  ASSERT_EQ(found.size(), 1);
  w.pcPane->listPC()->selectOnly(w.pcPane->listPC()->indexOfTopLevelItem(found.first()));
  w.activatePCPane();
  QTimer pull;
  QObject::connect(&pull, &QTimer::timeout, [&] {
    TForm6* dialog = w.state.transferDialog;
    if (phone && dialog && dialog->ProgressBar1->value() >= 4096) phone.reset();
  });
  pull.start(5);
  {
    WatchingPrompts watching;
    watching.onMessage = [&] {
      TForm6* dialog = w.state.transferDialog;
      watching.windowWaitsUnderTheBox = dialog && (dialog->isVisible() || dialog->SilenceTimer->isActive());
    };
    runToEnd(w, [&] { runGuarded([&] { w.copyCommand(); }); });  // as the key's handler runs it
    pull.stop();

    ASSERT_FALSE(phone) << "the upload ended before the cable was pulled";
    pumpEvents(100);
    ASSERT_EQ(watching.messages().size(), 1) << watching.messages().join(u'|').toStdString();
    EXPECT_EQ(watching.messages()[0], w.line(kLineErrorPrefix) + QStringLiteral("Port ") + device +
                                          QStringLiteral(" is gone (the cable or the device was disconnected)"));
    EXPECT_EQ(watching.shown.back().icon, platform::Icon::Error);
    EXPECT_FALSE(watching.windowWaitsUnderTheBox);
  }
  EXPECT_EQ(w.state.transferDialog, nullptr);
  EXPECT_FALSE(w.port->isOpen());
  expectTimersStopped();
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
