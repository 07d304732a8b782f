// Whole answers by their framing: where the first answer among the waiting bytes ends, and
// the port handing each whole answer over once, however the line cut it.
#include "session/framing.h"

#include <gtest/gtest.h>
#include <vector>

#include "obex/packets.h"
#include "support/obex_bytes.h"
#include "support/pseudo_terminal.h"
#include "support/wait.h"
#include "support/window_fixture.h"

namespace {

using platform::AnswerCut;
using Kind = AnswerCut::Kind;
using namespace obexbytes;

struct CutCase {
  const char* name;
  QByteArray waiting;
  Kind kind;
  qsizetype length;  // of the whole answer
};

class FirstAnswer : public ::testing::TestWithParam<CutCase> {};

TEST_P(FirstAnswer, EndsWhereItsFramingSays) {
  const AnswerCut cut = cutFirstAnswer(GetParam().waiting);
  EXPECT_EQ(cut.kind, GetParam().kind);
  if (cut.kind == Kind::Whole) {
    EXPECT_EQ(cut.length, GetParam().length);
  }
}

const QByteArray kMemoryAnswer = memoryAnswer(0xFFFF);

INSTANTIATE_TEST_SUITE_P(
    Framing, FirstAnswer,
    ::testing::Values(CutCase{"Nothing", "", Kind::Incomplete, 0}, CutCase{"ObexWhole", kMemoryAnswer, Kind::Whole, 17},
                      CutCase{"ObexNextAnswerBehind", kMemoryAnswer + bytes({kOk, 0x00, 0x03}), Kind::Whole, 17},
                      CutCase{"ObexLengthNotYetIn", bytes({kContinue}), Kind::Incomplete, 0},
                      CutCase{"ObexBodyNotYetIn", kMemoryAnswer.left(16), Kind::Incomplete, 0},
                      CutCase{"ObexLengthTooShort", bytes({kOk, 0x00, 0x02}), Kind::Unframed, 0},
                      CutCase{"EchoWhole", "AT^SQWE=0\r", Kind::Whole, 10},
                      CutCase{"EchoThenOk", "AT^SQWE=0\r\r\nOK\r\n", Kind::Whole, 10},
                      CutCase{"EchoLowerCase", "at+cmgl=4\r", Kind::Whole, 10},
                      CutCase{"EchoNotYetEnded", "AT^SQ", Kind::Incomplete, 0},
                      CutCase{"Ok", "\r\nOK\r\n", Kind::Whole, 6},
                      CutCase{"OkWithoutLineFeed", "\r\nOK\r", Kind::Incomplete, 0},
                      CutCase{"Error", "\r\nERROR\r\nAT", Kind::Whole, 9},
                      CutCase{"CmsError", "\r\n+CMS ERROR: 304\r\n", Kind::Whole, 19},
                      CutCase{"CmeError", "\r\n+CME ERROR: 4\r\n", Kind::Whole, 17},
                      CutCase{"Connect", "\r\nCONNECT\r\n", Kind::Whole, 11},
                      CutCase{"ConnectWithSpeed", "\r\nCONNECT 115200\r\n", Kind::Whole, 18},
                      CutCase{"Prompt", "\r\n> ", Kind::Whole, 4},
                      CutCase{"ListingWithOk", "\r\n+CMGL: 1,1,,5\r\n0011\r\n\r\nOK\r\n", Kind::Whole, 29},
                      CutCase{"ListingWithoutOk", "\r\n+CMGL: 1,1,,5\r\n0011\r\n", Kind::Incomplete, 0},
                      // "OK" inside a line is text, not the result code
                      CutCase{"OkInsideALine", "\r\n+CSCA: \"OK\"\r\n", Kind::Incomplete, 0},
                      CutCase{"TextOfNoFraming", "<folder-listing>", Kind::Unframed, 0}),
    [](const ::testing::TestParamInfo<CutCase>& test) { return std::string(test.param.name); });

// --- the port with the framing set ---------------------------------------------------

class FramedPort : public ::testing::Test {
 protected:
  void SetUp() override {
    port.setFraming(cutFirstAnswer);
    port.setPortName(phone.devicePath());
    port.open();
    QObject::connect(&port, &platform::TComPort::rxChar,
                     [this](int count) { answers.push_back(port.readText(count)); });
  }

  // Sends `bytes` in pieces of `piece` bytes, `gapMs` apart, as a slow line would.
  void sendInPieces(const QByteArray& bytes, int piece, int gapMs) {
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
      phone.send(bytes.mid(at, piece));
      pumpEvents(gapMs);
    }
  }

