// JobLine: the line a transfer job talks to the phone on. The job sends its requests and
// reads its answers through it alone, so that the line can be swapped without touching the
// job's steps.
#pragma once
#include <QByteArray>

class JobLine {
 public:
  virtual ~JobLine() = default;
  // Writes a request. A positive watchdogMs is the time the phone has to answer it: when it
  // passes without an answer, the job's watchdogExpired() runs. With 0 nothing is timed.
  virtual void send(const QByteArray& bytes, int watchdogMs) = 0;
  // Takes `count` bytes of the whole answer that has arrived.
  virtual QByteArray take(int count) = 0;
  // The bytes of whole answers that have arrived and are not yet taken.
  virtual int waiting() const = 0;
  // The phone has begun an answer that has not yet ended.
  virtual bool answerUnderWay() const = 0;
  virtual bool isOpen() const = 0;
  // The job is over: the line is given back.
  virtual void close() = 0;
};
