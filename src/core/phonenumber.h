// Phone numbers compared as the same number however they are written: with or without the
// country code, with "+" or "00", with spaces or dashes between the digits.
#pragma once
#include <QHash>
#include <QList>
#include <QString>

#include "core/contact.h"

// The number without visual separators (spaces, dashes, dots, brackets, slashes); a leading
// "+" and the dialling characters (digits, "*", "#" and the rest) are kept.
QString dialableNumber(const QString& number);

// The number in one form for comparing: "+" and the country code, then the national number
// ("+420603123456" for "+420 603 123 456", "00420603123456", "420603123456" and "603123456"
// with the code "420"). A short code (fewer than 6 digits) stays as it is written; without a
// country code a national number stays without one.
QString normalisedNumber(const QString& number, const QString& countryCode);

// Whether the two are the same number; an empty number is no one's.
bool sameNumber(const QString& a, const QString& b, const QString& countryCode);

// The country code of an international number: "+420602000111" gives "420"; empty when the
// number is not international or its code is none that is assigned.
QString countryCodeOf(const QString& internationalNumber);

// The country code numbers are matched with: that of the phone's own number (its answer to
// AT+CNUM) where the phone gave one in international form, else the one from the settings.
QString matchingCountryCode(const QString& ownNumber, const QString& fromSettings);

// Number to name, for the SMS list and the compose window. The first contact with a number
// names it.
class ContactNames {
 public:
  void setContacts(const QList<Contact>& contacts, const QString& countryCode);
  QString nameFor(const QString& number) const;  // empty when no contact has it
  bool isEmpty() const;

 private:
  QString countryCode_;
  QHash<QString, QString> names_;  // by normalised number
};
