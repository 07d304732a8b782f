// The message listing split into entries, and the order of message rows.
#include <gtest/gtest.h>

#include "at/Text2pdu.h"
#include "at/smsrows.h"
#include "support/printers.h"

namespace {

// Checks the way from a phone's raw answer to the rows of a message table, with literal answers as
// input. The tests cover telling answers apart, splitting a listing into entries, decoding and
// joining those entries into rows, and comparing two rows by a column. Listings for the row tests
// come from a small builder fed with fixed PDUs, so a case states just its indexes and parts. The
// tests share constants alone, so they can run in any order.
QStringList captions(const std::vector<SmsEntry>& entries) {
  QStringList all;
  for (const SmsEntry& entry : entries) all << entry.caption;
  return all;
}

}  // namespace

// Every index stands whole: a store of 1 000 messages and more must not have 1001 read as 001,
// which a delete would then remove in its place.
TEST(SplitSmsList, EveryIndexWholeHoweverManyDigitsAndThePduOfEachEntry) {
  const QStringList indexes{"7", "12", "123", "999", "1000", "1001", "4567", "65535", "65536", "70000"};
  QString answer = QStringLiteral("\r\n");
  for (const QString& index : indexes) answer += "+CMGL: " + index + ",1,,23\r\nAA" + index + "\r\n";
  answer += QStringLiteral("+CMGL: 8,1,,152\r\nCC8\r\n+CMGL: 9,1,,5\r\nDD9\r\n\r\nOK\r\n");
  const std::optional<std::vector<SmsEntry>> entries = splitSmsList(answer);
  ASSERT_TRUE(entries);
  EXPECT_EQ(captions(*entries), indexes + QStringList({"8", "9"}));
  QStringList pdus;
  for (const SmsEntry& entry : *entries) pdus << entry.pdu;
  QStringList expected;
  for (const QString& index : indexes) expected << "AA" + index;
  EXPECT_EQ(pdus, expected + QStringList({"CC8", "DD9"}));  // length fields of three digits and of one
}

TEST(SplitSmsList, EntriesWithANamedAlphaFieldAreSkipped) {
  const QString oneNamed = QStringLiteral("\r\n+CMGL: 1,1,\"Eva\",23\r\nAA01\r\n+CMGL: 2,1,,23\r\nBB02\r\n\r\nOK\r\n");
  const std::optional<std::vector<SmsEntry>> entries = splitSmsList(oneNamed);
  ASSERT_TRUE(entries);
  // An entry is recognised by the ",," of an empty alpha field. With "Eva" between the commas
  // there is no such pair, so just entry 2 is found.
  EXPECT_EQ(captions(*entries), QStringList{"2"});

  // When no entry is found the result is nullopt, not an empty vector, whether the listing had
  // just named entries or none.
  EXPECT_FALSE(splitSmsList(u"\r\n+CMGL: 1,1,\"Eva\",23\r\nAA01\r\n\r\nOK\r\n"));
  EXPECT_FALSE(splitSmsList(u"\r\nOK\r\n"));
}

TEST(SplitSmsList, AnEntryWithoutAnEndHasNoPdu) {
  const std::optional<std::vector<SmsEntry>> entries = splitSmsList(u"\r\n+CMGL: 3,1,,23\r\n0791");
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 1u);
  EXPECT_EQ(entries->front().caption, "3");
  // The text stops without the line end that closes a PDU. The entry still counts and keeps its
  // caption, and pduFound is what tells it from a complete one.
  EXPECT_FALSE(entries->front().pduFound);
}

TEST(ShownText, EndsAtTheFirstNul) {
  EXPECT_EQ(shownText(QStringLiteral("Ahoj")), "Ahoj");
  // The length 7 is given because fromUtf16 would otherwise stop at the NUL itself, and the test
  // would pass without shownText doing anything.
  EXPECT_EQ(shownText(QString::fromUtf16(u"Ahoj\0xy", 7)), "Ahoj");
}

struct Order {
  const char* what;
  SmsRow a, b;
  int column;
  int sign;  // of CompareSmsRows(a, b)
};

