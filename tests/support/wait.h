// Spins the event loop until a condition holds or a deadline passes.
#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

// True when `condition` became true within `milliseconds`; events (timers, serial data,
// nested modal loops) are processed meanwhile.
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

// Processes events for `milliseconds`.
inline void pumpEvents(int milliseconds) {
  waitUntil([] { return false; }, milliseconds);
}
