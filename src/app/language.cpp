// Language files: reading the interface texts of CZ.txt, EN.txt or DE.txt.
#include "app/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/Text.h"

QString languageFileCode(const QString& code) {
  if (code == QLatin1String("CZ") || code == QLatin1String("EN") || code == QLatin1String("DE")) return code;
  return QStringLiteral("EN");
}

namespace {

// Where the text of the first `count` lines ends (the lines after them are not read).
qsizetype endOfLines(QByteArrayView bytes, int count) {
  qsizetype end = -1;
  for (int line = 0; line < count; ++line) {
    end = bytes.indexOf('\n', end + 1);
    if (end < 0) return bytes.size();
  }
  return end;
}

}  // namespace

// The code page maps line feeds and carriage returns to themselves, so the lines' text is
// decoded in one piece and then split. A carriage return inside a line (one that no line feed
// follows) carries no text and is left out.
QStringList splitLanguageLines(QByteArrayView bytes) {
  const QByteArrayView read = bytes.first(endOfLines(bytes, kLanguageLineCount));
  QString text = platform::fromWindows1250(read);
  text.remove(QLatin1Char('\r'));
  QStringList lines = text.split(QLatin1Char('\n'));
  if (read.isEmpty() || read.endsWith('\n')) lines.removeLast();  // no line after the last end
  while (lines.size() > kLanguageLineCount) lines.removeLast();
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

QString qtTranslationLocale(const QString& code) {
  const QString file = languageFileCode(code);
  if (file == QLatin1String("CZ")) return QStringLiteral("cs");
  if (file == QLatin1String("DE")) return QStringLiteral("de");
  return QString();
}

bool loadQtTranslations(QTranslator& translator, const QString& code) {
  const QString locale = qtTranslationLocale(code);
  if (locale.isEmpty()) return false;
  return translator.load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
