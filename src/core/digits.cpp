// Digit grouping: at most two spaces, counted from the end of the text.
#include "core/digits.h"

QString GroupDigits(qint64 n) {
  QString s = QString::number(n);
  if (s.size() > 3) s.insert(s.size() - 3, ' ');
  if (s.size() > 7) s.insert(s.size() - 7, ' ');
  return s;
}
