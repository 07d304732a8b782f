// The GSM 7-bit default alphabet, written out from its published table.
#include "at/gsm_alphabet.h"

#include <QHash>
#include <array>

namespace gsm {
namespace {

// Code 0x1B is the escape to the extension table: it has no character of its own.
constexpr std::array<char16_t, 128> kDefault = {
    u'@',      u'\u00A3', u'$',      u'\u00A5', u'\u00E8', u'\u00E9', u'\u00F9', u'\u00EC',  // 00
    u'\u00F2', u'\u00C7', u'\n',     u'\u00D8', u'\u00F8', u'\r',     u'\u00C5', u'\u00E5',  // 08
    u'\u0394', u'_',      u'\u03A6', u'\u0393', u'\u039B', u'\u03A9', u'\u03A0', u'\u03A8',  // 10
    u'\u03A3', u'\u0398', u'\u039E', u' ',      u'\u00C6', u'\u00E6', u'\u00DF', u'\u00C9',  // 18
    u' ',      u'!',      u'"',      u'#',      u'\u00A4', u'%',      u'&',      u'\'',      // 20
    u'(',      u')',      u'*',      u'+',      u',',      u'-',      u'.',      u'/',       // 28
    u'0',      u'1',      u'2',      u'3',      u'4',      u'5',      u'6',      u'7',       // 30
    u'8',      u'9',      u':',      u';',      u'<',      u'=',      u'>',      u'?',       // 38
    u'\u00A1', u'A',      u'B',      u'C',      u'D',      u'E',      u'F',      u'G',       // 40
    u'H',      u'I',      u'J',      u'K',      u'L',      u'M',      u'N',      u'O',       // 48
    u'P',      u'Q',      u'R',      u'S',      u'T',      u'U',      u'V',      u'W',       // 50
    u'X',      u'Y',      u'Z',      u'\u00C4', u'\u00D6', u'\u00D1', u'\u00DC', u'\u00A7',  // 58
    u'\u00BF', u'a',      u'b',      u'c',      u'd',      u'e',      u'f',      u'g',       // 60
    u'h',      u'i',      u'j',      u'k',      u'l',      u'm',      u'n',      u'o',       // 68
    u'p',      u'q',      u'r',      u's',      u't',      u'u',      u'v',      u'w',       // 70
    u'x',      u'y',      u'z',      u'\u00E4', u'\u00F6', u'\u00F1', u'\u00FC', u'\u00E0',  // 78
};

// Turns text into septets and back, and septets into octets and back. Encoding looks characters up
// in one hash built from both tables, where a flag above the seven code bits marks those that need
// the escape first; decoding indexes the default table and searches the short extension table. The
// packing functions know nothing of characters and only move seven-bit values in and out of a bit
// stream.
struct Extension {
  quint8 code;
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
                                                   {0x65, u'\u20AC'}}};

// Zero can mean "no entry" because no extension character has that value.
constexpr char16_t kNoCharacter = 0;

char16_t extensionCharacter(quint8 code) {
  for (const Extension& entry : kExtension)
    if (entry.code == code) return entry.character;
  return kNoCharacter;
}

// Character -> its septets: one code, or the escape and an extension code (high byte set).
using Reverse = QHash<char32_t, quint16>;
// The flag lies above the seven code bits, so it cannot clash with a code: the euro sign is stored
// as 0x165 and sent as 0x1B, 0x65.
constexpr quint16 kExtensionFlag = 0x100;

Reverse buildReverse() {
  Reverse reverse;
  // The escape's slot in the table is filled with a space; skipping it leaves the space mapped to
  // 0x20 alone.
  for (int code = 0; code < 128; ++code)
    if (code != kEscape) reverse.insert(kDefault[code], static_cast<quint16>(code));
  for (const Extension& entry : kExtension) reverse.insert(entry.character, kExtensionFlag | entry.code);
  return reverse;
}

const Reverse& reverseTable() {
  static const Reverse reverse = buildReverse();
  return reverse;
}

// Appends nothing when the character is unknown, so the caller can try a fallback on the same
// vector.
bool appendKnown(std::vector<quint8>& septets, char32_t character) {
  const Reverse& reverse = reverseTable();
  const auto found = reverse.constFind(character);
  if (found == reverse.constEnd()) return false;
  if (*found & kExtensionFlag) septets.push_back(kEscape);
  septets.push_back(static_cast<quint8>(*found & 0x7F));
  return true;
}

// Typographic signs that have no decomposition of their own, as a keyboard writes them plainly.
struct Plain {
  char32_t character;
  const char* plain;
};
constexpr std::array<Plain, 15> kPlainForms = {{{U'\u2018', "'"},
                                                {U'\u2019', "'"},
                                                {U'\u201A', "'"},
                                                {U'\u201B', "'"},
                                                {U'\u201C', "\""},
                                                {U'\u201D', "\""},
                                                {U'\u201E', "\""},
                                                {U'\u201F', "\""},
                                                {U'\u00AB', "\""},
                                                {U'\u00BB', "\""},
                                                {U'\u2010', "-"},
                                                {U'\u2013', "-"},
                                                {U'\u2014', "-"},
                                                {U'\u2212', "-"},
                                                {U'\u1E9E', "SS"}}};

bool appendPlainForm(std::vector<quint8>& septets, char32_t character) {
  for (const Plain& entry : kPlainForms) {
    if (entry.character != character) continue;
    for (const char* c = entry.plain; *c; ++c) appendKnown(septets, static_cast<unsigned char>(*c));
    return true;
  }
  return false;
}

// í becomes i: the decomposed letter without its combining marks ("…" decomposes into "...",
// a no-break space into a space); "?" when nothing of it is known. A lone combining mark is an
// accent and goes without a trace.
void appendWithoutAccent(std::vector<quint8>& septets, char32_t character) {
  if (appendPlainForm(septets, character)) return;
  const QString decomposed = QString::fromUcs4(&character, 1).normalized(QString::NormalizationForm_KD);
  bool anyBase = false;
  bool allKnown = true;
  std::vector<quint8> bases;
  for (const char32_t part : decomposed.toUcs4()) {
    if (QChar::isMark(part)) continue;
    anyBase = true;
    allKnown = appendKnown(bases, part) && allKnown;
  }
  if (!anyBase) return;
  if (!allKnown) {
    septets.push_back('?');
    return;
  }
  septets.insert(septets.end(), bases.begin(), bases.end());
}

}  // namespace

