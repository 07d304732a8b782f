// Phone numbers in one form for comparing, and the names of the numbers in the address book.
#include "core/phonenumber.h"

#include <algorithm>

namespace {

constexpr qsizetype kShortestNumber = 6;        // fewer digits: a short code, compared as written
constexpr qsizetype kShortestNationalPart = 8;  // "420603123456" is "+420..." only when this long after the code

bool isVisualSeparator(QChar c) {
  return c.isSpace() || c == u'-' || c == u'.' || c == u'(' || c == u')' || c == u'[' || c == u']' || c == u'/';
}

// Accepts only ASCII 0 to 9. Empty text fails, so a lone "+" or a blank country code does not pass
// as digits.
bool allDigits(QStringView text) {
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return !text.isEmpty();
}

// The ITU's country codes of one and two digits; every other code has three.
bool isShortCountryCode(QStringView code) {
  static const QStringList codes = {
      QStringLiteral("1"),  QStringLiteral("7"),  QStringLiteral("20"), QStringLiteral("27"), QStringLiteral("30"),
      QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("33"), QStringLiteral("34"), QStringLiteral("36"),
      QStringLiteral("39"), QStringLiteral("40"), QStringLiteral("41"), QStringLiteral("43"), QStringLiteral("44"),
      QStringLiteral("45"), QStringLiteral("46"), QStringLiteral("47"), QStringLiteral("48"), QStringLiteral("49"),
      QStringLiteral("51"), QStringLiteral("52"), QStringLiteral("53"), QStringLiteral("54"), QStringLiteral("55"),
      QStringLiteral("56"), QStringLiteral("57"), QStringLiteral("58"), QStringLiteral("60"), QStringLiteral("61"),
      QStringLiteral("62"), QStringLiteral("63"), QStringLiteral("64"), QStringLiteral("65"), QStringLiteral("66"),
      QStringLiteral("81"), QStringLiteral("82"), QStringLiteral("84"), QStringLiteral("86"), QStringLiteral("90"),
      QStringLiteral("91"), QStringLiteral("92"), QStringLiteral("93"), QStringLiteral("94"), QStringLiteral("95"),
      QStringLiteral("98")};
  return codes.contains(code);
}

// The code as digits alone: a setting may read "+420" or "00420".
QString plainCountryCode(const QString& countryCode) {
  // "+420" and "00420" both end as "420". A setting that is empty, all zeros or holds other
  // characters gives an empty string, which callers read as no code.
  QString code = dialableNumber(countryCode);
  if (code.startsWith(u'+')) code.remove(0, 1);
  while (code.startsWith(u'0')) code.remove(0, 1);
  return allDigits(code) ? code : QString();
}

}  // namespace

QString dialableNumber(const QString& number) {
  const auto first = std::find_if(number.begin(), number.end(), isVisualSeparator);
  if (first == number.end()) return number;  // the usual case: nothing to take out
  // The result can't be longer than the input, so the buffer starts at that size without being
  // filled; the truncate then drops the part that was never written.
  QString out(number.size(), Qt::Uninitialized);
  const auto end = std::remove_copy_if(number.begin(), number.end(), out.begin(), isVisualSeparator);
  out.truncate(end - out.begin());
  return out;
}

// With the code 420, "603 123 456", "420603123456" and "00420603123456" all become
// "+420603123456".
QString normalisedNumber(const QString& number, const QString& countryCode) {
  const QString n = dialableNumber(number);
  const bool international = n.startsWith(u'+');
  const QStringView digits = QStringView(n).sliced(international ? 1 : 0);
  // "*101#", a number with a pause, or a short code: compared as written.
  if (!allDigits(digits) || digits.size() < kShortestNumber || international) return n;
  // Must come before the single leading zero is dropped below, which would otherwise treat
  // "00420..." as a national number.
  if (digits.startsWith(u"00")) return u'+' + digits.sliced(2).toString();
  const QString code = plainCountryCode(countryCode);
  // Without a code a national number stays as written and matches only the same digits.
  if (code.isEmpty()) return n;
  // "420603123456" has 9 digits after the code and only gains a "+". "420123456" has 6, so it
  // counts as national and becomes "+420420123456".
  if (digits.startsWith(code) && digits.size() - code.size() >= kShortestNationalPart) return u'+' + n;
  // One leading zero gives way to the code: with 49, "0301234567" becomes "+49301234567".
  return u'+' + code + (digits.startsWith(u'0') ? digits.sliced(1) : digits).toString();
}

// Two numbers that are empty after normalising do not match, so entries without a number are never
// taken for the same one.
bool sameNumber(const QString& a, const QString& b, const QString& countryCode) {
  const QString first = normalisedNumber(a, countryCode);
  return !first.isEmpty() && first == normalisedNumber(b, countryCode);
}

// Reads a code only from a number that starts with "+" or "00"; a national form gives an empty
// string.
QString countryCodeOf(const QString& internationalNumber) {
  const QString n = dialableNumber(internationalNumber);
  QStringView digits;
  if (n.startsWith(u'+')) {
    digits = QStringView(n).sliced(1);
  } else if (n.startsWith(u"00")) {
    digits = QStringView(n).sliced(2);
  } else {
    return {};
  }
  if (!allDigits(digits) || digits.startsWith(u'0')) return {};
  // Shorter codes are tried first, and three digits are accepted without a lookup. For
  // "420603123456", "4" and "42" are not in the list, so the result is "420".
  for (const qsizetype length : {1, 2, 3}) {
    // The min keeps first() inside the view when fewer digits are left than `length`; such a
    // number then fails the size test below.
    const QStringView code = digits.first(std::min(length, digits.size()));
    // A national number of at least four digits follows the code.
    if (length == 3 || isShortCountryCode(code)) return digits.size() >= length + 4 ? code.toString() : QString();
  }
  return {};
}

// The setting counts only when the phone's own number yields no code.
QString matchingCountryCode(const QString& ownNumber, const QString& fromSettings) {
  const QString own = countryCodeOf(ownNumber);
  return own.isEmpty() ? plainCountryCode(fromSettings) : own;
}

// Replaces all earlier names. The code is kept because nameFor must normalise with the same one as
// the stored keys; a changed code needs a new call with the contacts.
void ContactNames::setContacts(const QList<Contact>& contacts, const QString& countryCode) {
  countryCode_ = countryCode;
  names_.clear();
  for (const Contact& contact : contacts) {
    const QString number = normalisedNumber(contact.number, countryCode_);
    // When several contacts share a number, the first in the list keeps it.
    if (!number.isEmpty() && !names_.contains(number)) names_.insert(number, contact.name);
  }
}

// An unknown number gives an empty string, as does a contact stored without a name.
QString ContactNames::nameFor(const QString& number) const {
  return names_.value(normalisedNumber(number, countryCode_));
}

bool ContactNames::isEmpty() const { return names_.isEmpty(); }
