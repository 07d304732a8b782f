// Runs the event loop until a condition holds or a deadline passes.
#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace testwait {

// True when `done` became true before `timeoutMs` ran out.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QDeadlineTimer deadline(timeoutMs);
  QTimer wakeUp;  // so that a quiet loop still looks at the condition and the clock
  wakeUp.start(2);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// Handles events for `milliseconds`, to see that nothing more happens.
inline void settle(int milliseconds) {
  waitUntil([] { return false; }, milliseconds);
}

}  // namespace testwait
