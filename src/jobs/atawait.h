// Awaiters for the coroutines that ask the phone over a ContactsLine (the contacts page, the
// backup): one AT command and its whole answer, and a pause.
// Each resumes the coroutine from the event loop's callback (the session's answer, a timer).
#pragma once
#include <QByteArray>
#include <QTimer>
#include <coroutine>

#include "at/atreply.h"
#include "jobs/contactsline.h"

// How one command ended: answered (with the answer read, and as the phone sent it), expired,
// too long, or the line lost.
struct AtAnswer {
  enum class End { Answered, Expired, TooLong, LineLost };
  End end = End::Answered;
  AtReply reply;
  QByteArray bytes;  // Answered: the whole answer
};

class AtCommand {
 public:
  AtCommand(ContactsLine& line, QByteArray commandLine, int timeoutMs)
      : line_(line), commandLine_(std::move(commandLine)), timeoutMs_(timeoutMs) {}
  bool await_ready() const { return false; }
  // False (the coroutine goes on at once) when the line was lost before anything went out.
  bool await_suspend(std::coroutine_handle<> waiting) {
    const bool sent = line_.command(commandLine_, timeoutMs_, [this, waiting](const CommandEnd& ended) {
      switch (ended.kind) {
        case CommandEnd::Kind::Answered:
          answer_.end = AtAnswer::End::Answered;
          answer_.reply = readAtReply(ended.answer);
          answer_.bytes = ended.answer;
          break;
        case CommandEnd::Kind::Expired:
          answer_.end = AtAnswer::End::Expired;
          break;
        case CommandEnd::Kind::TooLong:
          answer_.end = AtAnswer::End::TooLong;
          break;
      }
      waiting.resume();
    });
    if (!sent) answer_.end = AtAnswer::End::LineLost;
    return sent;
  }
  AtAnswer await_resume() const { return answer_; }

 private:
  ContactsLine& line_;
  QByteArray commandLine_;
  int timeoutMs_;
  AtAnswer answer_;
};

// The coroutine goes on after `milliseconds` of the event loop, unless `owner`, which owns the
// coroutine, has gone by then.
class Pause {
 public:
  Pause(QObject* owner, int milliseconds) : owner_(owner), milliseconds_(milliseconds) {}
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> waiting) const {
    QTimer::singleShot(milliseconds_, owner_, [waiting] { waiting.resume(); });
  }
  void await_resume() const {}

 private:
  QObject* owner_;
  int milliseconds_;
};
