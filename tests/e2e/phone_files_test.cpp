// Delete, rename and new folder on the phone pane, by their keys, against the emulator.
#include <QFileInfo>
#include <QProcess>

#include "phone_fixture.h"

namespace {

class PhoneFiles : public QuickPhoneTest {
 protected:
  void connectIntoCard() {
    connectForFiles();
    openFolder(QStringLiteral("mmc"));
  }

  std::vector<std::size_t> positionsOf(const char* request, std::size_t first) const {
    const auto names = requestNames(first);
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == request) positions.push_back(i);
    return positions;
  }

  QStringList questions() const {
    QStringList texts;
    for (const ScriptedPrompts::Shown& shown : prompts.shown)
      if (shown.kind == QStringLiteral("question")) texts << shown.text;
    return texts;
  }
};

struct DeleteCase {
  const char* name;
  QKeyCombination key;
  QStringList rows;
  QStringList entries;  // in the card's folder
};

class PhoneDelete : public PhoneFiles, public ::testing::WithParamInterface<DeleteCase> {};

// One question for the whole selection; the folder is listed once, after the last delete.
TEST_P(PhoneDelete, AsksOnceDeletesEveryRowAndListsTheFolderAfterTheLast) {
  const DeleteCase& c = GetParam();
  connectIntoCard();
  const std::size_t before = phone->requests().size();
  selectRows(w.ListMO, c.rows);
  press(w.ListMO, c.key);

  EXPECT_EQ(questions(), QStringList{w.line(kLineAskDeletePhone)});
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  for (const QString& entry : c.entries)
    EXPECT_FALSE(QFileInfo::exists(tree.filePath("mmc/" + entry))) << entry.toStdString();
  for (const QString& row : c.rows) EXPECT_EQ(rowIndex(row), -1) << row.toStdString();
  EXPECT_GE(rowIndex("[Pictures]"), 0);

  const auto deletes = positionsOf("PUT-DELETE", before);
  const auto listings = positionsOf("GET-LISTING", before);
  ASSERT_EQ(deletes.size(), std::size_t(c.rows.size()));
  ASSERT_EQ(listings.size(), 1u);
  EXPECT_GT(listings.front(), deletes.back());
  EXPECT_TRUE(w.state.phoneDeleteName.isEmpty());
  EXPECT_EQ(w.state.phonePath, QStringList{"mmc"});
  EXPECT_TRUE(waitListed());  // nothing goes on running: the step timer stops at its next tick
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PhoneDelete,
    ::testing::Values(DeleteCase{"OneFileByDelete", QKeyCombination(Qt::Key_Delete), {"notes.txt"}, {"notes.txt"}},
                      DeleteCase{"AFolderAndTwoFilesByF8",
                                 QKeyCombination(Qt::Key_F8),
                                 {"[ERRORS]", "ERRORLOG.TXT", "notes.txt"},
                                 {"ERRORS", "ERRORLOG.TXT", "notes.txt"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhoneFiles, AFileThePhoneKeepsIsReportedAndTheFolderListedAgain) {
  connectIntoCard();
  const QString kept = tree.filePath("mmc/notes.txt");
  if (QProcess::execute("chattr", {"+i", kept}) != 0)
    GTEST_SKIP() << "no immutable attribute here, and nothing else stops a delete by root";
  selectRows(w.ListMO, {"notes.txt"});
  press(w.ListMO, QKeyCombination(Qt::Key_Delete));
  ASSERT_TRUE(waitListed());  // the navigation that follows the message
  QProcess::execute("chattr", {"-i", kept});

  EXPECT_EQ(prompts.messages(), QStringList{"notes.txt" + w.line(kLinePhoneRefusedDelete)});
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Error);
  EXPECT_GE(rowIndex("notes.txt"), 0);
  EXPECT_EQ(w.state.phonePath, QStringList{"mmc"});
}

struct RenameCase {
  const char* name;
  QString row, answer, renamed;
};

class PhoneRename : public PhoneFiles, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(PhoneRename, TheListingShowsTheNewName) {
  const RenameCase& c = GetParam();
  connectIntoCard();
  const PaneRow row = w.ListMO->rowAt(rowIndex(c.row));
  prompts.inputs.push_back(c.answer);
  selectRows(w.ListMO, {c.row});
  press(w.ListMO, QKeyCombination(Qt::Key_F6));

  ASSERT_FALSE(prompts.shown.empty());
  EXPECT_EQ(prompts.shown.front().text, w.line(kLineNewNameFor) + c.row + QStringLiteral(": "));
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  EXPECT_EQ(rowIndex(c.row), -1);
  EXPECT_GE(rowIndex(c.renamed), 0) << captions().join(u'|').toStdString();
  EXPECT_TRUE(QFileInfo::exists(tree.filePath("mmc/" + c.answer)));
  EXPECT_FALSE(QFileInfo::exists(tree.filePath("mmc/" + row.name())));
  EXPECT_EQ(w.state.phonePath, QStringList{"mmc"});
}

INSTANTIATE_TEST_SUITE_P(Rows, PhoneRename,
                         ::testing::Values(RenameCase{"File", "notes.txt", "poznámky.txt", "poznámky.txt"},
                                           RenameCase{"Folder", "[ERRORS]", "Chyby", "[Chyby]"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhoneFiles, ANewFolderIsEnteredAtOnce) {
  connectIntoCard();
  const std::size_t before = phone->requests().size();
  prompts.inputs.push_back(QStringLiteral("Hry"));
  press(w.ListMO, QKeyCombination(Qt::Key_F7));

  ASSERT_FALSE(prompts.shown.empty());
  EXPECT_EQ(prompts.shown.front().text, w.line(kLineNewFolderName));
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  EXPECT_TRUE(QFileInfo(tree.filePath("mmc/Hry")).isDir());
  EXPECT_EQ(positionsOf("SETPATH-CREATE", before).size(), 1u);
  EXPECT_EQ(w.state.phonePath, (QStringList{"mmc", "Hry"}));
  EXPECT_EQ(w.sMOCesta->text(), QStringLiteral("mmc\\Hry\\"));
  EXPECT_EQ(captions(), QStringList{"[..]"});
  EXPECT_TRUE(w.state.newFolderName.isEmpty());
}

}  // namespace
