// The explorer page's keys, popup menu and phone pane actions reach their handlers by the
// active-pane rule; the popup's shortcuts win over the lists' own keys.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <QTest>

#include "support/printers.h"
#include "support/window_fixture.h"

namespace {

class Commands : public WindowTest {
 protected:
  // Focus and shortcuts need an active window. A fatal failure in SetUp() makes GoogleTest skip
  // the test's body.
  void SetUp() override { ASSERT_TRUE(showActive(w)); }
  void focus(QWidget* widget) {
    widget->setFocus();
    // Focus may arrive only through the event loop, hence the wait. A failed ASSERT leaves this
    // helper alone: the test is marked as failed, but its body runs on.
    ASSERT_TRUE(waitUntil([&] { return widget->hasFocus(); }, 2000));
  }
  // Gives a row the look of a folder: "mmc" becomes the caption "[mmc]", with kDirSizeText in the
  // next column.
  static PaneRow folderRow(const QString& name) { return PaneRow{u'[' + name + u']', {kDirSizeText}}; }
  // The state a connection for file work leaves: the phone pane's commands go to the line.
  void connectedForFiles() {
    // Both halves of the state are set by hand. The connect sequence is not run, so a step of
    // ToAtMode seen later comes from the command under test.
    w.port->open();
    w.state.connectedForFiles = true;
  }
};

struct InstallCase {
  // Becomes the suffix of the test's name, so it must be unique in the list and hold only letters,
  // digits and underscores.
  const char* name;
  QString caption;
  bool inPhonePane;
  bool visible;
};

class InstallItem : public Commands, public ::testing::WithParamInterface<InstallCase> {};

// The popup itself need not be on the screen: Pop1Popup() settles the item's visibility, and
// QAction::isVisible() reads that as a property of the action.
TEST_P(InstallItem, IsOfferedOnlyForAJavaFileOfThePcPane) {
  const InstallCase& c = GetParam();
  PaneList* pane = c.inPhonePane ? w.phonePane->ListMO() : w.pcPane->listPC();
  pane->setRows({PaneRow{c.caption, {QStringLiteral("10")}}});
  // Has to come before Pop1Popup(), since it makes this pane the active one. JarOnThePc and
  // JarOnThePhone have the same caption and differ in the pane alone.
  focus(pane);
  pane->selectOnly(0);
  w.Pop1Popup();
  EXPECT_EQ(w.Instalovat->isVisible(), c.visible);
}

// The end of the caption decides, and its case counts: "game.jar" and "game.jad" pass, "GAME.JAR"
// does not, "[game.jar]" ends in "]" and "game.jar.txt" in ".txt".
INSTANTIATE_TEST_SUITE_P(
    Captions, InstallItem,
    ::testing::Values(InstallCase{"JarOnThePc", QStringLiteral("game.jar"), false, true},
                      InstallCase{"JadOnThePc", QStringLiteral("game.jad"), false, true},
                      InstallCase{"UpperCaseJar", QStringLiteral("GAME.JAR"), false, false},
                      InstallCase{"FolderNamedLikeAJar", QStringLiteral("[game.jar]"), false, false},
                      InstallCase{"JarFollowedByTxt", QStringLiteral("game.jar.txt"), false, false},
                      InstallCase{"JarOnThePhone", QStringLiteral("game.jar"), true, false}),
    [](const auto& test) { return std::string(test.param.name); });

// --- the file commands' buttons and popup items ---------------------------------

TEST_F(Commands, EveryFileCommandIsOfferedOnEitherPane) {
  for (const bool phoneActive : {false, true}) {
    phoneActive ? w.activatePhonePane() : w.activatePCPane();
    for (QToolButton* button : {w.sbKopirovat, w.sbPrejmenovat, w.sbAdresar, w.sbSmazat, w.sbEditovat, w.sbNacist})
      EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
    for (QAction* item : {w.pAktualizovat, w.pKopirovat, w.pPrejmenovat, w.pNovyadresar, w.pSmazat})
      EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
  }
  // The install item stays out of the loop because it depends on the selected row. The loop ends
  // with the phone pane active, so the PC list must get the focus back before the popup is
  // prepared.
  w.pcPane->listPC()->setRows({PaneRow{QStringLiteral("game.jar"), {QStringLiteral("10")}}});
  focus(w.pcPane->listPC());
  w.pcPane->listPC()->selectOnly(0);
  w.Pop1Popup();
  EXPECT_TRUE(w.Instalovat->isVisible());
  EXPECT_TRUE(w.Instalovat->isEnabled());
}

// The test sets up no connection, so these controls must be usable without one.
TEST_F(Commands, TheSettingsItemAndTheMessageButtonsAreEnabled) {
  EXPECT_TRUE(w.Nastaven1->isEnabled());
  for (QPushButton* button : {w.smsPage().bNacist(), w.smsPage().button9(), w.smsPage().Button8(),
                              w.smsPage().button7(), w.smsPage().button6(), w.smsPage().button10()})
    EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
}

TEST_F(Commands, TheRefreshButtonStillListsThePcFolderAgain) {
  QTemporaryDir folder;
  w.PCFolderListing(folder.path());
  // Taken before the file is made, so that a fresh listing shows as exactly one row more, whatever
  // other rows the folder has.
  const int before = w.pcPane->listPC()->rowCount();
  // The temporary QFile closes at the end of the statement, so an empty new.txt is on the disk
  // before the click.
  QFile(folder.filePath(QStringLiteral("new.txt"))).open(QIODevice::WriteOnly);
  QTest::mouseClick(w.sbNacist, Qt::LeftButton);
  EXPECT_EQ(w.pcPane->listPC()->rowCount(), before + 1);
}

TEST_F(Commands, ThePopupShortcutsWinOverTheListsKeys) {
  int refreshes = 0;
  int keysSeen = 0;
  QObject::connect(w.pAktualizovat, &QAction::triggered, [&] { ++refreshes; });
  // The list's own handler is kept and called from the counting one, so the list would act as
  // usual if the key did reach it.
  const auto phoneKeys = w.phonePane->ListMO()->keyHandler;
  w.phonePane->ListMO()->keyHandler = [&](QKeyEvent* event) {
    ++keysSeen;
    return phoneKeys(event);
  };
  focus(w.phonePane->ListMO());
  QTest::keyClick(w.phonePane->ListMO(), Qt::Key_F5);
  // One refresh and no key seen: the shortcut took F5 before the list's handler could, and the
  // command did not run twice.
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(keysSeen, 0);
}

TEST_F(Commands, FiveWithThePhonePaneActiveAndNoFileConnectionOnlySaysToConnectFirst) {
  focus(w.phonePane->ListMO());
  ASSERT_TRUE(w.phonePaneActive());
  QTest::keyClick(w.phonePane->ListMO(), Qt::Key_F5);
  // Gives anything the key may have queued 100 ms to run, so that a walk started late would still
  // show in the step or the timer.
  pumpEvents(100);
  EXPECT_EQ(w.sequence->step(), ConnectSequence::Step::Idle);
  EXPECT_FALSE(w.Timer->isActive());
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineConnectObexFirst)});
}

