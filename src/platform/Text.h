// Windows-1250 text.
#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

QString fromWindows1250(QByteArrayView bytes);
QByteArray toWindows1250(QStringView text);  // characters outside the code page become '?'

}  // namespace platform
