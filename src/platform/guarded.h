// Handlers that report what they did not catch, and timers enabled as window timers are: the
// helpers every window of the program uses.
#pragma once
#include <QString>
#include <exception>
#include <utility>

#include "core/Chyba.h"

class QTimer;

// Enables a timer the way a window timer is enabled: a running timer keeps running
// without being restarted.
void enableTimer(QTimer* timer);

// The window system's default report of an error no handler caught: its text (a full
// stop added when it does not end with one), the error icon and the program's title.
void showUnhandledError(const QString& text);
// The report of a command that stopped (CommandStop): its text as information, or nothing
// when the failure path has spoken.
void showCommandStop(const CommandStop& stop);

// Runs `body`; an error that escapes it ends the handler and reaches the default
// report instead of the event loop.
template <class Body>
void runGuarded(Body&& body) {
  try {
    std::forward<Body>(body)();
  } catch (const CommandStop& stop) {
    showCommandStop(stop);
  } catch (const Chyba& error) {
    showUnhandledError(error.text());
  } catch (const std::exception& error) {
    showUnhandledError(QString::fromLocal8Bit(error.what()));
  }
}

// A slot that runs `body` guarded, for connecting handlers to signals.
template <class Body>
auto guarded(Body body) {
  return [body](auto&&...) { runGuarded(body); };
}
