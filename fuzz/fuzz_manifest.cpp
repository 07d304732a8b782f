// Fuzz target: a manifest, as a user's file or a jar's entry holds it, made into a .jad
// descriptor; a descriptor that comes out names the jar and its size exactly once each.
#include <QByteArrayList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "java/descriptor.h"

namespace {

// The descriptor's lines that give `attribute` (its name at the start of a line), each of
// which must read `line` exactly. Another attribute may hold the same text in its name or
// value: it does not count.
int linesGiving(const QByteArray& jad, const QByteArray& attribute, const QByteArray& line) {
  int count = 0;
  for (QByteArray text : jad.split('\n')) {
    if (text.endsWith('\r')) text.chop(1);
    if (!text.startsWith(attribute + ':')) continue;
    if (text != line) std::abort();
    ++count;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray manifest(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::optional<QByteArray> jad = jadFromManifest(manifest, QStringLiteral("hra.jar"), 12345);
  if (!jad) return 0;
  if (linesGiving(*jad, "MIDlet-Jar-URL", "MIDlet-Jar-URL: hra.jar") != 1 ||
      linesGiving(*jad, "MIDlet-Jar-Size", "MIDlet-Jar-Size: 12345") != 1)
    std::abort();
  return 0;
}
