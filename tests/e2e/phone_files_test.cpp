// Delete, rename and new folder on the phone pane, by their keys, against the emulator; a
// folder with contents deleted as a whole; every phone command of a window that is no longer
// connected for file work.
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>

#include "phone_fixture.h"
#include "support/command_end.h"
#include "support/desktop_folders.h"

namespace {

// The tests compare three records of a job: the phone's own request log, the prompts shown, and
// the files left in the temporary tree that the emulator serves as its storage.
class PhoneFiles : public QuickPhoneTest {
 protected:
  void connectIntoCard() {
    connectForFiles();
    openFolder(QStringLiteral("mmc"));
  }

  // The positions count from `first`, not from the start of the log, so two results can be
  // compared only when both were taken with the same `first`.
  std::vector<std::size_t> positionsOf(const char* request, std::size_t first) const {
    const auto names = requestNames(first);
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == request) positions.push_back(i);
    return positions;
  }

  // Keeps the order in which the questions were shown. Messages and input boxes are left out,
  // because `prompts.shown` holds those too.
  QStringList questions() const {
    QStringList texts;
    for (const ScriptedPrompts::Shown& shown : prompts.shown)
      if (shown.kind == QStringLiteral("question")) texts << shown.text;
    return texts;
  }
};

// `rows` holds captions as the pane shows them, a folder in brackets, while `entries` holds the
// bare names on disk: "[ERRORS]" against "ERRORS".
struct DeleteCase {
  const char* name;
  QKeyCombination key;
  QStringList rows;
  QStringList entries;  // in the card's folder
  // A single row is named by itself, as in "notes.txt"; several rows are counted, as in "2 files
  // and 1 folder".
  const char* actsOn;   // what the question names under its text
};

class PhoneDelete : public PhoneFiles, public ::testing::WithParamInterface<DeleteCase> {};

// One question for the whole selection; the folder is listed once, after the last delete.
TEST_P(PhoneDelete, AsksOnceDeletesEveryRowAndListsTheFolderAfterTheLast) {
  const DeleteCase& c = GetParam();
  connectIntoCard();
  // Taken after the card has been opened, so the listings fetched on the way there are not counted
  // among those of the delete.
  const std::size_t before = phone->requests().size();
  selectRows(w.phonePane->ListMO(), c.rows);
  press(w.phonePane->ListMO(), c.key);

  // The results are read straight after the key press, with no wait, so the command has to be
  // through with its deletes and its listing when the press returns.
  EXPECT_EQ(questions(), QStringList{w.line(kLineAskDeletePhone) + "\n\n" + c.actsOn});
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  for (const QString& entry : c.entries)
    EXPECT_FALSE(QFileInfo::exists(tree.filePath("mmc/" + entry))) << entry.toStdString();
  for (const QString& row : c.rows) EXPECT_EQ(rowIndex(row), -1) << row.toStdString();
  // A row that was not selected must still be there. Without this, an empty pane would also pass
  // the checks for the missing rows.
  EXPECT_GE(rowIndex("[Pictures]"), 0);

  const auto deletes = positionsOf("PUT-DELETE", before);
  const auto listings = positionsOf("GET-LISTING", before);
  // One delete request for each selected row, three in the second case. The sizes are asserted,
  // not just expected, because front() and back() below must not be called on an empty vector.
  ASSERT_EQ(deletes.size(), std::size_t(c.rows.size()));
  ASSERT_EQ(listings.size(), 1u);
  // Both positions count from `before`, so a larger one means a later request: the listing has to
  // come after the last of the deletes.
  EXPECT_GT(listings.front(), deletes.back());
  EXPECT_EQ(w.state.transferJob, nullptr);  // no job is left behind
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{"mmc"});
  EXPECT_TRUE(waitListed());         // nothing goes on running: the step timer stops at its next tick
  EXPECT_TRUE(w.phonePaneActive());  // the next key deletes on the phone again
}

