// Awaiters for the engine's coroutines: one request of the phone session and its whole answer,
// and one AT command line and its result. Each resumes the task from the session's answer
// handler, unless the task has gone meanwhile (its context's receiver with it).
#pragma once
#include <QByteArray>
#include <QPointer>
#include <coroutine>

#include "core/task.h"
#include "session/PhoneSession.h"

namespace session_await {

// The session's handler for a request of the task `waiting`: it keeps the answer and resumes
// the task while the task lives.
template <class Promise>
AnswerHandler resumer(std::coroutine_handle<Promise> waiting, SessionAnswer& answer) {
  QPointer<QObject> alive = waiting.promise().context().receiver();
  return [alive, waiting, &answer](const SessionAnswer& given) {
    if (!alive) return;
    answer = given;
    waiting.resume();
  };
}

}  // namespace session_await

// Sends one OBEX request and goes on with its whole answer, its expiry or its abort.
class SessionRequest {
 public:
  SessionRequest(PhoneSession& session, QByteArray packet, int timeoutMs)
      : session_(session), packet_(std::move(packet)), timeoutMs_(timeoutMs) {}
  bool await_ready() const { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> waiting) {
    session_.request(packet_, timeoutMs_, session_await::resumer(waiting, answer_));
  }
  SessionAnswer await_resume() const { return answer_; }

 private:
  PhoneSession& session_;
  QByteArray packet_;
  int timeoutMs_;
  SessionAnswer answer_;
};

// Sends one AT command line (the carriage return is the session's) and goes on with the answer
// that ends with its final result code, or with its expiry.
// `lead` and `passOver` are the session's: the escape and the pause before the line, and the
// replies that are not the line's own.
class SessionCommand {
 public:
  SessionCommand(PhoneSession& session, QByteArray commandLine, int timeoutMs, LineLead lead = {},
                 PhoneSession::AnswerFilter passOver = {})
      : session_(session),
        commandLine_(std::move(commandLine)),
        timeoutMs_(timeoutMs),
        lead_(lead),
        passOver_(std::move(passOver)) {}
  bool await_ready() const { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> waiting) {
    session_.command(commandLine_, timeoutMs_, session_await::resumer(waiting, answer_), lead_, passOver_);
  }
  SessionAnswer await_resume() const { return answer_; }

 private:
  PhoneSession& session_;
  QByteArray commandLine_;
  int timeoutMs_;
  LineLead lead_;
  PhoneSession::AnswerFilter passOver_;
  SessionAnswer answer_;
};
