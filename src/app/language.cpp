// Language files: reading the interface texts of CZ.txt, EN.txt or DE.txt.
#include "app/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Text.h"

QString languageFileCode(const QString& code) {
  if (code == QLatin1String("CZ") || code == QLatin1String("EN") || code == QLatin1String("DE")) return code;
  return QStringLiteral("EN");
}

namespace {

// One line's bytes without its end; a carriage return inside a line (one that no line feed
// follows) carries no text and is left out.
QByteArray withoutCarriageReturns(QByteArrayView line) {
  QByteArray kept;
  kept.reserve(line.size());
  for (char byte : line)
    if (byte != '\r') kept.append(byte);
  return kept;
}

}  // namespace

QStringList splitLanguageLines(QByteArrayView bytes) {
  QStringList lines;
  lines.reserve(kLanguageLineCount);
  qsizetype start = 0;
  while (lines.size() < kLanguageLineCount && start < bytes.size()) {
    qsizetype end = bytes.indexOf('\n', start);
    if (end < 0) end = bytes.size();
    lines.append(platform::fromWindows1250(withoutCarriageReturns(bytes.sliced(start, end - start))));
    start = end + 1;
  }
  while (lines.size() < kLanguageLineCount) lines.append(QString());
  return lines;
}

QString languageFolder() {
  const QString programFolder = QCoreApplication::applicationDirPath();
  const QString beside = programFolder + QStringLiteral("/LNG");
  if (QFileInfo(beside).isDir()) return beside;
  return QDir::cleanPath(programFolder + QStringLiteral("/" KORVEN_DATA_FROM_PROGRAM "/LNG"));
}

std::optional<QStringList> readLanguageFile(const QString& folder, const QString& code) {
  QFile file(folder + QLatin1Char('/') + languageFileCode(code) + QStringLiteral(".txt"));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return splitLanguageLines(bytes);
}
