// What a question names under its text: the one row, or the count of files and folders in
// the forms each language gives a count.
#include <gtest/gtest.h>

#include "core/lines.h"
#include "core/selection.h"

#include <QLocale>

namespace {

// Checks the short text that tells which rows a question is about. A list of language lines is
// filled with three patterns, rows are made from captions alone, and selectionSummary turns both
// into a name or a count that questionAbout puts under the question. The list starts as 210 empty
// lines because the patterns are assigned by index and their places must already exist.
QStringList linesWith(const QString& files, const QString& folders, const QString& both) {
  QStringList lines;
  for (int n = 1; n <= 210; ++n) lines << QString();
  // Language lines are numbered from 1, the list from 0.
  lines[kLineFileCount - 1] = files;
  lines[kLineFolderCount - 1] = folders;
  lines[kLineCountAndCount - 1] = both;
  return lines;
}

std::vector<PaneRow> rowsOf(std::initializer_list<const char*> captions) {
  std::vector<PaneRow> rows;
  for (const char* caption : captions) rows.push_back(PaneRow{QString::fromUtf8(caption), {}});
  return rows;
}

TEST(CountText, TakesTheFormTheCountNeeds) {
  const QString czech = QStringLiteral("%1 soubor|%1 soubory|%1 souborů");
  // Czech has three forms: one for 1, one for 2 to 4, one for the rest. 0 takes the third, and so
  // does 12, although it ends in 2.
  const std::pair<int, const char*> cases[] = {{1, "1 soubor"},  {2, "2 soubory"}, {4, "4 soubory"},
                                               {5, "5 souborů"}, {0, "0 souborů"}, {12, "12 souborů"}};
  for (const auto& [count, text] : cases) EXPECT_EQ(countText(czech, count), QString::fromUtf8(text)) << count;
  EXPECT_EQ(countText(QStringLiteral("%1 file|%1 files"), 1), QStringLiteral("1 file"));
  EXPECT_EQ(countText(QStringLiteral("%1 file|%1 files"), 3), QStringLiteral("3 files"));
}

TEST(SelectionSummary, NamesOneRowOrCountsFilesAndFolders) {
  const QStringList lines = linesWith("%1 file|%1 files", "%1 folder|%1 folders", "%1 and %2");
  // The row of the parent folder does not count, so alone it gives no text. Beside one folder it
  // leaves a single row, which is named without its brackets.
  EXPECT_EQ(selectionSummary(rowsOf({"[..]"}), lines), QString());
  EXPECT_EQ(selectionSummary(rowsOf({"[..]", "[Pictures]"}), lines), QStringLiteral("Pictures"));
  EXPECT_EQ(selectionSummary(rowsOf({"a.txt", "b.txt", "c.txt", "[d]"}), lines),
            QStringLiteral("3 files and 1 folder"));
  EXPECT_EQ(selectionSummary(rowsOf({"[d]", "[e]"}), lines), QStringLiteral("2 folders"));
  EXPECT_EQ(questionAbout(QStringLiteral("Delete?"), QStringLiteral("a.txt")), QStringLiteral("Delete?\n\na.txt"));
  // Without a summary no blank line is added to the question.
  EXPECT_EQ(questionAbout(QStringLiteral("Delete?"), QString()), QStringLiteral("Delete?"));
}

// "[..]" is not counted, folders add no bytes, the sizes are read as the panes show them.
TEST(SelectionStatus, CountsTheRowsAndTheSelectedFilesBytes) {
  const std::vector<PaneRow> rows{{"[..]", {"  <DIR>"}},  {"[Pictures]", {"  <DIR>"}}, {"a.jpg", {"1 048 576"}},
                                  {"b.jpg", {"209 715"}}, {"c.txt", {"12"}},           {"huge", {"?"}}};
  const std::vector<PaneRow> selected{rows[0], rows[1], rows[2], rows[3], rows[5]};
  const QString form = QStringLiteral("%1 of %2 selected, %3");
  EXPECT_EQ(selectionStatus(rows, selected, form, interfaceLocale("EN")), QStringLiteral("4 of 5 selected, 1.2 MB"));
  EXPECT_EQ(selectionStatus(rows, {}, QStringLiteral("Vybráno %1 z %2, %3"), interfaceLocale("CZ")),
            QStringLiteral("Vybráno 0 z 5, 0 B"));
  EXPECT_EQ(selectionStatus({rows[0]}, {rows[0]}, form, interfaceLocale("DE")), QStringLiteral("0 of 0 selected, 0 B"));
}

}  // namespace
