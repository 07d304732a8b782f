// The spreadsheet records of the message export.
#include <gtest/gtest.h>

#include "core/biff.h"
#include "support/printers.h"

namespace {

const QByteArray kBegin = QByteArray::fromHex("090808000000100000000000");
const QByteArray kEnd = QByteArray::fromHex("0a000000");

}  // namespace

TEST(BiffSheet, OneRowOfFiveCells) {
  const QByteArray sheet = biffSheet({{"3", "21.03.2006 19:04:25", "Jmeno", "420123456789", "abc"}});
  ASSERT_EQ(sheet.size(), 116);
  EXPECT_EQ(sheet.first(12), kBegin);
  // type, body length, row, column, format, characters, text
  EXPECT_EQ(sheet.sliced(12, 13), QByteArray::fromHex("0402"
                                                      "0900"
                                                      "0000"
                                                      "0000"
                                                      "0000"
                                                      "0100") +
                                      "3");
  EXPECT_EQ(sheet.sliced(25, 12), QByteArray::fromHex("0402"
                                                      "1b00"
                                                      "0000"
                                                      "0100"
                                                      "0000"
                                                      "1300"));
  EXPECT_EQ(sheet.sliced(97, 15), QByteArray::fromHex("0402"
                                                      "0b00"
                                                      "0000"
                                                      "0400"
                                                      "0000"
                                                      "0300") +
                                      "abc");
  EXPECT_EQ(sheet.last(4), kEnd);
}

TEST(BiffSheet, RowNumbersCountFromZeroAndCellsKeepTheirNuls) {
  const QByteArray nul("a\0", 2);
  const QByteArray sheet = biffSheet({{"1"}, {nul}});
  EXPECT_EQ(sheet, kBegin +
                       QByteArray::fromHex("0402090000000000000001003"
                                           "1") +
                       QByteArray::fromHex("04020a00010000000000020061"
                                           "00") +
                       kEnd);
}

TEST(BiffSheet, NoRowsIsTheStartAndTheEnd) { EXPECT_EQ(biffSheet({}), kBegin + kEnd); }

// The message list's sheet: five cells a row in the code page given, a cell the row lacks empty,
// the whole text with its NULs.
TEST(SmsSheet, FiveCellsARowInTheCodePageGiven) {
  SmsRow received{QStringLiteral("7"), {QStringLiteral("21.03.2006"), QString(), QStringLiteral("+420"), QString()}};
  received.cells[3] = QStringLiteral("Ahoj") + QChar(u'\0') + QStringLiteral("x");
  const SmsRow indexOnly{QStringLiteral("9"), {}};
  const auto upper = [](QStringView text) { return text.toString().toUpper().toLatin1(); };
  EXPECT_EQ(smsSheet({received, indexOnly}, upper),
            biffSheet({{"7", "21.03.2006", "", "+420", QByteArray("AHOJ\0X", 6)}, {"9", "", "", "", ""}}));
}
