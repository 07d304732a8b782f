/*
 * Tests or rewrites a name character by character, without looking at any file system.
 */
#include "core/names.h"

bool isPlainName(const QString& name) {
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) return false;
  for (const QChar c : name)
    if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) return false;
  return true;
}

QString visibleName(const QString& name) {
  constexpr char16_t kControlPictures = 0x2400;  // U+2400 SYMBOL FOR NULL and the ones after it
  constexpr char16_t kFirstPrintable = 0x20;
  QString shown = name;
  // The symbols lie in the order of the codes they stand for, so adding the code is enough: a line
  // feed, 0x0A, becomes U+240A.
  for (QChar& c : shown)
    if (c.unicode() < kFirstPrintable) c = QChar(char16_t(kControlPictures + c.unicode()));
  return shown;
}
