// The line to the phone as the phone session sees it: bytes out, and whole answers in.
#pragma once
#include <QByteArray>

// The port frames what arrives: it tells the length of the whole answer at the front of what
// has come, and hands the answer over only when it is whole. Unframed bytes count as whole
// once the line has been quiet for a moment.
class ByteLine {
 public:
  virtual ~ByteLine() = default;

  // Throws when the line is closed or will not take the bytes.
  virtual void writeBytes(const QByteArray& bytes) = 0;
  virtual bool isOpen() const = 0;
  // The length of the whole answer ready to be read; 0 while none is.
  virtual int waitingCount() = 0;
  // Takes up to `count` of the bytes ready to be read.
  virtual QByteArray readText(int count) = 0;
  // Whether an answer has begun and its rest is still to come.
  virtual bool answerUnderWay() = 0;
};
