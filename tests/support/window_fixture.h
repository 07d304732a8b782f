// A main window for one test: fresh settings folder, scripted prompts, and a pseudo-terminal
// standing in for the phone, named as the window's port.
#pragma once
#include <gtest/gtest.h>
#include <QLabel>
#include <QMenu>

#include "app/ComPort.h"
#include "sms/smspage.h"
#include "support/config_home.h"
#include "support/printers.h"
#include "support/pseudo_terminal.h"
#include "support/scripted_prompts.h"
#include "support/wait.h"

inline void PrintTo(const PaneRow& row, std::ostream* out) {
  *out << '{' << row.caption.toStdString() << " | " << row.texts.join(QStringLiteral(" | ")).toStdString() << '}';
}

// What the program wrote to `end`, its events handled meanwhile (an AT line goes out after its
// pause, a timer of the session): read until `count` bytes came or `milliseconds` passed, and
// then until the line is quiet.
inline QByteArray writtenTo(PseudoTerminal& end, qsizetype count, int milliseconds = 1000) {
  QByteArray got;
  waitUntil(
      [&] {
        got += end.take();
        return got.size() >= count;
      },
      milliseconds);
  pumpEvents(40);  // a line that follows after its own pause
  return got + end.take();
}

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() { w.port->setPortName(phone.devicePath()); }

  // Sends bytes as the phone and waits until the receive handler has run on them (it
  // clears unansweredCount whenever bytes arrive, which makes a handy probe).
  void answer(const QByteArray& bytes) {
    w.state.unansweredCount = kProbe;
    phone.send(bytes);
    ASSERT_TRUE(waitUntil([&] { return w.state.unansweredCount != kProbe; }, 2000));
  }

  // What the program wrote to the phone: see writtenTo.
  QByteArray written(qsizetype count, int milliseconds = 1000) { return writtenTo(phone, count, milliseconds); }

  static constexpr int kProbe = 99;

  TempConfigHome home;
  ScriptedPrompts prompts;
  PseudoTerminal phone;
  TForm3 w;
};
