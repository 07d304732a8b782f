// Digit grouping of byte and kilobyte figures.
#include <gtest/gtest.h>

#include "core/digits.h"
#include "support/printers.h"

// Compares GroupDigits with the expected text for figures of one to ten digits. Groups of three
// are split off from the right, twice at most, so the digits left over stay together in front:
// 1234567890 becomes "1234 567 890".
TEST(GroupDigits, InsertsAtMostTwoSpaces) {
  const std::pair<qint64, const char*> cases[] = {{0, "0"},
                                                  {999, "999"},
                                                  {1000, "1 000"},
                                                  {1234, "1 234"},
                                                  {123456, "123 456"},
                                                  {1234567, "1 234 567"},
                                                  {1234567890, "1234 567 890"},
                                                  {1464843, "1 464 843"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(GroupDigits(n), QString(text)) << n;
}
