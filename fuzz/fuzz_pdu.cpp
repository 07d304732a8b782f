// Fuzz target: the SMS codec reading a listed PDU line, as the message list hands it over
// (the answer's bytes as Latin-1) and as any other text.
#include <cstddef>
#include <cstdint>

#include "at/Text2pdu.h"
#include "core/Chyba.h"

namespace {

void decode(const TText2pdu& codec, const QString& line) {
  try {
    (void)codec.smstotext(line);
  } catch (const Chyba&) {
    // A header field that is not hexadecimal: the list shows what it decoded before.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const TText2pdu codec;
  decode(codec, QString::fromLatin1(bytes, qsizetype(size)));
  decode(codec, QString::fromUtf8(bytes, qsizetype(size)));
  return 0;
}
