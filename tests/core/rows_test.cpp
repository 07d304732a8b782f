// The order in which rows are shown, for any row type with a caption.
#include <gtest/gtest.h>

#include "core/rows.h"
#include "support/printers.h"

namespace {

// Checks the two ways rows are put in order: sortByCaption sorts a vector in place, rowOrder
// returns the order as indexes and leaves the rows alone. In both, "[..]" comes first, then the
// folders in brackets, then the files. This type has nothing but a caption, which shows that
// sortByCaption needs no other field.
struct Row {
  QString caption;
};

QStringList captions(const std::vector<Row>& rows) {
  QStringList all;
  for (const Row& row : rows) all << row.caption;
  return all;
}

}  // namespace

TEST(SortByCaption, ParentThenFoldersThenFilesByNameWithoutBracketsCaseInsensitiveNumeric) {
  // Compared character by character, "[lib]" would follow "[lib32]", since a bracket sorts after a
  // digit, and "file10.txt" would come before "file9.txt".
  std::vector<Row> rows{{"zeta.txt"}, {"[lib64]"}, {"Welcome.txt"}, {"[lib]"},     {"[..]"},   {"file10.txt"},
                        {"[Apps]"},   {"[lib32]"}, {"big.bin"},     {"file9.txt"}, {"[music]"}};
  sortByCaption(rows);
  EXPECT_EQ(captions(rows), (QStringList{"[..]", "[Apps]", "[lib]", "[lib32]", "[lib64]", "[music]", "big.bin",
                                         "file9.txt", "file10.txt", "Welcome.txt", "zeta.txt"}));
}

TEST(RowOrder, ByColumnEitherWayFoldersStayFirst) {
  const std::vector<RowSortFields> rows{
      {"b.txt", "1 200", "05.03.2006 09:05:07"}, {"[sub]", "  <DIR>", "01.01.2020"},
      {"a.txt", "30", "05.03.2007 09:05:07"},    {"[..]", "  <DIR>", ""},
      {"c.txt", "1 200", "04.03.2006 10:00:00"}, {"[other]", "  <DIR>", "01.01.2019"},
  };
  // Turns the returned indexes back into captions, so that the expectations can be read.
  const auto names = [&](const std::vector<size_t>& order) {
    QStringList all;
    for (size_t at : order) all << rows[at].caption;
    return all;
  };
  EXPECT_EQ(names(rowOrder(rows, RowSortColumn::Name, false)),
            (QStringList{"[..]", "[other]", "[sub]", "a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(names(rowOrder(rows, RowSortColumn::Name, true)),
            (QStringList{"[..]", "[sub]", "[other]", "c.txt", "b.txt", "a.txt"}));
  // equal sizes go by name
  EXPECT_EQ(names(rowOrder(rows, RowSortColumn::Size, false)),
            (QStringList{"[..]", "[other]", "[sub]", "a.txt", "b.txt", "c.txt"}));
  // Turning the order round also turns ties round: b.txt and c.txt have the same size, and c.txt
  // now comes first.
  EXPECT_EQ(names(rowOrder(rows, RowSortColumn::Size, true)),
            (QStringList{"[..]", "[sub]", "[other]", "c.txt", "b.txt", "a.txt"}));
  // by time, not by the day of the month that the text begins with
  EXPECT_EQ(names(rowOrder(rows, RowSortColumn::Date, false)),
            (QStringList{"[..]", "[other]", "[sub]", "c.txt", "b.txt", "a.txt"}));
  // Folders follow their own dates, 2020 before 2019 here, but stay above the files; "[..]" has no
  // date and keeps its place.
  EXPECT_EQ(names(rowOrder(rows, RowSortColumn::Date, true)),
            (QStringList{"[..]", "[sub]", "[other]", "a.txt", "b.txt", "c.txt"}));
}
