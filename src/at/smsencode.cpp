// Long and UCS-2 messages cut into parts and written as SMS-SUBMIT lines.
#include "at/smsencode.h"

#include <numeric>

#include "at/gsm_alphabet.h"

namespace sms {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// One message holds 140 octets of user data: 160 septets, or 70 UTF-16 units. A part gives six
// of them to its concatenation header (length 05, element 00 of length 03: reference, count,
// number), which leaves 153 septets (the header fills seven, with one fill bit) or 67 units.
constexpr int kSingleSeptets = 160;
constexpr int kPartSeptets = 153;
constexpr int kSingleUnits = 70;
constexpr int kPartUnits = 67;
constexpr int kHeaderSeptets = 7;

constexpr quint8 kGsmCodingScheme = 0x00;
constexpr quint8 kUcs2CodingScheme = 0x08;

// The first octet: SMS-SUBMIT with a relative validity period, the status-report request, and
// the bit that says the user data begins with a header.
constexpr unsigned kSubmitRelativeValidity = 0x11;
constexpr unsigned kStatusReportRequest = 0x20;
constexpr unsigned kUserDataHeader = 0x40;

// The type of address: an ISDN number, international, or of unknown type (dialled as it stands).
constexpr char kInternationalType[] = "91";
constexpr char kUnknownType[] = "81";
constexpr qsizetype kDesignedInternationalDigits = 12;

void appendHexOctet(QString& text, unsigned octet) {
  text += QLatin1Char(kHexDigits[(octet >> 4) & 0xF]);
  text += QLatin1Char(kHexDigits[octet & 0xF]);
}

// A semi-octet as its hex digit: a digit as itself, "*" as A and "#" as B.
QChar semiOctet(QChar c) {
  if (c == u'*') return u'A';
  if (c == u'#') return u'B';
  return c;
}

// The address length (its semi-octets, the fill not counted), the type of address and the
// semi-octets two to an octet, the first in the low half, an "F" filling the last octet of an
// odd count. A "+" makes the number international; so do 12 digits without it, the form the
// window has always taken for one.
void appendDestination(QString& pdu, QStringView number) {
  const bool plus = number.startsWith(u'+');
  const QStringView digits = plus ? number.sliced(1) : number;
  bool decimal = true;
  for (const QChar c : digits) decimal = decimal && c.isDigit();
  const bool international = plus || (decimal && digits.size() == kDesignedInternationalDigits);
  appendHexOctet(pdu, static_cast<unsigned>(digits.size()));
  pdu += QLatin1StringView(international ? kInternationalType : kUnknownType);
  for (qsizetype i = 0; i < digits.size(); i += 2) {
    pdu += i + 1 < digits.size() ? semiOctet(digits[i + 1]) : QChar(u'F');
    pdu += semiOctet(digits[i]);
  }
}

// The units a text is sent as: its septets (an extension character is two), or its UTF-16 units.
std::vector<quint16> unitsOf(QStringView text, Coding coding) {
  std::vector<quint16> units;
  if (coding == Coding::Gsm7) {
    for (const quint8 septet : gsm::textToSeptets(text)) units.push_back(septet);
  } else {
    for (const QChar c : text) units.push_back(c.unicode());
  }
  return units;
}

// A unit that must not end a part: an escape belongs with the code after it, and a high
// surrogate with the low one that completes its character.
bool startsAPair(quint16 unit, Coding coding) {
  return coding == Coding::Gsm7 ? unit == gsm::kEscape : QChar::isHighSurrogate(unit);
}

// Where each part ends: `capacity` units apart, one sooner where a pair would be cut.
std::vector<std::size_t> partEnds(const std::vector<quint16>& units, Coding coding, std::size_t capacity) {
  std::vector<std::size_t> ends;
  std::size_t start = 0;
  while (start < units.size()) {
    std::size_t end = std::min(start + capacity, units.size());
    if (end < units.size() && end - start > 1 && startsAPair(units[end - 1], coding)) --end;
    ends.push_back(end);
    start = end;
  }
  if (ends.empty()) ends.push_back(0);
  return ends;
}

struct Division {
  Coding coding;
  std::vector<quint16> units;
  std::vector<std::size_t> ends;
  int capacity;
};

Division divide(QStringView text, bool keepDiacritics) {
  Division division{codingOf(text, keepDiacritics), {}, {}, 0};
  division.units = unitsOf(text, division.coding);
  const bool gsm = division.coding == Coding::Gsm7;
  const std::size_t single = gsm ? kSingleSeptets : kSingleUnits;
  division.capacity = division.units.size() <= single ? static_cast<int>(single) : gsm ? kPartSeptets : kPartUnits;
  division.ends = partEnds(division.units, division.coding, static_cast<std::size_t>(division.capacity));
  return division;
}

std::vector<quint8> concatenationHeader(quint8 reference, int count, int number) {
  return {0x05, 0x00, 0x03, reference, static_cast<quint8>(count), static_cast<quint8>(number)};
}

// Septets after a header start at the first septet boundary behind it: seven zero septets
// leave exactly that room, and the header's octets are written over them.
TText2pdu::Submit gsmPart(const QString& number, const QString& validity, bool statusReport,
                          const std::vector<quint8>& header, const std::vector<quint16>& units) {
  std::vector<quint8> septets(header.empty() ? 0 : kHeaderSeptets, 0);
  septets.reserve(septets.size() + units.size());
  for (const quint16 septet : units) septets.push_back(static_cast<quint8>(septet));
  std::vector<quint8> userData = gsm::packSeptets(septets);
  for (std::size_t i = 0; i < header.size() && i < userData.size(); ++i) userData[i] = header[i];
  return submitLine(number, validity, statusReport, !header.empty(), kGsmCodingScheme, static_cast<int>(septets.size()),
                    userData);
}

// UCS-2 goes big-endian, two octets to a unit.
TText2pdu::Submit ucs2Part(const QString& number, const QString& validity, bool statusReport,
                           const std::vector<quint8>& header, const std::vector<quint16>& units) {
  std::vector<quint8> userData = header;
  for (const quint16 unit : units) {
    userData.push_back(static_cast<quint8>(unit >> 8));
    userData.push_back(static_cast<quint8>(unit & 0xFF));
  }
  return submitLine(number, validity, statusReport, !header.empty(), kUcs2CodingScheme,
                    static_cast<int>(userData.size()), userData);
}

}  // namespace