  PseudoTerminal phone;
  platform::TComPort port;
  std::vector<QByteArray> answers;
};

TEST_F(FramedPort, AnAnswerInPiecesIsHandedOverOnceWhole) {
  const QByteArray part = listingPart("<folder-listing>");
  sendInPieces(part, 3, 20);
  ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }));
  pumpEvents(30);
  EXPECT_EQ(answers, std::vector<QByteArray>{part});
}

TEST_F(FramedPort, AnswersThatArriveInOneReadAreHandedOverOneByOne) {
  phone.send("AT^SQWE=0\r\r\nOK\r\n" + kMemoryAnswer);
  ASSERT_TRUE(waitUntil([&] { return answers.size() == 3; }));
  EXPECT_EQ(answers, (std::vector<QByteArray>{"AT^SQWE=0\r", "\r\nOK\r\n", kMemoryAnswer}));
  EXPECT_EQ(port.waitingCount(), 0);
}

TEST_F(FramedPort, AnIncompleteAnswerIsNotCountedAsWaiting) {
  phone.send(kMemoryAnswer.left(10));
  pumpEvents(50);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(port.waitingCount(), 0);
  phone.send(kMemoryAnswer.mid(10));
  ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<QByteArray>{kMemoryAnswer});
}

TEST_F(FramedPort, BytesOfNoFramingAreHandedOverWhenTheLineIsQuiet) {
  phone.send("<folder-listing>");
  ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<QByteArray>{"<folder-listing>"});
}

// A pause inside an answer shorter than the answer gap keeps it one answer; a piece that the
// phone never finished is dropped once the line has been quiet for the gap, the port says so,
// and the next answer is not read as its rest.
TEST_F(FramedPort, APieceLeftForTheAnswerGapIsDroppedAndSaidSo) {
  std::vector<int> dropped;
  QObject::connect(&port, &platform::TComPort::incompleteAnswer, [&](int bytes) { dropped.push_back(bytes); });
  phone.send(kMemoryAnswer.left(5));
  pumpEvents(1200);
  phone.send(kMemoryAnswer.mid(5));
  ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<QByteArray>{kMemoryAnswer});

  answers.clear();
  phone.send(kMemoryAnswer.left(5));
  ASSERT_TRUE(waitUntil([&] { return !dropped.empty(); }, platform::kAnswerGapMs + 2000));
  EXPECT_EQ(dropped, std::vector<int>{5});
  EXPECT_FALSE(port.answerUnderWay());
  phone.send("\r\nOK\r\n");
  ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<QByteArray>{"\r\nOK\r\n"});
}

// --- the main window -----------------------------------------------------------------

using WholeAnswers = WindowTest;

// The phone stopped in the middle of an answer: the watchdog leaves the line to the answer
// under way, which ends once the line has been quiet for the answer gap; the piece is not
// taken for an answer, and the user is told that the answer was incomplete.
TEST_F(WholeAnswers, AnAnswerThatNeverCompletesEndsAfterTheAnswerGapWithAWord) {
  w.port->open();
  w.phonePane->setPhoneFreeBytes(1234);
  w.state.phoneReady = 1;
  w.Timer9->setInterval(200);  // the memory query waits 200 + 500 ms for its figure
  w.ZjistiMMCVelikost();
  ASSERT_EQ(phone.take(500), obex::MemoryQueryPacket(obex::Memory::Card, obex::Figure::Free));
  phone.send(kMemoryAnswer.left(10));
  // Its wait runs out with the answer begun: the answer gets the later period.
  ASSERT_TRUE(waitUntil([&] { return w.Timer9->interval() == 3000; }, 2000));
  EXPECT_TRUE(w.Timer9->isActive());
  EXPECT_TRUE(prompts.messages().isEmpty());  // not taken for an answer that never came
  ASSERT_TRUE(waitUntil([&] { return !prompts.messages().isEmpty(); }, platform::kAnswerGapMs + 2000));
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineErrorPrefix) + w.line(kLineAnswerIncomplete)});
  EXPECT_EQ(w.phonePane->phoneFreeBytes(), 1234);        // the piece was no memory figure
  EXPECT_TRUE(w.phonePane->Label2()->text().isEmpty());  // the failure path empties the phone's labels
  EXPECT_FALSE(w.port->isOpen());
}

}  // namespace
