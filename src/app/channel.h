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

// The watchdog period the transfer dialog gives a request that sets none of its own.
inline constexpr int kRequestWatchdogMs = PhoneSession::kRequestMs;

// Where a request goes out and what waits for its answer: the transfer dialog's port and
// watchdog while the dialog is open, else the main port and the session's watchdog. The
// session writes either way; it is on `port` from the moment the line is chosen.
struct PhoneLine {
  platform::TComPort* port = nullptr;
  QTimer* watchdog = nullptr;
  // The transfer dialog's watchdog is restarted with each request's own period; the main
  // window's keeps its period and is only started when it does not run.
  bool periodPerRequest = false;
  PhoneSession* session = nullptr;
};

// Starts the line's watchdog for a request: see PhoneLine::periodPerRequest.
void armWatchdog(const PhoneLine& line, int periodMs = kRequestWatchdogMs);
// Arms the line's watchdog and writes `bytes` through the session.
void sendOnLine(const PhoneLine& line, const QByteArray& bytes, int periodMs = kRequestWatchdogMs);

// The text read as a hexadecimal number (0-9, A-F, either case). Throws
// std::invalid_argument when the text is empty, holds anything else, or exceeds
// the largest int.
int HexToInt(const QString& text);
