// The phone session: writes, request and answer pairing, the watchdog and ABORT.
#include "session/PhoneSession.h"

#include <QTimer>
#include <stdexcept>

#include "obex/packets.h"
#include "obex/protocol.h"

namespace {

const QByteArray kCarriageReturn = QByteArrayLiteral("\r");

}  // namespace

PhoneSession::PhoneSession(QObject* parent) : QObject(parent), watchdog_(new QTimer(this)) {
  watchdog_->setInterval(kFirstMs);
  connect(watchdog_, &QTimer::timeout, this, &PhoneSession::watchdogRanOut);
}

void PhoneSession::send(const QByteArray& bytes) {
  if (!line_) throw std::runtime_error("No line to the phone is set");
  line_->writeBytes(bytes);
}

void PhoneSession::request(const QByteArray& packet, int timeoutMs, AnswerHandler onAnswer) {
  writeRequest(packet, Pending{std::move(onAnswer), {}, timeoutMs, false});
}

void PhoneSession::command(const QByteArray& commandLine, int timeoutMs, AnswerHandler onResult) {
  const QByteArray sent = commandLine + kCarriageReturn;
  writeRequest(sent, Pending{std::move(onResult), sent, timeoutMs, false});
}

void PhoneSession::abort(int timeoutMs, AnswerHandler onAnswer) {
  if (pending_ && !pending_->isAbort) {
    owedAnswers_ = 1;
    endRequest(SessionAnswer::End::Aborted, {});
  }
  writeRequest(obex::AbortPacket(), Pending{std::move(onAnswer), {}, timeoutMs, true});
}

// The request waits only once its bytes have gone: a write that fails leaves nothing waiting.
void PhoneSession::writeRequest(const QByteArray& bytes, Pending pending) {
  if (pending_) throw std::logic_error("A request to the phone is still waiting for its answer");
  send(bytes);
  const int periodMs = pending.periodMs;
  pending_ = std::move(pending);
  watch(periodMs);
}

void PhoneSession::answerWaiting(int count) {
  if (!pending_) {
    if (listener_) listener_(count);
    return;
  }
  if (count <= 0 || !line_) return;
  const QByteArray answer = line_->readText(count);
  if (answer.isEmpty()) return;
  if (!pending_->echo.isEmpty() && answer == pending_->echo) {
    watch(pending_->periodMs);  // the phone has heard the line; its result is to come
    return;
  }
  if (owedByAbortedRequest(answer)) return;
  endRequest(SessionAnswer::End::Answered, answer);
}

// The phone answers an ABORT with a bare response; an answer with more in it is the one the
// broken-off request was still owed.
bool PhoneSession::owedByAbortedRequest(const QByteArray& answer) {
  if (!pending_->isAbort || owedAnswers_ == 0) return false;
  --owedAnswers_;
  return answer.size() > obex::kPacketHeadLength;
}

void PhoneSession::answerLost() {
  if (pending_) endRequest(SessionAnswer::End::Expired, {});
}

void PhoneSession::watchdogRanOut() {
  if (!pending_) {
    emit expired();
    return;
  }
  if (line_ && line_->answerUnderWay()) {
    // The phone has begun to answer: the answer ends whole, or the port drops it cut short.
    watch(kLaterMs);
    return;
  }
  const QByteArray waiting = line_ && line_->isOpen() ? line_->readText(line_->waitingCount()) : QByteArray();
  endRequest(SessionAnswer::End::Expired, waiting);
}

// The handler may send the next request at once.
void PhoneSession::endRequest(SessionAnswer::End end, const QByteArray& bytes) {
  watchdog_->stop();
  AnswerHandler handler = std::move(pending_->handler);
  pending_.reset();
  if (end != SessionAnswer::End::Aborted) owedAnswers_ = 0;  // what was owed is past
  if (handler) handler(SessionAnswer{end, bytes});
}

void PhoneSession::watch(int periodMs) {
  watchdog_->setInterval(periodMs);
  watchdog_->start();
}

void PhoneSession::keepWatching() {
  if (!watchdog_->isActive()) watchdog_->start();
}

void PhoneSession::stopWatching() { watchdog_->stop(); }