class CompareSmsRowsTest : public ::testing::TestWithParam<Order> {};

TEST_P(CompareSmsRowsTest, Orders) {
  const Order& order = GetParam();
  const int result = CompareSmsRows(order.a, order.b, order.column);
  // Reduces the result to -1, 0 or 1, since CompareSmsRows promises a sign and not a size.
  EXPECT_EQ((result > 0) - (result < 0), order.sign) << order.what;
  // Swapping the rows must flip the sign, and a tie must stay a tie; a sort needs both directions
  // to agree.
  const int reversed = CompareSmsRows(order.b, order.a, order.column);
  EXPECT_EQ((reversed > 0) - (reversed < 0), -order.sign) << order.what << " (reversed)";
}

// Column 0 compares the caption and column n the cell n - 1, so here 1 is the date, 3 the number
// and 4 the text.
const SmsRow kMarch21{"3", {"21.03.2006 19:04:25", "Jméno", "420603123456", "abc"}};
const SmsRow kMarch20{"10", {"20.03.2006 08:15:00", "Jméno", "5551234", "Abd"}};
const SmsRow kReadAtNoon{"9", {"21.03.2006 12:00", "Jméno", "420777555666", "ABC"}};
const SmsRow kIndexOnly{"11", {}};
const SmsRow kNoDate{"12", {"", "Jméno", "", ""}};

INSTANTIATE_TEST_SUITE_P(Columns, CompareSmsRowsTest,
                         ::testing::Values(Order{"index by number, not text", kReadAtNoon, kMarch20, 0, -1},
                                           Order{"index equal", kMarch21, kMarch21, 0, 0},
                                           Order{"dates in time order", kMarch20, kMarch21, 1, -1},
                                           Order{"a reading time without seconds", kReadAtNoon, kMarch21, 1, -1},
                                           Order{"no date after a date", kNoDate, kMarch21, 1, 1},
                                           Order{"no date after a later date", kNoDate, kMarch20, 1, 1},
                                           Order{"two without a date by index", kIndexOnly, kNoDate, 1, -1},
                                           Order{"number as text", kMarch21, kMarch20, 3, -1},
                                           Order{"text without case", kMarch21, kReadAtNoon, 4, 0},
                                           Order{"text", kMarch21, kMarch20, 4, -1},
                                           Order{"a missing cell first", kIndexOnly, kMarch20, 4, -1}),
                         [](const ::testing::TestParamInfo<Order>& param) {
                           return "case" + std::to_string(param.index);
                         });

// A phone always ends an entry before the next one begins; a garbled listing that does not
// still gives each entry only its own text, so that a long one cannot fill the memory.
TEST(SplitSmsList, AnEntryWithoutAnEndBeforeTheNextEndsWhereTheNextBegins) {
  const std::optional<std::vector<SmsEntry>> entries =
      splitSmsList(u"\r\n+CMGL: 1,1,,23\r\nAA01\r\n+XXXX: 2,1,,23\r\nBB02\r\n\r\nOK\r\n");
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  // The second header is not a +CMGL, yet its ",," starts an entry. The first PDU therefore runs
  // up to that pair and takes in the "2,1" before it.
  EXPECT_EQ(entries->at(0).pdu, "AA01\r\n+XXXX: 2,1");
  EXPECT_EQ(entries->at(1).caption, "2");
  EXPECT_EQ(entries->at(1).pdu, "BB02");

  const QString commas = QString(20000, u',') + QStringLiteral("\r\nOK\r\n");
  const std::optional<std::vector<SmsEntry>> many = splitSmsList(commas);
  ASSERT_TRUE(many);
  // Each ",," starts an entry and pairs do not overlap, so 20000 commas give 10000 entries.
  EXPECT_EQ(many->size(), 10000u);
  qsizetype held = 0;
  for (const SmsEntry& entry : *many) held += entry.pdu.size();
  // If each unclosed entry ran to the end of the answer, the PDUs would add up to about 100
  // million characters; cut at the next entry, together they cannot exceed the answer.
  EXPECT_LE(held, commas.size());
}

