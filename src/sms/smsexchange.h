// The compose window's exchange with the phone: the escape back to AT mode, then one line at a
// time, each a request of the phone session that waits for the phone's whole reply or for its
// time to run out.
#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "at/atreply.h"
#include "sms/smsline.h"

// One line of the exchange and the answer it wants.
struct SmsStep {
  enum class Wants { Ok, Prompt, Result };
  // A command line without its carriage return, or, with messageText, the text after the
  // prompt with its Ctrl-Z.
  QByteArray bytes{};
  bool messageText = false;
  Wants wants = Wants::Ok;
  // Wants::Result: the information text that must come before the "OK" ("+CMGS:").
  QByteArray resultPrefix{};
  // An error answer ends the exchange; else it is reported and the exchange goes on.
  bool errorStops = true;
  int waitMs = 3000;
};

struct SmsEnd {
  // LineFailed: a write to the port failed, and its error has been raised, or the line was
  // lost before the step went out. TooLong: the port gave up the reply for its size or time.
  enum class Outcome { Done, NoAnswer, Refused, StillObex, LineFailed, TooLong };
  Outcome outcome = Outcome::Done;
  QString answer;      // Refused: the phone's final result code; TooLong: the step's command line
  qsizetype step = 0;  // the step under way when the exchange ended (the last one when Done)
  QStringList info;    // Done: the information lines of the last step's answer ("+CSCA: ...")
};

class SmsExchange : public QObject {
  Q_OBJECT
 public:
  // The phone hears "+++" as the escape only when the line stays quiet after it for a moment.
  static constexpr int kEscapeSettleMs = 100;

  // The steps go to the phone through `sender`, which may throw when the line fails.
  SmsExchange(MessageSender& sender, QObject* parent);

  // Sends the first step after the escape and the pause the phone needs to hear it, then the
  // others in order, each once the one before has been answered. Throws, with nothing under
  // way, when the escape cannot be written.
  void start(QList<SmsStep> steps);
  bool running() const { return running_; }
  // Ends the exchange without a word; a phone that may be about to prompt for the message
  // text is told to leave it. A reply still to come is passed over.
  void cancel();

 signals:
  // The phone answered an error to a step that does not stop the exchange.
  void errorAnswered();
  void finished(const SmsEnd& end);

 private:
  void sendStep();
  // How the request numbered `number` ended; passed over unless it is the step's that waits.
  void takeReply(quint64 number, const SmsReply& reply);
  void takeAnswer(const QByteArray& answer);
  void nextStep(const QStringList& info = {});
  void timedOut();
  void end(SmsEnd::Outcome outcome, const QString& answer = {}, const QStringList& info = {});
  const SmsStep& step() const { return steps_.at(index_); }

  MessageSender& sender_;
  QList<SmsStep> steps_;
  qsizetype index_ = 0;
  quint64 requestNumber_ = 0;  // of the step's request: a reply to an earlier one is stale
  bool running_ = false;
  bool waiting_ = false;  // a step's line has gone out and its answer is awaited
};
