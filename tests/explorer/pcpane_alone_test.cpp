// The PC pane on a bare page of its own, with no main window: real folders, its controls, and
// what it asks of the window it sits in.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/lines.h"
#include "explorer/pclisting.h"
#include "explorer/pcpane.h"
#include "support/config_home.h"
#include "support/desktop_folders.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"
#include "support/wait.h"

namespace {

// Puts a PC pane on a bare page and drives it through a temporary folder, checking the path, rows,
// buttons and free space it reports. The fixture makes the pane's controls, starts it and shows
// the page. What the pane asks of its window is noted as strings in a shared list, so a test
// clears that list before a step whose requests it compares in full. Two flags, read at the moment
// the pane asks, pretend that the phone pane is active or that a command is running. The later
// tests change the disk behind the pane and wait for the rows to follow.
QStringList captions(const PaneList& list) {
  QStringList all;
  for (const PaneRow& row : list.rows()) all << row.caption;
  return all;
}

class PcPaneAlone : public ::testing::Test {
 protected:
  // The controls are made before start(), and the page must be the active window because
  // hasFocus() is checked later. Requests made during this set-up stay in calls.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    pane.createDriveRow();
    pane.createPathLabel();
    pane.createList();
    pane.start();
    ASSERT_TRUE(showActive(page));
  }

  // QTemporaryDir::path() has no trailing separator while the pane's paths end in one, so this
  // form compares directly with currentPCPath().
  QString folder() const { return dir.path() + u'/'; }

  // Texts come back as their number in angle brackets, so a test can tell which line was asked for
  // without a language file. The lambdas read the flags when called, so a test may flip them
  // halfway.
  PcPane::Window window() {
    return {.line = [](int n) { return QStringLiteral("<%1>").arg(n); },
            .activate = [this] { calls << "activate"; },
            .phonePaneActive = [this] { return phoneActive; },
            .activatePhonePane = [this] { calls << "activate phone"; },
            .layOut = [this] { calls << "lay out"; },
            .busy = [this] { return busy; }};
  }

  TempConfigHome home;
  ScriptedPrompts prompts;
  QTemporaryDir dir;
  QStringList calls;
  bool phoneActive = false;
  bool busy = false;
  QWidget page;
  // Declared last, so that calls and the two flags its callbacks reach through this are built
  // before it and destroyed after it.
  PcPane pane{&page, window()};
};

TEST_F(PcPaneAlone, StartsInTheHomeFolderWithTheRootsDriveListAndFreeSpace) {
  EXPECT_EQ(pane.currentPCPath(), pcListingFolder(QDir::homePath()));
  EXPECT_EQ(pane.Combo1()->currentData().toString(), "/");
  // The two special folders are counted from the end because the number of drive entries before
  // them depends on the machine.
  EXPECT_EQ(pane.Combo1()->itemText(pane.Combo1()->count() - 2), QStringLiteral("<%1>").arg(kLineDesktopFolder));
  EXPECT_EQ(pane.Combo1()->itemText(pane.Combo1()->count() - 1), QStringLiteral("<%1>").arg(kLineDocumentsFolder));
  const QString space = pane.Label1()->text();
  EXPECT_TRUE(space.startsWith(QStringLiteral("<%1>").arg(kLineFree))) << space.toStdString();
  EXPECT_TRUE(space.contains(QStringLiteral(" k <%1>").arg(kLineTotal))) << space.toStdString();
  EXPECT_GT(pane.pcDriveFreeBytes(), 0);
  EXPECT_TRUE(pane.isActive());
  EXPECT_EQ(pane.listPC()->rowCount(), 0) << "nothing is listed before the window asks";
}

TEST_F(PcPaneAlone, ListsARealFolderFocusesItsListAndAsksToBeActive) {
  QDir().mkpath(folder() + "Music");
  // Opening for writing creates an empty file, and the temporary QFile closes it at the end of the
  // statement.
  QFile(folder() + ".hidden").open(QIODevice::WriteOnly);
  QFile(folder() + "song.mid").open(QIODevice::WriteOnly);
  // The path goes in without its trailing separator; the pane is expected to add it.
  pane.PCFolderListing(dir.path());
  EXPECT_EQ(pane.currentPCPath(), folder());
  EXPECT_EQ(pane.sPCCesta()->text(), folder());
  EXPECT_EQ(captions(*pane.listPC()), (QStringList{"[..]", "[Music]", "song.mid"}));
  EXPECT_EQ(pane.listPC()->currentRowIndex(), 0);
  EXPECT_TRUE(pane.listPC()->hasFocus());
  EXPECT_TRUE(pane.Button1()->isEnabled());
  EXPECT_TRUE(pane.Button2()->isEnabled());
  EXPECT_TRUE(calls.contains("activate"));
}

