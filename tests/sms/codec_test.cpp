// The SMS codec: SUBMIT lines written for the phone, DELIVER and SUBMIT lines read back.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>

#include "at/Text2pdu.h"
#include "at/gsm_alphabet.h"
#include "support/printers.h"

namespace {

const QString kNumber = QStringLiteral("420123456789");
const QString kShownNumber = QStringLiteral("+420123456789");  // an international number shows its "+"
// The service centre as the phone lists it in front of every message.
const QString kCentre = QStringLiteral("07912460305002F0");

// Where the user data begins in a line written for a 12-digit number.
constexpr int kSubmitUserData = 30;

// A line as the phone lists a stored message: its own service centre instead of "00".
QString storedLine(const QString& text) {
  return kCentre + TText2pdu().texttosms(kNumber, text, QStringLiteral("A7"), false).pdu.mid(2);
}

QString roundTrip(const QString& text) { return TText2pdu().smstotext(storedLine(text)).text; }

// A received line from a sender of the given address field, time stamp and user data.
QString deliverLine(const QString& address, const QString& userData, const QString& firstOctet = QStringLiteral("04")) {
  return kCentre + firstOctet + address + QStringLiteral("0000") + QStringLiteral("60301291405240") + userData;
}

TEST(Texttosms, WritesTheWholeLineAndItsLength) {
  const TText2pdu codec;
  const TText2pdu::Submit hello = codec.texttosms(kNumber, QStringLiteral("hello"), QStringLiteral("C4"), true);
  EXPECT_EQ(hello.pdu, QStringLiteral("0031000C912410325476980000C405E8329BFD06"));
  EXPECT_EQ(hello.lengthArgument, QStringLiteral("19"));
  const TText2pdu::Submit abc = codec.texttosms(kNumber, QStringLiteral("abc"), QStringLiteral("A7"), false);
  EXPECT_EQ(abc.pdu, QStringLiteral("0011000C912410325476980000A70361F118"));
  EXPECT_EQ(abc.lengthArgument, QStringLiteral("17"));
}

TEST(Texttosms, PacksSevenSeptetsIntoEightOctetsCycles) {
  const std::pair<const char*, const char*> cases[] = {
      {"A", "0141"},
      {"1234567", "0731D98C56B3DD00"},  // the last octet is written although it is 0
      {"12345678", "0831D98C56B3DD70"},
      {"123456789", "0931D98C56B3DD7039"},
  };
  for (const auto& [text, userData] : cases)
    EXPECT_EQ(TText2pdu().texttosms(kNumber, text, QStringLiteral("A7"), false).pdu.mid(kSubmitUserData - 2),
              QString(userData))
        << text;
}

TEST(Texttosms, CountsAnExtensionCharacterAsTwoSeptets) {
  const QString pdu = TText2pdu().texttosms(kNumber, QStringLiteral("a\u20AC"), QStringLiteral("A7"), false).pdu;
  EXPECT_EQ(pdu.mid(kSubmitUserData - 2, 2), QStringLiteral("03"));
  EXPECT_EQ(gsm::textToSeptets(QStringLiteral("a\u20AC")), (std::vector<quint8>{0x61, 0x1B, 0x65}));
}

// Every character of the alphabet in code order (0x1B, the escape, has none of its own).
const QString kDefaultAlphabet = QStringLiteral(
    "@\u00A3$\u00A5\u00E8\u00E9\u00F9\u00EC\u00F2\u00C7\n\u00D8\u00F8\r\u00C5\u00E5"
    "\u0394_\u03A6\u0393\u039B\u03A9\u03A0\u03A8\u03A3\u0398\u039E\u00C6\u00E6\u00DF\u00C9"
    " !\"#\u00A4%&'()*+,-./0123456789:;<=>?"
    "\u00A1ABCDEFGHIJKLMNOPQRSTUVWXYZ\u00C4\u00D6\u00D1\u00DC\u00A7"
    "\u00BFabcdefghijklmnopqrstuvwxyz\u00E4\u00F6\u00F1\u00FC\u00E0");
const QString kExtension = QStringLiteral("\f^{}\\[~]|\u20AC");

TEST(GsmAlphabet, EveryCharacterHasItsCode) {
  std::vector<quint8> codes;
  for (int code = 0; code < 128; ++code)
    if (code != gsm::kEscape) codes.push_back(static_cast<quint8>(code));
  EXPECT_EQ(gsm::textToSeptets(kDefaultAlphabet), codes);
  EXPECT_EQ(gsm::textToSeptets(kExtension),
            (std::vector<quint8>{0x1B, 0x0A, 0x1B, 0x14, 0x1B, 0x28, 0x1B, 0x29, 0x1B, 0x2F,
                                 0x1B, 0x3C, 0x1B, 0x3D, 0x1B, 0x3E, 0x1B, 0x40, 0x1B, 0x65}));
}

TEST(GsmAlphabet, EveryCharacterComesBackThroughThePhone) {
  EXPECT_EQ(roundTrip(kDefaultAlphabet), kDefaultAlphabet);
  EXPECT_EQ(roundTrip(kExtension), kExtension);
  EXPECT_EQ(roundTrip(QStringLiteral("jan@example.cz")), QStringLiteral("jan@example.cz"));
}

TEST(GsmAlphabet, UnknownLettersLoseTheirAccentOrBecomeQuestionMarks) {
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("\u00ED"), QStringLiteral("i")},
      {QStringLiteral("P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148 \u00F3"),
       QStringLiteral("Prilis zlutoucky kun o")},
      {QStringLiteral("e\u0301"), QStringLiteral("e")},      // a letter and its accent apart
      {QStringLiteral("\u00E9"), QStringLiteral("\u00E9")},  // the alphabet has this one
      {QStringLiteral("\u4E2D\t"), QStringLiteral("??")},
      {QStringLiteral("\U0001F600!"), QStringLiteral("?!")},
  };
  for (const auto& [typed, received] : cases) EXPECT_EQ(roundTrip(typed), received) << typed.toStdString();
}

