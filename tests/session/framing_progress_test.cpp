// The framing of an AT answer that arrives in pieces: each look goes on from where the last
// stopped and finds the same end as one look at the whole, and an answer given up ends where
// the next command's echo begins.
#include <gtest/gtest.h>

#include "session/framing.h"

namespace {

using platform::AnswerCut;
using platform::FramingProgress;
using Kind = AnswerCut::Kind;

// The answer arriving `piece` bytes at a time, looked at after each piece with one progress.
AnswerCut cutInPieces(const QByteArray& answer, qsizetype piece, FramingProgress& progress) {
  AnswerCut cut{Kind::Incomplete, 0};
  for (qsizetype size = std::min(piece, answer.size());; size = std::min(size + piece, answer.size())) {
    cut = cutFirstAnswer(QByteArrayView(answer).first(size), &progress);
    if (cut.kind != Kind::Incomplete || size == answer.size()) return cut;
  }
}

QByteArray entries(int count, const QByteArray& name = "Jan") {
  QByteArray text;
  for (int i = 1; i <= count; ++i)
    text += "\r\n+CPBR: " + QByteArray::number(i) + ",\"603123456\",129,\"" + name + "\"\r\n";
  return text;
}

struct PieceCase {
  const char* name;
  QByteArray answer;
  Kind kind;
  qsizetype length;
};

class AnswerInPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(AnswerInPieces, EndsWhereOneLookAtTheWholeEnds) {
  const PieceCase& c = GetParam();
  const AnswerCut once = cutFirstAnswer(c.answer);
  EXPECT_EQ(once.kind, c.kind);
  for (qsizetype piece : {1, 2, 3, 7, 64, 1000}) {
    SCOPED_TRACE(piece);
    FramingProgress progress;
    const AnswerCut cut = cutInPieces(c.answer, piece, progress);
    EXPECT_EQ(cut.kind, c.kind);
    if (c.kind == Kind::Whole) {
      EXPECT_EQ(cut.length, c.length);
    }
  }
}

const QByteArray kLongName(300, 'O');  // a line far longer than any result code

INSTANTIATE_TEST_SUITE_P(
    Framing, AnswerInPieces,
    ::testing::Values(PieceCase{"Entries", entries(3) + "\r\nOK\r\n", Kind::Whole, entries(3).size() + 6},
                      PieceCase{"Echo", "AT+CPBR=1,50\r\r\nOK\r\n", Kind::Whole, 13},
                      PieceCase{"Prompt", "\r\n> ", Kind::Whole, 4},
                      PieceCase{"Error", "\r\n+CME ERROR: 21\r\nAT", Kind::Whole, 18},
                      // "OK" at the end of a long line is text, however the line was cut
                      PieceCase{"OkEndsALongLine", "\r\n+CPBR: 1,\"1\",129,\"" + kLongName + "\"OK\r\n",
                                Kind::Incomplete, 0},
                      PieceCase{"LongLinesThenOk", entries(2, kLongName) + "\r\nOK\r\n", Kind::Whole,
                                entries(2, kLongName).size() + 6},
                      PieceCase{"NoEndYet", entries(40), Kind::Incomplete, 0}),
    [](const ::testing::TestParamInfo<PieceCase>& test) { return std::string(test.param.name); });

// The look goes on at the unfinished line: the lines read before are not read again, and of a
// line too long to be a result code only its last byte is looked at again.
TEST(FramingProgress, ResumesAtTheUnfinishedLineOrInsideALongOne) {
  const QByteArray head = entries(2) + "\r\n+CPBR: 3,";
  FramingProgress progress;
  EXPECT_EQ(cutFirstAnswer(head, &progress).kind, Kind::Incomplete);
  EXPECT_EQ(progress.resume, entries(2).size() + 2);
  EXPECT_FALSE(progress.insideLine);
  const QByteArray longer = head + kLongName;
  EXPECT_EQ(cutFirstAnswer(longer, &progress).kind, Kind::Incomplete);
  EXPECT_TRUE(progress.insideLine);
  EXPECT_EQ(progress.resume, longer.size() - 1);
  const QByteArray ended = longer + "\r\n\r\nOK\r\n";
  const AnswerCut cut = cutFirstAnswer(ended, &progress);
  EXPECT_EQ(cut.kind, Kind::Whole);
  EXPECT_EQ(cut.length, ended.size());
}

// An answer the port gave up ends at its own result code, or where the echo of the next
// command begins: the phone has gone on to it.
TEST(FramingProgress, AnAnswerGivenUpEndsAtTheNextEcho) {
  FramingProgress progress;
  progress.givenUp = true;
  const QByteArray stream = entries(3);
  const AnswerCut atEcho = cutFirstAnswer(stream + "AT+CMEE=1\r\r\nOK\r\n", &progress);
  EXPECT_EQ(atEcho.kind, Kind::Whole);
  EXPECT_EQ(atEcho.length, stream.size());
  FramingProgress ordinary;
  EXPECT_EQ(cutFirstAnswer(stream + "AT+CMEE=1\r\r\nOK\r\n", &ordinary).length, stream.size() + 16);
}

}  // namespace
