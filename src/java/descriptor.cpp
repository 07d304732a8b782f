// The .jad descriptor made of a manifest's main section.
#include "java/descriptor.h"

#include <QList>
#include <algorithm>

namespace {

struct Attribute {
  QByteArray name;
  QByteArray value;
};

const QByteArray kJarUrl = "MIDlet-Jar-URL";
const QByteArray kJarSize = "MIDlet-Jar-Size";
const QByteArray kByteOrderMark = "\xEF\xBB\xBF";

// A manifest line ends at CR LF, LF or CR.
QList<QByteArray> splitLines(const QByteArray& text) {
  QList<QByteArray> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.append(text.mid(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.append(text.mid(start));
  return lines;
}

bool isAttributeName(const QByteArray& name) {
  return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// Empty lines before the first attribute are passed over; the first empty line after one ends
// the main section.
std::optional<QList<Attribute>> mainSection(const QByteArray& manifest) {
  QList<Attribute> attributes;
  for (const QByteArray& line : splitLines(manifest)) {
    if (line.isEmpty()) {
      if (attributes.isEmpty()) continue;
      break;
    }
    if (line.startsWith(' ')) {
      if (attributes.isEmpty()) return std::nullopt;  // continues no attribute
      attributes.last().value += line.mid(1);
      continue;
    }
    const qsizetype colon = line.indexOf(':');
    const QByteArray name = line.left(colon);
    if (colon < 0 || !isAttributeName(name)) return std::nullopt;
    QByteArray value = line.mid(colon + 1);
    if (value.startsWith(' ')) value.remove(0, 1);
    attributes.append({name, value});
  }
  if (attributes.isEmpty()) return std::nullopt;
  return attributes;
}

// Attribute names of a manifest are compared without regard to case.
bool sameName(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Sets the attribute where it first stands, dropping any repetition of it, or adds it at the end.
void setAttribute(QList<Attribute>& attributes, const QByteArray& name, const QByteArray& value) {
  const auto first =
      std::find_if(attributes.begin(), attributes.end(), [&](const Attribute& a) { return sameName(a.name, name); });
  if (first == attributes.end()) {
    attributes.append({name, value});
    return;
  }
  *first = {name, value};
  attributes.erase(
      std::remove_if(first + 1, attributes.end(), [&](const Attribute& a) { return sameName(a.name, name); }),
      attributes.end());
}

}  // namespace

std::optional<QByteArray> jadFromManifest(const QByteArray& manifest, const QString& jarName, qint64 jarSize) {
  const QByteArray text = manifest.startsWith(kByteOrderMark) ? manifest.mid(kByteOrderMark.size()) : manifest;
  std::optional<QList<Attribute>> attributes = mainSection(text);
  if (!attributes) return std::nullopt;
  setAttribute(*attributes, kJarUrl, jarName.toUtf8());
  setAttribute(*attributes, kJarSize, QByteArray::number(jarSize));
  const QByteArray lineEnd = text.contains('\r') ? "\r\n" : "\n";
  QByteArray jad;
  for (const Attribute& attribute : *attributes) jad += attribute.name + ": " + attribute.value + lineEnd;
  return jad;
}