TEST_F(Commands, FiveWithThePhonePaneActiveAndThePortOpenStartsANavigationWithoutMoving) {
  connectedForFiles();
  w.phonePane->setPhonePath(QStringList{QStringLiteral("mmc")});
  // The depth is the number of path parts plus one: 1 at the root, 2 for "mmc", 4 for three parts.
  w.phonePane->setPhonePathDepth(2);
  // Stands for the rest of an earlier answer. If the refresh left it there, it would precede the
  // XML of the new listing.
  w.state.listingBuffer = "<?xml left over";
  focus(w.phonePane->ListMO());
  QTest::keyClick(w.phonePane->ListMO(), Qt::Key_F5);
  EXPECT_EQ(w.sequence->step(), ConnectSequence::Step::ToAtMode);
  EXPECT_EQ(w.state.phoneReady, 1);
  EXPECT_TRUE(w.Timer->isActive());
  EXPECT_TRUE(w.state.listingBuffer.isEmpty());
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{QStringLiteral("mmc")});
  w.Timer->stop();
}

TEST_F(Commands, FiveWithThePcPaneActiveListsThePcFolderAgain) {
  QTemporaryDir folder;
  w.PCFolderListing(folder.path());
  focus(w.pcPane->listPC());
  const int before = w.pcPane->listPC()->rowCount();
  QFile(folder.filePath(QStringLiteral("new.txt"))).open(QIODevice::WriteOnly);
  QTest::keyClick(w.pcPane->listPC(), Qt::Key_F5);
  EXPECT_EQ(w.pcPane->listPC()->rowCount(), before + 1);
}

