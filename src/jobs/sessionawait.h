// Awaiters for the engine's coroutines: one request of the phone session and its whole answer,
// and one AT command line and its result. Each resumes the coroutine from the session's answer
// handler.
#pragma once
#include <QByteArray>
#include <coroutine>

#include "session/PhoneSession.h"

// Sends one OBEX request and goes on with its whole answer, its expiry or its abort.
class SessionRequest {
 public:
  SessionRequest(PhoneSession& session, QByteArray packet, int timeoutMs)
      : session_(session), packet_(std::move(packet)), timeoutMs_(timeoutMs) {}
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> waiting) {
    session_.request(packet_, timeoutMs_, [this, waiting](const SessionAnswer& answer) {
      answer_ = answer;
      waiting.resume();
    });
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
  void await_suspend(std::coroutine_handle<> waiting) {
    session_.command(
        commandLine_, timeoutMs_,
        [this, waiting](const SessionAnswer& answer) {
          answer_ = answer;
          waiting.resume();
        },
        lead_, passOver_);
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
