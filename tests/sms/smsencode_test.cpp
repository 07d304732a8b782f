// Long and UCS-2 messages written for the phone, checked against vectors worked out by hand from
// the published layouts: the concatenation header (length 05, element 00 of length 03:
// reference, count, number), the septets after it from the next septet boundary, and UCS-2
// big-endian with data coding scheme 08.
#include <gtest/gtest.h>

#include "at/smsencode.h"
#include "support/printers.h"

namespace {

const QString kNumber = QStringLiteral("420123456789");
const QString kValidity = QStringLiteral("A7");
constexpr quint8 kReference = 0x2A;

std::vector<TText2pdu::Submit> encoded(const QString& text, bool keepDiacritics) {
  return sms::encodeMessage(kNumber, text, kValidity, false, keepDiacritics, kReference);
}

TEST(EncodeMessage, PartsCarryTheHeaderAndTheirSeptetsFromTheNextBoundary) {
  // "hello" after the six header octets: 'h' from bit 49, behind one fill bit.
  const std::vector<TText2pdu::Submit> parts = encoded(QString(2 * 153, u'a') + QStringLiteral("hello"), false);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[2].pdu, QStringLiteral("0051000C912410325476980000A70C0500032A0303D06536FB0D"));
  EXPECT_EQ(parts[2].lengthArgument, QStringLiteral("25"));
  EXPECT_TRUE(parts[0].pdu.startsWith(QStringLiteral("0051000C912410325476980000A7A00500032A0301C2")));
  EXPECT_EQ(parts[0].pdu.size(), 2 * (14 + 1 + 140));  // a full part is 140 octets of user data
}

TEST(EncodeMessage, Ucs2GoesBigEndianWithOrWithoutAHeader) {
  const std::vector<TText2pdu::Submit> single = encoded(QStringLiteral("Řeka"), true);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].pdu, QStringLiteral("0011000C912410325476980008A708015800650"
                                          "06B0061"));

  const std::vector<TText2pdu::Submit> parts = encoded(QString(2 * 67, u'ř') + QStringLiteral("ok"), true);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[2].pdu, QStringLiteral("0051000C912410325476980008A70A0500032A0303006F006B"));
  EXPECT_TRUE(parts[0].pdu.startsWith(QStringLiteral("0051000C912410325476980008A78C0500032A03010159")));
}

TEST(EncodeMessage, WithoutDiacriticsOnePartIsTheDesignsLine) {
  for (const QString& text : {QStringLiteral("Příliš žluťoučký kůň"), QString(160, u'x'), QStringLiteral("a€")}) {
    SCOPED_TRACE(text.toStdString());
    const std::vector<TText2pdu::Submit> parts =
        sms::encodeMessage(kNumber, text, QStringLiteral("C4"), true, false, 7);
    ASSERT_EQ(parts.size(), 1u);
    const TText2pdu::Submit design = TText2pdu().texttosms(kNumber, text, QStringLiteral("C4"), true);
    EXPECT_EQ(parts[0].pdu, design.pdu);
    EXPECT_EQ(parts[0].lengthArgument, design.lengthArgument);
  }
  // With the box on, a text the GSM alphabet holds as it stands goes the same way.
  EXPECT_EQ(encoded(QStringLiteral("Gruß an Åse"), true)[0].pdu,
            TText2pdu().texttosms(kNumber, QStringLiteral("Gruß an Åse"), kValidity, false).pdu);
}

// Six parts are the most: 6 × 153 septets, or 6 × 67 UTF-16 units.
TEST(EncodeMessage, SixPartsAreTheMost) {
  struct Case {
    QString text;
    bool keepDiacritics;
    int parts;
    bool full;
  };
  const Case cases[] = {
      {QString(6 * 153 - 1, u'x'), false, 6, false}, {QString(6 * 153, u'x'), false, 6, true},
      {QString(6 * 153 + 1, u'x'), false, 7, true},  {QString(6 * 67 - 1, u'ř'), true, 6, false},
      {QString(6 * 67, u'ř'), true, 6, true},        {QString(6 * 67 + 1, u'ř'), true, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    const sms::Layout layout = sms::layoutOf(c.text, c.keepDiacritics);
    EXPECT_EQ(layout.parts(), c.parts);
    EXPECT_EQ(layout.full(), c.full);
    EXPECT_EQ(layout.fits(), c.parts <= sms::kMaxParts);
    EXPECT_EQ(layout.length(), c.text.size());
  }
}

TEST(EncodeMessage, TheCodingFollowsTheBox) {
  EXPECT_EQ(sms::codingOf(QStringLiteral("Řeka"), false), sms::Coding::Gsm7);
  EXPECT_EQ(sms::codingOf(QStringLiteral("Řeka"), true), sms::Coding::Ucs2);
  EXPECT_EQ(sms::codingOf(QStringLiteral("[€] è"), true), sms::Coding::Gsm7);
  EXPECT_EQ(sms::codingOf(QStringLiteral("\U0001F600"), true), sms::Coding::Ucs2);
}

}  // namespace

namespace {

// The destination field, worked out by hand: the count of semi-octets (the fill not counted),
// the type of address (91 international ISDN, 81 of unknown type, dialled as it stands), and
// the semi-octets low half first, "*" as A and "#" as B, F filling an odd count.
TEST(EncodeMessage, TheDestinationIsAnyNumberAPhoneDials) {
  struct Case {
    const char* number;
    const char* field;
  };
  const Case cases[] = {
      {"+420603123456", "0C91246030214365"},
      {"420123456789", "0C91241032547698"},  // 12 digits without "+": international, as always
      {"5551234", "0781551532F4"},
      {"150", "038151F0"},
      {"1", "0181F1"},
      {"+1", "0191F1"},
      {"*101#", "05811A10FB"},
      {"#31#", "04813BB1"},
      {"603123456", "098106133254F6"},
      {"+12345678901234567890", "149121436587092143658709"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const std::vector<TText2pdu::Submit> parts =
        sms::encodeMessage(QString::fromLatin1(c.number), QStringLiteral("abc"), kValidity, false, false, kReference);
    ASSERT_EQ(parts.size(), 1u);
    const QString field = QString::fromLatin1(c.field);
    // "00" no service centre, "11" the first octet, "00" the message reference, then the field.
    EXPECT_EQ(parts[0].pdu, QStringLiteral("001100") + field + QStringLiteral("0000A70361F118"));
    EXPECT_EQ(parts[0].lengthArgument.toInt(), parts[0].pdu.size() / 2 - 1);
  }
}

}  // namespace
