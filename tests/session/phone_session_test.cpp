// The phone session over a scripted line: what it writes, and what each request hears back.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "session/PhoneSession.h"
#include "session/framing.h"
#include "support/obex_bytes.h"
#include "support/wait.h"

namespace {

using namespace obexbytes;

constexpr int kAbort = 0xFF;
constexpr int kShortMs = 30;  // the watchdog period of the scripted requests

// A line that frames what arrives as the serial port does and hands each whole answer to the
// session, as the port's receive event does.
class ScriptedLine : public ByteLine {
 public:
  explicit ScriptedLine(PhoneSession& session) : session_(session) {}

  void writeBytes(const QByteArray& bytes) override {
    if (!open_) throw std::runtime_error("the line is closed");
    written += bytes;
  }
  bool isOpen() const override { return open_; }
  int waitingCount() override {
    const platform::AnswerCut cut = cutFirstAnswer(received_);
    if (cut.kind == platform::AnswerCut::Kind::Whole) return int(cut.length);
    if (cut.kind == platform::AnswerCut::Kind::Unframed && quiet_) return int(received_.size());
    return 0;
  }
  QByteArray readText(int count) override {
    const QByteArray taken = received_.left(count);
    received_.remove(0, taken.size());
    return taken;
  }
  bool answerUnderWay() override {
    return !received_.isEmpty() && cutFirstAnswer(received_).kind == platform::AnswerCut::Kind::Incomplete;
  }

  void arrive(const QByteArray& bytes) {
    received_ += bytes;
    quiet_ = false;
    deliver();
  }
  // The line has been quiet: bytes that fit no framing are handed over too.
  void fallQuiet() {
    quiet_ = true;
    deliver();
  }
  void close() { open_ = false; }
  void open() { open_ = true; }

  QByteArray written;

 private:
  void deliver() {
    while (const int count = waitingCount()) {
      const qsizetype before = received_.size();
      session_.answerWaiting(count);
      if (received_.size() == before) return;
    }
  }

