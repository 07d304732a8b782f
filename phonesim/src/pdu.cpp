// The phone's SMS PDU codec (TS 23.040 transfer PDUs, TS 23.038 alphabets).
#include "phonesim/pdu.h"

#include <array>
#include <stdexcept>

namespace phonesim::pdu {
namespace {

// Converts between hex PDU text and the Deliver and Submit structures. Encoding appends octets
// field by field in sending order and turns them into hex at the end. Decoding goes from hex to
// octets first, then passes one Reader from field to field, so each step must consume exactly its
// own octets. The user data comes last, and reading it depends on the coding and header flag found
// earlier. Helpers report bad input by throwing; decodeDeliver and decodeSubmit turn that into
// nullopt, while the encoders let it reach their caller.
constexpr char16_t kEscape = 0x1B;

// The GSM 7-bit default alphabet; 0x1B is the escape to the extension table.
constexpr std::array<char16_t, 128> kBasic = {
    u'@', u'£', u'$', u'¥', u'è', u'é', u'ù', u'ì',  u'ò', u'Ç', u'\n', u'Ø',    u'ø', u'\r', u'Å', u'å',
    u'Δ', u'_', u'Φ', u'Γ', u'Λ', u'Ω', u'Π', u'Ψ',  u'Σ', u'Θ', u'Ξ',  kEscape, u'Æ', u'æ',  u'ß', u'É',
    u' ', u'!', u'"', u'#', u'¤', u'%', u'&', u'\'', u'(', u')', u'*',  u'+',    u',', u'-',  u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',  u'8', u'9', u':',  u';',    u'<', u'=',  u'>', u'?',
    u'¡', u'A', u'B', u'C', u'D', u'E', u'F', u'G',  u'H', u'I', u'J',  u'K',    u'L', u'M',  u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W',  u'X', u'Y', u'Z',  u'Ä',    u'Ö', u'Ñ',  u'Ü', u'§',
    u'¿', u'a', u'b', u'c', u'd', u'e', u'f', u'g',  u'h', u'i', u'j',  u'k',    u'l', u'm',  u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w',  u'x', u'y', u'z',  u'ä',    u'ö', u'ñ',  u'ü', u'à'};

// A character sent as the escape followed by code, so it costs two septets of a message.
struct Extension {
  unsigned char code;
  char16_t character;
};
constexpr std::array<Extension, 10> kExtension = {{{0x0A, u'\f'},
                                                   {0x14, u'^'},
                                                   {0x28, u'{'},
                                                   {0x29, u'}'},
                                                   {0x2F, u'\\'},
                                                   {0x3C, u'['},
                                                   {0x3D, u'~'},
                                                   {0x3E, u']'},
                                                   {0x40, u'|'},
                                                   {0x65, u'€'}}};

// Gives -1 when the table lacks the character. Slot 0x1B is passed over because it holds the
// escape marker; a U+001B in the text would otherwise go out as the start of an extension pair.
int basicCode(char16_t c) {
  for (int i = 0; i < 128; ++i)
    if (kBasic[i] == c && i != 0x1B) return i;
  return -1;
}

// The result is only the second septet of the pair; toSeptets puts the escape before it.
int extensionCode(char16_t c) {
  for (const auto& e : kExtension)
    if (e.character == c) return e.code;
  return -1;
}

// Reads octets from a hex PDU front to back; every read that runs past the end fails.
class Reader {
 public:
  explicit Reader(std::string octets) : data_(std::move(octets)) {}
  int octet() {
    need(1);
    // Without the cast an octet above 0x7F could come out negative where char is signed.
    return static_cast<unsigned char>(data_[pos_++]);
  }
  std::string take(std::size_t n) {
    need(n);
    std::string out = data_.substr(pos_, n);
    pos_ += n;
    return out;
  }
  std::string rest() {
    std::string out = data_.substr(pos_);
    pos_ = data_.size();
    return out;
  }

 private:
  // Runs before pos_ moves, so a failed read leaves the position alone and pos_ never passes the
  // end of the data.
  void need(std::size_t n) const {
    if (pos_ + n > data_.size()) throw std::runtime_error("the PDU ends too early");
  }
  std::string data_;
  std::size_t pos_ = 0;
};

// 15 is the filler nibble and stands for no character; the '\0' lets the caller refuse it.
char semiOctetChar(int v) {
  static const char kDigits[] = "0123456789*#abc";
  return v < 15 ? kDigits[v] : '\0';
}

// The inverse of semiOctetChar for 0 to 14. A "+" throws like any other character, so it has to be
// stripped first and carried in the address type.
int semiOctetValue(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  switch (c.unicode()) {
    case u'*':
      return 10;
    case u'#':
      return 11;
    case u'a':
      return 12;
    case u'b':
      return 13;
    case u'c':
      return 14;
    default:
      throw std::invalid_argument("a number holds a character that is not a digit");
  }
}

// Two digits share an octet, the first in the low nibble, and an odd last digit is paired with the
// filler 0xF: "12345" becomes 21 43 F5.
std::string semiOctets(const QString& digits) {
  std::string out;
  for (int i = 0; i < digits.size(); i += 2) {
    int low = semiOctetValue(digits[i]);
    int high = i + 1 < digits.size() ? semiOctetValue(digits[i + 1]) : 0xF;
    out += static_cast<char>(low | (high << 4));
  }
  return out;
}

// Needs at least (count + 1) / 2 octets, which both callers ensure. Their count leaves out a
// closing filler, so an F met here lies inside the number.
QString digitsFromSemiOctets(std::string_view octets, int count) {
  QString out;
  for (int i = 0; i < count; ++i) {
    int v = static_cast<unsigned char>(octets[i / 2]);
    v = (i % 2 == 0) ? (v & 0xF) : (v >> 4);
    char c = semiOctetChar(v);
    if (c == '\0') throw std::runtime_error("a number holds a filler in its middle");
    out += QChar(c);
  }
  return out;
}

std::string encodeAddress(const Address& a) {
  std::string out;
  if (a.type == AddressType::Alphanumeric) {
    auto septets = toSeptets(a.value);
    // The limit is on septets, not characters: a "€" uses two of the eleven.
    if (!septets || septets->size() > 11)
      throw std::invalid_argument("an alphanumeric sender has at most 11 GSM characters");
    std::string packed = packSeptets(*septets);
    // The length of an address counts the semi-octets in use, so the septets' bits are divided by
    // four and rounded up: 11 septets are 77 bits and give 20, 5 septets are 35 bits and give 9.
    out += static_cast<char>((septets->size() * 7 + 3) / 4);
    out += static_cast<char>(0xD0);
    out += packed;
    return out;
  }
  if (a.value.isEmpty() || a.value.size() > 20) throw std::invalid_argument("a number has 1 to 20 digits");
  // For a number the length is the digit count without the filler, which is how the reader tells
  // an odd number of digits from an even one.
  out += static_cast<char>(a.value.size());
  out += static_cast<char>(a.type == AddressType::International ? 0x91 : 0x81);
  out += semiOctets(a.value);
  return out;
}

// Rounds the length up to whole octets, so the half-used last one is consumed too and the reader
// stands at the next field. Types other than alphanumeric and international read as National.
Address decodeAddress(Reader& r) {
  int length = r.octet();
  int type = r.octet();
  if (length > 20) throw std::runtime_error("the address is longer than 20 digits");
  std::string value = r.take((length + 1) / 2);
  Address a;
  if ((type & 0x70) == 0x50) {
    a.type = AddressType::Alphanumeric;
    // Undoes the rounding in encodeAddress: 20 semi-octets give 80 / 7 = 11 septets. 13 give 52 /
    // 7 = 7, so the seven spare bits of the last octet do not turn into an extra "@".
    a.value = fromSeptets(unpackSeptets(value, length * 4 / 7));
    return a;
  }
  a.type = (type & 0x70) == 0x10 ? AddressType::International : AddressType::National;
  a.value = digitsFromSemiOctets(value, length);
  return a;
}

// Unlike an address, this field counts octets and includes the type octet: "+12345" becomes 04 91
// 21 43 F5. An empty number is the single octet 00, with no type after it.
std::string encodeServiceCentre(const QString& sca) {
  if (sca.isEmpty()) return std::string(1, '\0');
  Address a = addressFromText(sca);
  if (a.type == AddressType::Alphanumeric) throw std::invalid_argument("a service centre is a number");
  std::string digits = semiOctets(a.value);
  std::string out;
  out += static_cast<char>(digits.size() + 1);
  out += static_cast<char>(a.type == AddressType::International ? 0x91 : 0x81);
  return out + digits;
}

QString decodeServiceCentre(Reader& r) {
  int length = r.octet();
  if (length == 0) return {};
  int type = r.octet();
  std::string digits = r.take(length - 1);
  int count = (length - 1) * 2;
  // The length is in octets, so only a filler in the last one shows that the digit count is odd.
  // Testing count first keeps back() off an empty string when the field holds nothing but the
  // type.
  if (count > 0 && (static_cast<unsigned char>(digits.back()) >> 4) == 0xF) --count;
  QString number = digitsFromSemiOctets(digits, count);
  return (type & 0x70) == 0x10 ? QStringLiteral("+") + number : number;
}

// The units go into the high nibble and the tens into the low one, so 23 becomes 0x32.
char bcd(int value) { return static_cast<char>((value % 10) << 4 | (value / 10) % 10); }

// Reads the swapped form back, 0x32 to 23, and refuses nibbles above 9 instead of computing a
// number from them.
int fromBcd(int octet) {
  int low = octet & 0xF, high = octet >> 4;
  if (low > 9 || high > 9) throw std::runtime_error("the time stamp holds a non-digit");
  return low * 10 + high;
}

// Writes seven octets, the last being the zone in quarters of an hour. Only two digits of the year
// are sent, and decodeTimestamp places them in 2000 to 2099.
std::string encodeTimestamp(const Timestamp& t) {
  std::string out;
  for (int v : {t.year % 100, t.month, t.day, t.hour, t.minute, t.second}) out += bcd(v);
  int q = t.zoneQuarters < 0 ? -t.zoneQuarters : t.zoneQuarters;
  char zone = bcd(q);
  // The sign is the top bit of the tens nibble, so it is set after the digits are in place. Five
  // hours behind is -20 quarters: 0x02 becomes 0x0A.
  if (t.zoneQuarters < 0) zone = static_cast<char>(zone | 0x08);
  return out + zone;
}

Timestamp decodeTimestamp(Reader& r) {
  Timestamp t;
  t.year = 2000 + fromBcd(r.octet());
  t.month = fromBcd(r.octet());
  t.day = fromBcd(r.octet());
  t.hour = fromBcd(r.octet());
  t.minute = fromBcd(r.octet());
  t.second = fromBcd(r.octet());
  int zone = r.octet();
  bool negative = zone & 0x08;
  // The sign bit has to go before the digit check: left in, 0x0A would show a tens digit of 10 and
  // be refused.
  t.zoneQuarters = fromBcd(zone & ~0x08);
  if (negative) t.zoneQuarters = -t.zoneQuarters;
  return t;
}

// Writes the general group without a message class, so a message decoded from another group and
// encoded again gets one of these three values.
int dcsFor(Coding c) {
  switch (c) {
    case Coding::Gsm7:
      return 0x00;
    case Coding::Eight:
      return 0x04;
    case Coding::Ucs2:
      return 0x08;
  }
  return 0;
}

// Keeps only the alphabet; a message class or waiting indication in the octet is dropped. Groups 8
// to 0xB match no case and throw at the end.
Coding codingFromDcs(int dcs) {
  int group = dcs >> 4;
  if (group <= 0x7) {  // general data coding, with or without automatic deletion
    if (dcs & 0x20) throw std::runtime_error("compressed text is not supported");
    // Bits 3 and 2 name the alphabet in these groups: 0x08 gives 2, which is UCS2.
    switch ((dcs >> 2) & 3) {
      case 0:
        return Coding::Gsm7;
      case 1:
        return Coding::Eight;
      case 2:
        return Coding::Ucs2;
      default:
        throw std::runtime_error("the data coding scheme names a reserved alphabet");
    }
  }
  if (group == 0xC || group == 0xD) return Coding::Gsm7;  // message waiting indication
  if (group == 0xE) return Coding::Ucs2;
  if (group == 0xF) return (dcs & 0x04) ? Coding::Eight : Coding::Gsm7;
  throw std::runtime_error("the data coding scheme is reserved");
}

// The first octet counts the ones after it, 6 or 5; then come the element's id, its length and its
// data. No part gives an empty string, which encodeUserData and packSeptets take to mean no
// header.
std::string concatenationHeader(const std::optional<Concatenation>& part) {
  if (!part) return {};
  if (part->count < 1 || part->count > 255 || part->number < 1 || part->number > part->count)
    throw std::invalid_argument("a part number lies outside 1 to the part count");
  if (part->wideReference)
    return {'\x06',
            '\x08',
            '\x04',
            static_cast<char>((part->reference >> 8) & 0xFF),
            static_cast<char>(part->reference & 0xFF),
            static_cast<char>(part->count),
            static_cast<char>(part->number)};
  return {'\x05',
          '\x00',
          '\x03',
          static_cast<char>(part->reference & 0xFF),
          static_cast<char>(part->count),
          static_cast<char>(part->number)};
}

// User data length and user data for a text in a coding, after an optional header.
std::pair<int, std::string> encodeUserData(Coding coding, const QString& text,
                                           const std::optional<Concatenation>& part) {
  std::string header = concatenationHeader(part);
  // A 16-bit reference takes one octet more of the part: one unit less of text.
  const int wideHeader = part && part->wideReference ? 1 : 0;
  // Text outside the GSM alphabet has length -1 and passes here, so that the more exact error
  // below is thrown. The limit also keeps the returned length within one octet: a wide GSM part
  // has at most 153 - 1 = 152 septets, plus 8 for the header, which makes 160.
  if (unitLength(text, coding) > capacity(coding, part.has_value()) - wideHeader)
    throw std::invalid_argument("the text does not fit in one message");
  if (coding == Coding::Gsm7) {
    auto septets = toSeptets(text);
    if (!septets) throw std::invalid_argument("the text has characters outside the GSM alphabet");
    // The header counts as whole septets, rounded up: 6 octets are 48 bits and take 7 septets, 7
    // octets are 56 bits and take 8.
    int headerSeptets = header.empty() ? 0 : static_cast<int>((header.size() * 8 + 6) / 7);
    return {headerSeptets + static_cast<int>(septets->size()), packSeptets(*septets, header)};
  }
  std::string data = header;
  if (coding == Coding::Eight) {
    for (QChar c : text) data += static_cast<char>(c.unicode() & 0xFF);
  } else {
    for (QChar c : text) {
      data += static_cast<char>(c.unicode() >> 8);
      data += static_cast<char>(c.unicode() & 0xFF);
    }
  }
  // In these codings the length counts octets, header included, where the GSM branch counts
  // septets.
  return {static_cast<int>(data.size()), data};
}

struct UserData {
  QString text;
  std::optional<Concatenation> part;
};

// length is the PDU's own count, septets for GSM 7-bit and octets otherwise, header included. data
// must be everything left in the PDU: its size has to match exactly, so surplus octets at the end
// fail too.
UserData decodeUserData(Coding coding, bool hasHeader, int length, const std::string& data) {
  std::size_t expected = coding == Coding::Gsm7 ? (length * 7 + 7) / 8 : length;
  if (coding != Coding::Gsm7 && length > 140) throw std::runtime_error("the user data is longer than 140 octets");
  if (coding == Coding::Gsm7 && length > 160) throw std::runtime_error("the user data is longer than 160 septets");
  if (data.size() != expected) throw std::runtime_error("the user data length does not match the PDU");
  UserData out;
  int headerOctets = 0;
  if (hasHeader) {
    if (data.empty()) throw std::runtime_error("the user data header is missing");
    // The header's length octet does not count itself, hence the 1.
    headerOctets = 1 + static_cast<unsigned char>(data[0]);
    if (static_cast<std::size_t>(headerOctets) > data.size())
      throw std::runtime_error("the user data header is longer than the user data");
    // Elements follow the length octet, each an id, a length and that many octets. Ids other than
    // the two concatenation ones are stepped over by their length.
    for (int i = 1; i + 1 < headerOctets;) {
      int id = static_cast<unsigned char>(data[i]);
      int len = static_cast<unsigned char>(data[i + 1]);
      // Has to come before at() is used, as it keeps those reads inside the header.
      if (i + 2 + len > headerOctets) throw std::runtime_error("a header element runs past the header");
      auto at = [&](int k) { return static_cast<unsigned char>(data[i + 2 + k]); };
      // Both forms hold reference, part count and part number in that order. If several such
      // elements occur, the last one wins.
      if (id == 0x00 && len == 3) out.part = Concatenation{at(0), at(1), at(2)};
      if (id == 0x08 && len == 4) out.part = Concatenation{at(0) << 8 | at(1), at(2), at(3), true};
      i += 2 + len;
    }
  }
  if (coding == Coding::Gsm7) {
    int headerSeptets = (headerOctets * 8 + 6) / 7;
    // The size checks above do not catch this: with length 6 the data is 6 octets and can hold a
    // 6-octet header, yet that header needs 7 septets.
    if (headerSeptets > length) throw std::runtime_error("the user data header is longer than the user data");
    // The header octets go in as well, because septet positions are counted from the first bit of
    // the user data.
    out.text = fromSeptets(unpackSeptets(data, length, headerOctets));
    return out;
  }
  std::string body = data.substr(headerOctets);
  if (coding == Coding::Eight) {
    for (unsigned char c : body) out.text += QChar(c);
    return out;
  }
  // Each UTF-16 unit takes two octets, high one first, so an odd count would make the loop read
  // past the end.
  if (body.size() % 2) throw std::runtime_error("UCS2 text has an odd number of octets");
  for (std::size_t i = 0; i < body.size(); i += 2)
    out.text += QChar(
        static_cast<char16_t>(static_cast<unsigned char>(body[i]) << 8 | static_cast<unsigned char>(body[i + 1])));
  return out;
}

// Runs f and turns an exception into nullopt. error may be null and is written only on failure, so
// the result, not the text, tells whether f succeeded.
template <typename F>
auto guarded(std::string* error, F&& f) -> decltype(std::optional(f())) {
  try {
    return f();
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

Reader readerFor(std::string_view hex) {
  auto octets = fromHex(hex);
  if (!octets) throw std::runtime_error("the PDU is not hex text");
  return Reader(*octets);
}

}  // namespace

// The "+" moves from the text into the type. isDigit also accepts digits of other scripts, hence
// the test against 128. Anything else, an empty text or a lone "+" included, becomes alphanumeric
// with the text unchanged.
Address addressFromText(const QString& text) {
  Address a;
  QString digits = text.startsWith(u'+') ? text.mid(1) : text;
  bool allDigits = !digits.isEmpty();
  for (QChar c : digits) allDigits = allDigits && c.isDigit() && c.unicode() < 128;
  if (!allDigits) return {AddressType::Alphanumeric, text};
  return {text.startsWith(u'+') ? AddressType::International : AddressType::National, digits};
}

QString addressToText(const Address& a) {
  return a.type == AddressType::International ? QStringLiteral("+") + a.value : a.value;
}

// Never gives Eight; a caller who wants that coding has to set it.
Coding codingFor(const QString& text) { return toSeptets(text) ? Coding::Gsm7 : Coding::Ucs2; }

// Counts units of the coding: septets, octets or UTF-16 units. All come from 140 octets of user
// data; a 6-octet header leaves 134 octets or 67 UCS2 units, and takes 7 of the 160 septets.
// encodeUserData takes off one more for a wide reference.
int capacity(Coding coding, bool concatenated) {
  switch (coding) {
    case Coding::Gsm7:
      return concatenated ? 153 : 160;
    case Coding::Eight:
      return concatenated ? 134 : 140;
    case Coding::Ucs2:
      return concatenated ? 67 : 70;
  }
  return 0;
}

// A surrogate pair counts as two units, matching the four octets it takes in UCS2. The -1 is
// smaller than any capacity, so a caller comparing lengths has to deal with it separately.
int unitLength(const QString& text, Coding coding) {
  if (coding == Coding::Gsm7) {
    auto septets = toSeptets(text);
    return septets ? static_cast<int>(septets->size()) : -1;
  }
  return static_cast<int>(text.size());
}

// Gives one septet per char, not yet packed: "a€" becomes 61 1B 65. A single character outside
// both tables makes the whole result nullopt; nothing is replaced.
std::optional<std::string> toSeptets(const QString& text) {
  std::string out;
  for (QChar c : text) {
    int code = basicCode(c.unicode());
    if (code >= 0) {
      out += static_cast<char>(code);
      continue;
    }
    code = extensionCode(c.unicode());
    if (code < 0) return std::nullopt;
    out += static_cast<char>(kEscape);
    out += static_cast<char>(code);
  }
  return out;
}

QString fromSeptets(std::string_view septets) {
  QString out;
  for (std::size_t i = 0; i < septets.size(); ++i) {
    // The mask keeps the index inside the 128 entries of kBasic whatever the caller passes.
    int code = static_cast<unsigned char>(septets[i]) & 0x7F;
    if (code != kEscape) {
      out += QChar(kBasic[code]);
      continue;
    }
    // An escape in the last place has no code after it and shows as a space.
    if (++i >= septets.size()) {
      out += QChar(u' ');
      break;
    }
    int next = static_cast<unsigned char>(septets[i]) & 0x7F;
    int ext = -1;
    for (const auto& e : kExtension)
      if (e.code == next) ext = e.character;
    // An escape to an undefined extension shows the default alphabet's character.
    out += QChar(ext > 0 ? static_cast<char16_t>(ext) : kBasic[next]);
  }
  return out;
}

// Septet j starts at bit 7 * (headerSeptets + j), lowest bit first, so septets straddle octets:
// "hi" is 68 69 and packs to E8 34. After a 6-octet header the text starts at bit 49, which leaves
// bit 48 as fill.
std::string packSeptets(std::string_view septets, std::string_view header) {
  std::size_t headerSeptets = header.empty() ? 0 : (header.size() * 8 + 6) / 7;
  std::size_t total = headerSeptets + septets.size();
  // The zeros matter: the loop below only sets bits, so the fill and spare bits keep this value.
  std::string out((total * 7 + 7) / 8, '\0');
  header.copy(out.data(), header.size());
  for (std::size_t j = 0; j < septets.size(); ++j) {
    std::size_t bit = (headerSeptets + j) * 7;
    unsigned value = static_cast<unsigned char>(septets[j]) & 0x7F;
    for (int b = 0; b < 7; ++b, ++bit)
      if (value >> b & 1) out[bit / 8] = static_cast<char>(out[bit / 8] | (1 << (bit % 8)));
  }
  return out;
}

// count includes the header's septets, as the length in the PDU does, and headerOctets includes
// the header's length octet. If the octets run out, the septets completed so far are returned.
std::string unpackSeptets(std::string_view octets, int count, int headerOctets) {
  int headerSeptets = headerOctets == 0 ? 0 : (headerOctets * 8 + 6) / 7;
  std::string out;
  for (int j = headerSeptets; j < count; ++j) {
    std::size_t bit = static_cast<std::size_t>(j) * 7;
    unsigned value = 0;
    for (int b = 0; b < 7; ++b, ++bit) {
      if (bit / 8 >= octets.size()) return out;
      value |= ((static_cast<unsigned char>(octets[bit / 8]) >> (bit % 8)) & 1u) << b;
    }
    out += static_cast<char>(value);
  }
  return out;
}

std::string toHex(std::string_view octets) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : octets) {
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  }
  return out;
}

// Takes both letter cases. An odd length or any other character, a blank included, gives nullopt,
// while an empty text gives an empty string.
std::optional<std::string> fromHex(std::string_view hex) {
  if (hex.size() % 2) return std::nullopt;
  auto nibble = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int high = nibble(hex[i]), low = nibble(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high << 4 | low);
  }
  return out;
}

std::string encodeDeliver(const Deliver& m) {
  // The user data is built first because its length goes out before it.
  auto [length, data] = encodeUserData(m.coding, m.text, m.part);
  std::string out = encodeServiceCentre(m.serviceCentre);
  int first = 0x00;                    // SMS-DELIVER
  if (!m.moreMessages) first |= 0x04;  // no more messages are waiting
  if (m.statusReportIndication) first |= 0x20;
  if (m.part) first |= 0x40;  // user data header present
  out += static_cast<char>(first);
  out += encodeAddress(m.originator);
  out += static_cast<char>(m.protocol);
  out += static_cast<char>(dcsFor(m.coding));
  out += encodeTimestamp(m.timestamp);
  out += static_cast<char>(length);
  out += data;
  return toHex(out);
}

std::string encodeSubmit(const Submit& m) {
  auto [length, data] = encodeUserData(m.coding, m.text, m.part);
  std::string out = encodeServiceCentre(m.serviceCentre);
  int first = 0x01;  // SMS-SUBMIT
  if (m.rejectDuplicates) first |= 0x04;
  // The format is the bit pair 4 and 3: relative is 10, enhanced 01 and absolute 11, which
  // decodeSubmit reads back as 2, 1 and 3.
  switch (m.validityFormat) {
    case ValidityFormat::None:
      break;
    case ValidityFormat::Relative:
      first |= 0x10;
      break;
    case ValidityFormat::Enhanced:
      first |= 0x08;
      break;
    case ValidityFormat::Absolute:
      first |= 0x18;
      break;
  }
  if (m.statusReport) first |= 0x20;
  if (m.part) first |= 0x40;
  if (m.replyPath) first |= 0x80;
  std::size_t validityOctets = m.validityFormat == ValidityFormat::None       ? 0
                               : m.validityFormat == ValidityFormat::Relative ? 1
                                                                              : 7;
  // The validity octets are copied raw, so only their number is checked. A wrong count would shift
  // the length and text for the reader, which works out the size from the format bits.
  if (m.validity.size() != validityOctets)
    throw std::invalid_argument("the validity period has the wrong number of octets");
  out += static_cast<char>(first);
  out += static_cast<char>(m.reference & 0xFF);
  out += encodeAddress(m.destination);
  out += static_cast<char>(m.protocol);
  out += static_cast<char>(dcsFor(m.coding));
  out += m.validity;
  out += static_cast<char>(length);
  out += data;
  return toHex(out);
}

std::optional<Deliver> decodeDeliver(std::string_view hex, std::string* error) {
  return guarded(error, [&] {
    Reader r = readerFor(hex);
    Deliver m;
    m.serviceCentre = decodeServiceCentre(r);
    int first = r.octet();
    if ((first & 0x03) != 0x00) throw std::runtime_error("the PDU is not an SMS-DELIVER");
    // The bit set means that no more messages wait, so the flag is its opposite.
    m.moreMessages = !(first & 0x04);
    m.statusReportIndication = first & 0x20;
    m.originator = decodeAddress(r);
    m.protocol = r.octet();
    m.coding = codingFromDcs(r.octet());
    m.timestamp = decodeTimestamp(r);
    // Read in a statement of its own because rest() moves the same reader, and the order in which
    // arguments are evaluated is not fixed.
    int length = r.octet();
    UserData ud = decodeUserData(m.coding, first & 0x40, length, r.rest());
    m.text = ud.text;
    m.part = ud.part;
    return m;
  });
}

std::optional<Submit> decodeSubmit(std::string_view hex, std::string* error) {
  return guarded(error, [&] {
    Reader r = readerFor(hex);
    Submit m;
    m.serviceCentre = decodeServiceCentre(r);
    int first = r.octet();
    if ((first & 0x03) != 0x01) throw std::runtime_error("the PDU is not an SMS-SUBMIT");
    m.rejectDuplicates = first & 0x04;
    switch ((first >> 3) & 3) {
      case 0:
        m.validityFormat = ValidityFormat::None;
        break;
      case 2:
        m.validityFormat = ValidityFormat::Relative;
        break;
      case 1:
        m.validityFormat = ValidityFormat::Enhanced;
        break;
      case 3:
        m.validityFormat = ValidityFormat::Absolute;
        break;
    }
    m.statusReport = first & 0x20;
    m.replyPath = first & 0x80;
    m.reference = r.octet();
    m.destination = decodeAddress(r);
    if (m.destination.type == AddressType::Alphanumeric) throw std::runtime_error("a destination is a number");
    if (m.destination.value.isEmpty()) throw std::runtime_error("the destination number is empty");
    m.protocol = r.octet();
    m.coding = codingFromDcs(r.octet());
    // Nothing in the PDU gives this field's length; it follows from the format bits alone.
    m.validity = r.take(m.validityFormat == ValidityFormat::None       ? 0
                        : m.validityFormat == ValidityFormat::Relative ? 1
                                                                       : 7);
    int length = r.octet();
    UserData ud = decodeUserData(m.coding, first & 0x40, length, r.rest());
    m.text = ud.text;
    m.part = ud.part;
    return m;
  });
}

// An empty number gives "00". Text that is not a number throws, as nothing here catches it.
std::string serviceCentreHex(const QString& number) { return toHex(encodeServiceCentre(number)); }

// Looks only at the two low bits of the first octet after the service centre: 0 is a deliver, 1 a
// submit. Text that is not hex or ends too early gives -1.
int messageType(std::string_view hex) {
  try {
    Reader r = readerFor(hex);
    r.take(r.octet());
    return r.octet() & 0x03;
  } catch (const std::exception&) {
    return -1;
  }
}

// Counts the octets after the service centre field, whose length octet does not count itself: 28
// octets starting with 07 give 28 - 8 = 20. A field longer than the PDU gives -1.
int tpduLength(std::string_view hex) {
  auto octets = fromHex(hex);
  if (!octets || octets->empty()) return -1;
  std::size_t sca = 1 + static_cast<unsigned char>((*octets)[0]);
  if (sca > octets->size()) return -1;
  return static_cast<int>(octets->size() - sca);
}

}  // namespace phonesim::pdu
