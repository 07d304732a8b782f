// Reading a listed PDU line (SMS-DELIVER or a stored SMS-SUBMIT): its data coding scheme, its
// user data header and its text in any of the three alphabets. A line that does not hold a
// whole message is reported as damaged, never guessed at.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

#include "at/smscoding.h"

namespace sms {

// One part of a concatenated message, as its user data header names it.
struct Part {
  int reference = 0;           // 0..255, or 0..65535 with a 16-bit reference
  int count = 0;               // parts in the whole message
  int number = 0;              // 1..count
  bool wideReference = false;  // element 08 (16-bit reference) rather than 00
};

// What the data coding scheme octet says of the text.
struct DataCoding {
  Coding coding = Coding::Gsm7;
  int messageClass = -1;    // 0..3, or -1 when the scheme names none
  bool compressed = false;  // a compressed text cannot be shown
};

// The longest line read: anything longer is no message the phone can hold.
inline constexpr qsizetype kLongestPduLine = 1 << 20;

DataCoding readDataCoding(int octet);

// The user data's text: GSM septets, Latin-1 or hex for 8-bit data, UTF-16 big-endian for UCS-2.
// Only the text after a header of `headerOctets` octets (its fill bits included) is returned.
// nullopt when the data is shorter than `length` says.
std::optional<QString> userDataText(const QByteArray& userData, int length, Coding coding, int headerOctets);

// 8-bit data as text: itself when every octet is printable Latin-1, else its octets in hex.
QString eightBitText(QByteArrayView octets);

}  // namespace sms
