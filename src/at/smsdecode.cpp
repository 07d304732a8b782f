// Reading listed PDU lines: every field by its own length, every coding, the user data header.
#include "at/smsdecode.h"

#include <vector>

#include "at/Text2pdu.h"
#include "at/gsm_alphabet.h"

namespace sms {
namespace {

// A semi-octet of an address: the digits, then "*", "#", "a", "b", "c"; F fills the last octet.
constexpr char kSemiOctets[] = "0123456789*#abc";
constexpr int kFill = 0xF;
constexpr int kShownDigits = 20;  // the most an address holds
constexpr int kStampOctets = 7;

// The type of number, bits 4 to 6 of the type-of-address octet before the digits.
constexpr int kTypeOfNumberShift = 4;
constexpr int kTypeOfNumberMask = 0x7;
constexpr int kInternationalNumber = 1;  // type 91
constexpr int kAlphanumericAddress = 5;  // type D0: GSM 7-bit text in the address field

constexpr int kMessageTypeMask = 0x03;
constexpr int kDeliver = 0x00;
constexpr int kSubmit = 0x01;
constexpr int kHeaderBit = 0x40;
constexpr int kValidityFormatShift = 3;
constexpr int kNegativeZoneBit = 0x08;

// The concatenation elements: a reference of one octet or of two, then count and number.
constexpr int kConcatenation8 = 0x00;
constexpr int kConcatenation16 = 0x08;

using Octets = std::vector<quint8>;

int hexValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

// The line as octets: only whole pairs of hex digits make a message.
std::optional<Octets> octetsOf(QStringView line) {
  if (line.size() % 2) return std::nullopt;
  Octets octets(std::size_t(line.size() / 2));
  for (std::size_t i = 0; i < octets.size(); ++i) {
    const int high = hexValue(line[qsizetype(2 * i)]);
    const int low = hexValue(line[qsizetype(2 * i + 1)]);
    if (high < 0 || low < 0) return std::nullopt;
    octets[i] = quint8(high << 4 | low);
  }
  return octets;
}

// Reads the octets front to back; reading past the end marks the line short.
class Reader {
 public:
  explicit Reader(const Octets& octets) : octets_(octets) {}
  int octet() { return has(1) ? octets_[at_++] : 0; }
  Octets take(std::size_t count) {
    if (!has(count)) return {};
    Octets taken(octets_.begin() + qsizetype(at_), octets_.begin() + qsizetype(at_ + count));
    at_ += count;
    return taken;
  }
  void skip(std::size_t count) {
    if (has(count)) at_ += count;
  }
  Octets rest() { return take(octets_.size() - std::min(at_, octets_.size())); }
  bool ranShort() const { return ranShort_; }

