// The SMS codec: SUBMIT lines written for the phone, DELIVER and SUBMIT lines read back.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>

#include "at/Text2pdu.h"
#include "at/gsm_alphabet.h"
#include "core/Chyba.h"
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
      {"0781214365F7", "1234567", false},              // national, 8 digit characters: the stamp at 35
      {"0B812143658709F1", "12345678901", false},      // 12 digit characters: the stamp at 39, the text at 55
      {"0E9124436587092143", "+423456789012", false},  // a longer number shows its first 12 digits
      {"0BD0CBB7DC5E7603", "Korven", true},            // 11 semi-octets of GSM 7-bit text: 6 septets
      {"10D0D4303E0D12CADD6F", "Taxi Brno", true},     // 9 septets fill 8 octets exactly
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
  const TText2pdu codec;
  // Seven septets leave seven fill bits: they are not an eighth character.
  EXPECT_EQ(codec.smstotext(deliverLine(QStringLiteral("0C91241032547698"), QStringLiteral("0731D98C56B3DD00"))).text,
            QStringLiteral("1234567"));
  // A length beyond the data decodes what is there.
  EXPECT_EQ(codec.smstotext(deliverLine(QStringLiteral("0C91241032547698"), QStringLiteral("0961F118"))).text,
            QStringLiteral("abc"));
}

TEST(Smstotext, SkipsLowerCaseHexDigits) {
  // Only E8 32 90 are left: three shifted septets, "h", "e" and the inverted exclamation mark.
  EXPECT_EQ(TText2pdu().smstotext(deliverLine(QStringLiteral("0C91241032547698"), QStringLiteral("05E8329bfd06"))).text,
            QStringLiteral("he\u00A1"));
}

TEST(Smstotext, LeavesOutTheUserDataHeader) {
  // A part of a longer message: six header octets, one fill bit, then "Hi" (9 septets in all).
  const QString line =
      deliverLine(QStringLiteral("0C91241032547698"), QStringLiteral("090500032A02019069"), QStringLiteral("44"));
  EXPECT_EQ(TText2pdu().smstotext(line).text, QStringLiteral("Hi"));
}

TEST(Smstotext, ShowsAStoredMessageWithItsReadingTime) {
  const QString format = QStringLiteral("dd.MM.yyyy hh:mm:ss");
  const QString before = QDateTime::currentDateTime().toString(format) + QStringLiteral(":00");
  const TText2pdu::Listed listed = TText2pdu().smstotext(storedLine(QStringLiteral("abc")));
  const QString after = QDateTime::currentDateTime().toString(format) + QStringLiteral(":00");
  EXPECT_EQ(listed.number, kShownNumber);
  EXPECT_EQ(listed.text, QStringLiteral("abc"));
  EXPECT_TRUE(listed.date == before || listed.date == after) << listed.date.toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d:00$"))
                  .match(listed.date)
                  .hasMatch());
}

TEST(Smstotext, NeedsTheInternationalServiceCentre) {
  const TText2pdu::Listed listed = TText2pdu().smstotext(QStringLiteral("0011000C912410325476980000A70361F118"));
  EXPECT_TRUE(listed.number.isEmpty());
  EXPECT_TRUE(listed.date.isEmpty());
  EXPECT_TRUE(listed.text.isEmpty());
}

TEST(Smstotext, RefusesHeaderFieldsThatAreNotHex) {
  const TText2pdu codec;
  EXPECT_THROW(codec.smstotext(kCentre + QStringLiteral("X40C91241032547698")), Chyba);
  EXPECT_THROW(codec.smstotext(kCentre + QStringLiteral("04G191241032547698")), Chyba);
}

TEST(Smstotext, ALineThatEndsEarlyGivesWhatItHolds) {
  const QString full = deliverLine(QStringLiteral("0C91241032547698"), QStringLiteral("05E8329BFD06"));
  for (qsizetype length = 0; length < full.size(); ++length) {
    const TText2pdu::Listed listed = TText2pdu().smstotext(QStringView(full).left(length));
    EXPECT_TRUE(listed.number.isEmpty() || kShownNumber.startsWith(listed.number)) << length;
    EXPECT_TRUE(listed.date.isEmpty() || listed.date == QStringLiteral("21.03.2006 19:04:25.04")) << length;
    EXPECT_TRUE(QStringLiteral("hello").startsWith(listed.text)) << length;
  }
}

}  // namespace
