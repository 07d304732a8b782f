// The order in which rows are shown, for any row type with a caption.
#include <gtest/gtest.h>

#include "core/rows.h"
#include "support/printers.h"

namespace {

struct Row {
  QString caption;
};

QStringList captions(const std::vector<Row>& rows) {
  QStringList all;
  for (const Row& row : rows) all << row.caption;
  return all;
}

}  // namespace

TEST(SortByCaption, FoldersBeforeFilesAndCaseSensitive) {
  std::vector<Row> rows{{"zeta.txt"}, {"[music]"}, {"Alpha.txt"}, {"[..]"}, {"1.txt"}, {"[Apps]"}, {"alpha.txt"}};
  sortByCaption(rows);
  const QStringList sorted = captions(rows);
  EXPECT_EQ(sorted.mid(0, 3), (QStringList{"[..]", "[Apps]", "[music]"}));
  EXPECT_EQ(sorted.at(3), "1.txt");
  EXPECT_LT(sorted.indexOf("alpha.txt"), sorted.indexOf("zeta.txt"));
  EXPECT_NE(sorted.indexOf("alpha.txt"), sorted.indexOf("Alpha.txt"));
}