 private:
  bool has(std::size_t count) {
    if (at_ + count <= octets_.size()) return true;
    ranShort_ = true;
    return false;
  }
  const Octets& octets_;
  std::size_t at_ = 0;
  bool ranShort_ = false;
};

// The two digits of a time stamp's octet, low half first, as they stand (a damaged one in hex).
void appendStampDigits(QString& text, int octet) {
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  text += QLatin1Char(kHexDigits[octet & 0xF]);
  text += QLatin1Char(kHexDigits[(octet >> 4) & 0xF]);
}

// The semi-octets of an octet in the order they are read: low half first. A fill ends them.
void appendDigits(QString& text, int octet) {
  for (const int half : {octet & 0xF, (octet >> 4) & 0xF}) {
    if (half == kFill) return;
    text += QLatin1Char(kSemiOctets[half]);
  }
}

// The other party: digits, "*" and "#" ("+" before an international number), or the name an
// alphanumeric sender gives itself, packed GSM 7-bit in semiOctets * 4 / 7 whole septets.
void readAddress(Reader& reader, TText2pdu::Listed& listed) {
  const int semiOctets = reader.octet();
  const int typeOfNumber = (reader.octet() >> kTypeOfNumberShift) & kTypeOfNumberMask;
  const Octets field = reader.take(std::size_t(semiOctets + 1) / 2);
  if (typeOfNumber == kAlphanumericAddress) {
    const int septets = semiOctets * 4 / 7;
    listed.number = gsm::septetsToText(gsm::unpackSeptets(field, 0, septets));
    listed.numberIsName = true;
    return;
  }
  QString digits;
  for (const quint8 octet : field) appendDigits(digits, octet);
  listed.number = digits.left(std::min(semiOctets, kShownDigits));
  if (typeOfNumber == kInternationalNumber && !listed.number.isEmpty()) listed.number.prepend(u'+');
}

int fromDecimalDigits(int octet) {
  const int low = octet & 0xF;
  const int high = (octet >> 4) & 0xF;
  return low > 9 || high > 9 ? -1 : low * 10 + high;
}

// "21.03.2006 19:04:25.04": day, month, year in this century, time, and the time zone's
// quarter hours (its sign is in the stamp alone); each octet holds its two digits swapped.
void readStamp(const Octets& stamp, TText2pdu::Listed& listed) {
  QString digits[kStampOctets];
  for (int i = 0; i < kStampOctets; ++i) appendStampDigits(digits[i], i == 6 ? stamp[6] & ~kNegativeZoneBit : stamp[i]);
  listed.date = QStringLiteral("%1.%2.20%3 %4:%5:%6.%7")
                    .arg(digits[2], digits[1], digits[0], digits[3], digits[4], digits[5], digits[6]);
  int values[kStampOctets];
  for (int i = 0; i < kStampOctets; ++i)
    values[i] = fromDecimalDigits(i == 6 ? stamp[6] & ~kNegativeZoneBit : stamp[i]);
  const int sign = (stamp[6] & kNegativeZoneBit) ? -1 : 1;
  const QDate date(2000 + values[0], values[1], values[2]);
  const QTime time(values[3], values[4], values[5]);
  if (values[6] >= 0 && date.isValid() && time.isValid())
    listed.stamp = QDateTime(date, time, Qt::OffsetFromUTC, sign * values[6] * 15 * 60);
}

// The octets the validity period takes in a stored SMS-SUBMIT, by the format its first octet
// names: none, enhanced (7), relative (1) or absolute (7).
std::size_t validityOctets(int firstOctet) {
  constexpr std::size_t kByFormat[] = {0, 7, 1, 7};
  return kByFormat[(firstOctet >> kValidityFormatShift) & 3];
}

// A concatenation element, when its count and number make sense: a part numbered 0 or beyond
// its count is a message of its own.
std::optional<Part> partOf(int id, const quint8* value) {
  Part part;
  part.wideReference = id == kConcatenation16;
  const int at = part.wideReference ? 2 : 1;
  part.reference = part.wideReference ? value[0] << 8 | value[1] : value[0];
  part.count = value[at];
  part.number = value[at + 1];
  if (part.count < 1 || part.number < 1 || part.number > part.count) return std::nullopt;
  return part;
}

// The header's elements; false when one runs past the header's end.
bool readHeader(const Octets& userData, int headerOctets, TText2pdu::Listed& listed) {
  for (int at = 1; at + 1 < headerOctets;) {
    const int id = userData[std::size_t(at)];
    const int length = userData[std::size_t(at + 1)];
    if (at + 2 + length > headerOctets) return false;
    const bool concatenation = (id == kConcatenation8 && length == 3) || (id == kConcatenation16 && length == 4);
    if (concatenation) listed.part = partOf(id, &userData[std::size_t(at + 2)]);
    at += 2 + length;
  }
  return true;
}

// The octets the user data takes by its length and coding (septets are packed).
std::size_t userDataOctets(int length, Coding coding) {
  return coding == Coding::Gsm7 ? std::size_t(length * 7 + 7) / 8 : std::size_t(length);
}

// The header and the text after the user data length; false when they are not whole.
bool readUserData(Reader& reader, bool hasHeader, TText2pdu::Listed& listed) {
  const int length = reader.octet();
  const Octets userData = reader.rest();
  if (reader.ranShort() || userData.size() < userDataOctets(length, listed.coding.coding)) return false;
  int headerOctets = 0;
  if (hasHeader) {
    if (userData.empty()) return false;
    headerOctets = 1 + userData[0];
    if (std::size_t(headerOctets) > userDataOctets(length, listed.coding.coding)) return false;
    if (!readHeader(userData, headerOctets, listed)) return false;
  }
  QByteArray data(reinterpret_cast<const char*>(userData.data()), qsizetype(userData.size()));
  const std::optional<QString> text = userDataText(data, length, listed.coding.coding, headerOctets);
  if (!text) return false;
  listed.text = *text;
  return true;
}

bool readMessage(const Octets& octets, TText2pdu::Listed& listed) {
  Reader reader(octets);
  reader.skip(std::size_t(reader.octet()));  // the service centre
  const int firstOctet = reader.octet();
  const int type = firstOctet & kMessageTypeMask;
  if (type != kDeliver && type != kSubmit) return false;
  if (type == kSubmit) reader.octet();  // the message reference
  readAddress(reader, listed);
  reader.octet();  // the protocol identifier
  listed.coding = readDataCoding(reader.octet());
  if (listed.coding.compressed) return false;
  if (type == kDeliver) {
    const Octets stamp = reader.take(kStampOctets);
    if (reader.ranShort()) return false;
    readStamp(stamp, listed);
  } else {
    reader.skip(validityOctets(firstOctet));  // and no time stamp: the message has no date
  }
  return !reader.ranShort() && readUserData(reader, firstOctet & kHeaderBit, listed);
}

// A lone half of a surrogate pair is no character: it shows as the replacement character.
QString ucs2Text(const quint8* octets, int units) {
  QString text(units, Qt::Uninitialized);
  for (int i = 0; i < units; ++i) text[i] = QChar(char16_t(octets[2 * i] << 8 | octets[2 * i + 1]));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool pair = i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
    if (pair)
      ++i;
    else if (text[i].isSurrogate())
      text[i] = QChar::ReplacementCharacter;
  }
  return text;
}

}  // namespace

