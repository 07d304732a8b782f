// Task: values and errors pass to the awaiting task, waits end from the event loop, a
// destroyed task is never resumed, and a request to stop reaches the wait under way.
#include "core/task.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/wait.h"

namespace {

Task<int> answerAfter(int milliseconds, int value) {
  co_await Delay(milliseconds);
  co_return value;
}

Task<int> failAfter(int milliseconds) {
  co_await Delay(milliseconds);
  throw std::runtime_error("the phone went away");
}

// Adds what two awaited tasks give, and notes an error of the second.
Task<void> sum(int& total, std::string& error) {
  total = co_await answerAfter(1, 2);
  total += co_await answerAfter(0, 3);
  try {
    total += co_await failAfter(1);
  } catch (const std::runtime_error& thrown) {
    error = thrown.what();
  }
}

Task<void> waitThenMark(int milliseconds, bool& resumed) {
  co_await Delay(milliseconds);
  resumed = true;
}

// Waits long in an awaited task; notes whether the wait saw the request to stop and which
// context it ran in.
Task<void> innerWait(bool& sawStop, TaskContext*& inner) {
  TaskContext& here = co_await CurrentContext();
  inner = &here;
  co_await Delay(60'000);
  sawStop = here.stopRequested();
}

Task<void> outerWait(bool& sawStop, TaskContext*& inner, bool& ended) {
  co_await innerWait(sawStop, inner);
  ended = true;
}

}  // namespace

TEST(Task, GivesValuesAndErrorsToTheTaskThatAwaitsIt) {
  int total = 0;
  std::string error;
  Task<void> task = sum(total, error);
  task.start();
  EXPECT_FALSE(task.done());  // it waits for the event loop
  ASSERT_TRUE(waitUntil([&] { return task.done(); }, 2000));
  EXPECT_EQ(total, 5);
  EXPECT_EQ(error, "the phone went away");
}

TEST(Task, AnErrorNotCaughtReachesTheOneWhoAwaitsTheEnd) {
  Task<int> task = failAfter(0);
  task.start();
  ASSERT_TRUE(waitUntil([&] { return task.done(); }, 2000));
  EXPECT_THROW(task.await_resume(), std::runtime_error);
}

TEST(Task, ATaskDestroyedWhileItWaitsIsNeverResumed) {
  bool resumed = false;
  {
    Task<void> task = waitThenMark(5, resumed);
    task.start();
  }
  pumpEvents(50);
  EXPECT_FALSE(resumed);
}

TEST(Task, CancelEndsTheWaitOfTheTaskItAwaits) {
  bool sawStop = false;
  bool ended = false;
  TaskContext* inner = nullptr;
  Task<void> task = outerWait(sawStop, inner, ended);
  task.start();
  EXPECT_EQ(inner, &task.context());  // an awaited task runs in its caller's context
  pumpEvents(20);
  EXPECT_FALSE(ended);
  task.cancel();
  EXPECT_FALSE(ended);  // the wait ends from the event loop, not inside cancel()
  ASSERT_TRUE(waitUntil([&] { return ended; }, 2000));
  EXPECT_TRUE(sawStop);
}

TEST(Task, ATaskAskedToStopBeforeItStartsDoesNotWait) {
  bool resumed = false;
  Task<void> task = waitThenMark(60'000, resumed);
  task.cancel();
  task.start();
  ASSERT_TRUE(waitUntil([&] { return resumed; }, 2000));
  EXPECT_TRUE(task.stopRequested());
}
