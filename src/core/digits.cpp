// Digit grouping: at most two spaces, counted from the end of the text.
#include "core/digits.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <iterator>

QString GroupDigits(qint64 n) {
  QString s = QString::number(n);
  if (s.size() > 3) s.insert(s.size() - 3, ' ');
  if (s.size() > 7) s.insert(s.size() - 7, ' ');
  return s;
}

QString shortByteSize(qint64 bytes, const QLocale& locale) {
  static const char* const kUnits[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
  if (bytes < 1024) return QString::number(std::max<qint64>(bytes, 0)) + QStringLiteral(" B");
  double value = double(bytes) / 1024;
  size_t unit = 0;
  while (value >= 1024 && unit + 1 < std::size(kUnits)) {
    value /= 1024;
    ++unit;
  }
  // Rounded as shown, so that 99.96 kB reads "100 kB", not "100.0 kB".
  const bool withDecimal = std::round(value * 10) / 10 < 100;
  return locale.toString(value, 'f', withDecimal ? 1 : 0) + u' ' + QLatin1String(kUnits[unit]);
}
