// Delete, rename and new folder on the PC pane, on real temporary folders and through the
// keys a user presses.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/ComPort.h"
#include "explorer/pclisting.h"
#include "support/config_home.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"
#include "support/wait.h"

namespace {

// The content is 4 bytes long, which the rename test relies on to tell this file from another. A
// failed ASSERT returns from this helper and not from the calling test.
void makeFile(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write("data");
}

// The immutable attribute stops deletes even for root, as the tests run; false when the
// tool or the file system does not offer it.
bool setImmutable(const QString& path, bool on) {
  // The result is the tool's exit code, or a negative number if it could not be started, so a
  // missing tool also reads as false.
  return QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), path}) == 0;
}

class PCFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(showActive(w));
  }
  void TearDown() override {
    // This runs before the members are destroyed. With the attribute still set, QTemporaryDir
    // could not remove its folder.
    for (const QString& path : immutable) setImmutable(path, false);
  }

  QString folder() const { return dir.path() + u'/'; }

  // Lists the test folder, gives the list the focus and selects the rows named.
  void showSelected(const QStringList& captions) {
    // The listing is taken here and not refreshed by itself later. Tests make files after this
    // call and look for them in the rows to learn whether a command listed again.
    w.PCFolderListing(folder());
    w.pcPane->listPC()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return w.pcPane->listPC()->hasFocus(); }, 2000));
    // Cleared first so that just the named rows are selected, whatever the listing left selected.
    w.pcPane->listPC()->clearSelection();
    for (const QString& caption : captions) {
      const int index = rowIndex(caption);
      ASSERT_GE(index, 0) << caption.toStdString();
      // setSelected changes the selection and leaves the cursor where it was.
      w.pcPane->listPC()->topLevelItem(index)->setSelected(true);
    }
  }
  int rowIndex(const QString& caption) const {
    for (int i = 0; i < w.pcPane->listPC()->rowCount(); ++i)
      if (w.pcPane->listPC()->rowAt(i).caption == caption) return i;
    // Tests use -1 as the sign that a name is not in the listing.
    return -1;
  }
  QStringList captions() const {
    QStringList all;
    for (const PaneRow& row : w.pcPane->listPC()->rows()) all << row.caption;
    return all;
  }
  void press(int key) { QTest::keyClick(w.pcPane->listPC(), static_cast<Qt::Key>(key)); }

  // The temporary settings and the scripted prompts stand before the window, so they exist when it
  // is built and are destroyed after it.
  TempConfigHome home;
  ScriptedPrompts prompts;
  QTemporaryDir dir;
  QStringList immutable;  // made deletable again when the test ends
  TForm3 w;
};

TEST(SizeTextMarksFolder, LooksAtCharactersThreeToSeven) {
  // Counted from one, "  <DIR>" has the mark at characters 3 to 7, and what stands around it does
  // not matter. In "<DIR>" and " <DIR>" it starts too early, so they do not mark a folder.
  const std::pair<const char*, bool> cases[] = {{"  <DIR>", true},  {"xx<DIR>yy", true}, {"<DIR>", false},
                                                {"1234567", false}, {"", false},         {" <DIR>", false}};
  for (const auto& [text, folder] : cases) EXPECT_EQ(sizeTextMarksFolder(text), folder) << text;
}

// --- delete -------------------------------------------------------------------------

TEST_F(PCFiles, DeleteOnTheParentRowAsksNothing) {
  QDir().mkdir(folder() + "Sub");
  makeFile(folder() + "Sub/a.txt");
  // The listing puts the cursor on the parent row and the test selects nothing more, so Delete
  // meets "[..]" alone. The file inside Sub would show a delete that went ahead.
  w.PCFolderListing(folder() + "Sub");
  ASSERT_EQ(w.pcPane->listPC()->currentRowIndex(), 0);
  ASSERT_EQ(w.pcPane->listPC()->rowAt(0).caption, "[..]");
  press(Qt::Key_Delete);
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_TRUE(QFile::exists(folder() + "Sub/a.txt"));
}

