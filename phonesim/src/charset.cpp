// The character sets of AT+CSCS for the phone books' names.
#include "charset.h"

#include "phonesim/pdu.h"

namespace phonesim::charset {
namespace {

// Whether the set carries the character in a quoted field of an AT answer.
bool carries(QChar c, const std::string& set) {
  if (c.unicode() < 0x20 || c == u'"' || c.unicode() == 0x7F) return false;
  if (set == "IRA") return c.unicode() < 0x80;
  if (c.unicode() > 0xFF) return false;
  // One septet and no escape: the default alphabet itself, not its extension table.
  auto septets = pdu::toSeptets(QString(c));
  return septets && septets->size() == 1;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string encode(const QString& text, const std::string& set) {
  std::string out;
  if (set == "UCS2") {
    static const char digits[] = "0123456789ABCDEF";
    for (QChar c : text)
      for (int shift = 12; shift >= 0; shift -= 4) out += digits[(c.unicode() >> shift) & 0xF];
    return out;
  }
  for (QChar c : text) out += carries(c, set) ? static_cast<char>(c.unicode()) : '?';
  return out;
}

std::optional<QString> decode(const std::string& bytes, const std::string& set) {
  QString out;
  if (set == "UCS2") {
    if (bytes.size() % 4 != 0) return std::nullopt;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
      int unit = 0;
      for (std::size_t k = i; k < i + 4; ++k) {
        int v = hexValue(bytes[k]);
        if (v < 0) return std::nullopt;
        unit = unit << 4 | v;
      }
      out += QChar(static_cast<char16_t>(unit));
    }
    return out;
  }
  for (char b : bytes) {
    QChar c(static_cast<char16_t>(static_cast<unsigned char>(b)));
    out += carries(c, set) ? c : QChar(u'?');
  }
  return out;
}

}  // namespace phonesim::charset
