// The phone session: writes, request and answer pairing, the watchdog and ABORT.
#include "session/PhoneSession.h"

#include <QTimer>
#include <stdexcept>

#include "obex/packets.h"
#include "obex/protocol.h"
#include "session/framing.h"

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
  writeRequest(packet, Pending{std::move(onAnswer), {}, false, timeoutMs, false, {}});
}

void PhoneSession::command(const QByteArray& commandLine, int timeoutMs, AnswerHandler onResult) {
  const QByteArray sent = commandLine + kCarriageReturn;
  writeRequest(sent, Pending{std::move(onResult), sent, false, timeoutMs, false, {}});
}

void PhoneSession::abort(int timeoutMs, AnswerHandler onAnswer) {
  if (pending_ && !pending_->isAbort) {
    owedAnswers_ = 1;
    endRequest(SessionAnswer::End::Aborted, {});
  }
  writeRequest(obex::AbortPacket(), Pending{std::move(onAnswer), {}, false, timeoutMs, true, {}});
}

// The request waits only once its bytes have gone: a write that fails leaves nothing waiting.
void PhoneSession::writeRequest(const QByteArray& bytes, Pending pending) {
  if (pending_) throw std::logic_error("A request to the phone is still waiting for its answer");
  send(bytes);
  const int periodMs = pending.periodMs;
  pending_ = std::move(pending);
  watch(periodMs);
}

bool PhoneSession::answerWaiting(int count) {
  if (!pending_) {
    if (owedResults_ > 0 && count > 0 && line_) {
      const QByteArray answer = line_->readText(count);
      if (isLateResult(answer)) return false;
      if (readListener_) readListener_(answer);  // read already: the listener has it whole
      return true;
    }
    if (listener_) listener_(count);
    return true;
  }
  if (count <= 0 || !line_) return false;
  const QByteArray answer = line_->readText(count);
  if (answer.isEmpty()) return false;
  if (isCommandEcho(answer)) {
    // The phone has heard a line. Its own: its result is to come; another's (the echo of a
    // line sent before it): the phone is catching up.
    if (answer == pending_->echo) pending_->echoHeard = true;
    watch(pending_->periodMs);
    return false;
  }
  if (isLateResult(answer)) return false;
  if (owedByAbortedRequest(answer)) return false;
  const QByteArray whole = pending_->echo.isEmpty() ? answer : commandAnswer(answer);
  if (whole.isEmpty()) {
    // Text that never reaches its echo and its result is no answer: it is held no further
    // than any answer may grow.
    if (pending_->held.size() > platform::kMostAnswerBytes) {
      endRequest(SessionAnswer::End::Expired, {});
      return true;
    }
    watch(pending_->periodMs);
    return false;
  }
  endRequest(SessionAnswer::End::Answered, whole);
  return true;
}

// A phone may write an answer's information lines before its echo; the line quiet meanwhile,
// they come unframed, with the echo after them. They are the answer's beginning: the echo is
// taken out, and the answer is whole with its final result code.
QByteArray PhoneSession::commandAnswer(const QByteArray& answer) {
  QByteArray text = pending_->held + answer;
  pending_->held.clear();
  const qsizetype echoAt = text.indexOf(pending_->echo);
  if (!pending_->echoHeard && echoAt >= 0 && (echoAt == 0 || text[echoAt - 1] == '\n')) {
    text.remove(echoAt, pending_->echo.size());
    pending_->echoHeard = true;
  }
  const bool framed = !text.isEmpty() && (text[0] == '\r' || text[0] == '\n' || (quint8(text[0]) & obex::kFinalBit));
  const QByteArray asFramed = framed ? text : QByteArrayLiteral("\r\n") + text;
  const platform::AnswerCut cut = cutFirstAnswer(asFramed);
  if (cut.kind == platform::AnswerCut::Kind::Whole && cut.length == asFramed.size()) return text;
  pending_->held = text;
  return {};
}

// An AT result while an expired line is still owed one, before the echo of the line waiting
// now: the phone answers its lines in turn, so it is the earlier line's. An OBEX request
// has no echo: any AT result then is an earlier line's.
bool PhoneSession::isLateResult(const QByteArray& answer) {
  if (owedResults_ == 0 || answer.isEmpty() || (answer[0] != '\r' && answer[0] != '\n')) return false;
  if (pending_ && pending_->echoHeard) return false;
  --owedResults_;
  return true;
}

// The phone answers an ABORT with a bare response; an answer with more in it is the one the
// broken-off request was still owed.
bool PhoneSession::owedByAbortedRequest(const QByteArray& answer) {
  if (!pending_->isAbort || owedAnswers_ == 0) return false;
  --owedAnswers_;
  return answer.size() > obex::kPacketHeadLength;
}

void PhoneSession::answerLost() {
  owedResults_ = 0;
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
  if (!pending_->echo.isEmpty()) ++owedResults_;  // its result may still come
  // What came of the answer is told with its expiry.
  endRequest(SessionAnswer::End::Expired, pending_->held + waiting);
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
