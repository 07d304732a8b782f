// Fuzz target: a manifest, as a user's file or a jar's entry holds it, made into a .jad
// descriptor; a descriptor that comes out names the jar and its size exactly once each.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "java/descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray manifest(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::optional<QByteArray> jad = jadFromManifest(manifest, QStringLiteral("hra.jar"), 12345);
  if (!jad) return 0;
  if (jad->count("MIDlet-Jar-URL: hra.jar") != 1 || jad->count("MIDlet-Jar-Size: 12345") != 1) std::abort();
  return 0;
}
