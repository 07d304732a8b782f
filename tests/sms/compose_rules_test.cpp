// The compose window's rules without a window: validity octets, the typed-letter table, the
// length toward 160 and the service-centre entry.
#include <gtest/gtest.h>

#include "at/Text2pdu.h"
#include "at/smsencode.h"
#include "sms/composerules.h"
#include "support/printers.h"

namespace {

TEST(ValidityOctet, DaysAreTheCountAbove166) {
  EXPECT_EQ(validityOctet(ValidityUnit::Days, 1), QStringLiteral("A7"));
  EXPECT_EQ(validityOctet(ValidityUnit::Days, 30), QStringLiteral("C4"));
}

TEST(ValidityOctet, HoursFollowTheRelativeFormatRoundedUp) {
  struct Case {
    int hours;
    const char* octet;
  };
  // up to 12 h: (v + 1) × 5 min; to 24 h: 12 h + (v − 143) × 30 min; beyond: (v − 166) days
  for (const Case& c : {Case{1, "0B"}, Case{6, "47"}, Case{12, "8F"}, Case{13, "91"}, Case{23, "A5"}, Case{24, "A7"},
                        Case{25, "A8"}, Case{30, "A8"}}) {
    SCOPED_TRACE(c.hours);
    EXPECT_EQ(validityOctet(ValidityUnit::Hours, c.hours), QString::fromLatin1(c.octet));
  }
}

// What the phone is sent, read back from the message the encoder writes.
QString decodedSent(const QString& text, bool keepDiacritics) {
  const std::vector<TText2pdu::Submit> parts =
      sms::encodeMessage(QStringLiteral("420123456789"), text, QStringLiteral("A7"), false, keepDiacritics, 1);
  EXPECT_EQ(parts.size(), 1u);
  return parts.empty() ? QString() : TText2pdu().smstotext(parts.front().pdu).text;
}

// The box shows exactly what is sent: every Czech and German letter, both cases, and the
// signs a forward or a paste brings in.
TEST(TextAsSent, EveryCzechAndGermanLetterShowsAsTheMessageCarriesIt) {
  struct Case {
    const char* typed;
    const char* sent;  // without diacritics
  };
  const Case cases[] = {
      // Czech: the GSM alphabet holds é and É only
      {"aáäbcčdďeéěfghiíjklmnňoóöpqrřsštťuúůüvwxyýzž", "aaäbccddeéefghiijklmnnooöpqrrssttuuuüvwxyyzz"},
      {"AÁÄBCČDĎEÉĚFGHIÍJKLMNŇOÓÖPQRŘSŠTŤUÚŮÜVWXYÝZŽ", "AAÄBCCDDEÉEFGHIIJKLMNNOOÖPQRRSSTTUUUÜVWXYYZZ"},
      // German: ä ö ü ß and their capitals are all in it; the capital ß is not
      {"äöüßÄÖÜẞ", "äöüßÄÖÜSS"},
      {"Příliš žluťoučký kůň úpěl ďábelské ódy", "Prilis zlutoucky kun upel dabelské ody"},
      // a forward of a message with a part missing; quotes and dashes as a keyboard writes them
      {"[…] „Ahoj“ – ‚no‘ — x", "[...] \"Ahoj\" - 'no' - x"},
      {"@£$¥èéùìòÇ€[]{}~|\\^\n", "@£$¥èéùìòÇ€[]{}~|\\^\n"},
      {"\U0001F600 ¤ ł", "? ¤ ?"},
  };
  for (const Case& c : cases) {
    const QString typed = QString::fromUtf8(c.typed);
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(textAsSent(typed, false), QString::fromUtf8(c.sent));
    EXPECT_EQ(textAsSent(typed, false), decodedSent(typed, false));
    EXPECT_EQ(textAsSent(typed, true), typed);  // kept as typed, in UCS-2 where it must
    EXPECT_EQ(decodedSent(typed, true), typed);
  }
}

TEST(SmsLength, ExtensionCharactersCountTwo) {
  EXPECT_EQ(smsLength(QString()), 0);
  EXPECT_EQ(smsLength(QStringLiteral("Ahoj, přijdu.")), 13);
  EXPECT_EQ(smsLength(QStringLiteral("[a]{b}~|\\^€")), 2 * 9 + 2);
  EXPECT_EQ(smsCounterText(QStringLiteral("ab")), QStringLiteral("2 / 160"));
}

// One message counts what it uses; a longer text what is left in its last part, and its parts.
TEST(SmsCounter, FollowsThePartsAndTheCoding) {
  struct Case {
    QString text;
    bool keepDiacritics;
    const char* shown;
  };
  const QString czech = QStringLiteral("Příliš žluťoučký kůň");  // 20 characters, ř and others need UCS-2
  const Case cases[] = {
      {QString(), false, "0 / 160"},
      {QString(160, u'x'), false, "160 / 160"},
      {QString(159, u'x') + u'€', false, "145 / 153 (2 SMS)"},
      // An escape never ends a part: its code would be cut off from it.
      {QString(152, u'x') + u'€' + QString(10, u'x'), false, "141 / 153 (2 SMS)"},
      {QString(6 * 153, u'x'), false, "0 / 153 (6 SMS)"},
      {QString(6 * 153 + 1, u'x'), false, "152 / 153 (7 SMS)"},
      {czech, false, "20 / 160"},  // the accents go, as the design has it
      {czech, true, "20 / 70"},
      {QStringLiteral("Gruß an Åse"), true, "11 / 160"},  // every letter in the GSM alphabet
      {czech.repeated(3) + QString(10, u'x'), true, "70 / 70"},
      {czech.repeated(3) + QString(15, u'x'), true, "59 / 67 (2 SMS)"},
      // A character beyond the first plane is two units, and a part never splits them.
      {QString(66, u'x') + QStringLiteral("\U0001F600") + QString(5, u'x'), true, "60 / 67 (2 SMS)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(smsCounterText(c.text, c.keepDiacritics), QString::fromLatin1(c.shown));
  }
}

TEST(RecipientsOf, TakeWhatAPhoneDialsSeparatedBySemicolons) {
  struct Case {
    const char* typed;
    QStringList numbers;
    const char* refused;
  };
  const Case cases[] = {
      {"420123456789", {"420123456789"}, ""},
      {"+420 603 123 456", {"+420603123456"}, ""},
      {"5551234;150; *101# ;;#31#", {"5551234", "150", "*101#", "#31#"}, ""},
      {"150; 150", {"150"}, ""},  // each number once
      {"12345678901234567890", {"12345678901234567890"}, ""},
      {"+12345678901234567890", {"+12345678901234567890"}, ""},
      {"123456789012345678901", {}, "123456789012345678901"},
      {"150; Jana; 12a", {"150"}, "Jana"},
      {"+", {}, "+"},
      {"1+2", {}, "1+2"},
      {"++1", {}, "++1"},
      {"", {}, ""},
      {" ; ", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const Recipients recipients = recipientsOf(QString::fromUtf8(c.typed));
    EXPECT_EQ(recipients.numbers, c.numbers);
    EXPECT_EQ(recipients.refused, QString::fromUtf8(c.refused));
  }
}

TEST(ReportedServiceCentre, TheQuotedNumberOfThePhonesAnswer) {
  EXPECT_EQ(reportedServiceCentre({QStringLiteral("+CSCA: \"+420603052000\",145")}), QStringLiteral("+420603052000"));
  EXPECT_EQ(reportedServiceCentre({QStringLiteral("+CSCA: \"\",129")}), QString());
  EXPECT_EQ(reportedServiceCentre({QStringLiteral("+CMGF: 0")}), QString());
  EXPECT_EQ(reportedServiceCentre({}), QString());
}

TEST(ServiceCentreEntry, TwelveCharactersGetAPlusAndOnly12Or13Pass) {
  struct Case {
    const char* entered;
    const char* number;
    bool valid;
  };
  for (const Case& c : {Case{"420603052000", "+420603052000", true}, Case{"+420603052000", "+420603052000", true},
                        Case{"42060305200", "42060305200", false}, Case{"+4206030520001", "+4206030520001", false},
                        Case{"", "", false}}) {
    SCOPED_TRACE(c.entered);
    const ServiceCentreEntry entry = serviceCentreEntry(QString::fromLatin1(c.entered));
    EXPECT_EQ(entry.number, QString::fromLatin1(c.number));
    EXPECT_EQ(entry.valid, c.valid);
  }
}

}  // namespace