TEST_F(PcPaneAlone, TheButtonsAndTheRowsMoveThroughTheFolders) {
  QDir().mkpath(folder() + "A/B");
  pane.PCFolderListing(folder() + "A");
  pane.listPC()->selectOnly(1);
  ASSERT_EQ(pane.listPC()->rowAt(1).caption, "[B]");
  calls.clear();
  // The click goes to the viewport, which receives an item view's mouse events and whose
  // coordinates visualItemRect() uses.
  QTest::mouseDClick(pane.listPC()->viewport(), Qt::LeftButton, {},
                     pane.listPC()->visualItemRect(pane.listPC()->topLevelItem(1)).center());
  EXPECT_EQ(pane.currentPCPath(), folder() + "A/B/");
  EXPECT_EQ(calls.count("lay out"), 2) << "before and after the list is drawn again";

  QTest::mouseClick(pane.Button2(), Qt::LeftButton);
  EXPECT_EQ(pane.currentPCPath(), folder() + "A/");
  QTest::mouseClick(pane.Button1(), Qt::LeftButton);
  EXPECT_EQ(pane.currentPCPath(), "/");
  EXPECT_EQ(pane.sPCCesta()->text(), "/");
  // The root has no parent, so both ways up are disabled and the parent row is absent.
  EXPECT_FALSE(pane.Button1()->isEnabled());
  EXPECT_FALSE(pane.Button2()->isEnabled());
  EXPECT_FALSE(captions(*pane.listPC()).contains("[..]"));
}

TEST_F(PcPaneAlone, AFolderThatWentIsRelistedAsItsNearestParentAndThePhonePaneStaysActive) {
  QDir().mkpath(folder() + "gone/deeper");
  pane.PCFolderListing(folder() + "gone/deeper");
  // Both levels vanish, so one step up from "gone/deeper/" is not enough: the pane has to climb
  // until it finds a folder that exists.
  ASSERT_TRUE(QDir(folder() + "gone").removeRecursively());
  phoneActive = true;
  calls.clear();
  pane.relistPCFolder();
  EXPECT_EQ(pane.currentPCPath(), folder());
  EXPECT_EQ(pane.sPCCesta()->text(), folder());
  // Listing makes the PC pane active, so the phone pane has to be activated again afterwards,
  // before the layout.
  EXPECT_EQ(calls, (QStringList{"activate", "activate phone", "lay out"}));
  EXPECT_TRUE(pane.Label1()->text().startsWith(QStringLiteral("<%1>").arg(kLineFree)));
}

TEST_F(PcPaneAlone, TheDocumentsEntryListsTheDocumentsFolderWithItsVolumesSpace) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // A negative count is no possible amount of free space, so it survives only if the volume is not
  // asked again.
  pane.setPcDriveFreeBytes(-5);
  pane.Combo1()->setCurrentIndex(pane.Combo1()->count() - 1);
  // Called by hand because QComboBox does not emit activated() when code sets the index.
  pane.Combo1Change();
  EXPECT_EQ(pane.currentPCPath(), pcListingFolder(QDir(documents).absolutePath()));
  EXPECT_NE(pane.pcDriveFreeBytes(), -5) << "asked again for the folder's volume";
  EXPECT_EQ(calls.last(), "lay out");
}

TEST_F(PcPaneAlone, TheEditButtonOnAFolderRowSaysItCannotAndStays) {
  QDir().mkpath(folder() + "Music");
  pane.PCFolderListing(folder());
  pane.listPC()->selectOnly(1);
  pane.listPCOpen(true);
  EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("<%1>").arg(kLineCannotEditFolder)});
  EXPECT_EQ(pane.currentPCPath(), folder());
}

TEST_F(PcPaneAlone, NewFolderAndDeleteWorkOnTheFolderShown) {
  pane.PCFolderListing(folder());
  // The answer is queued before the command, which asks for the name while it runs.
  prompts.inputs.push_back(QStringLiteral("Made"));
  pane.newPCFolder();
  EXPECT_TRUE(QFileInfo(folder() + "Made").isDir());
  EXPECT_EQ(captions(*pane.listPC()), (QStringList{"[..]", "[Made]"}));

  // A file inside makes the folder non-empty, so deleting the row must remove its contents too.
  QFile(folder() + "Made/inside.txt").open(QIODevice::WriteOnly);
  pane.listPC()->selectOnly(1);
  prompts.answers.push_back(platform::Answer::Yes);
  pane.deletePCRows();
  EXPECT_FALSE(QFileInfo::exists(folder() + "Made"));
  EXPECT_EQ(captions(*pane.listPC()), QStringList{"[..]"});
}

}  // namespace