DataCoding readDataCoding(int octet) {
  DataCoding scheme;
  const int group = octet >> 4;
  if (group <= 0x7) {  // general data coding, also when marked for automatic deletion
    scheme.compressed = octet & 0x20;
    if (octet & 0x10) scheme.messageClass = octet & 0x03;
    const int alphabet = (octet >> 2) & 0x03;
    scheme.coding = alphabet == 1 ? Coding::Eight : (alphabet == 2 ? Coding::Ucs2 : Coding::Gsm7);
  } else if (group == 0xE) {  // message waiting, stored, in UCS-2
    scheme.coding = Coding::Ucs2;
  } else if (group == 0xF) {  // data coding and message class
    scheme.coding = (octet & 0x04) ? Coding::Eight : Coding::Gsm7;
    scheme.messageClass = octet & 0x03;
  }
  // Every other group, reserved ones included, is read in the GSM default alphabet.
  return scheme;
}

std::optional<QString> userDataText(const QByteArray& userData, int length, Coding coding, int headerOctets) {
  const auto* octets = reinterpret_cast<const quint8*>(userData.constData());
  if (coding == Coding::Gsm7) {
    const int first = headerOctets == 0 ? 0 : (headerOctets * 8 + 6) / 7;
    if (first > length || userData.size() * 8 / 7 < length) return std::nullopt;
    const Octets packed(octets, octets + userData.size());
    return gsm::septetsToText(gsm::unpackSeptets(packed, first, length - first));
  }
  const int textOctets = length - headerOctets;
  if (textOctets < 0 || userData.size() < length) return std::nullopt;
  if (coding == Coding::Eight) return eightBitText(QByteArrayView(userData).sliced(headerOctets, textOctets));
  if (textOctets % 2) return std::nullopt;
  return ucs2Text(octets + headerOctets, textOctets / 2);
}

QString eightBitText(QByteArrayView octets) {
  for (const char c : octets) {
    const auto octet = quint8(c);
    const bool printable = (octet >= 0x20 && octet < 0x7F) || octet >= 0xA0 || octet == '\r' || octet == '\n';
    if (!printable) return QString::fromLatin1(octets.toByteArray().toHex(' ').toUpper());
  }
  return QString::fromLatin1(octets);
}

}  // namespace sms

TText2pdu::Listed TText2pdu::smstotext(QStringView pduLine) const {
  Listed listed;
  const std::optional<std::vector<quint8>> octets =
      pduLine.size() > sms::kLongestPduLine ? std::nullopt : sms::octetsOf(pduLine.trimmed());
  if (octets && sms::readMessage(*octets, listed)) return listed;
  Listed damaged;
  damaged.damaged = true;
  return damaged;
}
