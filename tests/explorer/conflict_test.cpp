// The rule a copy follows for a file its target already holds.
#include <gtest/gtest.h>

#include "explorer/conflict.h"
#include "platform/Prompts.h"

using platform::OverwriteAnswer;

namespace {

// Runs conflictRule() with a scripted answer and checks the action it returns and the flags it
// leaves for the next conflict. Flags stands for the memory of one whole copy; what memory()
// returns writes back into it, so the object must outlive the call.
struct Flags {
  quint8 ask = 1, skipAll = 0, answer = 0;
  OverwriteMemory memory() { return {ask, skipAll, answer}; }
};

}  // namespace

TEST(ConflictRule, EachAnswerAndWhatItLeavesForTheNextConflict) {
  struct Case {
    OverwriteAnswer answer;
    ConflictAction action;
    quint8 askAfter, skipAllAfter;
  };
  const Case cases[] = {
      {OverwriteAnswer::Yes, ConflictAction::Overwrite, 1, 0},
      {OverwriteAnswer::YesToAll, ConflictAction::Overwrite, 0, 0},
      {OverwriteAnswer::No, ConflictAction::Skip, 1, 0},
      {OverwriteAnswer::NoToAll, ConflictAction::Skip, 0, 1},
      {OverwriteAnswer::Cancel, ConflictAction::Stop, 1, 0},
  };
  for (const Case& c : cases) {
    // New flags for each case, so that no "to all" answer reaches the next one.
    Flags flags;
    int asked = 0;
    const auto ask = [&] {
      ++asked;
      return static_cast<int>(c.answer);
    };
    EXPECT_EQ(conflictRule(true, flags.memory(), ask), c.action) << int(c.answer);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(flags.ask, c.askAfter) << int(c.answer);
    EXPECT_EQ(flags.skipAll, c.skipAllAfter) << int(c.answer);
  }
}

TEST(ConflictRule, AfterToAllNothingIsAskedAgain) {
  for (const OverwriteAnswer toAll : {OverwriteAnswer::YesToAll, OverwriteAnswer::NoToAll}) {
    Flags flags;
    int asked = 0;
    const auto ask = [&] {
      ++asked;
      return static_cast<int>(toAll);
    };
    // Only this call may ask. The next two must find the same action from the flags: YesToAll
    // leaves ask 0 and skipAll 0, NoToAll leaves ask 0 and skipAll 1.
    const ConflictAction first = conflictRule(true, flags.memory(), ask);
    EXPECT_EQ(conflictRule(true, flags.memory(), ask), first);
    EXPECT_EQ(conflictRule(true, flags.memory(), ask), first);
    EXPECT_EQ(asked, 1);
  }
}

TEST(ConflictRule, ANewNameIsCopiedWithoutAQuestion) {
  Flags flags;
  // The state that NoToAll leaves. It must not hold back a file the target does not have yet.
  flags.skipAll = 1;
  EXPECT_EQ(conflictRule(false, flags.memory(), [] { return 2; }), ConflictAction::Copy);
}
