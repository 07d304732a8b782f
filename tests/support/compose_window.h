// Driving the compose window TForm7 from a test: it runs modally, so the test acts on it from
// the window's own event loop, and types into it as a keyboard does.
#pragma once
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "app/ComPort.h"
#include "sms/Unit7.h"
#include "sms/smspage.h"
#include "support/wait.h"

// Runs `open`, which shows the compose window modally (Button9Click and the like). Once the
// window's set-up has run, `act` gets it, unless the set-up closed it first; the window is
// closed after `act` when still open. True when `act` ran.
inline bool whileComposing(TForm3& w, const std::function<void()>& open, const std::function<void(TForm7&)>& act) {
  bool acted = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TForm7* dialog = w.smsPage().composeWindow();
    if (!dialog || !dialog->isVisible()) return;
    poll.stop();
    // One turn of the loop later: the set-up, queued as the window showed, has run by then.
    QTimer::singleShot(0, dialog, [&acted, &act, dialog] {
      if (!dialog->isVisible()) return;
      acted = true;
      act(*dialog);
      if (dialog->isVisible()) dialog->reject();  // a failed check must not leave it open
    });
  });
  poll.start(5);
  open();
  return acted;
}

// A key pressed and released in `target` that produces `text` (any character, also one that
// no plain key of the test keyboard has).
inline void typeKey(QWidget* target, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
}

inline void typeText(QWidget* target, const QString& text) {
  for (const QChar c : text) typeKey(target, Qt::Key_unknown, QString(c));
}

// Waits until the send or store under way has ended: the phone answered, or its wait ran out.
inline bool finishExchange(const TForm7& dialog, int milliseconds = 30000) {
  return waitUntil([&] { return !dialog.exchangeRunning(); }, milliseconds);
}
