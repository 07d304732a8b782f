// The compose window's exchange with the phone: the escape back to AT mode, then one line at a
// time, each waiting for the phone's whole answer or for its time to run out.
#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "at/atreply.h"

class QTimer;

// One line of the exchange and the answer it wants.
struct SmsStep {
  enum class Wants { Ok, Prompt, Result };
  QByteArray bytes;  // written as it stands, with its own carriage return or Ctrl-Z
  Wants wants = Wants::Ok;
  // Wants::Result: the information text that must come before the "OK" ("+CMGS:").
  QByteArray resultPrefix;
  // An error answer ends the exchange; else it is reported and the exchange goes on.
  bool errorStops = true;
  int waitMs = 3000;
};

struct SmsEnd {
  // LineFailed: a write to the port failed, and its error has been raised.
  enum class Outcome { Done, NoAnswer, Refused, StillObex, LineFailed };
  Outcome outcome = Outcome::Done;
  QString answer;      // Refused: the phone's final result code
  qsizetype step = 0;  // the step under way when the exchange ended (the last one when Done)
  QStringList info;    // Done: the information lines of the last step's answer ("+CSCA: ...")
};

class SmsExchange : public QObject {
  Q_OBJECT
 public:
  using Writer = std::function<void(const QByteArray&)>;

  // `escape` brings the phone back to AT mode as connecting for SMS work does; `write` puts
  // bytes on the line. Both may throw: the exchange then ends without a word of its own.
  SmsExchange(std::function<void()> escape, Writer write, QObject* parent);

  // While it says so, the first step waits (the line is another exchange's for now).
  void setLineBusy(std::function<bool()> busy) { lineBusy_ = std::move(busy); }
  // Sends the escape, lets the phone settle, then runs the steps in order.
  void start(QList<SmsStep> steps);
  bool running() const { return running_; }
  // Ends the exchange without a word; a phone that may be about to prompt for the message
  // text is told to leave it.
  void cancel();
  // A whole answer from the phone; ignored while nothing waits for one.
  void take(const QByteArray& answer);

 signals:
  // The phone answered an error to a step that does not stop the exchange.
  void errorAnswered();
  void finished(const SmsEnd& end);

 private:
  void sendStep();
  void nextStep(const QStringList& info = {});
  void timedOut();
  // Esc ends a message text the phone may be waiting for; a failed line changes nothing here.
  void leaveMessageText();
  void end(SmsEnd::Outcome outcome, const QString& answer = {}, const QStringList& info = {});
  const SmsStep& step() const { return steps_.at(index_); }

  std::function<void()> escape_;
  std::function<bool()> lineBusy_;
  Writer write_;
  QTimer* settle_ = nullptr;    // the pause after the escape
  QTimer* watchdog_ = nullptr;  // the wait for the current step's answer
  QList<SmsStep> steps_;
  qsizetype index_ = 0;
  QByteArray gathered_;
  bool running_ = false;
  bool waiting_ = false;  // a step's line has gone out and its answer is awaited
};
