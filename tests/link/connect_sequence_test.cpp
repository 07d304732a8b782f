// The connecting sequence's steps and where each send leads, on the shared step byte.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "jobs/ConnectSequence.h"

namespace {

using Step = ConnectSequence::Step;

// A connection from "+++" to the listing, step by step, as the sends move it on.
TEST(ConnectSequence, RunsFromTheEscapeToTheListingAndEnds) {
  quint8 commandStep = 0;
  ConnectSequence sequence(commandStep);
  sequence.start(Step::ToAtMode);
  const std::vector<std::pair<std::function<void()>, Step>> moves = {
      {[&] { sequence.commandLineSent(); }, Step::ToObexMode},
      {[&] { sequence.commandLineSent(); }, Step::Connect},
      {[&] { sequence.packetSent(); }, Step::Walk},
      {[&] { sequence.walkEnded(); }, Step::Listing},
      {[&] { sequence.packetSent(); }, Step::Idle},
  };
  for (const auto& [move, next] : moves) {
    move();
    EXPECT_EQ(sequence.step(), next);
    EXPECT_EQ(commandStep, quint8(next)) << "the transfer dialog reads the step from the shared byte";
  }
}

TEST(ConnectSequence, TheStepIsAByteThatWrapsAfterACommandLine) {
  quint8 commandStep = 255;
  ConnectSequence sequence(commandStep);
  sequence.commandLineSent();
  EXPECT_EQ(sequence.step(), Step::Idle);
}

TEST(ConnectSequence, StopsFromAnyStep) {
  for (const Step from : {Step::ToAtMode, Step::Walk, Step::Listing, Step::SmsConnect}) {
    quint8 commandStep = 0;
    ConnectSequence sequence(commandStep);
    sequence.start(from);
    sequence.stop();
    EXPECT_EQ(commandStep, 0);
  }
}

// Steps 1 to 4 are run by the transfer dialog's timer too; the others are each timer's own.
TEST(ConnectSequence, SharesStepsOneToFour) {
  for (int step = 0; step < 256; ++step)
    EXPECT_EQ(ConnectSequence::isSharedStep(quint8(step)), step >= 1 && step <= 4) << step;
}

}  // namespace