  PhoneSession& session_;
  QByteArray received_;
  bool open_ = true;
  bool quiet_ = false;
};

// One line of a script: a request goes out, bytes arrive, time runs out, or the line changes.
struct Step {
  enum class Kind { Request, Command, Abort, Arrive, Quiet, AwaitEnd, OutlivePeriod, SwapLine };
  Kind kind;
  QByteArray bytes;
};
Step request(const QByteArray& packet) { return {Step::Kind::Request, packet}; }
Step command(const QByteArray& line) { return {Step::Kind::Command, line}; }
Step abortRequest() { return {Step::Kind::Abort, {}}; }
Step arrive(const QByteArray& bytes) { return {Step::Kind::Arrive, bytes}; }
Step quiet() { return {Step::Kind::Quiet, {}}; }
// Lets time pass until no request waits (its answer or its expiry has come).
Step awaitEnd() { return {Step::Kind::AwaitEnd, {}}; }
// Lets a few watchdog periods pass, whatever happens meanwhile.
Step outlivePeriod() { return {Step::Kind::OutlivePeriod, {}}; }
Step swapLine() { return {Step::Kind::SwapLine, {}}; }

struct Case {
  const char* name;
  std::vector<Step> steps;
  QByteArray writtenOnFirst;
  QByteArray writtenOnSecond;
  // What the requests and the listener heard, in order: "answered <hex>", "expired <hex>",
  // "aborted", "unasked <hex>".
  std::vector<std::string> heard;
};

std::string hex(const QByteArray& bytes) { return bytes.toHex().toUpper().toStdString(); }
std::string heardAs(const SessionAnswer& answer) {
  switch (answer.end) {
    case SessionAnswer::End::Answered:
      return "answered " + hex(answer.bytes);
    case SessionAnswer::End::Expired:
      return "expired " + hex(answer.bytes);
    case SessionAnswer::End::Aborted:
      return "aborted";
  }
  return "?";
}

const QByteArray kGet = bytes({kGetFinal, 0x00, 0x08}) + connectionId();
const QByteArray kAbortRequest = bytes({kAbort, 0x00, 0x08}) + connectionId();
const QByteArray kOkAnswer = bytes({kOk, 0x00, 0x03});
const QByteArray kPartAnswer = bytes({kContinue, 0x00, 0x08, kBody, 0x00, 0x05, 'a', 'b'});
const QByteArray kEcho = QByteArrayLiteral("AT^SQWE=3\r");
const QByteArray kResult = QByteArrayLiteral("\r\nOK\r\n");
const QByteArray kEchoToAt = QByteArrayLiteral("AT^SQWE=0\r");
const QByteArray kEntry = QByteArrayLiteral("+CPBR: 1,\"123\",129,\"Ann\"\r\n");

class SessionScript : public testing::TestWithParam<Case> {};

TEST_P(SessionScript, WritesAndHears) {
  const Case& c = GetParam();
  PhoneSession session;
  ScriptedLine first(session), second(session);
  ScriptedLine* line = &first;
  session.setLine(line);
  std::vector<std::string> heard;
  const AnswerHandler record = [&](const SessionAnswer& answer) { heard.push_back(heardAs(answer)); };
  session.setListener([&](int count) { heard.push_back("unasked " + hex(session.line()->readText(count))); });

  for (const Step& step : c.steps) {
    switch (step.kind) {
      case Step::Kind::Request:
        session.request(step.bytes, kShortMs, record);
        break;
      case Step::Kind::Command:
        session.command(step.bytes, kShortMs, record);
        break;
      case Step::Kind::Abort:
        session.abort(kShortMs, record);
        break;
      case Step::Kind::Arrive:
        line->arrive(step.bytes);
        break;
      case Step::Kind::Quiet:
        line->fallQuiet();
        break;
      case Step::Kind::AwaitEnd:
        ASSERT_TRUE(waitUntil([&] { return !session.awaitingAnswer(); }));
        break;
      case Step::Kind::OutlivePeriod:
        pumpEvents(3 * kShortMs);
        break;
      case Step::Kind::SwapLine:
        line = &second;
        session.setLine(line);
        break;
    }
  }
  EXPECT_EQ(hex(first.written), hex(c.writtenOnFirst));
  EXPECT_EQ(hex(second.written), hex(c.writtenOnSecond));
  EXPECT_EQ(heard, c.heard);
  EXPECT_FALSE(session.awaitingAnswer());
  EXPECT_FALSE(session.watchdog()->isActive()) << "every request has ended, so nothing is watched";
}

const std::vector<Case> kCases = {
    {"RequestAndItsAnswer", {request(kGet), arrive(kOkAnswer)}, kGet, {}, {"answered A00003"}},
    {"AnswerInPieces",
     {request(kGet), arrive(kPartAnswer.left(1)), arrive(kPartAnswer.mid(1, 4)), arrive(kPartAnswer.mid(5))},
     kGet,
     {},
     {"answered " + hex(kPartAnswer)}},
    // The time runs out while the answer is under way: it is waited for, not cut off.
    {"AnswerUnderWayOutlivesThePeriod",
     {request(kGet), arrive(kPartAnswer.left(4)), outlivePeriod(), arrive(kPartAnswer.mid(4))},
     kGet,
     {},
     {"answered " + hex(kPartAnswer)}},
    {"Expiry", {request(kGet), awaitEnd()}, kGet, {}, {"expired "}},
    // Bytes that fit no framing are the answer once the line has been quiet.
    {"UnframedAnswerAfterAQuietLine", {request(kGet), arrive("xyz"), quiet()}, kGet, {}, {"answered 78797A"}},
    {"AnswerAfterTheExpiry", {request(kGet), awaitEnd(), arrive(kOkAnswer)}, kGet, {}, {"expired ", "unasked A00003"}},
    {"AtCommandAndItsFinalResult",
     {command("AT^SQWE=3"), arrive(kEcho.left(3)), arrive(kEcho.mid(3)), arrive(kResult)},
     kEcho,
     {},
     {"answered " + hex(kResult)}},
    {"AtCommandUnanswered", {command("AT^SQWE=3"), arrive(kEcho), awaitEnd()}, kEcho, {}, {"expired "}},
    {"UnsolicitedAnswer", {arrive("\r\nRING\r\n\r\nOK\r\n")}, {}, {}, {"unasked " + hex("\r\nRING\r\n\r\nOK\r\n")}},
    {"LineSwap",
     {request(kGet), arrive(kOkAnswer), swapLine(), request(kGet), arrive(kPartAnswer)},
     kGet,
     kGet,
     {"answered A00003", "answered " + hex(kPartAnswer)}},
    // Between the parts of a GET: the next part is not asked for; the ABORT is answered.
    {"AbortBetweenParts",
     {request(kGet), arrive(kPartAnswer), abortRequest(), arrive(kOkAnswer)},
     kGet + kAbortRequest,
     {},
     {"answered " + hex(kPartAnswer), "answered A00003"}},
    // While the GET's answer is still owed: it hears of the abort at once, and the part it
    // was owed is dropped when it comes after.
    {"AbortOfAWaitingRequest",
     {request(kGet), abortRequest(), arrive(kPartAnswer), arrive(kOkAnswer)},
     kGet + kAbortRequest,
     {},
     {"aborted", "answered A00003"}},
    {"AbortUnanswered", {request(kGet), abortRequest(), awaitEnd()}, kGet + kAbortRequest, {}, {"aborted", "expired "}},
    // The phone answers its lines in turn: an OK before the next line's echo is the late
    // result of the line that expired, and frees nothing.
    {"LateResultOfAnExpiredLineFreesNoLaterOne",
     {command("AT^SQWE=0"), arrive(kEchoToAt), awaitEnd(), command("AT^SQWE=3"), arrive(kResult), arrive(kEcho),
      arrive(kResult)},
     kEchoToAt + kEcho,
     {},
     {"expired ", "answered " + hex(kResult)}},
    {"LateResultIsNoAnswerToAnObexRequest",
     {command("AT^SQWE=3"), awaitEnd(), request(kGet), arrive(kResult), arrive(kOkAnswer)},
     kEcho + kGet,
     {},
     {"expired ", "answered A00003"}},
    // An echo is never the answer, whatever line it echoes.
    {"AnotherLinesEchoIsNoAnswer",
     {command("AT^SQWE=3"), arrive(kEchoToAt), arrive(kEcho), arrive(kResult)},
     kEcho,
     {},
     {"answered " + hex(kResult)}},
    // The entries came before the echo, unframed and cut off by the quiet line: they are the
    // answer's beginning, and its OK ends it.
    {"EntriesBeforeTheEcho",
     {command("AT+CPBR=1,5"), arrive(kEntry + "AT+CPBR=1,5\r"), quiet(), arrive(kResult)},
     QByteArrayLiteral("AT+CPBR=1,5\r"),
     {},
     {"answered " + hex(kEntry + kResult)}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, SessionScript, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A phone that streams unframed text with pauses and never echoes the line: the session
// holds no more of it than any answer may be, and the command ends expired.
TEST(PhoneSession, TextBeforeAnEchoThatNeverComesIsHeldNoFurtherThanAnAnswerMayGrow) {
  PhoneSession session;
  ScriptedLine line(session);
  session.setLine(&line);
  std::vector<std::string> heard;
  session.command("AT+CPBR=1,5", kShortMs, [&](const SessionAnswer& answer) { heard.push_back(heardAs(answer)); });
  const QByteArray piece(256 * 1024, '+');
  for (qsizetype sent = 0; sent <= platform::kMostAnswerBytes && session.awaitingAnswer(); sent += piece.size()) {
    line.arrive(piece);
    line.fallQuiet();
  }
  EXPECT_FALSE(session.awaitingAnswer());
  EXPECT_EQ(heard, std::vector<std::string>{"expired "});
}

TEST(PhoneSession, AFailedWriteLeavesNothingWaiting) {
  PhoneSession session;
  ScriptedLine line(session);
  session.setLine(&line);
  line.close();
  EXPECT_THROW(session.request(kGet, kShortMs, [](const SessionAnswer&) {}), std::runtime_error);
  EXPECT_FALSE(session.awaitingAnswer());
  EXPECT_FALSE(session.watchdog()->isActive());
}

// A request asked for while one waits goes into the queue: it goes out once the one before has
// ended, whether answered, expired or aborted, and the requests are answered in their order.
TEST(PhoneSession, ARequestAskedForWhileOneWaitsGoesOutWhenItHasEnded) {
  PhoneSession session;
  ScriptedLine line(session);
  session.setLine(&line);
  std::vector<std::string> heard;
  const AnswerHandler record = [&](const SessionAnswer& answer) { heard.push_back(heardAs(answer)); };
  session.request(kGet, 60000, record);
  session.command("AT^SQWE=3", kShortMs, record);
  session.request(kGet, 60000, record);
  EXPECT_EQ(hex(line.written), hex(kGet)) << "the second request is not written yet";
  line.arrive(kOkAnswer);
  EXPECT_EQ(hex(line.written), hex(kGet + kEcho));
  line.arrive(kEcho);
  ASSERT_TRUE(waitUntil([&] { return heard.size() == 2; }));  // the command line expires
  EXPECT_EQ(hex(line.written), hex(kGet + kEcho + kGet));
  session.abort(kShortMs, record);
  EXPECT_EQ(heard, (std::vector<std::string>{"answered A00003", "expired ", "aborted"}));
  line.arrive(kOkAnswer);
  EXPECT_EQ(heard.back(), "answered A00003");
  EXPECT_FALSE(session.awaitingAnswer());
}

// The escape goes at once, and the line once its pause has passed: the request waits from the
// call, and bytes sent meanwhile follow the line.
TEST(PhoneSession, ALineWithALeadGoesAfterTheEscapeAndThePause) {
  PhoneSession session;
  ScriptedLine line(session);
  session.setLine(&line);
  std::vector<std::string> heard;
  QElapsedTimer clock;
  clock.start();
  qint64 writtenAfterMs = -1;
  session.command(
      "AT+CMGL=4", 60000, [&](const SessionAnswer& answer) { heard.push_back(heardAs(answer)); },
      LineLead{true, PhoneSession::kPauseBeforeLineMs});
  session.send("x");
  EXPECT_EQ(line.written, QByteArray("+++"));
  EXPECT_TRUE(session.awaitingAnswer());
  EXPECT_TRUE(session.watchdog()->isActive()) << "its deadline runs from the call";
  ASSERT_TRUE(waitUntil([&] {
    if (writtenAfterMs < 0 && line.written.size() > 3) writtenAfterMs = clock.elapsed();
    return writtenAfterMs >= 0;
  }));
  EXPECT_GE(writtenAfterMs, PhoneSession::kPauseBeforeLineMs - 2);
  EXPECT_EQ(line.written, QByteArray("+++AT+CMGL=4\rx"));
  line.arrive("AT+CMGL=4\r");
  line.arrive(kResult);
  EXPECT_EQ(heard, std::vector<std::string>{"answered " + hex(kResult)});
}

// What ends a request before its line went leaves the line unwritten: its watchdog, the line
// lost, or a closed line by the time its turn comes.
TEST(PhoneSession, ARequestThatEndsBeforeItsLineWentWritesNothing) {
  PhoneSession session;
  ScriptedLine line(session);
  session.setLine(&line);
  std::vector<std::string> heard;
  const AnswerHandler record = [&](const SessionAnswer& answer) { heard.push_back(heardAs(answer)); };
  session.command("AT", 60000, record, LineLead{false, 200});
  session.answerLost();
  session.command("AT", kShortMs, record, LineLead{false, 10 * kShortMs});
  ASSERT_TRUE(waitUntil([&] { return heard.size() == 2; }));
  session.request(kGet, 60000, record);
  session.request(kGet, 60000, record);
  line.close();
  session.answerLost();
  pumpEvents(300);
  EXPECT_EQ(hex(line.written), hex(kGet));
  EXPECT_EQ(heard, (std::vector<std::string>{"expired ", "expired ", "expired ", "expired "}));
  EXPECT_EQ(session.owedResults(), 0) << "a line never written is owed nothing";
  EXPECT_FALSE(session.watchdog()->isActive());
}

// A line that fails when its pause has passed: a request hears the line's own error with its
// expiry; a line that waits for no answer has it told.
TEST(PhoneSession, ALineThatFailsAfterItsPauseIsTold) {
  PhoneSession session;
  ScriptedLine line(session);
  session.setLine(&line);
  QStringList failures;
  QObject::connect(&session, &PhoneSession::lineFailed, [&](const QString& why) { failures << why; });
  session.sendLine("AT", LineLead{true, 10});
  line.close();
  ASSERT_TRUE(waitUntil([&] { return !failures.isEmpty(); }));
  line.open();
  std::optional<SessionAnswer> heard;
  session.command(
      "AT", 60000, [&](const SessionAnswer& answer) { heard = answer; }, LineLead{true, 10});
  line.close();
  ASSERT_TRUE(waitUntil([&] { return heard.has_value(); }));
  EXPECT_EQ(heard->end, SessionAnswer::End::Expired);
  EXPECT_EQ(heard->lineError, QStringLiteral("the line is closed"));
  EXPECT_EQ(failures, QStringList{QStringLiteral("the line is closed")});
  EXPECT_FALSE(session.awaitingAnswer());
  EXPECT_EQ(line.written, QByteArray("++++++"));
}

// After the Esc that leaves a message text, a line that asked for the text and expired is owed
// nothing: with the echo off, the next line's result is its own.
TEST(PhoneSession, ALeftMessageTextIsOwedNothing) {
  PhoneSession session;
  ScriptedLine line(session);
  session.setLine(&line);
  std::vector<std::string> heard;
  const AnswerHandler record = [&](const SessionAnswer& answer) { heard.push_back(heardAs(answer)); };
  session.command("AT+CMGW=19", kShortMs, [&](const SessionAnswer& answer) {
    record(answer);
    session.leaveMessageText();
  });
  ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }));
  session.command("ATE0", kShortMs, record);
  line.arrive(kResult);
  EXPECT_EQ(heard, (std::vector<std::string>{"expired ", "answered " + hex(kResult)}));
  EXPECT_EQ(hex(line.written), hex("AT+CMGW=19\r\x1b"
                                   "ATE0\r"));
}

