// vCard files: writing the address book as version 3.0, and reading the cards phones and
// address books write (versions 2.1, 3.0 and 4.0) into entries of one name and one number.
#pragma once
#include <QByteArray>
#include <QList>

#include "core/contact.h"

// A name as a card's N keeps it. "Ing. Vladimíra Čermáková, CSc." has the prefix "Ing.", the
// given name "Vladimíra", the family name "Čermáková" and the suffix "CSc."; "Dr. Veselý –
// zubař" has the family name "Veselý" and the description "zubař" (after " – " or " - ").
struct NameParts {
  QStringList prefixes;  // of Ing., Mgr., Bc., Dr., MUDr., JUDr., PhDr., RNDr., doc., prof.
  QString given;         // the words between the prefixes and the family name
  QString family;        // the last word
  QStringList suffixes;  // of CSc., Ph.D., DrSc., MBA, after a comma or the last word
  QString description;
};
NameParts nameParts(const QString& name);

// One card per contact: FN (the whole name), N (its parts), a NOTE with the description, and
// TEL;TYPE=CELL, in UTF-8 with CRLF line ends, each line folded so that no line holds more
// than 75 octets (and no UTF-8 sequence is cut). A backup keeps each entry so.
QByteArray writeVCards(const QList<Contact>& contacts);

// As writeVCards, but one card per person, for an address book: the entries of the same name
// (the same person in both books) make one card with a TEL for each of their numbers, a
// number written two ways ("+420603123456" and "603123456" with `countryCode` "420") once, in
// its international form.
QByteArray writeVCardsByPerson(const QList<Contact>& contacts, const QString& countryCode);

// What a read takes at the most. An import file is a person's address book: a few thousand
// cards of a few hundred octets each, a photo of some hundred kilobytes among them.
struct VCardLimits {
  qsizetype mostFileOctets = 64 * 1024 * 1024;
  // The most octets of one property of those read (FN, N, TEL), its folded lines joined;
  // longer properties of other kinds (a photo) are passed over whole.
  qsizetype mostPropertyOctets = 64 * 1024;
  // The most cards kept: as many as a phone book can hold, its indexes running to 65 535.
  qsizetype mostCards = 65535;
};
inline constexpr VCardLimits kVCardLimits{};

struct VCardRead {
  enum class Problem {
    None,
    NotAVCard,        // no card in the whole file
    FileTooLarge,     // more than mostFileOctets: nothing is read
    PropertyTooLong,  // a name or number of more than mostPropertyOctets: the cards go
  };
  Problem problem = Problem::None;
  int cardWithTooLongProperty = 0;  // PropertyTooLong: that card's place in the file, 1 the first
  QList<Contact> cards;             // one per card that had a number (name may be empty)
  int cardsWithoutNumber = 0;       // cards skipped for want of a number
  int numbersLeftOut = 0;           // the further TEL lines of cards with several
  int cardsCutShort = 0;            // cards that ended without END:VCARD (kept as far as they went)
  int cardsBeyondLimit = 0;         // cards with a number after the first mostCards: not kept
};

// Reads every card of the file in one pass, within `limits`: memory stays within about the
// file's size besides it. A card's name is its FN, else its N (given names,
// then the family name); its number is its first TEL marked as a mobile number, else its first
// TEL, without the spaces, dashes, dots and brackets people write between the digits.
VCardRead readVCards(const QByteArray& file, const VCardLimits& limits = kVCardLimits);