// The ERRORS folder is created empty, so the phone deletes it with a single request and no second
// question about its contents comes up. The case names become part of the test names, so they hold
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Rows, PhoneDelete,
    ::testing::Values(
        DeleteCase{"OneFileByDelete", QKeyCombination(Qt::Key_Delete), {"notes.txt"}, {"notes.txt"}, "notes.txt"},
        DeleteCase{"AFolderAndTwoFilesByF8",
                   QKeyCombination(Qt::Key_F8),
                   {"[ERRORS]", "ERRORLOG.TXT", "notes.txt"},
                   {"ERRORS", "ERRORLOG.TXT", "notes.txt"},
                   "2 files and 1 folder"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhoneFiles, AFileThePhoneKeepsIsReportedAndTheFolderListedAgain) {
  connectIntoCard();
  const QString kept = tree.filePath("mmc/notes.txt");
  // An immutable file cannot be removed even by root. execute() gives a nonzero value when chattr
  // fails and also when it cannot be started, so both lead to the skip.
  if (QProcess::execute("chattr", {"+i", kept}) != 0)
    GTEST_SKIP() << "no immutable attribute here, and nothing else stops a delete by root";
  selectRows(w.phonePane->ListMO(), {"notes.txt"});
  press(w.phonePane->ListMO(), QKeyCombination(Qt::Key_Delete));
  ASSERT_TRUE(waitListed());  // the navigation that follows the message
  // The attribute has to come off again, or the temporary tree could not be removed at the end. By
  // now the phone has already refused the delete.
  QProcess::execute("chattr", {"-i", kept});

  EXPECT_EQ(prompts.messages(), QStringList{"notes.txt" + w.line(kLinePhoneRefusedDelete)});
  // The message is the last prompt shown; the question about the delete came before it.
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Error);
  EXPECT_GE(rowIndex("notes.txt"), 0);
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{"mmc"});
}

// The first question is answered with yes in each case, so the cases differ in what is selected
// and in `answer`, which goes to the second question.
struct TreeDeleteCase {
  const char* name;
  QStringList rows;
  platform::Answer answer;  // to the question about the folder with contents
  // Paths relative to the card's folder. Whether `kept` has "Pictures" also decides whether its
  // row is expected in the pane.
  QStringList gone, kept;   // in the card's folder
};

class PhoneTreeDelete : public PhoneFiles, public ::testing::WithParamInterface<TreeDeleteCase> {};

// The phone refuses to delete a folder that holds something. The user is asked once whether
// it goes with everything in it; on yes it goes level by level. The phone pane ends in the
// folder it started in, listed anew, and stays the pane the keys act on.
TEST_P(PhoneTreeDelete, AFolderWithContentsGoesWholeAfterItsOwnQuestion) {
  const TreeDeleteCase& c = GetParam();
  connectIntoCard();
  // One answer for each question, in the order they are asked: first the delete of the selection,
  // then the folder with contents.
  prompts.answers = {platform::Answer::Yes, c.answer};
  selectRows(w.phonePane->ListMO(), c.rows);
  press(w.phonePane->ListMO(), QKeyCombination(Qt::Key_F8));
  ASSERT_TRUE(waitListed());

  // The case with a single row selects the Pictures folder, which the question names without its
  // brackets; the other case selects a folder and a file.
  const QString actsOn = c.rows.size() == 1 ? QStringLiteral("Pictures") : QStringLiteral("1 file and 1 folder");
  // The extra parentheses keep the commas inside the braces from being taken as separators of the
  // macro's arguments.
  EXPECT_EQ(questions(), (QStringList{w.line(kLineAskDeletePhone) + "\n\n" + actsOn,
                                      "Pictures" + w.line(kLineAskDeleteFolderContents)}));
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  for (const QString& entry : c.gone)
    EXPECT_FALSE(QFileInfo::exists(tree.filePath("mmc/" + entry))) << entry.toStdString();
  for (const QString& entry : c.kept)
    EXPECT_TRUE(QFileInfo::exists(tree.filePath("mmc/" + entry))) << entry.toStdString();
  // Both sides are booleans: the row is there exactly when the case keeps the folder.
  EXPECT_EQ(rowIndex("[Pictures]") >= 0, c.kept.contains("Pictures")) << captions().join(u'|').toStdString();
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{"mmc"});
  EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\"));
  EXPECT_TRUE(w.phonePaneActive());
}

// With "No" the files deep inside the folder are checked as well, so a delete that began before
// the answer would show. With "Yes" the ERRORS folder, which was not selected, has to stay.
INSTANTIATE_TEST_SUITE_P(Answers, PhoneTreeDelete,
                         ::testing::Values(TreeDeleteCase{"YesWithAFileBeside",
                                                          {"[Pictures]", "notes.txt"},
                                                          platform::Answer::Yes,
                                                          {"Pictures", "notes.txt"},
                                                          {"ERRORS"}},
                                           TreeDeleteCase{
                                               "No",
                                               {"[Pictures]"},
                                               platform::Answer::No,
                                               {},
                                               {"Pictures", "Pictures/a.jpg", "Pictures/Holiday/beach.jpg"}}),
                         [](const auto& test) { return std::string(test.param.name); });