// A whole reply its filter passes over is not the command's: the command waits on for its own.
TEST(PhoneSession, AReplyPassedOverLeavesTheCommandWaiting) {
  PhoneSession session;
  ScriptedLine line(session);
  session.setLine(&line);
  std::vector<std::string> heard;
  const QByteArray report = "\r\n+CPMS: 1,20\r\n\r\nOK\r\n";
  session.command(
      "AT+CMGL=4", 60000, [&](const SessionAnswer& answer) { heard.push_back(heardAs(answer)); }, {},
      [&](const QByteArray& reply) { return reply == report; });
  line.arrive("AT+CMGL=4\r");
  line.arrive(report);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(session.awaitingAnswer());
  line.arrive(kResult);
  EXPECT_EQ(heard, std::vector<std::string>{"answered " + hex(kResult)});
}

// A send of a message: the command line's reply ends at the prompt, and the text after it is
// the next request, its echo taken out of its reply.
TEST(PhoneSession, AMessageTextFollowsThePrompt) {
  PhoneSession session;
  ScriptedLine line(session);
  session.setLine(&line);
  std::vector<std::string> heard;
  const AnswerHandler record = [&](const SessionAnswer& answer) { heard.push_back(heardAs(answer)); };
  const QByteArray result = "\r\n+CMGS: 5\r\n\r\nOK\r\n";
  session.command("AT+CMGS=23", kShortMs, [&](const SessionAnswer& prompt) {
    record(prompt);
    session.messageText("0011000C91\x1a", 60000, record);
  });
  line.arrive("AT+CMGS=23\r");
  line.arrive("\r\n> ");
  line.arrive("0011000C91");
  line.fallQuiet();
  line.arrive(result);
  EXPECT_EQ(hex(line.written), hex("AT+CMGS=23\r0011000C91\x1a"));
  EXPECT_EQ(heard, (std::vector<std::string>{"answered " + hex("\r\n> "), "answered " + hex(result)}));
}

