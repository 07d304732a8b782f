// TText2pdu: SMS-SUBMIT lines for the phone, and the listed SMS-DELIVER / SMS-SUBMIT lines read back.
#include "at/Text2pdu.h"

#include <QDateTime>
#include <optional>
#include <vector>

#include "at/gsm_alphabet.h"
#include "at/smsencode.h"
#include "core/Chyba.h"

namespace {

// Positions in a listed line count from 1: the service-centre length "07" is at 1 and 2.
constexpr int kFirstOctetPosition = 17;
constexpr int kDeliverLengthPosition = 19;
constexpr int kSubmitLengthPosition = 21;
constexpr int kDeliverDigitsPosition = 23;
constexpr int kSubmitDigitsPosition = 25;
constexpr int kShownDigits = 12;
// Counted on from the address field's length in characters: protocol identifier, coding
// scheme, then the 7-octet time stamp (received) or one relative validity octet (stored
// outgoing, whatever the first octet says), then the user data length.
constexpr int kDeliverStampOffset = 27;
constexpr int kStampLength = 14;
constexpr int kDeliverDataLengthOffset = 41;
constexpr int kSubmitDataLengthOffset = 31;

// The type of number, bits 4 to 6 of the type-of-address octet before the digits.
constexpr int kTypeOfNumberShift = 4;
constexpr int kTypeOfNumberMask = 0x7;
constexpr int kInternationalNumber = 1;  // type 91
constexpr int kAlphanumericAddress = 5;  // type D0: GSM 7-bit text in the address field

constexpr quint8 kSubmitBit = 0x01;
constexpr quint8 kHeaderBit = 0x40;

// Semi-octet order: the first digit of each pair in the low half, so the pair appears swapped.
// A lone last character (a line cut inside an octet) is left out.
QString swappedPairs(QStringView digits) {
  QString swapped;
  swapped.reserve(digits.size() + 1);
  for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
    swapped += digits[i + 1];
    swapped += digits[i];
  }
  return swapped;
}

// The characters from 1-based `position` on, as many as the line still has.
QStringView cut(QStringView line, int position, int length) {
  const qsizetype start = position - 1;
  if (start >= line.size()) return {};
  return line.mid(start, std::min<qsizetype>(length, line.size() - start));
}

int hexValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

// Two hex digits as a number; none when the line ends before them or they are not hex.
std::optional<int> octetAt(QStringView line, int position) {
  const QStringView field = cut(line, position, 2);
  if (field.size() < 2) return std::nullopt;
  const int high = hexValue(field[0]);
  const int low = hexValue(field[1]);
  if (high < 0 || low < 0) return std::nullopt;
  return high * 16 + low;
}

// A header field the layout depends on: an error when it is there but not hex.
std::optional<int> headerOctetAt(QStringView line, int position) {
  const QStringView field = cut(line, position, 2);
  if (field.size() < 2) return std::nullopt;
  const std::optional<int> value = octetAt(line, position);
  if (!value) throw Chyba(QStringLiteral("'%1' is not a valid hexadecimal number").arg(field));
  return value;
}

// The phone's user data as octets: only upper-case hex digits count, in whole pairs; the
// carriage return and anything else between them are passed over.
std::vector<quint8> userDataOctets(QStringView hex) {
  std::vector<quint8> octets;
  octets.reserve(hex.size() / 2);
  int pending = -1;
  for (const QChar c : hex) {
    const char16_t u = c.unicode();
    int digit;
    if (u >= u'0' && u <= u'9')
      digit = u - u'0';
    else if (u >= u'A' && u <= u'F')
      digit = u - u'A' + 10;
    else
      continue;
    if (pending < 0) {
      pending = digit;
    } else {
      octets.push_back(static_cast<quint8>(pending * 16 + digit));
      pending = -1;
    }
  }
  return octets;
}

// "21.03.2006 19:04:25.04": day, month, year in this century, time and the time-zone digits.
QString stampText(QStringView stamp) {
  if (stamp.size() < kStampLength) return QString();
  // Each octet holds its two digits swapped: "60" is the year 06.
  QChar text[] = {u'd', u'd', u'.', u'm', u'm', u'.', u'2', u'0', u'y', u'y', u' ',
                  u'h', u'h', u':', u'm', u'm', u':', u's', u's', u'.', u'z', u'z'};
  const int octetAt[] = {8, 3, 0, 11, 14, 17, 20};  // where year, month, day, ... go
  for (int octet = 0; octet < 7; ++octet) {
    text[octetAt[octet]] = stamp[2 * octet + 1];
    text[octetAt[octet] + 1] = stamp[2 * octet];
  }
  return QString(text, std::size(text));
}

