// The phone-book command lines, the readers of the phone's answers and the checks of an entry.
#include <gtest/gtest.h>

#include <vector>

#include "at/phonebook.h"
#include "support/printers.h"

namespace {

using namespace phonebook;

// Compares the text exchanged with a phone about its phone book with literal strings, so no phone
// or port is needed. Command lines are compared whole, answer lines go to the parsers as string
// lists, and an entry is checked against the limits of a book. The charset links the two
// directions: under Ucs2 a name travels as hex, under Gsm as it stands, so a name must be decoded
// with the charset it was encoded in. A BookRange as parseRange returns it is also what checkEntry
// takes as its limits. The tests share no state and can run in any order.
TEST(PhonebookCommands, AreWrittenAsThePhoneReadsThem) {
  EXPECT_EQ(selectCharset(Charset::Ucs2), "AT+CSCS=\"UCS2\"");
  EXPECT_EQ(selectCharset(Charset::Gsm), "AT+CSCS=\"GSM\"");
  EXPECT_EQ(selectBook(QStringLiteral("ME")), "AT+CPBS=\"ME\"");
  // The two figures are the first and the last index, not a start and a count.
  EXPECT_EQ(readEntries(51, 100), "AT+CPBR=51,100");
  // Deleting is the write command with an index and nothing after it.
  EXPECT_EQ(deleteEntry(7), "AT+CPBW=7");
  // The number's type follows from its first character: 145 with a leading plus, 129 without. The
  // nine characters of the name become four hex digits each, so á is 00E1 and the space is 0020.
  EXPECT_EQ(writeEntry(3, QStringLiteral("+420603123456"), QString::fromUtf8("Jan Novák"), Charset::Ucs2),
            "AT+CPBW=3,\"+420603123456\",145,\"004A0061006E0020004E006F007600E1006B\"");
  // Index 0 means no fixed place: the field before the comma stays empty and the phone picks a
  // free entry.
  EXPECT_EQ(writeEntry(0, QStringLiteral("603123456"), QStringLiteral("Jan"), Charset::Gsm),
            "AT+CPBW=,\"603123456\",129,\"Jan\"");
}

TEST(PhonebookNames, GoThroughUcs2HexBothWaysAndBadHexIsNoName) {
  const QString czech = QString::fromUtf8("Řehoř Šťastný");
  EXPECT_EQ(decodeName(encodeName(czech, Charset::Ucs2), Charset::Ucs2), czech);
  // Small hex digits are read like capital ones.
  EXPECT_EQ(decodeName(QStringLiteral("004a"), Charset::Ucs2), QStringLiteral("J"));
  // "004" is not a multiple of four digits; the other two have four characters, but not all are
  // hex digits. The result is an empty optional rather than an empty name, so a caller can tell an
  // unreadable name from a missing one.
  for (const char* bad : {"004", "00G1", "Jan "}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(decodeName(QString::fromLatin1(bad), Charset::Ucs2));
  }
  EXPECT_EQ(decodeName(QStringLiteral("Jan"), Charset::Gsm), QStringLiteral("Jan"));
}

TEST(PhonebookAnswers, ReadTheOfferedSetsAndBooksAndTheRange) {
  EXPECT_EQ(offeredChoices({QStringLiteral("+CSCS: (\"GSM\",\"IRA\",\"UCS2\")")}, QStringLiteral("+CSCS")),
            (QStringList{"GSM", "IRA", "UCS2"}));
  EXPECT_EQ(offeredChoices({QStringLiteral("+CPBS: (\"SM\",\"ME\")")}, QStringLiteral("+CPBS")),
            (QStringList{"SM", "ME"}));
  EXPECT_TRUE(offeredChoices({QStringLiteral("+CPBS: ()")}, QStringLiteral("+CPBS")).isEmpty());
  EXPECT_TRUE(offeredChoices({}, QStringLiteral("+CPBS")).isEmpty());

  struct RangeCase {
    const char* line;
    std::optional<BookRange> range;
  };
  constexpr qint64 kLargestIndex = 2147483647;
  const RangeCase cases[] = {
      {"+CPBR: (1-250),20,14", BookRange{1, 250, 20, 14, 250}},
      {"+CPBR: (1-500),40,30", BookRange{1, 500, 40, 30, 500}},
      {"+CPBR: (1-100)", BookRange{1, 100, 0, 0, 100}},  // lengths not known: not checked
      // Near the largest index an int holds: read as it stands, with no overflow.
      {"+CPBR: (2147483600-2147483647),20,14", BookRange{2147483600, 2147483647, 20, 14, kLargestIndex}},
      // More than a book holds: its first kMostBookIndexes, the claim kept for the message.
      {"+CPBR: (1-2147483647),20,14", BookRange{1, kMostBookIndexes, 20, 14, kLargestIndex}},
      {"+CPBR: (1-999999999999999999)", BookRange{1, kMostBookIndexes, 0, 0, 999999999999999999}},
      {"+CPBR: (2147483000-9999999999)", BookRange{2147483000, 2147483647, 0, 0, 9999999999}},
      {"+CPBR: (2147483648-2147483649),20,14", std::nullopt},  // no index of it fits
      {"+CPBR: (1-9999999999999999999)", std::nullopt},        // 19 digits
      {"+CPBR: (0-100),20,14", std::nullopt},
      {"+CPBR: (9-3),20,14", std::nullopt},
      {"+CPBR: 1-100,20,14", std::nullopt},
      {"+CSCS: (1-100)", std::nullopt},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<BookRange> read = parseRange({QString::fromLatin1(c.line)});
    ASSERT_EQ(read.has_value(), c.range.has_value());
    if (!read) continue;
    EXPECT_EQ(read->first, c.range->first);
    EXPECT_EQ(read->last, c.range->last);
    EXPECT_EQ(read->numberLength, c.range->numberLength);
    EXPECT_EQ(read->nameLength, c.range->nameLength);
    EXPECT_EQ(read->claimedLast, c.range->claimedLast);
    EXPECT_EQ(read->cut(), c.range->claimedLast > c.range->last);
  }
}

TEST(PhonebookAnswers, ReadTheUsedAndTotalCountOfTheBookChosen) {
  const std::optional<BookStatus> status = parseBookStatus({QStringLiteral("+CPBS: \"SM\",8,250")});
  ASSERT_TRUE(status);
  EXPECT_EQ(status->used, 8);
  EXPECT_EQ(status->total, 250);
  for (const char* none : {"+CPBS: \"SM\"", "+CPBS: (\"SM\",\"ME\")", "+CPBS: \"SM\",99999999999,1", "OK"}) {
    SCOPED_TRACE(none);
    EXPECT_FALSE(parseBookStatus({QString::fromLatin1(none)}));
  }
}

// The stretches a book is read in, given what each brings.
struct ReadingCase {
  const char* name;
  const char* rangeLine;
  std::optional<int> used;
  std::vector<int> entriesPerStretch;  // what the stretches bring, the last repeated
  qsizetype stretches;
  BookReading::Stretch lastStretch;
  bool complete;
  bool stoppedAtLimit;
};

class PhonebookReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(PhonebookReading, GoesStretchByStretchAndNoFurtherThanTheEntriesOrTheLimit) {
  const ReadingCase& c = GetParam();
  BookReading reading(*parseRange({QString::fromLatin1(c.rangeLine)}), c.used);
  qsizetype stretches = 0;
  BookReading::Stretch last;
  while (const std::optional<BookReading::Stretch> stretch = reading.next()) {
    ASSERT_LE(stretch->first, stretch->last);
    ASSERT_LE(qint64(stretch->last) - stretch->first, kIndexesPerRead - 1);
    ASSERT_LT(stretches, 100000) << "the reading never ends";
    last = *stretch;
    const std::size_t at = std::min<std::size_t>(std::size_t(stretches), c.entriesPerStretch.size() - 1);
    reading.read(c.entriesPerStretch[at]);
    ++stretches;
    EXPECT_EQ(reading.lastRead(), stretch->last);
  }
  EXPECT_EQ(stretches, c.stretches);
  EXPECT_EQ(last.first, c.lastStretch.first);
  EXPECT_EQ(last.last, c.lastStretch.last);
  EXPECT_EQ(reading.complete(), c.complete);
  EXPECT_EQ(reading.stoppedAtLimit(), c.stoppedAtLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Phonebook, PhonebookReading,
    ::testing::Values(
        // 8 entries below 50: the next stretch is empty, and ends the book.
        ReadingCase{"UsedCountThenAnEmptyStretch", "+CPBR: (1-250),20,14", 8, {8, 0}, 2, {51, 100}, true, false},
        ReadingCase{"EmptyBook", "+CPBR: (1-250),20,14", 0, {0}, 1, {1, 50}, true, false},
        // Without the count: the whole range, to its last index.
        ReadingCase{"NoUsedCount", "+CPBR: (1-250),20,14", std::nullopt, {8, 0}, 5, {201, 250}, true, false},
        // The count not reached yet: an empty stretch does not end the book.
        ReadingCase{"EntriesFurtherOn", "+CPBR: (1-250),20,14", 3, {1, 0, 0, 2, 0}, 5, {201, 250}, true, false},
        ReadingCase{"NearTheLargestIndex",
                    "+CPBR: (2147483600-2147483647),20,14",
                    std::nullopt,
                    {4},
                    1,
                    {2147483600, 2147483647},
                    true,
                    false},
        ReadingCase{"EndsAtTheLargestIndex",
                    "+CPBR: (2147483500-2147483647),20,14",
                    200,
                    {1},
                    3,
                    {2147483600, 2147483647},
                    true,
                    false},
        ReadingCase{
            "TwoBillionIndexesAndAUsedCount", "+CPBR: (1-2147483647),20,14", 8, {8, 0}, 2, {51, 100}, true, false},
        // Two billion indexes and no count: as far as a book goes, and that is told.
        ReadingCase{"TwoBillionIndexesNoCount",
                    "+CPBR: (1-2147483647),20,14",
                    std::nullopt,
                    {0},
                    1311,
                    {65501, 65535},
                    false,
                    true},
        ReadingCase{"ACountNeverReached", "+CPBR: (1-2147483647),20,14", 5, {1, 0}, 1311, {65501, 65535}, false, true}),
    [](const ::testing::TestParamInfo<ReadingCase>& test) { return std::string(test.param.name); });

TEST(PhonebookAnswers, ReadEntriesAndKeepTheLinesThatAreNone) {
  // The first two lines are entries, the second with an empty but present name. The other three
  // must come back as malformed.
  const QStringList info = {
      QStringLiteral("+CPBR: 1,\"+420603123456\",145,\"004A0061006E0020004E006F007600E1006B\""),
      QStringLiteral("+CPBR: 12,\"*100#\",129,\"\""),
      QStringLiteral("+CPBR: 13,\"603\",129,\"00G1\""),  // not hex
      QStringLiteral("+CPBR: garbage"),
      QStringLiteral("+CPBR: 14,\"603\",129"),  // no name
  };
  const EntriesRead read = parseEntries(info, QStringLiteral("SM"), Charset::Ucs2);
  ASSERT_EQ(read.entries.size(), 2);
  // The answer line does not name its book; it comes from the argument.
  EXPECT_EQ(read.entries[0].book, QStringLiteral("SM"));
  EXPECT_EQ(read.entries[0].index, 1);
  EXPECT_EQ(read.entries[0].number, QStringLiteral("+420603123456"));
  EXPECT_EQ(read.entries[0].name, QString::fromUtf8("Jan Novák"));
  EXPECT_EQ(read.entries[1].index, 12);
  EXPECT_EQ(read.entries[1].name, QString());
  // Refused lines are kept whole and in their order. The last one shows that a missing name field
  // differs from an empty one, which line info[1] has.
  EXPECT_EQ(read.malformed, (QStringList{info[2], info[3], info[4]}));

  // In GSM a quote inside the name does not cut it.
  const EntriesRead gsm =
      parseEntries({QStringLiteral("+CPBR: 2,\"112\",129,\"Say \"hi\"\"")}, QStringLiteral("ME"), Charset::Gsm);
  ASSERT_EQ(gsm.entries.size(), 1);
  EXPECT_EQ(gsm.entries[0].name, QStringLiteral("Say \"hi\""));
}

TEST(PhonebookAnswers, ReadThePhonesOwnNumber) {
  EXPECT_EQ(parseOwnNumber({QStringLiteral("+CNUM: \"\",\"+420602000111\",145")}), QStringLiteral("+420602000111"));
  // The first field is a name in hex and is passed over; only the second is read, so no charset is
  // needed.
  EXPECT_EQ(parseOwnNumber({QStringLiteral("+CNUM: \"004A\",\"602000111\",129")}), QStringLiteral("602000111"));
  EXPECT_EQ(parseOwnNumber({QStringLiteral("+CNUM: ,,")}), QString());
  EXPECT_EQ(parseOwnNumber({}), QString());
}

TEST(PhonebookChecks, RefuseWhatTheBookCannotHoldAndSayTheLimit) {
  const BookRange sim{1, 250, 20, 14};
  using Problem = EntryCheck::Problem;
  struct CheckCase {
    const char* what;
    const char* name;
    const char* number;
    Charset charset;
    Problem problem;
    // Holds the book's limit for the two length problems and 0 for the others.
    int limit;
    const char* characters;
  };
  // Spaces, dashes and a leading plus do not count as digits, so " - " is no number and a plus
  // with 20 digits still fits. The refused characters are listed once each in order of appearance:
  // the second ř of "Řehoř Šťastný" adds nothing after "Řř". A quote is refused in GSM because
  // there the name is written as it stands between quotes.
  const CheckCase cases[] = {
      {"fits", "Jan Novák", "+420 603 123 456", Charset::Ucs2, Problem::None, 0, ""},
      {"14 characters fit", "Abcdefghijklmn", "112", Charset::Gsm, Problem::None, 0, ""},
      {"15 characters do not", "Abcdefghijklmno", "112", Charset::Gsm, Problem::NameTooLong, 14, ""},
      {"20 digits and a plus fit", "A", "+12345678901234567890", Charset::Gsm, Problem::None, 0, ""},
      {"21 digits do not", "A", "123456789012345678901", Charset::Gsm, Problem::NumberTooLong, 20, ""},
      {"no number", "A", " - ", Charset::Gsm, Problem::NoNumber, 0, ""},
      {"letters in the number", "A", "603 CALL ME", Charset::Gsm, Problem::NumberNotDialable, 0, ""},
      {"a plus inside", "A", "603+1", Charset::Gsm, Problem::NumberNotDialable, 0, ""},
      {"Czech letters in GSM", "Řehoř Šťastný", "112", Charset::Gsm, Problem::NameCharacters, 0, "ŘřŠťý"},
      {"GSM letters in GSM", "Müller Ñoño", "112", Charset::Gsm, Problem::None, 0, ""},
      {"a quote in GSM", "Say \"hi\"", "112", Charset::Gsm, Problem::NameCharacters, 0, "\""},
      {"Czech letters in UCS2", "Řehoř Šťastný", "112", Charset::Ucs2, Problem::None, 0, ""},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    const EntryCheck check = checkEntry(QString::fromUtf8(c.name), QString::fromUtf8(c.number), sim, c.charset);
    EXPECT_EQ(check.problem, c.problem);
    EXPECT_EQ(check.limit, c.limit);
    EXPECT_EQ(check.characters, QString::fromUtf8(c.characters));
  }
}

TEST(PhonebookRefusals, AreReadIntoNamedOutcomes) {
  // The final line can be passed in whatever it is: "OK" is no refusal, while a bare "ERROR" and a
  // code without its own outcome, such as 4, both become Other.
  const std::pair<const char*, Refusal> cases[] = {
      {"OK", Refusal::None},
      {"+CME ERROR: 20", Refusal::BookFull},
      {"+CME ERROR: 21", Refusal::InvalidIndex},
      {"+CME ERROR: 24", Refusal::NameTooLong},
      {"+CME ERROR: 25", Refusal::InvalidCharacters},
      {"+CME ERROR: 26", Refusal::NumberTooLong},
      {"+CME ERROR: 4", Refusal::Other},
      {"ERROR", Refusal::Other},
  };
  for (const auto& [result, refusal] : cases) {
    SCOPED_TRACE(result);
    EXPECT_EQ(refusalOf(QString::fromLatin1(result)), refusal);
  }
}

}  // namespace