// A folder inside the tree that the phone lists but will not open stays, and so does every
// folder above it; everything else of the selection goes, and one message at the end names
// the folders the phone would not open.
TEST_F(PhoneFiles, AFolderTreeDeleteSkipsTheFoldersThePhoneWillNotOpenAndNamesThemAtItsEnd) {
  for (const char* file : {"tree/a.txt", "tree/z.txt", "tree/sub/s.txt", "tree/no/n.txt"}) {
    // Opening a file for writing does not create its folder, so the parent is made first: for
    // "tree/sub/s.txt" that is mmc/tree/sub.
    ASSERT_TRUE(QDir(tree.path()).mkpath(QFileInfo(QStringLiteral("mmc/") + QString::fromUtf8(file)).path()));
    writeFile(QStringLiteral("mmc/") + QString::fromUtf8(file), 5);
  }
  connectIntoCard();
  // The fault takes the bare name of the folder made above as tree/no. It is set once the card is
  // open and before the delete begins.
  phone->addFault("refuse-folder=no");
  prompts.answers = {platform::Answer::Yes, platform::Answer::Yes};
  selectRows(w.phonePane->ListMO(), {"[tree]", "notes.txt"});
  press(w.phonePane->ListMO(), QKeyCombination(Qt::Key_F8));
  ASSERT_TRUE(waitListed());

  // The counts are those of the selected rows; the files inside the tree do not add to them.
  EXPECT_EQ(questions(), (QStringList{w.line(kLineAskDeletePhone) + "\n\n1 file and 1 folder",
                                      "tree" + w.line(kLineAskDeleteFolderContents)}));
  // The folder is named by its whole path from the phone's root, in the same form as the path
  // label, with a backslash at the end.
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLinePhoneRefusedFolders) + QStringLiteral("mmc\\tree\\no\\")});
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Warning);
  // The whole card is read back from disk, so anything left over or wrongly removed shows up, also
  // in folders the pane does not display.
  QStringList onCard;
  QDirIterator entries(tree.filePath("mmc"), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (entries.hasNext()) onCard << QDir(tree.filePath("mmc")).relativeFilePath(entries.next());
  // The iterator promises no order. The sort goes by character code, capitals before small
  // letters, so "Pictures/Holiday" comes before "Pictures/a.jpg" and the Czech name, starting with
  // Ž, comes last.
  onCard.sort();
  EXPECT_EQ(onCard, (QStringList{"ERRORLOG.TXT", "ERRORS", "Pictures", "Pictures/Holiday", "Pictures/Holiday/beach.jpg",
                                 "Pictures/a.jpg", "tree", "tree/no", "tree/no/n.txt", kCzechFolder,
                                 kCzechFolder + "/song.mid"}));
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{"mmc"});
  EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\"));
  EXPECT_GE(rowIndex("[tree]"), 0) << captions().join(u'|').toStdString();
  EXPECT_EQ(rowIndex("notes.txt"), -1);
  // The list has to be empty again after the message, so that the names are not carried into a
  // later job.
  EXPECT_TRUE(w.state.refusedFolders.isEmpty());
  EXPECT_TRUE(w.phonePaneActive());
}

TEST_F(PhoneFiles, ARefusedRenameNamesTheRowAndLeavesItAndThePhonePaneActive) {
  connectIntoCard();
  phone->addFault("refuse=PUT-MOVE");
  prompts.inputs.push_back(QStringLiteral("renamed.txt"));
  selectRows(w.phonePane->ListMO(), {"notes.txt"});
  runToEnd(w, [&] { runGuarded([&] { w.renameCommand(); }); });

  EXPECT_EQ(prompts.messages(), QStringList{"notes.txt" + w.line(kLinePhoneRefusedRename)});
  EXPECT_TRUE(QFileInfo::exists(tree.filePath("mmc/notes.txt")));
  EXPECT_GE(rowIndex("notes.txt"), 0);
  EXPECT_TRUE(w.phonePaneActive());
}

// --- a window no longer connected for file work --------------------------------------

struct OfflineCase {
  const char* name;
  std::function<void(TForm3&)> disconnect;
};