TEST(Smstotext, ReadsAReceivedMessage) {
  const TText2pdu::Listed listed =
      TText2pdu().smstotext(deliverLine(QStringLiteral("0C91241032547698"), QStringLiteral("05E8329BFD06\r")));
  EXPECT_EQ(listed.number, kShownNumber);
  EXPECT_FALSE(listed.numberIsName);
  EXPECT_EQ(listed.date, QStringLiteral("21.03.2006 19:04:25.04"));
  EXPECT_EQ(listed.text, QStringLiteral("hello"));
}

TEST(Smstotext, ReadsTheSenderByItsTypeAndFindsTheStampAndTextAfterIt) {
  const struct {
    const char* address;
    const char* shown;
    bool name;
  } senders[] = {
      {"0781214365F7", "1234567", false},                // national, 8 digit characters: the stamp at 35
      {"0B812143658709F1", "12345678901", false},        // 12 digit characters: the stamp at 39, the text at 55
      {"0E9124436587092143", "+42345678901234", false},  // a longer number shows whole
      {"148110325476981032547698", "01234567890123456789", false},  // the longest: 20 digits
      {"05811A10FB", "*101#", false},                               // "*" and "#" are semi-octets A and B
      {"0BD0CBB7DC5E7603", "Korven", true},                         // 11 semi-octets of GSM 7-bit text: 6 septets
      {"10D0D4303E0D12CADD6F", "Taxi Brno", true},                  // 9 septets fill 8 octets exactly
  };
  for (const auto& [address, shown, name] : senders) {
    const TText2pdu::Listed listed = TText2pdu().smstotext(deliverLine(address, QStringLiteral("0361F118")));
    EXPECT_EQ(listed.number, QString::fromUtf8(shown)) << address;
    EXPECT_EQ(listed.numberIsName, name) << address;
    EXPECT_EQ(listed.date, QStringLiteral("21.03.2006 19:04:25.04")) << address;
    EXPECT_EQ(listed.text, QStringLiteral("abc")) << address;
  }
}

TEST(Smstotext, DecodesExactlyTheCountedSeptets) {
  // Seven septets leave seven fill bits: they are not an eighth character.
  EXPECT_EQ(
      TText2pdu().smstotext(deliverLine(QStringLiteral("0C91241032547698"), QStringLiteral("0731D98C56B3DD00"))).text,
      QStringLiteral("1234567"));
}

TEST(Smstotext, ReadsLowerCaseHexDigits) {
  EXPECT_EQ(TText2pdu().smstotext(deliverLine(QStringLiteral("0C91241032547698"), QStringLiteral("05e8329bfd06"))).text,
            QStringLiteral("hello"));
}

TEST(Smstotext, LeavesOutTheUserDataHeader) {
  // A part of a longer message: six header octets, one fill bit, then "Hi" (9 septets in all).
  const QString line =
      deliverLine(QStringLiteral("0C91241032547698"), QStringLiteral("090500032A02019069"), QStringLiteral("44"));
  EXPECT_EQ(TText2pdu().smstotext(line).text, QStringLiteral("Hi"));
}

