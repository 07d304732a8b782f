// The connecting sequence's steps and where each send leads.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "jobs/ConnectSequence.h"

namespace {

using Step = ConnectSequence::Step;

// A connection from "+++" to the listing, step by step, as the sends move it on.
TEST(ConnectSequence, RunsFromTheEscapeToTheListingAndEnds) {
  ConnectSequence sequence;
  EXPECT_EQ(sequence.step(), Step::Idle);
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
  }
}

// Command lines sent outside a connection (the SMS page's) count the step on as well: from
// rest they lead to the escape step, and through the job starters' steps.
TEST(ConnectSequence, EachCommandLineCountsTheStepOnAndItWrapsAfterTheLastValue) {
  ConnectSequence sequence;
  sequence.commandLineSent();
  EXPECT_EQ(sequence.step(), Step::ToAtMode);
  sequence.start(Step::Listing);
  sequence.commandLineSent();
  EXPECT_EQ(sequence.step(), Step::DeleteOnPhone);
  sequence.start(Step{255});
  sequence.commandLineSent();
  EXPECT_EQ(sequence.step(), Step::Idle);
}

TEST(ConnectSequence, StopsFromAnyStep) {
  for (const Step from : {Step::ToAtMode, Step::Walk, Step::Listing, Step::RenameOnPhone, Step::SmsConnect}) {
    ConnectSequence sequence;
    sequence.start(from);
    sequence.stop();
    EXPECT_EQ(sequence.step(), Step::Idle);
  }
}

// Steps 1 to 4 are run by the transfer dialog's timer too; the others are each timer's own.
TEST(ConnectSequence, SharesStepsOneToFour) {
  for (int step = 0; step < 256; ++step) {
    ConnectSequence sequence;
    sequence.start(Step(step));
    EXPECT_EQ(sequence.atSharedStep(), step >= 1 && step <= 4) << step;
    EXPECT_EQ(ConnectSequence::isSharedStep(Step(step)), step >= 1 && step <= 4) << step;
  }
}

}  // namespace