std::vector<quint8> textToSeptets(QStringView text) {
  std::vector<quint8> septets;
  septets.reserve(text.size());
  // UCS-4 joins surrogate pairs, so an unknown character beyond U+FFFF costs one "?" and not two.
  for (const char32_t character : text.toUcs4())
    if (!appendKnown(septets, character)) appendWithoutAccent(septets, character);
  return septets;
}

QString sentText(QStringView text) { return septetsToText(textToSeptets(text)); }

// Stricter than textToSeptets, as no accent is dropped here: "í" gives false although it can be
// sent as "i". An empty text gives true.
bool holdsEveryCharacter(QStringView text) {
  const Reverse& reverse = reverseTable();
  for (const char32_t character : text.toUcs4())
    if (!reverse.contains(character)) return false;
  return true;
}

QString septetsToText(const std::vector<quint8>& septets) {
  QString text;
  text.reserve(static_cast<qsizetype>(septets.size()));
  for (size_t i = 0; i < septets.size(); ++i) {
    const quint8 code = septets[i] & 0x7F;
    if (code != kEscape) {
      text += QChar(kDefault[code]);
      continue;
    }
    // Only the first escape is used up here. The second is read afresh and may open a pair of its
    // own: 1B 1B 65 gives a space and then the euro sign.
    if (i + 1 == septets.size() || (septets[i + 1] & 0x7F) == kEscape) {
      text += u' ';
      continue;
    }
    // This cannot be another escape, so the fallback to the default table never lands on the
    // escape's filler.
    const quint8 next = septets[++i] & 0x7F;
    const char16_t extended = extensionCharacter(next);
    text += QChar(extended != kNoCharacter ? extended : kDefault[next]);
  }
  return text;
}

// The octets alone do not tell how many septets they hold, since 7 and 8 septets both fill 7
// octets; the count has to be kept beside them. 160 septets take 140 octets.
std::vector<quint8> packSeptets(const std::vector<quint8>& septets) {
  std::vector<quint8> octets((septets.size() * 7 + 7) / 8, 0);
  for (size_t i = 0; i < septets.size(); ++i) {
    const size_t bit = i * 7;
    // The septet is shifted to its place in the octet, and what spills over goes into the next
    // one. For 68 69 the second septet starts at bit 7: 0x69 << 7 is 0x3480, so 0x80 joins the
    // first octet to make E8 and the second becomes 34.
    const unsigned value = (septets[i] & 0x7Fu) << (bit % 8);
    octets[bit / 8] |= static_cast<quint8>(value);
    // Bits above 0xFF prove that a next octet exists. Without the test, a septet ending in the
    // last octet would write past the end of the vector.
    if (value > 0xFF) octets[bit / 8 + 1] |= static_cast<quint8>(value >> 8);
  }
  return octets;
}

std::vector<quint8> unpackSeptets(const std::vector<quint8>& octets, int first, int count) {
  std::vector<quint8> septets;
  septets.reserve(count > 0 ? static_cast<size_t>(count) : 0);
  for (int i = first; i < first + count; ++i) {
    const size_t bit = static_cast<size_t>(i) * 7;
    const size_t index = bit / 8;
    const unsigned shift = bit % 8;
    // A field cut short (a damaged line) gives the septets it holds, and no more.
    if (index >= octets.size()) break;
    unsigned value = octets[index] >> shift;
    // At shift 0 or 1 all seven bits lie in one octet; from 2 on the upper ones come from the
    // next. For E8 34 the second septet has shift 7: E8 >> 7 is 1, 34 << 1 is 0x68, together 0x69.
    if (shift > 1 && index + 1 < octets.size()) value |= static_cast<unsigned>(octets[index + 1]) << (8 - shift);
    septets.push_back(static_cast<quint8>(value & 0x7F));
  }
  return septets;
}

}  // namespace gsm