TEST(SmsAnswerKind, TellsEchoesOtherModesRefusalsAndEndsApart) {
  // Some answers fit two kinds, and the table fixes which wins: one with +CPMS is Storage although
  // it ends in OK. The same listing is Final with its OK and Part without it. The OBEX bytes go
  // through fromHex because a zero byte would end a plain literal.
  const std::pair<QByteArray, SmsAnswer> answers[] = {
      {"AT+CMGL=4\r", SmsAnswer::Echo},
      {"at+cmgd=12\r", SmsAnswer::Echo},
      {QByteArray::fromHex("C00003"), SmsAnswer::Obex},  // an AT line is noise to a phone in OBEX mode
      {"\r\nERROR\r\n", SmsAnswer::Refusal},
      {"\r\n+CMS ERROR: 321\r\n", SmsAnswer::Refusal},
      {"\r\n+CPMS: 1,20\r\n\r\nOK\r\n", SmsAnswer::Storage},
      {"\r\nOK\r\n", SmsAnswer::Final},
      {"\r\n+CMGL: 1,1,,5\r\n00\r\n\r\nOK\r\n", SmsAnswer::Final},
      {"\r\n+CMGL: 1,1,,5\r\n00\r\n", SmsAnswer::Part},
  };
  for (const auto& [answer, kind] : answers) EXPECT_EQ(smsAnswerKind(answer), kind) << answer.toStdString();
}

namespace {

// Parts the emulator's encoder wrote: "one ", "two ", "three" (reference 5 of 3 parts, from
// +420603214365, stamped 19:04:01, :02, :03), a part 2 of the same reference from another
// sender, a part 3 under a 16-bit reference 5, and a message of one part.
const char* const kA1 = "0791246030500200440C912460301234560000603012914010400B050003050301DEEE3208";
const char* const kA2 = "0791246030500200440C912460301234560000603012914020400B050003050302E8F73708";
const char* const kA3 = "0791246030500200440C912460301234560000603012914030400C050003050303E86879B90C";
const char* const kB2 = "0791246030500200440C912470770010110000603012914020400C050003050302DE7474590E";
const char* const kW3 = "0791246030500200440C912460301234560000603012914030400C06080400050303F734B90C";
const char* const kSingle = "0791246030500200040C9124603012345600006030129140904006F3B4FBCC2E03";

// The length field is 30 whatever the PDU, so these tests hold only while it is not checked
// against the PDU. A PDU gets its closing line end from the next entry or from the tail.
QString listing(const std::vector<std::pair<int, const char*>>& entries) {
  QString answer;
  for (const auto& [index, pdu] : entries)
    answer += QStringLiteral("\r\n+CMGL: %1,1,,30\r\n%2").arg(index).arg(QString::fromLatin1(pdu));
  return answer + QStringLiteral("\r\n\r\nOK\r\n");
}

struct Joining {
  const char* what;
  std::vector<std::pair<int, const char*>> entries;
  QStringList captions;  // of the rows, in order
  QStringList texts;
};

}  // namespace

