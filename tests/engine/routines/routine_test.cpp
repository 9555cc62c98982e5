/*
 * Drives coroutine routines through the engine frame by frame and checks when each of their steps
 * runs and what ends them. The routine bodies write to a log or count their steps, the tests
 * advance time with Step and StepSeconds, and the log or count then shows what ran. Starting a
 * routine runs it at once up to its first wait, so a counter shows one more than the frames
 * stepped. Routines::Start gives a routine to a component, while Routines::Run leaves it free or
 * binds it to a game object. Several tests change the global time scale or real-time rule, which
 * other routines would feel too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/routines/routine.h"
#include "tests/support/engine_fixture.h"

namespace sw {
namespace {

using ::testing::ElementsAre;

// An empty component, needed because Routines::Start takes a component as the owner.
class Host : public Component {};

class RoutineTest : public test::EngineTest {
 protected:
  // Coroutines keep a reference to this log across their waits, so it is a member of the fixture,
  // which outlives the test body.
  std::vector<std::string> log;
};

Routine Steps(std::vector<std::string>& log) {
  log.push_back("a");
  co_await NextFrame();
  log.push_back("b");
  co_await WaitSeconds(0.5f);
  log.push_back("c");
}

TEST_F(RoutineTest, FirstStepRunsInsideStartThenWaitsFramesAndSeconds) {
  auto* host = GameObject::Create("h")->AddComponent<Host>();
  Routine r = Routines::Start(host, Steps(log));
  EXPECT_THAT(log, ElementsAre("a"));
  Step();
  EXPECT_THAT(log, ElementsAre("a", "b"));
  // 0.45 s falls short of the 0.5 s wait; the further 0.1 s brings it to 0.55 s and past it.
  StepSeconds(0.45);
  EXPECT_EQ(log.size(), 2u);
  StepSeconds(0.1);
  EXPECT_THAT(log, ElementsAre("a", "b", "c"));
  EXPECT_TRUE(r.IsDone());
  // A routine that ran to its end leaves its host's count without being stopped.
  EXPECT_EQ(host->routineCount(), 0u);
}

// Never ends by itself. The first increment happens inside the start, so after k frames n is k +
// 1.
Routine Counter(int& n) {
  for (;;) {
    ++n;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, GameSecondsFollowTimeScaleRealSecondsDoNot) {
  bool game = false, real = false;
  // The coroutine reads its captures through the lambda object, so the lambda is kept in a named
  // variable that lives as long as the waits do.
  auto waitGame = [&]() -> Routine {
    co_await WaitSeconds(1.0f);
    game = true;
  };
  auto waitReal = [&]() -> Routine {
    co_await WaitRealSeconds(1.0f);
    real = true;
  };
  Routines::Run(waitGame());
  Routines::Run(waitReal());
  // At scale 0 the game clock stands still: the 1.1 s below finish the real wait and add nothing
  // to the game wait, which needs the second 1.1 s.
  Time::SetTimeScale(0.0f);
  StepSeconds(1.1);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  Time::SetTimeScale(1.0f);
  StepSeconds(1.1);
  EXPECT_TRUE(game);
}

TEST_F(RoutineTest, WaitsOfObjectsOnRealTimeRunWhilePausedOthersWait) {
  // The rule the UI installs, here: objects named "Screen" run on real time.
  Time::SetRealTimeRule([](const Object* o) {
    // The rule may be asked about a game object or about a component; a component is judged by the
    // object it sits on.
    const auto* go = dynamic_cast<const GameObject*>(o);
    if (const auto* c = dynamic_cast<const Component*>(o)) go = c->gameObject();
    return go && go->name() == "Screen";
  });
  auto* screen = GameObject::Create("Screen")->AddComponent<Host>();
  GameObject* crate = GameObject::Create("Crate");
  auto* world = crate->AddComponent<Host>();
  bool onScreen = false, inWorld = false, boundToScreen = false;
  // Captures nothing and takes its flag as a parameter, so each of the three calls makes a
  // separate routine with its own flag.
  auto wait = [](bool& done) -> Routine {
    co_await WaitSeconds(0.5f);
    done = true;
  };
  Routines::Start(screen, wait(onScreen));
  Routines::Start(world, wait(inWorld));
  Routines::Run(wait(boundToScreen), Segment::Update, screen->gameObject());
  Time::SetTimeScale(0.0f);
  StepSeconds(0.6);
  EXPECT_TRUE(onScreen) << "a screen's wait ran out while paused";
  EXPECT_TRUE(boundToScreen) << "so did a routine bound to the screen";
  EXPECT_FALSE(inWorld) << "the world's wait stands still";
  Time::SetTimeScale(1.0f);
  StepSeconds(0.6);
  EXPECT_TRUE(inWorld);
  // The rule is global and would otherwise still apply in the tests that follow.
  Time::SetRealTimeRule(nullptr);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsComponentRoutines) {
  GameObject* go = GameObject::Create("h");
  auto* host = go->AddComponent<Host>();
  int n = 0;
  Routines::Start(host, Counter(n));
  Step(2);
  EXPECT_EQ(n, 3);
  // No frame runs between the two calls, so the routines must end at the deactivation itself and
  // not at a check in the next frame.
  go->SetActive(false);
  go->SetActive(true);
  Step(3);
  EXPECT_EQ(n, 3) << "reactivation does not restart routines";
  EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineCountFollowsStartsStopsAndDeactivation) {
  GameObject* go = GameObject::Create("h");
  auto* host = go->AddComponent<Host>();
  int a = 0, b = 0, c = 0;
  Routine first = Routines::Start(host, Counter(a));
  Routines::Start(host, Counter(b));
  Routines::Run(Counter(c), Segment::Update, go);  // bound to the object, not owned by the component
  // Two and not three: the routine bound with Run is not counted for the component.
  EXPECT_EQ(host->routineCount(), 2u);
  Routines::Stop(first);
  Routines::Stop(first);
  EXPECT_EQ(host->routineCount(), 1u) << "a second stop changes nothing";
  // A stopped routine can be started again through its old handle, and it counts for the host
  // again.
  Routines::Start(host, first);
  EXPECT_EQ(host->routineCount(), 2u);
  go->SetActive(false);
  EXPECT_EQ(host->routineCount(), 0u);
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefused) {
  ScopedLogCapture capture;
  GameObject* go = GameObject::Create("h");
  auto* host = go->AddComponent<Host>();
  go->SetActive(false);
  int n = 0;
  Routine r = Routines::Start(host, Counter(n));
  // Refused means that not even the first step ran; a normal start would have made n 1 already.
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(r.IsRunning());
  EXPECT_TRUE(capture.Contains("inactive"));
}

TEST_F(RoutineTest, BoundRoutineEndsWhenItsObjectIsDeactivatedOrDestroyed) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  int na = 0, nb = 0;
  Routine ra = Routines::Run(Counter(na), Segment::Update, a);
  Routine rb = Routines::Run(Counter(nb), Segment::Update, b);
  Step();
  // Both counters stand at 2 here, one from the start and one from the frame. The three frames
  // below must add nothing, whether the object was deactivated or destroyed.
  a->SetActive(false);
  Destroy(b);
  Step(3);
  EXPECT_EQ(na, 2);
  EXPECT_EQ(nb, 2) << "destroyed at the end of the frame it ran in";
  EXPECT_FALSE(ra.IsRunning());
  EXPECT_FALSE(rb.IsRunning());
}

Routine Child(std::vector<std::string>& log) {
  log.push_back("child-1");
  co_await NextFrame();
  log.push_back("child-2");
}

// Awaiting a child runs the child's first step inside the parent's own step, so no frame is lost
// on the way in or out.
Routine Parent(std::vector<std::string>& log) {
  log.push_back("parent-1");
  co_await Child(log);
  log.push_back("parent-2");
  co_await Child(log);  // a fresh child each time
  log.push_back("parent-3");
}

TEST_F(RoutineTest, NestedRoutineResumesItsParentWhenItEnds) {
  Routines::Run(Parent(log));
  EXPECT_THAT(log, ElementsAre("parent-1", "child-1"));
  Step();
  // One frame logs three entries: the first child ends, the parent goes on, and the second child
  // starts at once.
  EXPECT_THAT(log, ElementsAre("parent-1", "child-1", "child-2", "parent-2", "child-1"));
  Step();
  EXPECT_EQ(log.back(), "parent-3");
}

Routine Sequence(std::vector<std::string>& log) {
  log.push_back("1");
  co_await WaitSeconds(10.0f);
  log.push_back("2");
  co_await NextFrame();
  log.push_back("3");
}

TEST_F(RoutineTest, StoppedRoutineStartedAgainContinuesAfterItsLastStep) {
  Routine r = Routines::Run(Sequence(log));
  Step(2);
  Routines::Stop(r);
  EXPECT_FALSE(r.IsRunning());
  Step(5);
  EXPECT_THAT(log, ElementsAre("1"));
  // Running the handle again continues behind the co_await where it stopped, so "2" is logged
  // inside this call although hardly any of the ten seconds have passed.
  Routines::Run(r);  // the ten-second wait is abandoned
  EXPECT_THAT(log, ElementsAre("1", "2"));
  Step();
  EXPECT_THAT(log, ElementsAre("1", "2", "3"));
}

TEST_F(RoutineTest, PhysicsSegmentCountsStepsAndEndOfFrameComesAfterUpdate) {
  int steps = 0;
  Routines::Run(Counter(steps), Segment::FixedUpdate);
  // 6 frames of 1/60 s = 0.1 s = 5 physics steps (plus the first step at start).
  Step(6);
  EXPECT_EQ(steps, 6);

  std::vector<std::string> order;
  auto endOfFrame = [&]() -> Routine {
    co_await EndOfFrame();
    order.push_back("end");
    co_await NextPhysicsStep();
    order.push_back("physics");
  };
  Routines::Run(endOfFrame());
  EXPECT_TRUE(order.empty());
  Step();
  EXPECT_THAT(order, ElementsAre("end"));
  // One frame of 1/60 s is shorter than a 0.02 s physics step and may hold none; two frames, 0.033
  // s, hold at least one.
  Step(2);
  EXPECT_THAT(order, ElementsAre("end", "physics"));
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
  bool flag = false, done = false;
  auto r = [&]() -> Routine {
    co_await WaitUntil([&] { return flag; });
    done = true;
  };
  Routines::Run(r());
  Step(3);
  EXPECT_FALSE(done);
  flag = true;
  Step();
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
  ScopedLogCapture capture;
  int n = 0;
  auto bad = []() -> Routine {
    // The wait makes the exception rise in a later frame, where the scheduler has to catch it, and
    // not inside Run.
    co_await NextFrame();
    throw std::runtime_error("bad step");
  };
  Routine r = Routines::Run(bad());
  Routines::Run(Counter(n));
  Step(2);
  EXPECT_TRUE(r.IsDone());
  EXPECT_TRUE(capture.Contains("bad step"));
  // The counter was started after the failing routine and still got both frames: 1 + 2 = 3.
  EXPECT_EQ(n, 3);
}

// Starts a half-second wait from its first physics step, as a trigger does.
class WaitFromPhysics : public Component {
 public:
  // Stays -1 until the wait is over, so a wait that never ends fails the comparison in the test.
  int framesWaited = -1;
  int started = -1;

 protected:
  void FixedUpdate() override {
    // FixedUpdate comes once per physics step, but only the first one may begin the wait.
    if (started >= 0) return;
    started = static_cast<int>(Time::frameCount());
    Routines::Start(this, Wait());
  }

 private:
  Routine Wait() {
    co_await WaitSeconds(0.5f);
    framesWaited = static_cast<int>(Time::frameCount()) - started;
  }
};

TEST_F(RoutineTest, AfterHoursOfFramesAWaitBegunInAPhysicsStepLastsItsLength) {
  // Frames of a 60 Hz display (a length no binary fraction gives exactly),
  // physics at its 50 Hz step: three hours of a session. A float sum of the
  // frames fell behind the sum of the steps by seconds, and a wait begun in
  // a step (a trigger's) ran late by as much.
  const double frame = 1.0 / 60.0;
  // 648000 frames, or 10800 s. Near that value a float can only hold steps of about 0.001 s, so
  // adding 1/60 s to one again and again would drift.
  const int frames = 3 * 3600 * 60;
  for (int i = 0; i < frames; ++i) Engine::Get().Tick(frame);
  EXPECT_NEAR(Time::time(), frames * frame, 0.01);
  EXPECT_NEAR(Time::fixedTime(), Time::time(), Time::fixedDeltaTime());

  // Created only after the long run, so that its wait begins at a large clock value.
  auto* waiter = GameObject::Create("Waiter")->AddComponent<WaitFromPhysics>();
  // One second is enough for the first physics step and the roughly 30 frames of the wait.
  for (int i = 0; i < 60; ++i) Engine::Get().Tick(frame);
  ASSERT_GE(waiter->started, 0);
  EXPECT_NEAR(waiter->framesWaited, 30, 2) << "half a second is about 30 frames";
}

}  // namespace
}  // namespace sw
