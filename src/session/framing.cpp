// Finding the end of the phone's first whole answer among the bytes waiting on the line.
#include "session/framing.h"

#include "obex/protocol.h"

namespace {

using platform::AnswerCut;

AnswerCut whole(qsizetype length) { return {AnswerCut::Kind::Whole, length}; }
constexpr AnswerCut kIncomplete{AnswerCut::Kind::Incomplete, 0};
constexpr AnswerCut kUnframed{AnswerCut::Kind::Unframed, 0};

AnswerCut cutObexAnswer(QByteArrayView waiting) {
  if (waiting.size() < obex::kPacketHeadLength) return kIncomplete;
  const qsizetype length = (quint8(waiting[1]) << 8) | quint8(waiting[2]);
  if (length < obex::kPacketHeadLength) return kUnframed;  // no OBEX answer is that short
  return waiting.size() >= length ? whole(length) : kIncomplete;
}

bool startsWithAt(QByteArrayView waiting) {
  const auto isLetter = [&](int i, char upper) { return (waiting[i] & ~0x20) == upper; };
  return isLetter(0, 'A') && (waiting.size() < 2 || isLetter(1, 'T'));
}

// The echo of a command line: whole at its carriage return.
AnswerCut cutEcho(QByteArrayView waiting) {
  const qsizetype carriageReturn = waiting.indexOf('\r');
  return carriageReturn < 0 ? kIncomplete : whole(carriageReturn + 1);
}

bool isFinalResultCode(QByteArrayView line) {
  return line == "OK" || line == "ERROR" || line == "CONNECT" || line.startsWith("CONNECT ") ||
         line.startsWith("+CME ERROR:") || line.startsWith("+CMS ERROR:");
}

// Lines end with CR LF. The answer is whole after the CR LF of its final result code, or
// right after a "> " that begins a line (the prompt for a message text has no line end).
AnswerCut cutResultAnswer(QByteArrayView waiting) {
  qsizetype lineStart = 0;
  for (;;) {
    while (lineStart < waiting.size() && (waiting[lineStart] == '\r' || waiting[lineStart] == '\n')) ++lineStart;
    const QByteArrayView rest = waiting.sliced(lineStart);
    if (rest.startsWith("> ")) return whole(lineStart + 2);
    const qsizetype lineEnd = rest.indexOf("\r\n");
    if (lineEnd < 0) return kIncomplete;
    if (isFinalResultCode(rest.first(lineEnd))) return whole(lineStart + lineEnd + 2);
    lineStart += lineEnd + 2;
  }
}

}  // namespace

bool isCommandEcho(QByteArrayView answer) {
  return !answer.isEmpty() && startsWithAt(answer) && cutEcho(answer).length == answer.size();
}

platform::AnswerCut cutFirstAnswer(QByteArrayView waiting) {
  if (waiting.isEmpty()) return kIncomplete;
  const char first = waiting[0];
  if (quint8(first) & obex::kFinalBit) return cutObexAnswer(waiting);
  if (startsWithAt(waiting)) return cutEcho(waiting);
  if (first == '\r' || first == '\n') return cutResultAnswer(waiting);
  return kUnframed;
}