TEST_F(PCFiles, AnyAnswerButYesDeletesNothing) {
  makeFile(folder() + "keep.txt");
  for (const platform::Answer answer : {platform::Answer::No, platform::Answer::Cancel}) {
    showSelected({"keep.txt"});
    // An answer is used up by its question, so each round queues its own.
    prompts.answers = {answer};
    press(Qt::Key_Delete);
    EXPECT_TRUE(QFile::exists(folder() + "keep.txt"));
  }
  ASSERT_EQ(prompts.shown.size(), 2);
  EXPECT_EQ(prompts.shown.at(0).kind, "question");
  // No trash was set up here, so the second line warns that the delete is final. A single row is
  // named; several rows are given as counts, as the trash test shows.
  EXPECT_EQ(prompts.shown.at(0).text, w.line(kLineAskDeletePC) + u'\n' + w.line(kLineDeleteIsFinal) + "\n\nkeep.txt");
  EXPECT_TRUE(w.pcPane->listPC()->hasFocus());
}

// With a trash the question says the rows go there, and they do, folders whole.
TEST_F(PCFiles, WithATrashDeleteMovesTheRowsIntoIt) {
  // The trash has to be there before the key is pressed, since the question's wording depends on
  // it. The path returned is the folder in which the deleted rows are looked up below.
  const QString trash = home.useTrash();
  makeFile(folder() + "old.txt");
  QDir().mkpath(folder() + "Box/inner");
  makeFile(folder() + "Box/inner/deep.txt");
  makeFile(folder() + "stays.txt");
  showSelected({"old.txt", "[Box]"});
  press(Qt::Key_Delete);
  ASSERT_EQ(prompts.shown.size(), 1);
  // The counts are of the selected rows: "[Box]" is 1 folder, though another folder and a file lie
  // inside it.
  EXPECT_EQ(prompts.shown.at(0).text,
            w.line(kLineAskDeletePC) + u'\n' + w.line(kLineDeleteToTrash) + "\n\n1 file and 1 folder");
  // messages() leaves the question out, which is why it can be empty while shown holds one entry.
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  EXPECT_EQ(captions(), (QStringList{"[..]", "stays.txt"}));
  EXPECT_TRUE(QFile::exists(trash + "/old.txt"));
  EXPECT_TRUE(QFile::exists(trash + "/Box/inner/deep.txt"));
}

// F4 on a file with no text editor to start says so.
TEST_F(PCFiles, F4WithNoEditorSaysSo) {
  QTemporaryDir emptyPath;
  const QByteArray path = qgetenv("PATH");
  // PATH points to an empty folder, so no program can be found by name. It is put back right after
  // the click, before the check, so that later tests find their tools again.
  qputenv("PATH", QFile::encodeName(emptyPath.path()));
  makeFile(folder() + "read.me");
  showSelected({"read.me"});
  w.sbEditovat->click();
  qputenv("PATH", path);
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineNoTextEditor)});
}

TEST_F(PCFiles, AFolderGoesWithItsHiddenEntries) {
  QDir().mkpath(folder() + "Box/.cache/deep");
  // Names with a leading dot are hidden, and Qt's folder listing skips them unless asked. One left
  // behind would keep its folder from being removed, so the hidden file two levels down matters as
  // well.
  makeFile(folder() + "Box/.secret");
  makeFile(folder() + "Box/.cache/deep/.x");
  makeFile(folder() + "Box/plain.txt");
  showSelected({"[Box]"});
  press(Qt::Key_F8);
  EXPECT_FALSE(QFileInfo::exists(folder() + "Box"));
  EXPECT_TRUE(prompts.messages().isEmpty());
  EXPECT_EQ(captions(), (QStringList{"[..]"}));
}

TEST_F(PCFiles, LinksInTheTreeAndLinkedRowsGoWithoutTheirTargets) {
  QTemporaryDir outside;
  const QString target = outside.path() + "/kept.txt";
  makeFile(target);
  QDir().mkdir(folder() + "Box");
  ASSERT_TRUE(QFile::link(outside.path(), folder() + "Box/to-folder"));
  ASSERT_TRUE(QFile::link(target, folder() + "Box/to-file"));
  // An existence check follows the link and says no for this one, so a delete that asks first
  // would leave it and fail to remove Box.
  ASSERT_TRUE(QFile::link("/no/such/place", folder() + "Box/dangling"));
  ASSERT_TRUE(QFile::link(outside.path(), folder() + "Linked"));  // listed as a folder row
  showSelected({"[Box]", "[Linked]"});
  press(Qt::Key_Delete);
  EXPECT_FALSE(QFileInfo::exists(folder() + "Box"));
  // isSymLink asks about the link itself and not about the folder it points to, which is meant to
  // stay.
  EXPECT_FALSE(QFileInfo(folder() + "Linked").isSymLink());
  EXPECT_TRUE(QFile::exists(target));
  EXPECT_TRUE(prompts.messages().isEmpty());
  EXPECT_EQ(captions(), (QStringList{"[..]"}));
}

