// PaneList alone: the order its rows show in, a click on a column header, and the letter keys.
#include <gtest/gtest.h>
#include <QHeaderView>
#include <QTest>

#include "explorer/PaneList.h"
#include "support/printers.h"

namespace {

QStringList captions(const PaneList& list) {
  QStringList all;
  for (const PaneRow& row : list.rows()) all << row.caption;
  return all;
}

class PaneListAlone : public ::testing::Test {
 protected:
  void SetUp() override {
    // The rows are given out of order, so that an expected order can come from sorting alone. The
    // dates of the [lib] folders run differently from their names, and "[..]" has no date, to tell
    // the columns apart.
    list.setRows({{"Welcome.txt", {"12", "01.02.2024 10:00:00"}},
                  {"[lib64]", {"  <DIR>", "01.01.2020"}},
                  {"big.bin", {"1 234 567", "05.03.2006 09:05:07"}},
                  {"[..]", {"  <DIR>"}},
                  {"[lib]", {"  <DIR>", "01.01.2021"}},
                  {"[lib32]", {"  <DIR>", "01.01.2022"}},
                  {"beta.txt", {"300", "31.12.2023"}}});
    list.resize(400, 300);
    ASSERT_TRUE(showActive(list));
  }
  void clickHeader(int column) {
    QHeaderView* header = list.header();
    // The middle of the section is clicked, because a press near its edge would start resizing the
    // column.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  }
  QString current() const { return list.currentItem() ? list.currentItem()->text(0) : QString(); }

  PaneList list;
};

}  // namespace

TEST_F(PaneListAlone, RowsShowFoldersFirstByNameWithoutBracketsNumbersByValue) {
  // With brackets, "[lib32]" would come before "[lib]", since 3 sorts before the closing bracket.
  // By character codes the capital W would come before both b names, so case is ignored as well.
  EXPECT_EQ(captions(list), (QStringList{"[..]", "[lib]", "[lib32]", "[lib64]", "beta.txt", "big.bin", "Welcome.txt"}));
}

TEST_F(PaneListAlone, AHeaderClickSortsByItsColumnAndASecondReverses) {
  list.selectOnly(5);  // big.bin
  clickHeader(PaneList::kSizeColumn);
  // By value 12 < 300 < 1 234 567, while as text "1 234 567" would come first. The folders have no
  // size and stay in name order.
  EXPECT_EQ(captions(list), (QStringList{"[..]", "[lib]", "[lib32]", "[lib64]", "Welcome.txt", "beta.txt", "big.bin"}));
  EXPECT_EQ(list.header()->sortIndicatorSection(), PaneList::kSizeColumn);
  EXPECT_EQ(current(), "big.bin");  // the cursor stays on its row
  clickHeader(PaneList::kSizeColumn);
  // Reversing turns the folders and the files round within their groups. The folders stay above
  // the files and "[..]" stays on top.
  EXPECT_EQ(captions(list), (QStringList{"[..]", "[lib64]", "[lib32]", "[lib]", "big.bin", "beta.txt", "Welcome.txt"}));
  EXPECT_EQ(list.header()->sortIndicatorOrder(), Qt::DescendingOrder);
  clickHeader(PaneList::kDateColumn);
  // Another column starts ascending again. The files run 2006, 2023, 2024; as text "01.02.2024"
  // would have come first.
  EXPECT_EQ(captions(list), (QStringList{"[..]", "[lib64]", "[lib]", "[lib32]", "big.bin", "beta.txt", "Welcome.txt"}));
  EXPECT_EQ(list.header()->sortIndicatorOrder(), Qt::AscendingOrder);
  // a new listing keeps the order chosen
  list.setRows({{"a.txt", {"5"}}, {"b.txt", {"1"}}});
  clickHeader(PaneList::kSizeColumn);
  EXPECT_EQ(captions(list), (QStringList{"b.txt", "a.txt"}));
  list.setRows({{"y.txt", {"5"}}, {"z.txt", {"1"}}});
  // No click came after this listing. By name y.txt would be first, so the size order is still in
  // force.
  EXPECT_EQ(captions(list), (QStringList{"z.txt", "y.txt"}));
}

TEST_F(PaneListAlone, ALetterMovesToTheNextRowBeginningWithItAndGoesRound) {
  list.selectOnly(0);
  const struct {
    Qt::Key key;
    const char* lands;
  } presses[] = {
      {Qt::Key_B, "beta.txt"}, {Qt::Key_B, "big.bin"},     {Qt::Key_B, "beta.txt"},   {Qt::Key_L, "[lib]"},
      {Qt::Key_L, "[lib32]"},  {Qt::Key_W, "Welcome.txt"}, {Qt::Key_Q, "Welcome.txt"}};  // no row begins with it: the
                                                                                         // cursor stays
  for (const auto& press : presses) {
    // From "[..]" B finds beta.txt, then big.bin, then wraps round to beta.txt. L matches "[lib]"
    // by the letter after the bracket, wrapping round again.
    QTest::keyClick(&list, press.key);
    EXPECT_EQ(current(), press.lands) << press.lands;
    EXPECT_EQ(list.selectedItems().size(), 1);
  }
  QTest::keyClick(&list, Qt::Key_B, Qt::ControlModifier);  // a shortcut is no letter to move to
  // Taken as a letter, B would have moved the cursor to beta.txt.
  EXPECT_EQ(current(), "Welcome.txt");
}

// The rows sort by the interface language the window speaks, whatever the system's locale
// (the tests run under C): Czech puts "Ábel", "Čaj" and "Šaty" among the letters, not after "Zebra".
TEST_F(PaneListAlone, NamesSortByTheInterfaceLanguage) {
  list.setRows({{"Zebra", {"1"}}, {"Šaty", {"1"}}, {"Čaj", {"1"}}, {"Ábel", {"1"}}, {"Cena", {"1"}}, {"Chata", {"1"}}});
  list.setLanguage("CZ");
  EXPECT_EQ(captions(list), (QStringList{"Ábel", "Cena", "Čaj", "Chata", "Šaty", "Zebra"}));
  list.setLanguage("DE");
  EXPECT_EQ(captions(list), (QStringList{"Ábel", "Čaj", "Cena", "Chata", "Šaty", "Zebra"}));
}
