// General OBEX packet parsing and building.
#include "obex.h"

namespace phonesim::obex {
namespace {

// Reads OBEX packets into a code, fixed fields and a list of headers, and builds bytes from the
// same pieces. Numbers are big-endian, and the top two bits of a header's identifier decide how
// its length is found in both directions. The caller tells parse how many fixed bytes to expect,
// which fieldsLength gives for requests. Text and parameter values stay raw in a header until
// utf16Text or parseParameters reads them. The 16-bit reader itself checks no bounds, so callers
// make sure that two bytes are there.
unsigned get16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]);
}

void fail(std::string* error, const char* why) {
  if (error) *error = why;
}

}  // namespace

// The bytes 00 00 01 02 give 258. An empty value gives 0.
std::uint32_t Header::number() const {
  std::uint32_t v = 0;
  for (unsigned char c : value) v = v << 8 | c;
  return v;
}

// Returns the first match. The pointer leads into this packet's list, so it lasts only while the
// packet and its headers stay unchanged.
const Header* Packet::find(std::uint8_t id) const {
  for (const Header& h : headers)
    if (h.id == id) return &h;
  return nullptr;
}

bool isRequestCode(char code) {
  switch (static_cast<std::uint8_t>(code) & 0x7F) {
    case kOpConnect:
    case kOpDisconnect:
    case kOpPut:
    case kOpGet:
    case kOpSetPath:
    case kOpAbort:
      return true;
    default:
      return false;
  }
}

std::size_t fieldsLength(std::uint8_t requestCode) {
  switch (requestCode & 0x7F) {
    case kOpConnect:
      return 4;
    case kOpSetPath:
      return 2;
    default:
      return 0;
  }
}

std::optional<Packet> parse(std::string_view bytes, std::size_t fields, std::string* error) {
  // The size is checked first, because the length field and the fixed fields are read without
  // further tests.
  if (bytes.size() < 3 + fields) return fail(error, "the packet is shorter than its fixed fields"), std::nullopt;
  if (get16(bytes, 1) != bytes.size()) return fail(error, "the packet length does not match"), std::nullopt;
  Packet p;
  p.code = static_cast<std::uint8_t>(bytes[0]);
  p.fields = std::string(bytes.substr(3, fields));
  std::size_t at = 3 + fields;
  while (at < bytes.size()) {
    Header h;
    h.id = static_cast<std::uint8_t>(bytes[at]);
    std::size_t length = 0;
    // The top two bits choose the form: 0x01 and 0x46 carry a length, 2 means one byte of value,
    // and 0xCB gives 3, four bytes of value.
    switch (h.id >> 6) {
      case 0:
      case 1:
        if (at + 3 > bytes.size()) return fail(error, "a header length runs past the packet"), std::nullopt;
        length = get16(bytes, at + 1);
        // The length counts its own three bytes. A smaller one would make length - 3 wrap round.
        if (length < 3) return fail(error, "a header is shorter than its own start"), std::nullopt;
        if (at + length > bytes.size()) return fail(error, "a header runs past the packet"), std::nullopt;
        h.value = std::string(bytes.substr(at + 3, length - 3));
        break;
      case 2:
        length = 2;
        if (at + length > bytes.size()) return fail(error, "a header runs past the packet"), std::nullopt;
        h.value = std::string(bytes.substr(at + 1, 1));
        break;
      default:
        length = 5;
        if (at + length > bytes.size()) return fail(error, "a header runs past the packet"), std::nullopt;
        h.value = std::string(bytes.substr(at + 1, 4));
        break;
    }
    if ((h.id >> 6) == 0 && h.value.size() % 2) return fail(error, "a text header has an odd length"), std::nullopt;
    p.headers.push_back(std::move(h));
    at += length;
  }
  return p;
}

std::string put16(unsigned value) { return {static_cast<char>(value >> 8 & 0xFF), static_cast<char>(value & 0xFF)}; }

std::string put32(std::uint32_t value) { return put16(value >> 16) + put16(value & 0xFFFF); }

std::string build(std::uint8_t code, std::string_view fields, const std::vector<Header>& headers) {
  std::string body(fields);
  for (const Header& h : headers) {
    body += static_cast<char>(h.id);
    // The two fixed-size forms get no length, so their value must already be one or four bytes
    // long.
    if ((h.id >> 6) < 2) body += put16(static_cast<unsigned>(h.value.size() + 3));
    body += h.value;
  }
  return static_cast<char>(code) + put16(static_cast<unsigned>(body.size() + 3)) + body;
}

Header unicodeHeader(std::uint8_t id, const QString& text) {
  Header h{id, {}};
  for (QChar c : text) h.value += put16(c.unicode());
  // The terminator is added to empty text too, which gives 00 00; "A" gives 00 41 00 00.
  h.value += std::string(2, '\0');
  return h;
}

Header bytesHeader(std::uint8_t id, std::string value) { return Header{id, std::move(value)}; }

Header numberHeader(std::uint8_t id, std::uint32_t value) { return Header{id, put32(value)}; }

std::optional<QString> utf16Text(std::string_view value) {
  if (value.size() % 2) return std::nullopt;
  if (value.size() >= 2 && value.substr(value.size() - 2) == std::string_view("\0\0", 2)) value.remove_suffix(2);
  QString out;
  for (std::size_t i = 0; i < value.size(); i += 2) out += QChar(static_cast<char16_t>(get16(value, i)));
  // A high surrogate followed by a low one is skipped as a pair; a surrogate on its own makes the
  // text invalid.
  for (qsizetype i = 0; i < out.size(); ++i) {
    if (out[i].isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate()) {
      ++i;
      continue;
    }
    if (out[i].isSurrogate()) return std::nullopt;
  }
  return out;
}

std::optional<std::vector<Parameter>> parseParameters(std::string_view value) {
  std::vector<Parameter> out;
  std::size_t at = 0;
  while (at < value.size()) {
    // Two bytes of tag and length must be present before the length is read. Empty input gives an
    // empty list, not a failure.
    if (at + 2 > value.size()) return std::nullopt;
    std::size_t length = static_cast<unsigned char>(value[at + 1]);
    if (at + 2 + length > value.size()) return std::nullopt;
    out.push_back({static_cast<std::uint8_t>(value[at]), std::string(value.substr(at + 2, length))});
    at += 2 + length;
  }
  return out;
}

}  // namespace phonesim::obex
