/*
 * Checks how a UIRoutineBehavior starts, parks, resumes and drops the coroutines registered with
 * it. The tests hand it a Steps routine that writes to a log around its waits, advance time with
 * StepSeconds, then compare the log and CoroutineCollection. The routine holds a bare pointer to
 * the fixture's log, so the log must outlive the last step that can still run.
 */
#include "game/ui/ui_routine_behavior.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

namespace {

class Worker : public UIRoutineBehavior {};

// A worker that writes each completed step.
sw::Routine Steps(std::vector<std::string>* log, std::string name, float waitS) {
  // The name is taken by value because the coroutine keeps its own copy across the waits; a
  // reference to a caller's temporary would dangle after the first one.
  log->push_back(name + ":1");
  co_await sw::WaitSeconds(waitS);
  log->push_back(name + ":2");
  co_await sw::WaitSeconds(waitS);
  log->push_back(name + ":3");
}

class ManagedRoutines : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    worker = sw::GameObject::Create("Worker")->AddComponent<Worker>();
  }
  Worker* worker = nullptr;
  std::vector<std::string> log;
};

TEST_F(ManagedRoutines, AWorkerRunsToItsEndAndLeavesTheCollection) {
  worker->StartManagedCoroutine(Steps(&log, "a", 0.1f));
  EXPECT_EQ(log, std::vector<std::string>{"a:1"}) << "the first step runs inside the start";
  ASSERT_EQ(worker->CoroutineCollection().size(), 1u);
  // Two waits of 0.1 s need about 0.2 s, so half a second covers both and the frame rounding.
  StepSeconds(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:2", "a:3"}));
  EXPECT_TRUE(worker->CoroutineCollection().empty());
}

// Starting a second managed routine stops the waiting first one; it goes on
// only at the next refresh and then skips the rest of its wait.
TEST_F(ManagedRoutines, StartingAnotherStopsTheWaitingOneUntilTheNextRefresh) {
  worker->StartManagedCoroutine(Steps(&log, "a", 10.0f));
  worker->StartManagedCoroutine(Steps(&log, "b", 0.1f));
  StepSeconds(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "b:2", "b:3"}));
  ASSERT_EQ(worker->CoroutineCollection().size(), 1u) << "a stays registered";

  worker->RefreshAllManagedCoroutines();
  EXPECT_EQ(log.back(), "a:2") << "the abandoned ten-second wait is skipped";
  // The refresh put the routine into its second ten-second wait, which 11 s outlasts.
  StepSeconds(11.0);
  EXPECT_EQ(log.back(), "a:3");
  EXPECT_TRUE(worker->CoroutineCollection().empty());
}

TEST_F(ManagedRoutines, TheSameWorkerStartedTwiceHasOneEntry) {
  sw::Routine steps = Steps(&log, "a", 0.1f);
  worker->StartManagedCoroutine(steps);
  // Both starts get the same handle, so this one resumes the routine already in the collection: it
  // leaves its 0.1 s wait at once and logs a:2 with no time passed.
  worker->StartManagedCoroutine(steps);
  EXPECT_EQ(worker->CoroutineCollection().size(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:2"})) << "restarted after its last completed step";
  StepSeconds(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:2", "a:3"}));
  EXPECT_TRUE(worker->CoroutineCollection().empty());
}

TEST_F(ManagedRoutines, ARoutineStartedWhileInactiveWaitsForTheObjectToBecomeActive) {
  worker->gameObject()->SetActive(false);
  worker->StartManagedCoroutine(Steps(&log, "a", 0.1f));
  StepSeconds(0.5);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(worker->CoroutineCollection().size(), 1u);
  // Activation steps the routine inside this call, so a:1 is there before another frame runs.
  worker->gameObject()->SetActive(true);
  EXPECT_EQ(log, std::vector<std::string>{"a:1"});
  StepSeconds(0.5);
  EXPECT_EQ(log.back(), "a:3");
}

TEST_F(ManagedRoutines, DisablingSuspendsAndEnablingResumesAfterTheLastCompletedStep) {
  worker->StartManagedCoroutine(Steps(&log, "a", 1.0f));
  // 1.2 s is past the first one-second wait and 0.8 s short of the end of the second.
  StepSeconds(1.2);
  ASSERT_EQ(log.back(), "a:2");
  worker->gameObject()->SetActive(false);
  StepSeconds(3.0);
  EXPECT_EQ(log.back(), "a:2") << "nothing runs while disabled";
  worker->gameObject()->SetActive(true);
  EXPECT_EQ(log.back(), "a:3") << "the wait it was in is dropped";
  EXPECT_TRUE(worker->CoroutineCollection().empty());
}

TEST_F(ManagedRoutines, SuspendStopsEverythingAndKeepsTheEntries) {
  worker->StartManagedCoroutine(Steps(&log, "a", 0.1f));
  worker->SuspendManagedCorutines();
  StepSeconds(0.5);
  EXPECT_EQ(log, std::vector<std::string>{"a:1"});
  EXPECT_EQ(worker->CoroutineCollection().size(), 1u);
  // A refresh while one is running does not step it twice.
  worker->RefreshAllManagedCoroutines();
  // If this second call stepped the routine again, it would cut the new wait short and log a:3.
  worker->RefreshAllManagedCoroutines();
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:2"}));
}

TEST_F(ManagedRoutines, AFinishedWorkerStartedAgainEndsAtOnce) {
  sw::Routine steps = Steps(&log, "a", 0.0f);
  worker->StartManagedCoroutine(steps);
  StepSeconds(0.2);
  ASSERT_TRUE(steps.IsDone());
  // A finished routine has no step left, so the log stays at three lines and no entry remains.
  worker->StartManagedCoroutine(steps);
  EXPECT_TRUE(worker->CoroutineCollection().empty());
  EXPECT_EQ(log.size(), 3u);
}

}  // namespace