// The handler of one answer may send the next request at once: a listing asks for its parts so.
TEST(PhoneSession, TheHandlerSendsTheNextRequest) {
  PhoneSession session;
  ScriptedLine line(session);
  session.setLine(&line);
  std::vector<std::string> heard;
  session.request(kGet, kShortMs, [&](const SessionAnswer& first) {
    heard.push_back(heardAs(first));
    session.request(kGet, kShortMs, [&](const SessionAnswer& second) { heard.push_back(heardAs(second)); });
  });
  line.arrive(kPartAnswer + kOkAnswer);
  EXPECT_EQ(heard, (std::vector<std::string>{"answered " + hex(kPartAnswer), "answered A00003"}));
  EXPECT_EQ(hex(line.written), hex(kGet + kGet));
}

// A cut-short answer the port dropped ends the request that waited for it.
TEST(PhoneSession, ALostAnswerEndsTheRequest) {
  PhoneSession session;
  ScriptedLine line(session);
  session.setLine(&line);
  std::vector<std::string> heard;
  session.request(kGet, 60000, [&](const SessionAnswer& answer) { heard.push_back(heardAs(answer)); });
  session.answerLost();
  EXPECT_EQ(heard, (std::vector<std::string>{"expired "}));
  EXPECT_FALSE(session.watchdog()->isActive());
}

// With no request waiting the watchdog is the owner's: its running out is only said.
TEST(PhoneSession, AnUnpairedWatchdogIsTheOwners) {
  PhoneSession session;
  int expiries = 0;
  QObject::connect(&session, &PhoneSession::expired, [&] {
    ++expiries;
    session.stopWatching();
  });
  session.watchdog()->setInterval(kShortMs);
  session.keepWatching();
  ASSERT_TRUE(waitUntil([&] { return expiries == 1; }));
  EXPECT_FALSE(session.watchdog()->isActive());
}

}  // namespace
