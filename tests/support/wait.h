// Runs the event loop until a condition holds or a deadline passes.
#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

// True when `condition` became true within `milliseconds`; events (timers, serial data,
// nested modal loops) are processed meanwhile.
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000) {
  QDeadlineTimer deadline(milliseconds);
  QTimer wakeUp;  // so that a quiet loop still looks at the condition and the clock
  wakeUp.start(2);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// Handles events for `milliseconds`, to see that nothing more happens meanwhile.
inline void pumpEvents(int milliseconds) {
  waitUntil([] { return false; }, milliseconds);
}
