// Phone numbers compared however they are written, and the names of the address book's numbers.
#include <gtest/gtest.h>

#include "core/phonenumber.h"
#include "support/printers.h"

// Follows a phone number from the way it is written to the name shown for it. A country code is
// taken from the phone's own number or else from the settings, and with it numbers are brought to
// one form, compared, and looked up among the contacts. The same code has to be used on both sides
// of a comparison, since a national number gets its full form only through it. Short codes,
// service codes and numbers with a pause stay as written throughout.
TEST(PhoneNumber, NormalisesToPlusCountryCodeAndNationalNumber) {
  struct Case {
    const char* number;
    const char* countryCode;
    const char* normalised;
  };
  // A number that begins with the country code's digits is taken as international only if enough
  // follows. "420603123456" leaves nine digits and just gains a plus; "4201234567" leaves seven
  // and is read as national, so it gets 420 in front once more. Four and five digits count as a
  // short code and stay, while the six of "420123" are completed.
  const Case cases[] = {
      {"+420 603 123 456", "420", "+420603123456"},
      {"420603123456", "420", "+420603123456"},
      {"603123456", "420", "+420603123456"},
      {"00420603123456", "420", "+420603123456"},
      {"(+420) 603-123.456", "420", "+420603123456"},
      {"+49 30 1234567", "420", "+49301234567"},  // another country's number stays in it
      {"0049 30 1234567", "420", "+49301234567"},
      {"030 1234567", "49", "+49301234567"},  // the trunk "0" goes
      {"0603123456", "420", "+420603123456"},
      {"420123", "420", "+420420123"},  // too short to hold the code and a number
      {"4201234567", "420", "+4204201234567"},
      {"603123456", "+420", "+420603123456"},  // a code written with its "+"
      {"603123456", "", "603123456"},          // without a code, national stays national
      {"+420603123456", "", "+420603123456"},
      {"4603", "420", "4603"},  // short codes as they are
      {"90012", "420", "90012"},
      {"*101#", "420", "*101#"},
      {"603123456p12", "420", "603123456p12"},  // a pause: dialled as written
      {"", "420", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(normalisedNumber(QString::fromUtf8(c.number), QString::fromUtf8(c.countryCode)),
              QString::fromUtf8(c.normalised))
        << c.number << " with " << c.countryCode;
}

TEST(PhoneNumber, TheIssuesThreeFormsAreOneNumber) {
  const QString forms[] = {QStringLiteral("+420 603 123 456"), QStringLiteral("420603123456"),
                           QStringLiteral("603123456"), QStringLiteral("00420603123456")};
  // Each form is compared with each, itself included, so the 16 pairs also show that the order of
  // the arguments does not matter.
  for (const QString& a : forms)
    for (const QString& b : forms) EXPECT_TRUE(sameNumber(a, b, QStringLiteral("420"))) << a.toStdString();
  EXPECT_FALSE(sameNumber(QStringLiteral("603123456"), QStringLiteral("+421603123456"), QStringLiteral("420")));
  EXPECT_FALSE(sameNumber(QStringLiteral("603123456"), QStringLiteral("603123457"), QStringLiteral("420")));
  // Without a country code the national form cannot be completed, so it does not match the
  // international one.
  EXPECT_FALSE(sameNumber(QStringLiteral("603123456"), QStringLiteral("+420603123456"), QString()));
  // Two empty numbers are not the same number; otherwise senders without a number would match each
  // other.
  EXPECT_FALSE(sameNumber(QString(), QString(), QStringLiteral("420")));
  EXPECT_TRUE(sameNumber(QStringLiteral("4603"), QStringLiteral("4603"), QStringLiteral("420")));
  // A short code is not completed with the country code, so it differs from the same digits
  // written behind +420.
  EXPECT_FALSE(sameNumber(QStringLiteral("4603"), QStringLiteral("+4204603"), QStringLiteral("420")));
}

TEST(PhoneNumber, CountryCodeOfAnInternationalNumber) {
  // Codes are one to three digits long, so the length has to come from the digits themselves: 1
  // and 7 stand alone, 49 has two, 420 has three. Without a plus or 00 in front no code is read,
  // even if the digits begin with 420. A code with nothing or too little behind it, as in
  // "+42012", gives none either.
  const std::pair<const char*, const char*> cases[] = {{"+420602000111", "420"},
                                                       {"+421 905 123 456", "421"},
                                                       {"00420602000111", "420"},
                                                       {"+12025550123", "1"},
                                                       {"+79161234567", "7"},
                                                       {"+4930123456", "49"},
                                                       {"+441632960001", "44"},
                                                       {"+33612345678", "33"},
                                                       {"+358401234567", "358"},
                                                       {"+380441234567", "380"},
                                                       {"+8613800138000", "86"},
                                                       {"+85212345678", "852"},
                                                       {"602000111", ""},
                                                       {"420602000111", ""},
                                                       {"+0123456789", ""},
                                                       {"+420", ""},
                                                       {"+42012", ""},
                                                       {"", ""},
                                                       {"+420abc", ""}};
  for (const auto& [number, code] : cases)
    EXPECT_EQ(countryCodeOf(QString::fromLatin1(number)), QString::fromLatin1(code)) << number;
}

TEST(PhoneNumber, TheCountryCodeComesFromThePhonesOwnNumberElseTheSettings) {
  // Each row holds the phone's own number, the code from the settings and the code expected.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"+421905123456", "420", "421"},  // the phone's own number wins
      {"00421905123456", "420", "421"},
      {"", "420", "420"},           // the phone gave none
      {"905123456", "420", "420"},  // national: its code is not in it
      {"", "+420", "420"},
      {"", "", ""},
  };
  for (const auto& [own, settings, code] : cases)
    EXPECT_EQ(matchingCountryCode(QString::fromLatin1(own), QString::fromLatin1(settings)), QString::fromLatin1(code))
        << own << " / " << settings;
}

TEST(ContactNames, NamesANumberHoweverItIsWritten) {
  Contact jan{QStringLiteral("SM"), 1, QStringLiteral("Jan Novák"), QStringLiteral("+420 603 123 456")};
  Contact anna{QStringLiteral("ME"), 7, QStringLiteral("Anna"), QStringLiteral("0049 30 1234567")};
  // Under 420 this is the same number as the first contact's. The earlier contact in the list
  // keeps it, so this name is not returned.
  Contact again{QStringLiteral("ME"), 8, QStringLiteral("Honza"), QStringLiteral("603123456")};
  Contact service{QStringLiteral("SM"), 2, QStringLiteral("Kredit"), QStringLiteral("*101#")};
  ContactNames names;
  EXPECT_TRUE(names.isEmpty());
  EXPECT_TRUE(names.nameFor(QStringLiteral("603123456")).isEmpty());
  // The country code is given here and not to nameFor, so the national, bare and plus forms looked
  // up below all depend on it.
  names.setContacts({jan, anna, again, service}, QStringLiteral("420"));
  EXPECT_FALSE(names.isEmpty());
  EXPECT_EQ(names.nameFor(QStringLiteral("603123456")), QStringLiteral("Jan Novák"));  // the first with it
  EXPECT_EQ(names.nameFor(QStringLiteral("420603123456")), QStringLiteral("Jan Novák"));
  EXPECT_EQ(names.nameFor(QStringLiteral("+420603123456")), QStringLiteral("Jan Novák"));
  EXPECT_EQ(names.nameFor(QStringLiteral("+49301234567")), QStringLiteral("Anna"));
  EXPECT_EQ(names.nameFor(QStringLiteral("*101#")), QStringLiteral("Kredit"));
  EXPECT_TRUE(names.nameFor(QStringLiteral("603123457")).isEmpty());
  // An empty number finds nothing, although the list is filled.
  EXPECT_TRUE(names.nameFor(QString()).isEmpty());
  // A new list replaces the old one instead of adding to it, so an empty list clears the names.
  names.setContacts({}, QStringLiteral("420"));
  EXPECT_TRUE(names.isEmpty());
  EXPECT_TRUE(names.nameFor(QStringLiteral("603123456")).isEmpty());
}