TEST_F(Commands, BackspaceGoesUpOnThePcButNotAboveTheRoot) {
  QTemporaryDir folder;
  QDir(folder.path()).mkdir(QStringLiteral("sub"));
  w.PCFolderListing(folder.filePath(QStringLiteral("sub")));
  focus(w.pcPane->listPC());
  QTest::keyClick(w.pcPane->listPC(), Qt::Key_Backspace);
  // Compared as QDir objects, so a trailing "/" on one side makes no difference.
  EXPECT_EQ(QDir(w.pcPane->currentPCPath()), QDir(folder.path()));

  w.PCFolderListing(QStringLiteral("/"));
  focus(w.pcPane->listPC());
  // The root has no parent, so the path must stay exactly "/".
  QTest::keyClick(w.pcPane->listPC(), Qt::Key_Backspace);
  EXPECT_EQ(w.pcPane->currentPCPath(), QStringLiteral("/"));
}

// Both the active mark and the focus have to move: commands follow the first, keys go to the
// second.
TEST_F(Commands, TheArrowsMoveBetweenThePanes) {
  focus(w.pcPane->listPC());
  QTest::keyClick(w.pcPane->listPC(), Qt::Key_Right);
  EXPECT_TRUE(w.phonePaneActive());
  EXPECT_TRUE(w.phonePane->ListMO()->hasFocus());
  QTest::keyClick(w.phonePane->ListMO(), Qt::Key_Left);
  EXPECT_TRUE(w.pcPaneActive());
  EXPECT_TRUE(w.pcPane->listPC()->hasFocus());
}

TEST_F(Commands, ACommandDoesNothingWhenNeitherPaneIsActive) {
  w.port->open();
  w.Timer->stop();  // its first tick would stop it anyway
  // Each pane's path line carries its active mark. With both cleared, refreshCommand() has no pane
  // to serve and must not fall back on one of them.
  w.pcPane->sPCCesta()->setActive(false);
  w.phonePane->sMOCesta()->setActive(false);
  w.refreshCommand();
  EXPECT_EQ(w.sequence->step(), ConnectSequence::Step::Idle);
  EXPECT_FALSE(w.Timer->isActive());
}

// --- the phone pane --------------------------------------------------------------

TEST_F(Commands, EnterOnAPhoneFolderAppendsItAndStartsTheWalk) {
  connectedForFiles();
  w.phonePane->ListMO()->setRows({folderRow(QStringLiteral("mmc")), folderRow(QStringLiteral("user"))});
  focus(w.phonePane->ListMO());
  w.phonePane->ListMO()->selectOnly(0);
  QTest::keyClick(w.phonePane->ListMO(), Qt::Key_Return);
  // The brackets come off the caption for the path, while the path line ends each part with a
  // backslash. The rows go at once, before the new listing has come.
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{QStringLiteral("mmc")});
  EXPECT_EQ(w.phonePane->phonePathDepth(), 2);
  EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\"));
  EXPECT_EQ(w.phonePane->ListMO()->rowCount(), 0);
  EXPECT_EQ(w.sequence->step(), ConnectSequence::Step::ToAtMode);
  EXPECT_TRUE(w.Timer->isActive());
  w.Timer->stop();
}