// A stored outgoing message has no time stamp: it shows when it was read, zero-filled as the
// PC pane's dates are, with ":00" where a received one has its time-zone digits.
QString readingTimeText() {
  return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + QStringLiteral(":00");
}

// Exactly `length` septets of text; with a header, its octets and the fill bits up to the next
// septet boundary are left out (they count toward the length).
QString userDataText(const std::vector<quint8>& octets, int length, bool hasHeader) {
  int first = 0;
  if (hasHeader) {
    if (octets.empty()) return QString();
    const int headerBits = (octets[0] + 1) * 8;
    first = (headerBits + 6) / 7;
  }
  const int available = static_cast<int>(octets.size() * 8 / 7);
  const int count = std::min(length, available) - first;
  if (count <= 0) return QString();
  return gsm::septetsToText(gsm::unpackSeptets(octets, first, count));
}

// An alphanumeric address is packed GSM 7-bit text; its length counts the semi-octets that
// hold it, so it has semiOctets * 4 / 7 whole septets ("Korven": 11 semi-octets, 6 septets).
QString addressName(QStringView field, int semiOctets) {
  const std::vector<quint8> octets = userDataOctets(field);
  const int septets = std::min(semiOctets * 4 / 7, static_cast<int>(octets.size() * 8 / 7));
  return septets > 0 ? gsm::septetsToText(gsm::unpackSeptets(octets, 0, septets)) : QString();
}

// The other party as the list shows it, read by the type of address before its field.
void readAddress(QStringView line, int digitsPosition, int semiOctets, TText2pdu::Listed& listed) {
  const std::optional<int> type = octetAt(line, digitsPosition - 2);
  const int typeOfNumber = type ? (*type >> kTypeOfNumberShift) & kTypeOfNumberMask : 0;
  if (typeOfNumber == kAlphanumericAddress) {
    listed.number = addressName(cut(line, digitsPosition, semiOctets + semiOctets % 2), semiOctets);
    listed.numberIsName = true;
    return;
  }
  listed.number = swappedPairs(cut(line, digitsPosition, kShownDigits)).left(std::min(semiOctets, kShownDigits));
  if (typeOfNumber == kInternationalNumber && !listed.number.isEmpty()) listed.number.prepend(u'+');
}

}  // namespace

TText2pdu::Submit TText2pdu::texttosms(const QString& number, const QString& text, const QString& validity,
                                       bool statusReport) const {
  const std::vector<quint8> septets = gsm::textToSeptets(text);
  constexpr quint8 kGsmCoding = 0x00;
  return sms::submitLine(number, validity, statusReport, false, kGsmCoding, static_cast<int>(septets.size()),
                         gsm::packSeptets(septets));
}

TText2pdu::Listed TText2pdu::smstotext(QStringView pduLine) const {
  Listed listed;
  if (!pduLine.startsWith(u"0791")) return listed;

  const std::optional<int> firstOctet = headerOctetAt(pduLine, kFirstOctetPosition);
  if (!firstOctet) return listed;
  const bool submit = *firstOctet & kSubmitBit;
  const bool hasHeader = *firstOctet & kHeaderBit;

  const std::optional<int> digitCount = headerOctetAt(pduLine, submit ? kSubmitLengthPosition : kDeliverLengthPosition);
  if (!digitCount) return listed;
  const int digitsPosition = submit ? kSubmitDigitsPosition : kDeliverDigitsPosition;
  readAddress(pduLine, digitsPosition, *digitCount, listed);

  // The address field always fills whole octets: an odd count carries an "F" filler.
  const int field = *digitCount + (*digitCount % 2);
  listed.date = submit ? readingTimeText() : stampText(cut(pduLine, field + kDeliverStampOffset, kStampLength));

  const int lengthPosition = field + (submit ? kSubmitDataLengthOffset : kDeliverDataLengthOffset);
  const std::optional<int> septetCount = octetAt(pduLine, lengthPosition);
  if (!septetCount) return listed;
  const std::vector<quint8> octets = userDataOctets(cut(pduLine, lengthPosition + 2, static_cast<int>(pduLine.size())));
  listed.text = userDataText(octets, *septetCount, hasHeader);
  return listed;
}
