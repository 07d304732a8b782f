// The compose window's exchange with the phone.
#include "sms/smsexchange.h"

#include <QTimer>

#include "platform/guarded.h"

namespace {

// The phone hears "+++" as the escape only when the line stays quiet after it for a moment.
constexpr int kEscapeSettleMs = 100;
constexpr char kEsc = 27;  // leaves a message text the phone is waiting for

bool hasLineStarting(const QStringList& lines, const QByteArray& prefix) {
  for (const QString& line : lines)
    if (line.startsWith(QLatin1StringView(prefix))) return true;
  return false;
}

}  // namespace

SmsExchange::SmsExchange(std::function<void()> escape, Writer write, QObject* parent)
    : QObject(parent), escape_(std::move(escape)), write_(std::move(write)) {
  settle_ = new QTimer(this);
  settle_->setSingleShot(true);
  settle_->setInterval(kEscapeSettleMs);
  watchdog_ = new QTimer(this);
  watchdog_->setSingleShot(true);
  connect(settle_, &QTimer::timeout, this, guarded([this] {
            if (lineBusy_ && lineBusy_()) {
              settle_->start();  // the other exchange ends with its own word, and the line is free
              return;
            }
            sendStep();
          }));
  connect(watchdog_, &QTimer::timeout, this, guarded([this] { timedOut(); }));
}

void SmsExchange::start(QList<SmsStep> steps) {
  if (running_ || steps.isEmpty()) return;
  steps_ = std::move(steps);
  index_ = 0;
  running_ = true;
  waiting_ = false;
  try {
    escape_();
  } catch (...) {
    running_ = false;
    throw;
  }
  settle_->start();
}

void SmsExchange::sendStep() {
  gathered_.clear();
  waiting_ = true;
  watchdog_->start(step().waitMs);
  try {
    write_(step().bytes);
  } catch (...) {
    // The line failed: its own error, passed on, is the word the user gets.
    end(SmsEnd::Outcome::LineFailed);
    throw;
  }
}

void SmsExchange::take(const QByteArray& answer) {
  if (!waiting_) return;  // an answer after the exchange ended, or to the escape
  gathered_ += answer;
  const AtReply reply = readAtReply(gathered_);
  const SmsStep& current = step();
  switch (reply.kind) {
    case AtReply::Kind::None:
      return;  // the echo, or a part: the rest is to come
    case AtReply::Kind::Obex:
      return end(SmsEnd::Outcome::StillObex);
    case AtReply::Kind::Prompt:
      if (current.wants == SmsStep::Wants::Prompt) return nextStep();
      leaveMessageText();  // a prompt nobody asked for: the phone must not wait for a text
      return end(SmsEnd::Outcome::Refused, QStringLiteral(">"));
    case AtReply::Kind::Ok:
      if (current.wants == SmsStep::Wants::Ok) return nextStep(reply.info);
      if (current.wants == SmsStep::Wants::Result && hasLineStarting(reply.info, current.resultPrefix))
        return nextStep(reply.info);
      return end(SmsEnd::Outcome::Refused, reply.result);
    case AtReply::Kind::Error:
      if (current.errorStops) return end(SmsEnd::Outcome::Refused, reply.result);
      watchdog_->stop();
      waiting_ = false;
      emit errorAnswered();
      return nextStep();
  }
}

void SmsExchange::nextStep(const QStringList& info) {
  watchdog_->stop();
  waiting_ = false;
  if (index_ + 1 == steps_.size()) return end(SmsEnd::Outcome::Done, {}, info);
  ++index_;
  sendStep();
}

void SmsExchange::leaveMessageText() {
  try {
    write_(QByteArray(1, kEsc));
  } catch (...) {
    // The line has failed as well: the phone hears nothing either way.
  }
}

void SmsExchange::timedOut() {
  // A prompt that comes late must not leave the phone waiting for a message text.
  if (step().wants == SmsStep::Wants::Prompt) leaveMessageText();
  end(SmsEnd::Outcome::NoAnswer);
}

void SmsExchange::cancel() {
  if (waiting_ && step().wants == SmsStep::Wants::Prompt) leaveMessageText();
  watchdog_->stop();
  settle_->stop();
  running_ = waiting_ = false;
}

void SmsExchange::end(SmsEnd::Outcome outcome, const QString& answer, const QStringList& info) {
  watchdog_->stop();
  settle_->stop();
  running_ = waiting_ = false;
  emit finished(SmsEnd{outcome, answer, index_, info});
}
