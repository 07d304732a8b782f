// vCard files: writing the address book as version 3.0, and reading the cards phones and
// address books write (versions 2.1, 3.0 and 4.0) into entries of one name and one number.
#pragma once
#include <QByteArray>
#include <QList>

#include "core/contact.h"

// One card per contact: FN, N and TEL;TYPE=CELL, in UTF-8 with CRLF line ends, each line
// folded so that no line holds more than 75 octets (and no UTF-8 sequence is cut).
QByteArray writeVCards(const QList<Contact>& contacts);

struct VCardRead {
  enum class Problem { None, NotAVCard };  // the whole file
  Problem problem = Problem::None;
  QList<Contact> cards;        // one per card that had a number (name may be empty)
  int cardsWithoutNumber = 0;  // cards skipped for want of a number
  int numbersLeftOut = 0;      // the further TEL lines of cards with several
  int cardsCutShort = 0;       // cards that ended without END:VCARD (kept as far as they went)
};

// Reads every card of the file in one pass. A card's name is its FN, else its N (given names,
// then the family name); its number is its first TEL marked as a mobile number, else its first
// TEL, without the spaces, dashes, dots and brackets people write between the digits.
VCardRead readVCards(const QByteArray& file);