TEST_F(Commands, OpeningAFileRowOrNoRowChangesNothing) {
  w.phonePane->ListMO()->setRows({PaneRow{QStringLiteral("a.txt"), {QStringLiteral("3")}}});
  focus(w.phonePane->ListMO());
  QTest::keyClick(w.phonePane->ListMO(), Qt::Key_Return);  // no current row
  w.phonePane->ListMO()->selectOnly(0);
  w.ListMODblClick();
  EXPECT_TRUE(w.phonePane->phonePath().isEmpty());
  // Opening a folder empties the pane, so the row still being there shows that no walk was begun.
  EXPECT_EQ(w.phonePane->ListMO()->rowCount(), 1);
  EXPECT_EQ(w.sequence->step(), ConnectSequence::Step::Idle);
}

TEST_F(Commands, TheParentRowAndTheButtonsWalkUpAndToTheRoot) {
  connectedForFiles();
  w.phonePane->setPhonePath(QStringList{QStringLiteral("mmc"), QStringLiteral("Pictures"), QStringLiteral("Holiday")});
  w.phonePane->setPhonePathDepth(4);
  w.phonePane->ListMO()->setRows({PaneRow{QStringLiteral("[..]"), {}}, folderRow(QStringLiteral("x"))});
  w.phonePane->ListMO()->selectOnly(0);
  // "[..]" drops the last part, here "Holiday", instead of being appended as a name.
  w.ListMODblClick();
  EXPECT_EQ(w.phonePane->phonePath(), (QStringList{QStringLiteral("mmc"), QStringLiteral("Pictures")}));
  EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\Pictures\\"));

  w.Button5Click();  // also with the pane empty while the listing is on its way
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{QStringLiteral("mmc")});
  EXPECT_EQ(w.phonePane->phonePathDepth(), 2);
  EXPECT_TRUE(w.phonePaneActive());

  w.phonePane->setPhonePath({QStringLiteral("mmc"), QStringLiteral("Pictures")});
  w.phonePane->setPhonePathDepth(3);
  // A walk left half way. Going to the root must set this back to 0, or the next walk would not
  // begin at the first part.
  w.state.pathWalkIndex = 1;
  w.Button3Click();
  EXPECT_TRUE(w.phonePane->phonePath().isEmpty());
  EXPECT_EQ(w.phonePane->phonePathDepth(), 1);
  EXPECT_EQ(w.state.pathWalkIndex, 0);
  EXPECT_TRUE(w.phonePane->sMOCesta()->text().isEmpty());
  EXPECT_EQ(w.sequence->step(), ConnectSequence::Step::ToAtMode);
  w.Timer->stop();
}

// The refusal names the folder, and the link stays.
TEST_F(Commands, AFolderNameTooLongToSendIsRefusedBeforeThePathChanges) {
  connectedForFiles();
  // With the link set up above, the length of the name is what is left to refuse.
  const QString name(121, u'n');
  w.phonePane->ListMO()->setRows({folderRow(name)});
  w.phonePane->ListMO()->selectOnly(0);
  w.ListMODblClick();
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineNameTooLong) + name});
  EXPECT_TRUE(w.phonePane->phonePath().isEmpty());
  EXPECT_TRUE(w.port->isOpen());
  // Nothing has come out at the phone's end, so the refusal precedes any sending.
  EXPECT_TRUE(phone.take(100).isEmpty());
}

TEST_F(Commands, AFolderWithoutANameIsNeverEntered) {
  // The caption comes out as "[]". Without its brackets it is an empty name, which must not become
  // a part of the path.
  w.phonePane->ListMO()->setRows({folderRow(QString())});
  w.phonePane->ListMO()->selectOnly(0);
  w.ListMODblClick();
  EXPECT_TRUE(w.phonePane->phonePath().isEmpty());
  EXPECT_EQ(w.sequence->step(), ConnectSequence::Step::Idle);
}

}  // namespace
