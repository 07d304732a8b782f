// A message as the compose window sends it: its coding, the parts it is cut into, and one
// SMS-SUBMIT line per part. A text that fits one message goes without a header; a longer one
// goes in up to six parts, each with a concatenation header (one reference for the message,
// the part's number, the count).
#pragma once
#include <QString>
#include <QStringView>
#include <vector>

#include "at/Text2pdu.h"
#include "at/smscoding.h"

namespace sms {

inline constexpr int kMaxParts = 6;

// The coding a text goes in. Without diacritics it is always the GSM alphabet, a letter it
// lacks written without its accent; with them, the GSM alphabet when it holds every character
// as typed, else UCS-2.
Coding codingOf(QStringView text, bool keepDiacritics);

// How a text divides: the units (septets, or UTF-16 code units) of each part, and how many one
// part holds. An empty text is one empty part.
struct Layout {
  Coding coding = Coding::Gsm7;
  std::vector<int> partLengths;
  int partCapacity = 0;  // 160 or 153 septets; 70 or 67 characters

  int parts() const { return static_cast<int>(partLengths.size()); }
  int length() const;
  int leftInLastPart() const { return partCapacity - partLengths.back(); }
  bool fits() const { return parts() <= kMaxParts; }
  // No further unit fits: six full parts, or more.
  bool full() const { return parts() > kMaxParts || (parts() == kMaxParts && leftInLastPart() <= 0); }
};
Layout layoutOf(QStringView text, bool keepDiacritics);

// The lines for the phone, one per part, the parts in their order. Without diacritics a text
// that fits one message is the line texttosms writes. `reference` ties the parts together.
// `number`: up to 20 digits, "*" and "#", international after a "+" (and as 12 digits
// without it); any other goes as a number of unknown type.
std::vector<TText2pdu::Submit> encodeMessage(const QString& number, const QString& text, const QString& validity,
                                             bool statusReport, bool keepDiacritics, quint8 reference);

// The SMS-SUBMIT line with no service centre around user data already laid out: the data
// coding scheme octet, the user data length and the user data octets (its header included).
TText2pdu::Submit submitLine(const QString& number, const QString& validity, bool statusReport, bool hasHeader,
                             quint8 codingScheme, int userDataLength, const std::vector<quint8>& userData);

}  // namespace sms
