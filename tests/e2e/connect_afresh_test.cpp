// Connecting for file work starts from its first step whatever was shown or left behind: a
// backup started from the contacts page connects there, and one that fails leaves Connect
// working, on that page and on the file manager's.
#include "explorer/Unit6.h"
#include "phone_fixture.h"
#include "support/command_end.h"

namespace {

class ConnectAfresh : public QuickPhoneTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void backUpFromTheContactsPage() {
    w.Page->setCurrentWidget(w.contactsSheet);
    connectForSms();
    prompts.folders.push_back(parent.path());
    runToEnd(w, [&] { w.backupClick(); });
  }

  // Connects for file work on the page shown, and the pane lists the phone's root.
  void expectConnectWorks() {
    prompts.shown.clear();
    if (w.port->isOpen()) w.Przkumnk1Click();  // disconnects
    connectForFiles();
    ASSERT_TRUE(waitListed());
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("[mmc]"), QStringLiteral("[user]")}));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  }

  QTemporaryDir parent;
};

TEST_F(ConnectAfresh, ABackupFromTheContactsPageConnectsThere) {
  backUpFromTheContactsPage();
  const QString summary = prompts.messages().value(prompts.messages().size() - 1);
  EXPECT_EQ(prompts.messages().size(), 1) << prompts.messages().join(u'|').toStdString();
  EXPECT_TRUE(summary.contains(
      w.line(kLineBackupMemoryDone).arg(QStringLiteral("mmc")).arg(5).arg(GroupDigits(cardBytesUsed()))))
      << summary.toStdString();
}

// The phone drops the line in the middle of the backup's copy, or the user closes its window.
TEST_P(ConnectAfresh, AFailedBackupLeavesConnectWorking) {
  phone->addFault(GetParam());
  if (std::string(GetParam()) == "split=1:5") {
    // A slow line, and the user closes the transfer window as soon as it is up.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (!w.state.transferDialog || !w.state.transferDialog->isVisible()) return;
      w.state.transferDialog->reject();
      phone->clearFaults();  // the rest of the backup goes at the line's speed
      closer.stop();
    });
    closer.start(50);
    backUpFromTheContactsPage();
  } else {
    backUpFromTheContactsPage();
  }
  ASSERT_FALSE(prompts.messages().isEmpty());
  phone->clearFaults();

  expectConnectWorks();  // on the contacts page
  w.Page->setCurrentWidget(w.TabSheet1);
  expectConnectWorks();
}

INSTANTIATE_TEST_SUITE_P(Failures, ConnectAfresh, ::testing::Values("hangup-after=6", "split=1:5"),
                         [](const ::testing::TestParamInfo<const char*>& test) {
                           return test.index == 0 ? std::string("LineDropped") : std::string("UserCancels");
                         });

}  // namespace