// An SMS-SUBMIT carries no time: a stored outgoing message has no date, not the listing's.
TEST(Smstotext, AStoredMessageHasNoDate) {
  const TText2pdu::Listed listed = TText2pdu().smstotext(storedLine(QStringLiteral("abc")));
  EXPECT_FALSE(listed.damaged);
  EXPECT_EQ(listed.number, kShownNumber);
  EXPECT_EQ(listed.text, QStringLiteral("abc"));
  EXPECT_EQ(listed.date, QString());
  EXPECT_FALSE(listed.stamp.isValid());
}

// The service centre's field is read by its own length, none ("00") included.
TEST(Smstotext, ReadsAServiceCentreOfAnyLength) {
  const TText2pdu::Listed listed = TText2pdu().smstotext(QStringLiteral("0011000C912410325476980000A70361F118"));
  EXPECT_FALSE(listed.damaged);
  EXPECT_EQ(listed.number, kShownNumber);
  EXPECT_EQ(listed.text, QStringLiteral("abc"));
}

// The emulator's encoder wrote these (its service centre +420603052000, sender +420603214365,
// 21.03.2006 19:04:25 at UTC-2 unless said); the packed "hellohello" is the
// well-known packing example of the 7-bit alphabet.
struct Vector {
  const char* what;
  const char* pdu;
  const char* text;  // UTF-8
  sms::Coding coding;
  int reference;  // -1: no concatenation header
  int count;
  int number;
  bool wide;
};

const Vector kVectors[] = {
    {"GSM 7-bit, the well-known packing", "0791246030500200040C912460301234560000603012914052400AE8329BFD4697D9EC37",
     "hellohello", sms::Coding::Gsm7, -1, 0, 0, false},
    {"UCS-2 with a surrogate pair",
     "0791246030500200040C9124603012345600086030129140528820017D006C00750165006F0075010D006B00FD0020006B016F01480020D83"
     "D"
     "DE00",
     "Žluťoučký kůň \xF0\x9F\x98\x80", sms::Coding::Ucs2, -1, 0, 0, false},
    {"8-bit printable Latin-1", "0791246030500200040C9124603012345600046030129140528804636166E9", "caf\xC3\xA9",
     sms::Coding::Eight, -1, 0, 0, false},
    {"8-bit data as hex", "0791246030500200040C912460301234560004603012914052880400FF1B41", "00 FF 1B 41",
     sms::Coding::Eight, -1, 0, 0, false},
    {"GSM 7-bit part, 8-bit reference", "0791246030500200440C9124603012345600006030129140528809050003C802019069", "Hi",
     sms::Coding::Gsm7, 200, 2, 1, false},
    {"GSM 7-bit part, 16-bit reference", "0791246030500200440C912460301234560000603012914052880A06080412340201C834",
     "Hi", sms::Coding::Gsm7, 0x1234, 2, 1, true},
    {"UCS-2 part, 16-bit reference",
     "0791246030500200440C912460301234560008603012914052880F060804BEEF0202010D00E100730074", "část", sms::Coding::Ucs2,
     0xBEEF, 2, 2, true},
    {"a part numbered beyond its count is a message of its own",
     "0791246030500200440C9124603012345600006030129140528809050003C802039069", "Hi", sms::Coding::Gsm7, -1, 0, 0,
     false},
    {"a count of 0 likewise", "0791246030500200440C9124603012345600006030129140528809050003C800009069", "Hi",
     sms::Coding::Gsm7, -1, 0, 0, false},
    {"class 0 UCS-2 (data coding 18)", "0791246030500200040C91246030123456001860301291405288040041010D", "Ač",
     sms::Coding::Ucs2, -1, 0, 0, false},
    {"class 1 8-bit (data coding F5)", "0791246030500200040C9124603012345600F5603012914052880141", "A",
     sms::Coding::Eight, -1, 0, 0, false},
    {"stored, no validity period", "079124603050020001000C9124603012345600000361F118", "abc", sms::Coding::Gsm7, -1, 0,
     0, false},
    {"stored, relative validity period", "079124603050020011000C912460301234560000A70361F118", "abc", sms::Coding::Gsm7,
     -1, 0, 0, false},
    {"stored, enhanced validity period", "079124603050020009000C912460301234560000603012914052800361F118", "abc",
     sms::Coding::Gsm7, -1, 0, 0, false},
    {"stored, absolute validity period", "079124603050020019000C912460301234560000603012914052800361F118", "abc",
     sms::Coding::Gsm7, -1, 0, 0, false},
};

