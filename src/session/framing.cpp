// Finding the end of the phone's first whole answer among the bytes waiting on the line.
#include "session/framing.h"

#include "obex/protocol.h"

namespace {

using platform::AnswerCut;
using platform::FramingProgress;

// A line longer than this is no result code: the longest, "+CME ERROR: " with a phone's own
// words, is well under it.
constexpr qsizetype kLongestResultLine = 128;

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
AnswerCut cutEcho(QByteArrayView waiting, FramingProgress& progress) {
  const qsizetype carriageReturn = waiting.indexOf('\r', progress.resume);
  if (carriageReturn >= 0) return whole(carriageReturn + 1);
  progress.resume = waiting.size();
  progress.keep = 2;  // "AT" says what it is
  return kIncomplete;
}

bool isFinalResultCode(QByteArrayView line) {
  return line == "OK" || line == "ERROR" || line == "CONNECT" || line.startsWith("CONNECT ") ||
         line.startsWith("+CME ERROR:") || line.startsWith("+CMS ERROR:");
}

// Lines end with CR LF. The answer is whole after the CR LF of its final result code, or
// right after a "> " that begins a line (the prompt for a message text has no line end). The
// lines read before go by: the next look starts at the line still unfinished, or, in a line
// too long to be a result code, where the look for its end stopped.
AnswerCut cutResultAnswer(QByteArrayView waiting, FramingProgress& progress) {
  qsizetype at = progress.resume;
  bool insideLine = progress.insideLine;
  progress.keep = 1;  // a CR or LF says what it is
  for (;;) {
    if (!insideLine) {
      while (at < waiting.size() && (waiting[at] == '\r' || waiting[at] == '\n')) ++at;
      const QByteArrayView rest = waiting.sliced(at);
      if (rest.startsWith("> ")) return whole(at + 2);
      // An answer given up ends where the echo of the next command begins.
      if (progress.givenUp && !rest.isEmpty() && startsWithAt(rest)) return whole(at);
    }
    const qsizetype lineEnd = waiting.indexOf("\r\n", at);
    if (lineEnd < 0) {
      progress.insideLine = insideLine || waiting.size() - at > kLongestResultLine;
      // Inside a long line, its CR may be the last byte come so far.
      progress.resume = progress.insideLine ? waiting.size() - 1 : at;
      return kIncomplete;
    }
    if (!insideLine && isFinalResultCode(waiting.sliced(at, lineEnd - at))) return whole(lineEnd + 2);
    at = lineEnd + 2;
    insideLine = false;
  }
}

}  // namespace

bool isCommandEcho(QByteArrayView answer) {
  FramingProgress fresh;
  return !answer.isEmpty() && startsWithAt(answer) && cutEcho(answer, fresh).length == answer.size();
}

platform::AnswerCut cutFirstAnswer(QByteArrayView waiting, platform::FramingProgress* progress) {
  FramingProgress fresh;
  FramingProgress& kept = progress ? *progress : fresh;
  if (kept.resume > waiting.size()) kept = FramingProgress{};  // not this answer's
  if (waiting.isEmpty()) return kIncomplete;
  const char first = waiting[0];
  if (quint8(first) & obex::kFinalBit) return cutObexAnswer(waiting);
  if (startsWithAt(waiting)) return cutEcho(waiting, kept);
  if (first == '\r' || first == '\n') return cutResultAnswer(waiting, kept);
  return kUnframed;
}