Coding codingOf(QStringView text, bool keepDiacritics) {
  return !keepDiacritics || gsm::holdsEveryCharacter(text) ? Coding::Gsm7 : Coding::Ucs2;
}

int Layout::length() const { return std::accumulate(partLengths.begin(), partLengths.end(), 0); }

Layout layoutOf(QStringView text, bool keepDiacritics) {
  const Division division = divide(text, keepDiacritics);
  Layout layout{division.coding, {}, division.capacity};
  std::size_t start = 0;
  for (const std::size_t end : division.ends) {
    layout.partLengths.push_back(static_cast<int>(end - start));
    start = end;
  }
  return layout;
}

std::vector<TText2pdu::Submit> encodeMessage(const QString& number, const QString& text, const QString& validity,
                                             bool statusReport, bool keepDiacritics, quint8 reference) {
  const Division division = divide(text, keepDiacritics);
  const int count = static_cast<int>(division.ends.size());
  std::vector<TText2pdu::Submit> lines;
  std::size_t start = 0;
  for (int part = 0; part < count; ++part) {
    const std::size_t end = division.ends[static_cast<std::size_t>(part)];
    const std::vector<quint16> units(division.units.begin() + static_cast<std::ptrdiff_t>(start),
                                     division.units.begin() + static_cast<std::ptrdiff_t>(end));
    const std::vector<quint8> header =
        count > 1 ? concatenationHeader(reference, count, part + 1) : std::vector<quint8>{};
    lines.push_back(division.coding == Coding::Gsm7 ? gsmPart(number, validity, statusReport, header, units)
                                                    : ucs2Part(number, validity, statusReport, header, units));
    start = end;
  }
  return lines;
}

TText2pdu::Submit submitLine(const QString& number, const QString& validity, bool statusReport, bool hasHeader,
                             quint8 codingScheme, int userDataLength, const std::vector<quint8>& userData) {
  QString pdu;
  pdu.reserve(32 + 2 * static_cast<qsizetype>(userData.size()));
  // No service centre: the phone uses the one it was given.
  pdu += QStringLiteral("00");
  appendHexOctet(
      pdu, kSubmitRelativeValidity | (statusReport ? kStatusReportRequest : 0u) | (hasHeader ? kUserDataHeader : 0u));
  pdu += QStringLiteral("00");  // message reference
  appendDestination(pdu, number);
  pdu += QStringLiteral("00");  // protocol identifier
  appendHexOctet(pdu, codingScheme);
  pdu += validity.toUpper();
  appendHexOctet(pdu, static_cast<unsigned>(userDataLength));
  for (const quint8 octet : userData) appendHexOctet(pdu, octet);
  // The length the phone is told counts the octets after the service-centre octet.
  return {pdu, QString::number(pdu.size() / 2 - 1)};
}

}  // namespace sms
