// The command channel of the main window: where a request goes out and what waits for its answer,
// and hexadecimal numbers.
#pragma once
#include <QByteArray>
#include <QString>
#include <exception>
#include <utility>

#include "core/Chyba.h"
#include "platform/guarded.h"
#include "session/PhoneSession.h"

class QTimer;
namespace platform {
class TComPort;
}

// Where the window's requests go out and what waits for their answers: the one port and the
// session's watchdog. A transfer job runs on the same port through the engine's line.
struct PhoneLine {
  platform::TComPort* port = nullptr;
  QTimer* watchdog = nullptr;
  PhoneSession* session = nullptr;
};

// Starts the line's watchdog for a request, with the period it has, unless it runs already.
void armWatchdog(const PhoneLine& line);
// Arms the line's watchdog and writes `bytes` through the session.
void sendOnLine(const PhoneLine& line, const QByteArray& bytes);

// The text read as a hexadecimal number (0-9, A-F, either case). Throws
// std::invalid_argument when the text is empty, holds anything else, or exceeds
// the largest int.
int HexToInt(const QString& text);