class OfflineCommands : public PhoneFiles, public ::testing::WithParamInterface<OfflineCase> {
 public:
  // The commands below reach the fixture through a plain OfflineCommands reference, and press() is
  // protected, so a test derived from this class may not call it that way. This public method
  // passes the call on.
  void pressOn(PaneList* pane, QKeyCombination key) { press(pane, key); }

 protected:
  QTemporaryDir pc;
};

// The functions capture nothing and get the fixture and the window as arguments.
struct OfflineCommand {
  const char* name;
  std::function<void(OfflineCommands&, TForm3&)> run;
};

// Disconnecting, by either connect item, empties the phone pane and its labels; then every
// phone command says to connect with OBEX first and sends nothing to the phone.
TEST_P(OfflineCommands, EmptyThePhonePaneAndEveryPhoneCommandSaysToConnectFirst) {
  connectIntoCard();
  w.favouriteMenus->Pidataktulnadres2()->trigger();  // the card, as the user adds it
  GetParam().disconnect(w);
  ASSERT_FALSE(w.port->isOpen());
  EXPECT_EQ(w.phonePane->ListMO()->rowCount(), 0);
  EXPECT_TRUE(w.phonePane->sMOCesta()->text().isEmpty());
  EXPECT_TRUE(w.phonePane->Label2()->text().isEmpty());

  QFile pcFile(pc.filePath("up.txt"));
  ASSERT_TRUE(pcFile.open(QIODevice::WriteOnly));
  pcFile.write("up");
  pcFile.close();
  w.PCFolderListing(pc.path());
  const std::size_t before = phone->requests().size();
  const OfflineCommand commands[] = {
      {"delete",
       [](OfflineCommands& t, TForm3& win) { t.pressOn(win.phonePane->ListMO(), QKeyCombination(Qt::Key_F8)); }},
      {"rename",
       [](OfflineCommands& t, TForm3& win) { t.pressOn(win.phonePane->ListMO(), QKeyCombination(Qt::Key_F6)); }},
      {"new folder",
       [](OfflineCommands& t, TForm3& win) { t.pressOn(win.phonePane->ListMO(), QKeyCombination(Qt::Key_F7)); }},
      {"refresh",
       [](OfflineCommands& t, TForm3& win) { t.pressOn(win.phonePane->ListMO(), QKeyCombination(Qt::Key_F5)); }},
      {"copy to the PC",
       [](OfflineCommands& t, TForm3& win) { t.pressOn(win.phonePane->ListMO(), Qt::CTRL | Qt::Key_T); }},
      {"copy to the phone",
       [](OfflineCommands& t, TForm3& win) {
         selectRows(win.pcPane->listPC(), {"up.txt"});
         t.pressOn(win.pcPane->listPC(), Qt::CTRL | Qt::Key_T);
       }},
      {"root", [](OfflineCommands&, TForm3& win) { win.phonePane->Button3()->click(); }},
      {"parent", [](OfflineCommands&, TForm3& win) { win.phonePane->Button5()->click(); }},
      {"favourite", [](OfflineCommands&, TForm3& win) { win.favouriteMenus->openPhoneFavourite(0); }},
  };
  for (const OfflineCommand& command : commands) {
    SCOPED_TRACE(command.name);
    prompts.shown.clear();
    command.run(*this, w);
    EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineConnectObexFirst)});
  }
  EXPECT_EQ(installToEnd(w, pc.filePath("a.jad"), pc.filePath("a.jar")).detail, w.line(kLineConnectObexFirst));
  EXPECT_EQ(phone->requests().size(), before);
  EXPECT_FALSE(w.port->isOpen());
  EXPECT_TRUE(QFileInfo::exists(tree.filePath("mmc/notes.txt")));
}

// Both handlers also connect when the port is closed; the fixture uses the first for file work and
// the second for SMS. Called on the open connection, either one has to close it.
INSTANTIATE_TEST_SUITE_P(Disconnects, OfflineCommands,
                         ::testing::Values(OfflineCase{"ByTheObexItem", [](TForm3& w) { w.Przkumnk1Click(); }},
                                           OfflineCase{"ByTheOtherItem", [](TForm3& w) { w.Ostan1Click(); }}),
                         [](const auto& test) { return std::string(test.param.name); });

// `row` and `renamed` are captions, `answer` is the text typed: for a folder "Chyby" is typed and
// "[Chyby]" appears.
struct RenameCase {
  const char* name;
  QString row, answer, renamed;
};

