// Fuzz target: a language file's bytes split into the interface's lines, directly and as
// read from LNG/<code>.txt, and the code of a stored language setting.
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/language.h"
#include "harness.h"

namespace {

QString folder() { return fuzzing::scratchFolder(); }

void writeLanguageFile(const QString& code, QByteArrayView bytes) {
  QFile file(folder() + u'/' + code + QStringLiteral(".txt"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), bytes.size()) != bytes.size())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  if (splitLanguageLines(bytes).size() != kLanguageLineCount) std::abort();

  // The first bytes stand for the code a settings file holds; the file is the whole input.
  const QString storedCode = QString::fromUtf8(bytes.first(std::min<qsizetype>(bytes.size(), 3)));
  writeLanguageFile(languageFileCode(storedCode), bytes);
  const std::optional<QStringList> lines = readLanguageFile(folder(), storedCode);
  if (!lines || lines->size() != kLanguageLineCount) std::abort();
  return 0;
}