TEST(SmsRows, JoinThePartsOfAMessageBySenderReferenceAndCount) {
  // A joined row stands where its first listed part stood but takes the caption of its lowest
  // part: entries 4, 7, 8, 9 give "8" before "7", as part 1 is at index 8. A run of missing parts
  // shows as one "[…]", so part 1 alone of three reads "one […]".
  const Joining cases[] = {
      {"in order", {{1, kA1}, {2, kA2}, {3, kA3}}, {"1"}, {"one two three"}},
      {"listed out of order", {{4, kA3}, {7, kSingle}, {8, kA1}, {9, kA2}}, {"8", "7"}, {"one two three", "single"}},
      {"a missing middle part", {{1, kA1}, {3, kA3}}, {"1"}, {"one […]three"}},
      {"missing first and last parts", {{2, kA2}}, {"2"}, {"[…]two […]"}},
      {"another sender's part stays apart", {{1, kA1}, {2, kB2}}, {"1", "2"}, {"one […]", "[…]other[…]"}},
      {"a 16-bit reference is another message", {{1, kA1}, {2, kA2}, {3, kW3}}, {"1", "3"}, {"one two […]", "[…]wide"}},
      {"a part twice starts a second message", {{1, kA1}, {2, kA1}}, {"1", "2"}, {"one […]", "one […]"}},
  };
  for (const Joining& c : cases) {
    const std::optional<std::vector<SmsRow>> rows =
        smsRows(listing(c.entries), TText2pdu(), QStringLiteral("Name"), QStringLiteral("Damaged"));
    ASSERT_TRUE(rows) << c.what;
    QStringList captions, texts;
    for (const SmsRow& row : *rows) {
      captions << row.caption;
      // value() gives an empty string for a row with too few cells, so such a row fails the
      // comparison below instead of reading out of range.
      texts << row.cells.value(kSmsTextColumn - 1);
    }
    EXPECT_EQ(captions, c.captions) << c.what;
    EXPECT_EQ(texts, c.texts) << c.what;
  }
}

TEST(SmsRows, AJoinedRowKeepsTheFirstPartsDateAndNamesEveryPartForTheDelete) {
  const std::optional<std::vector<SmsRow>> rows =
      smsRows(listing({{9, kA3}, {4, kA2}, {6, kA1}}), TText2pdu(), QStringLiteral("Name"), QStringLiteral("Damaged"));
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->front().cells[kSmsDateColumn - 1], QStringLiteral("21.03.2006 19:04:01"));
  EXPECT_EQ(rows->front().stamp.toString(Qt::ISODate), QStringLiteral("2006-03-21T19:04:01+01:00"));
  // The indexes come in part order, not listing order: the parts 1, 2, 3 lie at 6, 4 and 9.
  EXPECT_EQ(smsRowIndexes(rows->front()), (QStringList{"6", "4", "9"}));
  EXPECT_EQ(rows->front().status, 1);
}

TEST(SmsRows, ADamagedEntryIsARowOfItsOwnAndTheOthersAreUnaffected) {
  const std::optional<std::vector<SmsRow>> rows =
      smsRows(listing({{1, kA1}, {2, "07912460305002F0ZZ"}, {3, kA2}}), TText2pdu(), QStringLiteral("Name"),
              QStringLiteral("Damaged"));
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);
  // The damaged entry lies between parts 1 and 2 in the listing and must not keep them from
  // joining.
  EXPECT_EQ(rows->at(0).cells[kSmsTextColumn - 1], QStringLiteral("one two […]"));
  EXPECT_TRUE(rows->at(1).damaged);
  EXPECT_EQ(rows->at(1).cells[kSmsTextColumn - 1], QStringLiteral("Damaged"));
  // The raw PDU is kept as received, even though it could not be decoded.
  EXPECT_EQ(rows->at(1).pdu, QStringLiteral("07912460305002F0ZZ"));
}

TEST(ListingBeforeRefusal, KeepsTheEntriesBeforeTheErrorClosedAsAWholeListing) {
  const QString whole = listing({{1, kSingle}});
  // The listing ends in two line ends, OK and a line end. Chopping 6 characters takes the blank
  // line's end, OK and its line end, and leaves the one that closes the PDU, as if the phone
  // failed right after an entry.
  const QByteArray cut = whole.chopped(6).toLatin1() + "\r\n+CMS ERROR: 500\r\n";
  const std::optional<std::vector<SmsRow>> rows = smsRows(QString::fromLatin1(listingBeforeRefusal(cut)), TText2pdu(),
                                                          QStringLiteral("Name"), QStringLiteral("Damaged"));
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->front().cells.value(kSmsTextColumn - 1), QStringLiteral("single"));
  // A refusal with no entry before it leaves nothing to show, so the result is empty rather than a
  // closed listing without entries.
  EXPECT_TRUE(listingBeforeRefusal("\r\nERROR\r\n").isEmpty());
}
