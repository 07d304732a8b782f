// The phone session: writes, request and answer pairing, the watchdog and ABORT.
#include "session/PhoneSession.h"

#include <QScopeGuard>
#include <QTimer>
#include <stdexcept>
#include <utility>

#include "obex/packets.h"
#include "obex/protocol.h"
#include "session/framing.h"

namespace {

const QByteArray kCarriageReturn = QByteArrayLiteral("\r");
const QByteArray kEscape = QByteArrayLiteral("+++");
constexpr char kCtrlZ = 26;  // ends a message text
constexpr char kEsc = 27;    // leaves a message text the phone is waiting for

}  // namespace

PhoneSession::PhoneSession(QObject* parent) : QObject(parent), watchdog_(new QTimer(this)), pause_(new QTimer(this)) {
  watchdog_->setInterval(kFirstMs);
  connect(watchdog_, &QTimer::timeout, this, &PhoneSession::watchdogRanOut);
  pause_->setSingleShot(true);
  // The designed pause before a line is a floor: a coarse timer may end it up to 5 % early.
  pause_->setTimerType(Qt::PreciseTimer);
  connect(pause_, &QTimer::timeout, this, &PhoneSession::leadPassed);
}

void PhoneSession::send(const QByteArray& bytes) {
  if (leading_) {
    leading_->following += bytes;  // the line asked for first goes first
    return;
  }
  writeOut(bytes);
}

void PhoneSession::writeOut(const QByteArray& bytes) {
  if (!line_) throw std::runtime_error("No line to the phone is set");
  line_->writeBytes(bytes);
}

void PhoneSession::sendLine(const QByteArray& commandLine, LineLead lead) {
  enqueue(Outgoing{commandLine + kCarriageReturn, std::nullopt, lead});
}

void PhoneSession::leaveMessageText() {
  owedResults_ = 0;
  send(QByteArray(1, kEsc));
}

void PhoneSession::request(const QByteArray& packet, int timeoutMs, AnswerHandler onAnswer) {
  enqueue(Outgoing{packet, Pending{std::move(onAnswer), {}, false, timeoutMs, false, {}}, {}});
}

void PhoneSession::command(const QByteArray& commandLine, int timeoutMs, AnswerHandler onResult, LineLead lead,
                           AnswerFilter passOver) {
  const QByteArray sent = commandLine + kCarriageReturn;
  enqueue(Outgoing{sent, Pending{std::move(onResult), sent, false, timeoutMs, false, {}, std::move(passOver)}, lead});
}

// The phone echoes the text without the Ctrl-Z that ends it.
void PhoneSession::messageText(const QByteArray& text, int timeoutMs, AnswerHandler onResult) {
  const QByteArray echo = text.endsWith(kCtrlZ) ? text.chopped(1) : text;
  enqueue(Outgoing{text, Pending{std::move(onResult), echo, false, timeoutMs, false, {}}, {}});
}

// The ABORT goes at once, before anything in the queue: the request it breaks off was first.
void PhoneSession::abort(int timeoutMs, AnswerHandler onAnswer) {
  if (pending_ && !pending_->isAbort) {
    owedAnswers_ = 1;
    endRequest(SessionAnswer::End::Aborted, {});
  }
  if (underWay()) throw std::logic_error("A request to the phone is still waiting for its answer");
  begin(Outgoing{obex::AbortPacket(), Pending{std::move(onAnswer), {}, false, timeoutMs, true, {}}, {}});
}

void PhoneSession::enqueue(Outgoing outgoing) {
  if (underWay() || !queue_.empty()) {
    queue_.push_back(std::move(outgoing));
    return;
  }
  begin(std::move(outgoing));
}

// A request waits from here; a write that fails leaves nothing waiting, and throws.
void PhoneSession::begin(Outgoing outgoing) {
  if (outgoing.pending) {
    const int periodMs = outgoing.pending->periodMs;
    pending_ = std::move(outgoing.pending);
    watch(periodMs);
  }
  try {
    if (outgoing.lead.escape) writeOut(kEscape);
    if (outgoing.lead.pauseMs > 0) {
      leading_ = Leading{std::move(outgoing.bytes), {}};
      pause_->start(outgoing.lead.pauseMs);
      return;
    }
    writeOut(outgoing.bytes);
  } catch (...) {
    pending_.reset();
    watchdog_->stop();
    throw;
  }
  if (pending_) watch(pending_->periodMs);
}

// The pause has passed: the line goes, then whatever was sent meanwhile.
void PhoneSession::leadPassed() {
  const Leading lead = std::move(*leading_);
  leading_.reset();
  try {
    writeOut(lead.bytes + lead.following);
  } catch (const std::exception& error) {
    std::optional<Pending> failed = std::exchange(pending_, std::nullopt);
    watchdog_->stop();
    writeFailed(failed ? failed->handler : AnswerHandler(), error);
    goOn();
    return;
  }
  if (pending_) {
    watch(pending_->periodMs);
    return;
  }
  goOn();
}

// A handler may ask for the next request at once: it joins the queue behind those waiting, and
// the loop here sends them in turn. On a closed line each ends expired without a byte written.
void PhoneSession::goOn() {
  if (goingOn_) return;
  goingOn_ = true;
  const auto done = qScopeGuard([this] { goingOn_ = false; });
  while (!underWay() && !queue_.empty()) {
    Outgoing next = std::move(queue_.front());
    queue_.pop_front();
    const AnswerHandler handler = next.pending ? next.pending->handler : AnswerHandler();
    if (!line_ || !line_->isOpen()) {
      if (handler) handler(SessionAnswer{SessionAnswer::End::Expired, {}});
      continue;
    }
    try {
      begin(std::move(next));
    } catch (const std::exception& error) {
      writeFailed(handler, error);
    }
  }
}

bool PhoneSession::answerWaiting(int count) {
  if (!pending_ || leading_) {  // nothing has gone out that waits for an answer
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
      finish(SessionAnswer::End::Expired, {});
      return true;
    }
    watch(pending_->periodMs);
    return false;
  }
  if (pending_->passOver && pending_->passOver(whole)) {
    watch(pending_->periodMs);  // not its own: its reply is still to come
    return true;
  }
  finish(SessionAnswer::End::Answered, whole);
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
  if (!pending_) return;
  dropLead();
  finish(SessionAnswer::End::Expired, {});
}

// The request waiting ends before its line went: the line is not written, and what was sent
// meanwhile goes without it.
void PhoneSession::dropLead() {
  if (!leading_) return;
  pause_->stop();
  const QByteArray following = std::exchange(leading_, std::nullopt)->following;
  try {
    if (!following.isEmpty() && line_ && line_->isOpen()) writeOut(following);
  } catch (const std::exception&) {
    // The line has failed as well: the request ends all the same.
  }
}

void PhoneSession::watchdogRanOut() {
  if (!pending_) {
    emit expired();
    return;
  }
  if (leading_) {  // its line has not gone: nothing is owed
    dropLead();
    finish(SessionAnswer::End::Expired, {});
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
  finish(SessionAnswer::End::Expired, pending_->held + waiting);
}

void PhoneSession::writeFailed(const AnswerHandler& handler, const std::exception& error) {
  const QString why = QString::fromLocal8Bit(error.what());
  if (handler)
    handler(SessionAnswer{SessionAnswer::End::Expired, {}, why});
  else
    emit lineFailed(why);
}

void PhoneSession::finish(SessionAnswer::End end, const QByteArray& bytes) {
  endRequest(end, bytes);
  goOn();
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