TEST_F(PCFiles, AnUndeletableEntryStopsTheCommandWithLine52) {
  QDir().mkpath(folder() + "Box/m-locked");
  makeFile(folder() + "Box/a-first.txt");
  // An immutable folder does not let its entries be removed, so the delete fails at this file. The
  // names around it show how far it got: a-first.txt comes before m-locked and z-last.txt after
  // it.
  makeFile(folder() + "Box/m-locked/f.txt");
  makeFile(folder() + "Box/z-last.txt");
  makeFile(folder() + "later.txt");
  if (!setImmutable(folder() + "Box/m-locked", true))
    GTEST_SKIP() << "no immutable attribute here, and nothing else stops a delete by root";
  // Noted once the attribute is really set, so that TearDown takes it off again.
  immutable << folder() + "Box/m-locked";
  showSelected({"[Box]", "later.txt"});
  makeFile(folder() + "appeared.txt");  // a listing after the failure would show it
  press(Qt::Key_Delete);

  ASSERT_EQ(prompts.messages(), QStringList{w.line(kLinePCFolderNotDeleted)});
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::None);
  EXPECT_FALSE(QFile::exists(folder() + "Box/a-first.txt"));
  EXPECT_TRUE(QFile::exists(folder() + "Box/m-locked/f.txt"));
  EXPECT_TRUE(QFile::exists(folder() + "Box/z-last.txt"));
  // The failure ends the whole command, so the next selected row is not reached. A plain file that
  // cannot be deleted is handled otherwise: it is reported and the next row follows.
  EXPECT_TRUE(QFile::exists(folder() + "later.txt"));
  EXPECT_EQ(rowIndex("appeared.txt"), -1);
}

TEST_F(PCFiles, AFileThatCannotBeDeletedIsReportedAndTheNextRowFollows) {
  makeFile(folder() + "gone.txt");
  makeFile(folder() + "next.txt");
  showSelected({"gone.txt", "next.txt"});
  QFile::remove(folder() + "gone.txt");  // taken away behind the pane's back
  press(Qt::Key_Delete);
  ASSERT_EQ(prompts.messages(), QStringList{"gone.txt" + w.line(kLineCannotDelete)});
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Error);
  EXPECT_FALSE(QFile::exists(folder() + "next.txt"));
  // Here the pane is listed again at the end, so the row of the missing file disappears too.
  EXPECT_EQ(captions(), (QStringList{"[..]"}));
}

// --- rename ---------------------------------------------------------------------------

