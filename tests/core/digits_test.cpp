// Digit grouping of byte and kilobyte figures.
#include <gtest/gtest.h>

#include "core/digits.h"

#include <QLocale>
#include <limits>

#include "core/rows.h"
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

TEST(ShortByteSize, TheNearestUnitWithOneDecimalBelowAHundredInTheLanguagesSign) {
  const QLocale english = interfaceLocale("EN");
  const QLocale czech = interfaceLocale("CZ");
  const struct {
    qint64 bytes;
    const char* english;
    const char* czech;
  } cases[] = {{0, "0 B", "0 B"},
               {1023, "1023 B", "1023 B"},
               {1024, "1.0 kB", "1,0 kB"},
               {1258291, "1.2 MB", "1,2 MB"},
               {102386, "100 kB", "100 kB"},  // 99.99 kB rounds to a hundred: no decimal then
               {72026541260ll, "67.1 GB", "67,1 GB"},
               {283674697728ll, "264 GB", "264 GB"},
               {std::numeric_limits<qint64>::max(), "8.0 EB", "8,0 EB"}};
  for (const auto& c : cases) {
    EXPECT_EQ(shortByteSize(c.bytes, english), QString(c.english)) << c.bytes;
    EXPECT_EQ(shortByteSize(c.bytes, czech), QString(c.czech)) << c.bytes;
  }
}
