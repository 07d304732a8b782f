// Awaiters for the engine's coroutines: one request of the phone session and its whole answer,
// one AT command line and its result, and a pause. Each resumes the coroutine from the event
// loop's callback (the session's answer handler, a timer owned by the awaiting object).
#pragma once
#include <QByteArray>
#include <QObject>
#include <QTimer>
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
class SessionCommand {
 public:
  SessionCommand(PhoneSession& session, QByteArray commandLine, int timeoutMs)
      : session_(session), commandLine_(std::move(commandLine)), timeoutMs_(timeoutMs) {}
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> waiting) {
    session_.command(commandLine_, timeoutMs_, [this, waiting](const SessionAnswer& answer) {
      answer_ = answer;
      waiting.resume();
    });
  }
  SessionAnswer await_resume() const { return answer_; }

 private:
  PhoneSession& session_;
  QByteArray commandLine_;
  int timeoutMs_;
  SessionAnswer answer_;
};

// Goes on after `milliseconds` of the event loop. The timer belongs to `owner`, which owns the
// coroutine: when the owner goes first, the coroutine is never resumed.
class TimedPause {
 public:
  TimedPause(QObject* owner, int milliseconds) : owner_(owner), milliseconds_(milliseconds) {}
  bool await_ready() const { return milliseconds_ <= 0; }
  void await_suspend(std::coroutine_handle<> waiting) const {
    QTimer::singleShot(milliseconds_, Qt::PreciseTimer, owner_, [waiting] { waiting.resume(); });
  }
  void await_resume() const {}

 private:
  QObject* owner_;
  int milliseconds_;
};
