// Windows-1250 text and the blocking pause.
#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

QString fromWindows1250(QByteArrayView bytes);
QByteArray toWindows1250(QStringView text);  // characters outside the code page become '?'

// Blocks the calling (GUI) thread; no event is handled meanwhile.
void blockingPause(int milliseconds);

}  // namespace platform