// The box opens with the current name; the cursor stands on the renamed row.
TEST_F(PCFiles, RenamesFileAndFolderRows) {
  makeFile(folder() + "old.txt");
  makeFile(folder() + "a.txt");
  QDir().mkdir(folder() + "Old");
  QDir().mkdir(folder() + "A");
  const struct {
    // The caption picks the row, typed goes into the box, shown is what the box holds at first and
    // renamed is the row's new caption. For a folder the brackets belong to the captions and not
    // to the name in the box.
    const char *caption, *typed, *shown, *renamed;
  } cases[] = {{"old.txt", "new name.txt", "old.txt", "new name.txt"}, {"[Old]", "New", "Old", "[New]"}};
  for (const auto& c : cases) {
    showSelected({c.caption});
    prompts.inputs = {QString(c.typed)};
    press(Qt::Key_F6);
    ASSERT_FALSE(prompts.shown.empty());
    const ScriptedPrompts::Shown& input = prompts.shown.back();
    EXPECT_EQ(input.kind, "input");
    EXPECT_EQ(input.title, "Korven Controller");
    EXPECT_EQ(input.text, w.line(kLineNewNameFor) + c.caption + ": ");
    EXPECT_EQ(input.detail, c.shown);
    // The rows a.txt and "[A]" sort before the renamed ones, so a cursor left at the top would not
    // pass.
    EXPECT_EQ(w.pcPane->listPC()->currentRowIndex(), rowIndex(c.renamed));
    EXPECT_EQ(w.pcPane->listPC()->selectedItems().size(), 1);
  }
  EXPECT_TRUE(QFile::exists(folder() + "new name.txt"));
  EXPECT_TRUE(QFileInfo(folder() + "New").isDir());
  EXPECT_EQ(captions(), (QStringList{"[..]", "[A]", "[New]", "a.txt", "new name.txt"}));
  EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(PCFiles, ARenameOntoAnExistingNameChangesNothingAndSaysNothing) {
  makeFile(folder() + "a.txt");
  QFile taken(folder() + "b.txt");
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.write("other content");
  taken.close();
  showSelected({"a.txt"});
  prompts.inputs = {QStringLiteral("b.txt")};
  press(Qt::Key_F6);
  EXPECT_TRUE(QFile::exists(folder() + "a.txt"));
  // "other content" is 13 bytes and a.txt has 4, so the size shows that b.txt was not replaced.
  EXPECT_EQ(QFileInfo(folder() + "b.txt").size(), 13);
  EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(PCFiles, RenameWithTwoRowsSelectedDoesNothing) {
  makeFile(folder() + "a.txt");
  makeFile(folder() + "b.txt");
  showSelected({"a.txt", "b.txt"});
  makeFile(folder() + "appeared.txt");
  press(Qt::Key_F6);
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(rowIndex("appeared.txt"), -1);  // not even listed again
}

TEST_F(PCFiles, ACancelledOrEmptyNameOnlyListsAgain) {
  makeFile(folder() + "a.txt");
  // The first value stands for a cancelled box, the second for one confirmed with nothing in it.
  // Both must leave the file alone and still list the folder again.
  for (const std::optional<QString>& typed : {std::optional<QString>(), std::optional<QString>(QString())}) {
    showSelected({"a.txt"});
    // Each round adds one input box to shown, so the names are appeared0.txt and appeared1.txt.
    // With one name for both, the second round would find the file already listed before the key.
    const QString appeared = QStringLiteral("appeared%1.txt").arg(prompts.shown.size());
    makeFile(folder() + appeared);
    prompts.inputs = {typed};
    press(Qt::Key_F6);
    EXPECT_TRUE(QFile::exists(folder() + "a.txt"));
    EXPECT_GE(rowIndex(appeared), 0) << appeared.toStdString();
  }
  EXPECT_TRUE(prompts.messages().isEmpty());
}

// --- new folder -----------------------------------------------------------------------

TEST_F(PCFiles, ANewFolderIsCreatedAndListed) {
  // The two folders sort on either side of Fresh, so the new row lands between them and the cursor
  // has to be moved to it by name.
  QDir().mkdir(folder() + "Alpha");
  QDir().mkdir(folder() + "Zulu");
  // Nothing is selected, as the command needs no row to work on.
  showSelected({});
  prompts.inputs = {QStringLiteral("Fresh")};
  press(Qt::Key_F7);
  ASSERT_EQ(prompts.shown.size(), 1);
  EXPECT_EQ(prompts.shown.at(0).text, w.line(kLineNewFolderName));
  EXPECT_EQ(prompts.shown.at(0).title, "Korven Controller");
  EXPECT_TRUE(QFileInfo(folder() + "Fresh").isDir());
  EXPECT_GE(rowIndex("[Fresh]"), 0);
  EXPECT_EQ(w.pcPane->listPC()->currentRowIndex(), rowIndex("[Fresh]"));  // the cursor on the new row
  EXPECT_TRUE(w.pcPane->listPC()->hasFocus());
}

TEST_F(PCFiles, AnExistingNameGivesLine89AndListsAgain) {
  QDir().mkdir(folder() + "Taken");
  showSelected({});
  makeFile(folder() + "appeared.txt");
  prompts.inputs = {QStringLiteral("Taken")};
  press(Qt::Key_F7);
  ASSERT_EQ(prompts.messages(), QStringList{w.line(kLinePCFolderNotCreated)});
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Error);
  // Unlike the failed folder delete, a failed creation still lists the folder again.
  EXPECT_GE(rowIndex("appeared.txt"), 0);
}

}  // namespace
