// Windows-1250 text through Qt's code-page converters.
#include "platform/Text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

namespace {

constexpr const char* kCodePage = "windows-1250";
constexpr char kSubstitute = 0x1a;  // what the converter writes for a character it lacks

// Encodes one code point at a time: a character the code page lacks, or one the converter
// would silently drop (zero-width marks, a lone surrogate), becomes '?'.
QByteArray encodeCharByChar(QStringView text) {
  // Stateless: a lone surrogate must not wait for a partner in the next character.
  QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
  QByteArray bytes;
  bytes.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const QStringView one = text.mid(i, pair ? 2 : 1);
    i += one.size();
    const QByteArray encoded = encoder.encode(one);
    const bool lacking = encoded.size() != 1 || (encoded[0] == kSubstitute && one[0] != QChar(0x1a));
    bytes.append(lacking ? '?' : encoded[0]);
  }
  return bytes;
}

}  // namespace

QString fromWindows1250(QByteArrayView bytes) {
  QStringDecoder decoder(kCodePage);
  return decoder.decode(bytes);
}

QByteArray toWindows1250(QStringView text) {
  QStringEncoder encoder(kCodePage);
  QByteArray bytes = encoder.encode(text);
  // Each character of the code page is one byte; anything else needs the careful way.
  if (!encoder.hasError() && bytes.size() == text.size() && !bytes.contains(kSubstitute)) return bytes;
  return encodeCharByChar(text);
}

}  // namespace platform