class PhoneRename : public PhoneFiles, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(PhoneRename, TheListingShowsTheNewName) {
  const RenameCase& c = GetParam();
  connectIntoCard();
  // Copied before the key is pressed, because the rename replaces the rows and the old name is
  // still needed for the checks after it.
  const PaneRow row = w.phonePane->ListMO()->rowAt(rowIndex(c.row));
  prompts.inputs.push_back(c.answer);
  selectRows(w.phonePane->ListMO(), {c.row});
  press(w.phonePane->ListMO(), QKeyCombination(Qt::Key_F6));

  ASSERT_FALSE(prompts.shown.empty());
  // The prompt shows the caption, brackets included, while the box itself is filled with the bare
  // name.
  EXPECT_EQ(prompts.shown.front().text, w.line(kLineNewNameFor) + c.row + QStringLiteral(": "));
  EXPECT_EQ(prompts.shown.front().detail, row.name()) << "the box opens with the current name";
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  EXPECT_EQ(rowIndex(c.row), -1);
  EXPECT_GE(rowIndex(c.renamed), 0) << captions().join(u'|').toStdString();
  // The check above has already shown that the row exists, so this cannot pass with -1 on both
  // sides.
  EXPECT_EQ(w.phonePane->ListMO()->currentRowIndex(), rowIndex(c.renamed)) << "the cursor stands on the renamed row";
  EXPECT_TRUE(QFileInfo::exists(tree.filePath("mmc/" + c.answer)));
  // The old name must be gone from the card, which tells a rename from a copy.
  EXPECT_FALSE(QFileInfo::exists(tree.filePath("mmc/" + row.name())));
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{"mmc"});
  EXPECT_TRUE(w.phonePaneActive());
}