TEST_F(PcPaneAlone, StartsInTheFolderKeptAtTheLastCloseOrTheNearestOneLeft) {
  QDir().mkpath(folder() + "kept/inner");
  pane.start(folder() + "kept/inner");
  EXPECT_EQ(pane.currentPCPath(), folder() + "kept/inner/");
  // Removing "kept" takes "inner" with it, so the second start falls back two levels, to the
  // temporary folder.
  QDir(folder() + "kept").removeRecursively();
  pane.start(folder() + "kept/inner/");
  EXPECT_EQ(pane.currentPCPath(), folder());
}

// A change on disk lists the folder again; the cursor and the selection stay on their rows.
TEST_F(PcPaneAlone, AChangeOnDiskListsTheFolderAgainKeepingCursorAndSelection) {
  for (const char* name : {"b.txt", "c.txt"}) QFile(folder() + name).open(QIODevice::WriteOnly);
  pane.PCFolderListing(dir.path());
  ASSERT_TRUE(pane.listPC()->selectCaption("c.txt"));
  // The new name sorts first, moving "c.txt" from row 2 to row 3. A cursor kept by index would end
  // up on "b.txt".
  QFile(folder() + "a.txt").open(QIODevice::WriteOnly);
  ASSERT_TRUE(waitUntil([&] { return captions(*pane.listPC()).contains("a.txt"); }));
  EXPECT_EQ(captions(*pane.listPC()), (QStringList{"[..]", "a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(pane.listPC()->currentItem()->text(0), "c.txt");
  EXPECT_EQ(pane.listPC()->selectedItems().size(), 1);
  EXPECT_TRUE(pane.listPC()->selectedItems().at(0)->text(0) == "c.txt");

  QFile::remove(folder() + "b.txt");
  ASSERT_TRUE(waitUntil([&] { return !captions(*pane.listPC()).contains("b.txt"); }));
  EXPECT_EQ(pane.listPC()->currentItem()->text(0), "c.txt");
}

TEST_F(PcPaneAlone, WhileACommandIsUnderWayTheChangeWaitsForItsEnd) {
  pane.PCFolderListing(dir.path());
  busy = true;
  QFile(folder() + "new.txt").open(QIODevice::WriteOnly);
  // Events run here so that a relisting could happen if the busy flag did not hold it back.
  pumpEvents(600);
  EXPECT_FALSE(captions(*pane.listPC()).contains("new.txt"));
  busy = false;
  // Nothing changes on disk after busy is cleared, so the pane must have remembered the earlier
  // change.
  EXPECT_TRUE(waitUntil([&] { return captions(*pane.listPC()).contains("new.txt"); }));
}

TEST_F(PcPaneAlone, AFolderThatGoesIsLeftForItsParent) {
  QDir().mkpath(folder() + "doomed");
  pane.PCFolderListing(folder() + "doomed");
  QDir(folder() + "doomed").removeRecursively();
  EXPECT_TRUE(waitUntil([&] { return pane.currentPCPath() == folder(); }));
  EXPECT_FALSE(captions(*pane.listPC()).contains("[doomed]"));
}

// Going up, the cursor stands on the folder the pane came from.
TEST_F(PcPaneAlone, GoingUpPutsTheCursorOnTheFolderLeft) {
  // With three folders "[beta]" is row 2, so neither a cursor left on the first row nor one on the
  // last would pass.
  for (const char* name : {"alpha", "beta", "gamma"}) QDir().mkpath(folder() + name);
  pane.PCFolderListing(folder() + "beta");
  pane.Button2Click();
  EXPECT_EQ(pane.currentPCPath(), folder());
  EXPECT_EQ(pane.listPC()->currentItem()->text(0), "[beta]");
  EXPECT_EQ(pane.listPC()->selectedItems().size(), 1);
}

// A file written in place (no entry made or removed) shows its new size.
TEST_F(PcPaneAlone, AFileThatChangesOnDiskShowsItsNewSize) {
  QFile file(folder() + "a.txt");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("old");
  file.close();
  pane.PCFolderListing(dir.path());
  ASSERT_EQ(pane.listPC()->rowAt(1).texts.value(0), "3");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(QByteArray(1500, 'x'));
  file.close();
  EXPECT_TRUE(waitUntil([&] { return pane.listPC()->rowAt(1).texts.value(0) == "1 500"; }))
      << pane.listPC()->rowAt(1).texts.join(u'|').toStdString();
}

// The mouse way up ends as Backspace does: on the folder left, whatever row lies under the
// mouse once the parent is listed.
TEST_F(PcPaneAlone, ADoubleClickOnTheParentRowLeavesTheCursorOnTheFolderLeft) {
  for (const char* name : {"a", "b", "c", "d", "e"}) QDir().mkpath(folder() + name);
  pane.PCFolderListing(folder() + "e");
  PaneList* list = pane.listPC();
  const QPoint parentRow = list->visualItemRect(list->topLevelItem(0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, parentRow);
  // As the window system has it: press, release, press and double-click, release.
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, parentRow);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, parentRow);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, parentRow);
  EXPECT_EQ(pane.currentPCPath(), folder());
  EXPECT_EQ(list->currentItem()->text(0), "[e]");
  ASSERT_EQ(list->selectedItems().size(), 1);
  EXPECT_EQ(list->selectedItems().at(0)->text(0), "[e]");
}

// After a delete the cursor stays where it was, on the next row when its own is gone (the
// row before when nothing follows); "[..]" among the selection (Ctrl+A) is passed over.
TEST_F(PcPaneAlone, AfterADeleteTheCursorGoesToTheNextRowLeft) {
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) QFile(folder() + name).open(QIODevice::WriteOnly);
  pane.PCFolderListing(dir.path());
  PaneList* list = pane.listPC();
  ASSERT_TRUE(list->selectCaption("b.txt"));
  list->topLevelItem(3)->setSelected(true);  // c.txt
  prompts.answers.push_back(platform::Answer::Yes);
  pane.deletePCRows();
  EXPECT_EQ(captions(*list), (QStringList{"[..]", "a.txt", "d.txt"}));
  EXPECT_EQ(list->currentItem()->text(0), "d.txt");

  ASSERT_TRUE(list->selectCaption("d.txt"));
  prompts.answers.push_back(platform::Answer::Yes);
  pane.deletePCRows();
  EXPECT_EQ(list->currentItem()->text(0), "a.txt");

  list->setCurrentItem(list->topLevelItem(0));
  list->selectAll();
  prompts.answers.push_back(platform::Answer::Yes);
  pane.deletePCRows();
  EXPECT_EQ(prompts.messages().size(), 0);
  EXPECT_EQ(captions(*list), QStringList{"[..]"});
  EXPECT_EQ(std::count_if(prompts.shown.begin(), prompts.shown.end(),
                          [](const ScriptedPrompts::Shown& shown) { return shown.kind == "question"; }),
            3);
}