TEST(Smstotext, DecodesEveryCodingAndHeaderForm) {
  for (const Vector& vector : kVectors) {
    const TText2pdu::Listed listed = TText2pdu().smstotext(QString::fromLatin1(vector.pdu));
    ASSERT_FALSE(listed.damaged) << vector.what;
    EXPECT_EQ(listed.text, QString::fromUtf8(vector.text)) << vector.what;
    EXPECT_EQ(listed.number, QStringLiteral("+420603214365")) << vector.what;
    EXPECT_EQ(listed.coding.coding, vector.coding) << vector.what;
    ASSERT_EQ(listed.part.has_value(), vector.reference >= 0) << vector.what;
    if (!listed.part) continue;
    EXPECT_EQ(listed.part->reference, vector.reference) << vector.what;
    EXPECT_EQ(listed.part->count, vector.count) << vector.what;
    EXPECT_EQ(listed.part->number, vector.number) << vector.what;
    EXPECT_EQ(listed.part->wideReference, vector.wide) << vector.what;
  }
}

TEST(Smstotext, ReadsTheClassBitsOfTheDataCoding) {
  const std::pair<int, sms::DataCoding> schemes[] = {
      {0x00, {sms::Coding::Gsm7, -1, false}}, {0x10, {sms::Coding::Gsm7, 0, false}},
      {0x18, {sms::Coding::Ucs2, 0, false}},  {0x15, {sms::Coding::Eight, 1, false}},
      {0x4A, {sms::Coding::Ucs2, -1, false}}, {0x32, {sms::Coding::Gsm7, 2, true}},
      {0xE0, {sms::Coding::Ucs2, -1, false}}, {0xF7, {sms::Coding::Eight, 3, false}},
      {0xF2, {sms::Coding::Gsm7, 2, false}},  {0x9C, {sms::Coding::Gsm7, -1, false}},
  };
  for (const auto& [octet, scheme] : schemes) {
    const sms::DataCoding read = sms::readDataCoding(octet);
    EXPECT_EQ(read.coding, scheme.coding) << octet;
    EXPECT_EQ(read.messageClass, scheme.messageClass) << octet;
    EXPECT_EQ(read.compressed, scheme.compressed) << octet;
  }
}

// The stamp's time zone: its sign is bit 3 of the last octet; the time is the message's own.
TEST(Smstotext, ReadsTheTimeZoneWithItsSign) {
  const TText2pdu::Listed west = TText2pdu().smstotext(QString::fromLatin1(kVectors[1].pdu));
  EXPECT_EQ(west.date, QStringLiteral("21.03.2006 19:04:25.08"));
  EXPECT_EQ(west.stamp.toString(Qt::ISODate), QStringLiteral("2006-03-21T19:04:25-02:00"));
  const TText2pdu::Listed east = TText2pdu().smstotext(QString::fromLatin1(kVectors[0].pdu));
  EXPECT_EQ(east.stamp.toString(Qt::ISODate), QStringLiteral("2006-03-21T19:04:25+01:00"));
}

TEST(Smstotext, ALineThatIsNoWholeMessageIsDamaged) {
  const QString good = QString::fromLatin1(kVectors[4].pdu);
  const QString damaged[] = {
      good.chopped(1),                                                                // an odd number of hex digits
      QString(good).replace(40, 1, u'G'),                                             // a digit that is no hex
      QString(good).replace(QStringLiteral("09050003"), QStringLiteral("090A0003")),  // a header beyond the data
      kCentre + QStringLiteral("04"),                                                 // a short PDU
      good.chopped(2),                                                                // the text's last octet missing
      QString(good).replace(QStringLiteral("09050003"), QStringLiteral("09050004")),  // an element past the header
      good + QString(sms::kLongestPduLine, u'0'),                                     // a line beyond 1 MiB
      QString(),
      QStringLiteral("0791246030500200020C91"),  // a status report, no message
      // an alphanumeric sender whose field the line cuts short
      QStringLiteral("00603050000000000037707002F00426240860401593C917"),
  };
  for (const QString& line : damaged) {
    const TText2pdu::Listed listed = TText2pdu().smstotext(line);
    EXPECT_TRUE(listed.damaged) << line.left(80).toStdString();
    EXPECT_TRUE(listed.text.isEmpty() && listed.number.isEmpty());
  }
  for (qsizetype length = 0; length < good.size(); ++length)
    EXPECT_TRUE(TText2pdu().smstotext(QStringView(good).left(length)).damaged) << length;
}

}  // namespace