INSTANTIATE_TEST_SUITE_P(Rows, PhoneRename,
                         ::testing::Values(RenameCase{"File", "notes.txt", "poznámky.txt", "poznámky.txt"},
                                           RenameCase{"Folder", "[ERRORS]", "Chyby", "[Chyby]"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhoneFiles, ANewFolderIsEnteredAtOnce) {
  connectIntoCard();
  const std::size_t before = phone->requests().size();
  prompts.inputs.push_back(QStringLiteral("Hry"));
  press(w.phonePane->ListMO(), QKeyCombination(Qt::Key_F7));

  ASSERT_FALSE(prompts.shown.empty());
  EXPECT_EQ(prompts.shown.front().text, w.line(kLineNewFolderName));
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  EXPECT_TRUE(QFileInfo(tree.filePath("mmc/Hry")).isDir());
  EXPECT_EQ(positionsOf("SETPATH-CREATE", before).size(), 1u);
  EXPECT_EQ(w.phonePane->phonePath(), (QStringList{"mmc", "Hry"}));
  EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\Hry\\"));
  // The new folder is empty, so its listing has nothing but the row that leads back up.
  EXPECT_EQ(captions(), QStringList{"[..]"});
  EXPECT_EQ(w.state.transferJob, nullptr);
  EXPECT_TRUE(w.phonePaneActive());
}

}  // namespace

namespace {

// After a delete the cursor stays where it was: on the next row when its own is gone.
// Ctrl+A takes "[..]" too, and F8 with the cursor on it deletes the rest of the selection.
TEST_F(PhoneFiles, AfterADeleteTheCursorGoesToTheNextRowAndCtrlADeletesAllButTheParent) {
  connectIntoCard();
  PaneList* list = w.phonePane->ListMO();
  ASSERT_TRUE(list->selectCaption("ERRORLOG.TXT"));
  press(list, QKeyCombination(Qt::Key_Delete));
  ASSERT_TRUE(waitListed());
  EXPECT_EQ(rowIndex("ERRORLOG.TXT"), -1);
  EXPECT_EQ(list->currentItem()->text(0), "notes.txt");

  openFolder("Pictures");
  openFolder("Holiday");
  list->selectOnly(0);  // the cursor on "[..]"
  press(list, Qt::CTRL | Qt::Key_A);
  press(list, QKeyCombination(Qt::Key_F8));
  ASSERT_TRUE(waitListed());
  EXPECT_EQ(questions().last(), w.line(kLineAskDeletePhone) + "\n\nbeach.jpg");
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  EXPECT_FALSE(QFileInfo::exists(tree.filePath("mmc/Pictures/Holiday/beach.jpg")));
  EXPECT_EQ(captions(), QStringList{"[..]"});
}

// Keypad + and - select and deselect by a mask typed into the prompt; the status line under
// the pane counts the selection and its bytes.
TEST_F(PhoneFiles, KeypadPlusAndMinusSelectByAMaskAndTheStatusLineCountsIt) {
  connectIntoCard();
  PaneList* list = w.phonePane->ListMO();
  list->clearSelection();
  prompts.inputs.push_back(QStringLiteral("*.txt"));
  press(list, QKeyCombination(Qt::KeypadModifier, Qt::Key_Plus));
  EXPECT_EQ(prompts.shown.back().kind, "input");
  EXPECT_EQ(prompts.shown.back().text, w.line(kLineSelectMask));
  EXPECT_EQ(list->selectedRows(),
            (std::vector<PaneRow>{list->rowAt(rowIndex("ERRORLOG.TXT")), list->rowAt(rowIndex("notes.txt"))}));
  w.phonePane->statusMO()->showNow();
  EXPECT_EQ(w.phonePane->statusMO()->wholeText(), "2 of 5 selected, 1.3 kB");  // 50 + 1 234 bytes

  prompts.inputs.push_back(QStringLiteral("e*;x*"));
  press(list, QKeyCombination(Qt::KeypadModifier, Qt::Key_Minus));
  EXPECT_EQ(prompts.shown.back().text, w.line(kLineDeselectMask));
  EXPECT_EQ(list->selectedRows(), std::vector<PaneRow>{list->rowAt(rowIndex("notes.txt"))});
  EXPECT_TRUE(waitUntil([&] { return w.phonePane->statusMO()->wholeText() == "1 of 5 selected, 1.2 kB"; }))
      << w.phonePane->statusMO()->wholeText().toStdString();
}

// F4 edits a phone file through a temporary copy: when the editor saves it, it goes back to
// the phone folder it came from after the overwrite question, wherever the pane is by then.
// F3 views one with the desktop's program for it.
TEST_F(PhoneFiles, F4EditsAPhoneFileThatGoesBackWhenSavedAndF3ViewsOne) {
  QTemporaryDir bin;
  const QByteArray oldPath = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(bin.path()));
  const auto restorePath = qScopeGuard([&] { qputenv("PATH", oldPath); });
  // An editor that saves the file it was given a moment after it starts.
  QFile editor(bin.path() + "/gedit");
  ASSERT_TRUE(editor.open(QIODevice::WriteOnly));
  editor.write("#!/bin/sh\nsleep 1.5\nprintf 'edited on the PC' > \"$1\"\n");
  editor.close();
  editor.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  connectIntoCard();
  PaneList* list = w.phonePane->ListMO();
  ASSERT_TRUE(list->selectCaption("notes.txt"));
  press(list, QKeyCombination(Qt::Key_F4));
  openFolder("Pictures");  // the user has moved on when the editor saves: the copy goes where it came from
  ASSERT_TRUE(waitUntil(
      [&] {
        QFile sent(tree.filePath("mmc/notes.txt"));
        return sent.open(QIODevice::ReadOnly) && sent.readAll() == "edited on the PC";
      },
      10000))
      << prompts.messages().join(u'|').toStdString();
  ASSERT_TRUE(waitForCommandEnd(w));  // the copy went back in a command of its own
  ASSERT_TRUE(waitListed());
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  const auto asked = std::find_if(prompts.shown.begin(), prompts.shown.end(),
                                  [](const ScriptedPrompts::Shown& shown) { return shown.kind == "overwrite"; });
  ASSERT_NE(asked, prompts.shown.end());
  EXPECT_TRUE(asked->text.startsWith("mmc\\notes.txt" + w.line(kLineAlreadyExists))) << asked->text.toStdString();
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{"mmc"});
  EXPECT_EQ(list->currentItem()->text(0), "notes.txt");
  EXPECT_EQ(list->rowAt(rowIndex("notes.txt")).texts.value(0), "16");  // listed anew, as sent

  TempDesktopFolders desktop;  // no program is set up for any file
  ASSERT_TRUE(list->selectCaption("ERRORLOG.TXT"));
  press(list, QKeyCombination(Qt::Key_F3));
  ASSERT_TRUE(waitListed());
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineNoProgramFor) + "ERRORLOG.TXT"});
}

}  // namespace