// Insert: the row joins or leaves the selection and the cursor moves down; "[..]" never joins.
TEST_F(PcPaneAlone, InsertTogglesTheRowAndMovesDown) {
  for (const char* name : {"a.txt", "b.txt"}) QFile(folder() + name).open(QIODevice::WriteOnly);
  pane.PCFolderListing(dir.path());
  PaneList* list = pane.listPC();
  list->setFocus();
  list->clearSelection();
  for (int i = 0; i < 3; ++i) QTest::keyClick(list, Qt::Key_Insert);
  EXPECT_EQ(list->selectedRows(), (std::vector<PaneRow>{list->rowAt(1), list->rowAt(2)}));
  EXPECT_EQ(list->currentItem()->text(0), "b.txt");
  QTest::keyClick(list, Qt::Key_Insert);  // the last row: it leaves the selection, the cursor stays
  EXPECT_EQ(list->selectedRows(), std::vector<PaneRow>{list->rowAt(1)});
  EXPECT_EQ(list->currentItem()->text(0), "b.txt");
}

// Enter on a file that no program is set up for says so, naming the file.
TEST_F(PcPaneAlone, EnterOnAFileWithNoProgramForItSaysSo) {
  TempDesktopFolders desktop;
  QFile(folder() + "data.qqq").open(QIODevice::WriteOnly);
  pane.PCFolderListing(dir.path());
  pane.listPC()->selectOnly(1);
  pane.listPCOpen(false);
  EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("<%1>data.qqq").arg(kLineNoProgramFor)});
}
