// The compose window's exchange with the phone.
#include "sms/smsexchange.h"

#include <QPointer>

namespace {

bool hasLineStarting(const QStringList& lines, const QByteArray& prefix) {
  for (const QString& line : lines)
    if (line.startsWith(QLatin1StringView(prefix))) return true;
  return false;
}

}  // namespace

SmsExchange::SmsExchange(MessageSender& sender, QObject* parent) : QObject(parent), sender_(sender) {}

void SmsExchange::start(QList<SmsStep> steps) {
  if (running_ || steps.isEmpty()) return;
  steps_ = std::move(steps);
  index_ = 0;
  running_ = true;
  try {
    sendStep();
  } catch (...) {
    running_ = waiting_ = false;  // the escape failed: nothing went, and nothing waits
    throw;
  }
}

// The first step goes after the escape and its pause; each later one as soon as the phone has
// answered the one before.
void SmsExchange::sendStep() {
  const SmsStep& current = step();
  const LineLead lead = index_ == 0 ? LineLead{true, kEscapeSettleMs} : LineLead{};
  const SmsRequest request{current.bytes, current.messageText, lead, current.waitMs};
  const quint64 number = ++requestNumber_;
  waiting_ = true;
  const QPointer<SmsExchange> self(this);
  try {
    sender_.send(request, [self, number](const SmsReply& reply) {
      if (self) self->takeReply(number, reply);
    });
  } catch (...) {
    if (index_ == 0) throw;
    // The line failed: its own error, passed on, is the word the user gets.
    end(SmsEnd::Outcome::LineFailed);
    throw;
  }
}

void SmsExchange::takeReply(quint64 number, const SmsReply& reply) {
  if (number != requestNumber_ || !waiting_) return;  // after the exchange ended
  waiting_ = false;
  switch (reply.end) {
    case SmsReply::End::Answered:
      return takeAnswer(reply.answer);
    case SmsReply::End::Expired:
      return timedOut();
    case SmsReply::End::TooLong:
      if (step().wants == SmsStep::Wants::Prompt) sender_.leaveMessageText();
      return end(SmsEnd::Outcome::TooLong, QString::fromLatin1(step().bytes));
    case SmsReply::End::LineLost:
      return end(SmsEnd::Outcome::LineFailed);
  }
}

void SmsExchange::takeAnswer(const QByteArray& answer) {
  const AtReply reply = readAtReply(answer);
  const SmsStep& current = step();
  switch (reply.kind) {
    case AtReply::Kind::None:
      return end(SmsEnd::Outcome::NoAnswer);  // a reply without a result of its own
    case AtReply::Kind::Obex:
      return end(SmsEnd::Outcome::StillObex);
    case AtReply::Kind::Prompt:
      if (current.wants == SmsStep::Wants::Prompt) return nextStep();
      sender_.leaveMessageText();  // a prompt nobody asked for: the phone must not wait for a text
      return end(SmsEnd::Outcome::Refused, QStringLiteral(">"));
    case AtReply::Kind::Ok:
      if (current.wants == SmsStep::Wants::Ok) return nextStep(reply.info);
      if (current.wants == SmsStep::Wants::Result && hasLineStarting(reply.info, current.resultPrefix))
        return nextStep(reply.info);
      return end(SmsEnd::Outcome::Refused, reply.result);
    case AtReply::Kind::Error:
      if (current.errorStops) return end(SmsEnd::Outcome::Refused, reply.result);
      emit errorAnswered();
      return nextStep();
  }
}

void SmsExchange::nextStep(const QStringList& info) {
  if (!running_) return;  // cancelled while the error was shown
  if (index_ + 1 == steps_.size()) return end(SmsEnd::Outcome::Done, {}, info);
  ++index_;
  sendStep();
}

void SmsExchange::timedOut() {
  // A prompt that comes late must not leave the phone waiting for a message text.
  if (step().wants == SmsStep::Wants::Prompt) sender_.leaveMessageText();
  end(SmsEnd::Outcome::NoAnswer);
}

void SmsExchange::cancel() {
  if (waiting_ && step().wants == SmsStep::Wants::Prompt) sender_.leaveMessageText();
  running_ = waiting_ = false;
}

void SmsExchange::end(SmsEnd::Outcome outcome, const QString& answer, const QStringList& info) {
  running_ = waiting_ = false;
  emit finished(SmsEnd{outcome, answer, index_, info});
}
