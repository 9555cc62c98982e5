// The animator on a small controller whose one bone shows which clip plays
// and where (its x is the clip's base plus its normalised time), driven
// through the engine's frames.
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "tests/support/engine_fixture.h"

namespace sw {
namespace {

// x = base + t; the bone's y and rotation stay at rest.
AnimationClip Clip(float base, float length, bool loop, std::vector<ClipEvent> events = {}) {
  AnimationClip clip;
  clip.length = length;
  clip.loop = loop;
  clip.events = std::move(events);
  clip.sample = [base](float t, PoseSpan pose) { pose[0].position.x = base + t; };
  return clip;
}

//   Loop     x = 0 + t, 1 s, event "Loop40" at 0.4         (entry)
//   Short    x = 100 + t, 0.5 s, events "Start" at 0, "End" at 1
//   Once     x = 10 + t, one-shot 0.5 s, "Half" at 0.5, "Done" at 1   --exit-->  After
//   After    x = 20 + t, 1 s
//   Final    x = 30 + t, one-shot 0.5 s, no exit
//   Fade     x = 50 constant, reached with a 0.2 s cross-fade
// Loop --Go--> Once; Short, After --Back--> Loop; any --ToShort--> Short (not
// to itself); any --Restart--> Loop (to itself too); Loop --End--> Final;
// Loop --Blend--> Fade.
std::shared_ptr<const AnimatorController> TestController() {
  auto c = std::make_shared<AnimatorController>(std::vector<std::string>{"Bone"});
  c->AddState("Loop", Clip(0, 1.0f, true, {{0.4f, "Loop40"}}));
  c->AddState("Short", Clip(100, 0.5f, true, {{1.0f, "End"}, {0.0f, "Start"}}));
  c->AddState("Once", Clip(10, 0.5f, false, {{0.5f, "Half"}, {1.0f, "Done"}}));
  c->AddState("After", Clip(20, 1.0f, true));
  c->AddState("Final", Clip(30, 0.5f, false));
  AnimationClip still;
  still.sample = [](float, PoseSpan pose) { pose[0].position.x = 50; };
  c->AddState("Fade", still);
  c->SetEntryState("Loop");
  c->AddTransition("Loop", "Go", "Once", 0);
  c->AddExitTransition("Once", "After", 0);
  c->AddTransition("Short", "Back", "Loop", 0);
  c->AddTransition("After", "Back", "Loop", 0);
  c->AddAnyStateTransition("ToShort", "Short", 0, false);
  c->AddAnyStateTransition("Restart", "Loop", 0, true);
  c->AddTransition("Loop", "End", "Final", 0);
  c->AddTransition("Loop", "Blend", "Fade", 0.2f);
  return c;
}

class AnimatorTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    GameObject* root = GameObject::Create("Rig");
    bone = GameObject::Create("Bone", GameObject::Create("Hips", root->transform())->transform())->transform();
    bone->SetLocalPosition({0, 2, 0});
    anim = root->AddComponent<Animator>(TestController());
    anim->OnAnimationEvent += [this](const std::string& name) { events.push_back(name); };
  }
  void TearDown() override {
    Time::SetMaximumDeltaTime(0.3333333f);
    Time::SetTimeScale(1.0f);
    test::EngineTest::TearDown();
  }
  float x() const { return bone->localPosition().x; }
  int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
  /// Enters a state by its trigger and plays one frame in it.
  void Reach(const char* trigger) {
    anim->SetTrigger(trigger);
    Step(1);
  }
  /// Plays `seconds` in frames of `dt`, or in one frame when `dt` is longer
  /// (frames longer than the engine's usual cap allowed).
  static void Play(double seconds, double dt) {
    dt = std::min(dt, seconds);
    Time::SetMaximumDeltaTime(std::max(0.3333333f, static_cast<float>(dt) + 1.0f));
    const int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) Engine::Get().Tick(dt);
  }

  Transform* bone = nullptr;
  Animator* anim = nullptr;
  std::vector<std::string> events;
};

// ---- states and triggers --------------------------------------------------------

TEST_F(AnimatorTest, StartsInTheEntryStateAtRestPlusItsPose) {
  EXPECT_TRUE(anim->IsInState("Loop"));
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);
  EXPECT_FLOAT_EQ(x(), 0.0f);
  EXPECT_FLOAT_EQ(bone->localPosition().y, 2.0f) << "the rest placement stays under the pose";
  StepSeconds(0.25);
  EXPECT_NEAR(anim->normalizedTime(), 0.25f, 1e-3f);
  EXPECT_NEAR(x(), 0.25f, 1e-3f);
}

TEST_F(AnimatorTest, ATriggerSetTwiceBeforeItIsTakenFiresOnce) {
  anim->SetTrigger("Go");
  anim->SetTrigger("Go");
  Step(1);
  EXPECT_TRUE(anim->IsInState("Once"));
  EXPECT_FALSE(anim->IsTriggerSet("Go"));
  StepSeconds(0.6);  // the one-shot ends: on to After
  ASSERT_TRUE(anim->IsInState("After"));
  Reach("Back");
  ASSERT_TRUE(anim->IsInState("Loop"));
  Step(10);
  EXPECT_TRUE(anim->IsInState("Loop")) << "the second Go was not kept for later";
}

struct PendingCase {
  const char* name;
  bool reset;
  const char* expected;
};

class AnimatorPendingTrigger : public AnimatorTest, public ::testing::WithParamInterface<PendingCase> {};

// A trigger with no way out of the current state stays set and fires once a
// state that has one is reached, unless it was reset in between.
TEST_P(AnimatorPendingTrigger, WaitsForAStateThatTakesItUnlessReset) {
  Reach("ToShort");
  ASSERT_TRUE(anim->IsInState("Short"));
  anim->SetTrigger("Go");
  Step(5);
  EXPECT_TRUE(anim->IsInState("Short"));
  EXPECT_TRUE(anim->IsTriggerSet("Go"));
  if (GetParam().reset) anim->ResetTrigger("Go");
  Reach("Back");
  EXPECT_TRUE(anim->IsInState("Loop"));
  Step(1);
  EXPECT_TRUE(anim->IsInState(GetParam().expected));
  EXPECT_FALSE(anim->IsTriggerSet("Go"));
}

INSTANTIATE_TEST_SUITE_P(Triggers, AnimatorPendingTrigger,
                         ::testing::Values(PendingCase{"KeptFiresLater", false, "Once"},
                                           PendingCase{"ResetNeverFires", true, "Loop"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateAndComeFirst) {
  for (const char* via : {"", "Go", "End"}) {
    anim->Play("Loop");
    if (*via) Reach(via);
    Reach("ToShort");
    EXPECT_TRUE(anim->IsInState("Short")) << "from the state reached by " << via;
  }
  // Set in the same frame as a trigger of the current state: the any-state one wins.
  anim->Play("Loop");
  anim->SetTrigger("Go");
  anim->SetTrigger("ToShort");
  Step(1);
  EXPECT_TRUE(anim->IsInState("Short"));
  EXPECT_TRUE(anim->IsTriggerSet("Go")) << "one transition per frame; Go waits";
}

TEST_F(AnimatorTest, AnyStateTransitionToSelfRestartsOnlyWhereAllowed) {
  StepSeconds(0.5);
  Reach("Restart");  // Loop to Loop: allowed, so playback starts over
  EXPECT_TRUE(anim->IsInState("Loop"));
  EXPECT_LT(anim->normalizedTime(), 0.05f);

  Reach("ToShort");
  StepSeconds(0.1);
  const float before = anim->normalizedTime();
  Reach("ToShort");  // Short to Short: not allowed, the trigger stays set
  EXPECT_GT(anim->normalizedTime(), before);
  EXPECT_TRUE(anim->IsTriggerSet("ToShort"));
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
  ScopedLogCapture log;
  anim->SetTrigger("Jump");
  anim->SetTrigger("Jump");
  anim->ResetTrigger("Jump");
  EXPECT_FALSE(anim->IsTriggerSet("Jump"));
  EXPECT_FALSE(anim->Play("Nowhere"));
  Step(1);
  EXPECT_TRUE(anim->IsInState("Loop"));
  int triggerLines = 0;
  for (const LogEntry& e : log.sink().entries) triggerLines += e.text.find("\"Jump\"") != std::string::npos;
  EXPECT_EQ(triggerLines, 1);
  EXPECT_TRUE(log.Contains("Nowhere"));
}

// ---- freezing ----------------------------------------------------------------------

struct FreezeCase {
  const char* name;
  bool bySpeed;  // else by timeScale
};

class AnimatorFreeze : public AnimatorTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(AnimatorFreeze, NoTimeNoEventsNoTransitionsUntilItRunsAgain) {
  StepSeconds(0.3);
  if (GetParam().bySpeed)
    anim->speed = 0;
  else
    Time::SetTimeScale(0);
  const float time = anim->normalizedTime(), pose = x();
  anim->SetTrigger("Go");
  StepSeconds(2.0);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), time);
  EXPECT_FLOAT_EQ(x(), pose);
  EXPECT_TRUE(events.empty()) << "the event at 0.4 lies inside the frozen stretch";
  EXPECT_TRUE(anim->IsInState("Loop"));
  EXPECT_TRUE(anim->IsTriggerSet("Go"));

  anim->speed = 1;
  Time::SetTimeScale(1);
  Step(1);
  EXPECT_TRUE(anim->IsInState("Once")) << "the waiting trigger is taken once it runs";
}

INSTANTIATE_TEST_SUITE_P(Freeze, AnimatorFreeze,
                         ::testing::Values(FreezeCase{"SpeedZero", true}, FreezeCase{"TimeScaleZero", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, SpeedScalesPlayback) {
  anim->speed = 2.0f;
  StepSeconds(0.25);
  EXPECT_NEAR(anim->normalizedTime(), 0.5f, 2e-3f);
  anim->speed = -1.0f;  // never backwards: reads as frozen
  StepSeconds(0.25);
  EXPECT_NEAR(anim->normalizedTime(), 0.5f, 2e-3f);
}

// ---- events ------------------------------------------------------------------------

struct FrameCase {
  const char* name;
  double dt;
};

class AnimatorEventFrames : public AnimatorTest, public ::testing::WithParamInterface<FrameCase> {};

// Six seconds of a one-second loop with an event at 0.4: six crossings,
// whatever the frame rate, none twice.
TEST_P(AnimatorEventFrames, OncePerCrossingAtAnyFrameRate) {
  Play(6.0, GetParam().dt);
  EXPECT_EQ(Count("Loop40"), 6);
  EXPECT_EQ(events.size(), 6u);
}

// Half-second loop with events at its start and its end, for 1.6 s: the
// start is crossed at 0, 0.5, 1.0 and 1.5, the end at 0.5, 1.0 and 1.5; in
// time order, each loop's end before the next one's start.
TEST_P(AnimatorEventFrames, LoopStartAndEndEventsAtEveryWrap) {
  Reach("ToShort");
  events.clear();
  anim->Play("Short");
  Play(1.6, GetParam().dt);
  EXPECT_EQ(Count("Start"), 4);
  EXPECT_EQ(Count("End"), 3);
  const std::vector<std::string> order = {"Start", "End", "Start", "End", "Start", "End", "Start"};
  EXPECT_EQ(events, order);
}

INSTANTIATE_TEST_SUITE_P(Frames, AnimatorEventFrames,
                         ::testing::Values(FrameCase{"Sixty", 1.0 / 60.0}, FrameCase{"Three", 1.0 / 3.0},
                                           FrameCase{"Seven", 1.0 / 7.0}, FrameCase{"OneHugeFrame", 1e9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, OneShotEndsThroughItsExitWithinAHugeFrame) {
  Reach("Go");
  events.clear();
  Play(2.0, 2.0);  // 0.5 s of Once, then 1.5 s of After
  EXPECT_EQ(events, (std::vector<std::string>{"Half", "Done"}));
  EXPECT_TRUE(anim->IsInState("After"));
  EXPECT_NEAR(anim->normalizedTime(), 1.5f, 0.02f);
  EXPECT_NEAR(x(), 20.5f, 0.02f);
}

TEST_F(AnimatorTest, OneShotWithoutExitHoldsItsLastPose) {
  Reach("End");
  ASSERT_TRUE(anim->IsInState("Final"));
  StepSeconds(2.0);
  EXPECT_TRUE(anim->IsInState("Final"));
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.0f);
  EXPECT_FLOAT_EQ(x(), 31.0f);
  EXPECT_FALSE(anim->isInTransition());
}

TEST_F(AnimatorTest, AHandlerThatChangesStateEndsTheFramesPlayback) {
  events.clear();
  auto c = anim->OnAnimationEvent.Subscribe([this](const std::string& name) {
    if (name == "Loop40") anim->Play("After", 0.0f);
  });
  Play(5.0, 5.0);
  EXPECT_EQ(Count("Loop40"), 1) << "the later crossings of Loop were never played";
  EXPECT_TRUE(anim->IsInState("After"));
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);
  c.Disconnect();
}

TEST_F(AnimatorTest, AHandlerThatDeactivatesTheObjectStopsItsEvents) {
  GameObject* root = anim->gameObject();
  auto c = anim->OnAnimationEvent.Subscribe([root](const std::string&) { root->SetActive(false); });
  Play(5.0, 5.0);
  EXPECT_EQ(Count("Loop40"), 1);
  c.Disconnect();
}

// ---- cross-fades and the object's life ------------------------------------------

TEST_F(AnimatorTest, CrossFadeBlendsFromWhereThePoseWas) {
  StepSeconds(0.5);
  const float start = x();
  Reach("Blend");  // 0.2 s to Fade (x = 50)
  EXPECT_TRUE(anim->isInTransition());
  StepSeconds(0.1);
  EXPECT_GT(x(), start + 5.0f);
  EXPECT_LT(x(), 45.0f);
  StepSeconds(0.2);
  EXPECT_FALSE(anim->isInTransition());
  EXPECT_FLOAT_EQ(x(), 50.0f);
}

TEST_F(AnimatorTest, ReEnabledStartsOverInTheEntryStateWithNoTrigger) {
  Reach("ToShort");
  anim->SetTrigger("Back");
  anim->gameObject()->SetActive(false);
  anim->gameObject()->SetActive(true);
  EXPECT_TRUE(anim->IsInState("Loop"));
  EXPECT_FALSE(anim->IsTriggerSet("Back"));
  EXPECT_FLOAT_EQ(x(), 0.0f) << "posed at once, before the next frame";

  anim->keepStateOnDisable = true;
  Reach("ToShort");
  StepSeconds(0.1);
  const float time = anim->normalizedTime();
  anim->gameObject()->SetActive(false);
  StepSeconds(1.0);  // not played while inactive
  anim->gameObject()->SetActive(true);
  EXPECT_TRUE(anim->IsInState("Short"));
  EXPECT_FLOAT_EQ(anim->normalizedTime(), time);
}

TEST_F(AnimatorTest, RebindTakesTheNewRestPlacement) {
  StepSeconds(0.25);
  bone->SetLocalPosition({5, 7, 0});  // moved to a new rest, as a re-skin does
  anim->Rebind();
  EXPECT_NEAR(x(), 5.25f, 1e-3f) << "the pose lies on the new rest";
  EXPECT_FLOAT_EQ(bone->localPosition().y, 7.0f);
}

TEST_F(AnimatorTest, MissingBoneWarnsAndTheRestStillPlays) {
  ScopedLogCapture log;
  auto c = std::make_shared<AnimatorController>(std::vector<std::string>{"Nope", "Bone"});
  AnimationClip clip;
  clip.sample = [](float t, PoseSpan pose) { pose[1].position.x = t; };
  c->AddState("Only", clip);
  GameObject* go = GameObject::Create("Other");
  Transform* b = GameObject::Create("Bone", go->transform())->transform();
  go->AddComponent<Animator>(c);
  EXPECT_TRUE(log.Contains("\"Nope\""));
  StepSeconds(0.5);
  EXPECT_NEAR(b->localPosition().x, 0.5f, 1e-2f);
}

// A bone destroyed under a live animator is never written again: the
// transform made right after it (which may take its memory) keeps its place,
// and the other bones play on. Also when two animators drive the same bones.
TEST_F(AnimatorTest, ADestroyedBoneIsNeverTouchedAndTheOthersPlayOn) {
  auto c = std::make_shared<AnimatorController>(std::vector<std::string>{"Arm", "Leg"});
  AnimationClip clip;
  clip.loop = true;
  clip.length = 10.0f;
  clip.sample = [](float t, PoseSpan pose) {
    pose[0].position.x = t;
    pose[1].position.x = t;
  };
  c->AddState("Walk", clip);
  for (int animators : {1, 2}) {
    SCOPED_TRACE(animators);
    GameObject* rig = GameObject::Create("Rig");
    Transform* arm = GameObject::Create("Arm", rig->transform())->transform();
    GameObject* leg = GameObject::Create("Leg", rig->transform());
    for (int i = 0; i < animators; ++i) rig->AddComponent<Animator>(c);
    Step(3);
    ASSERT_GT(leg->transform()->localPosition().x, 0.0f);
    Destroy(leg);
    Step(1);
    Transform* fresh = GameObject::Create("Fresh")->transform();
    fresh->SetLocalPosition({-7, 0, 0});
    const float armBefore = arm->localPosition().x;
    Step(3);
    EXPECT_FLOAT_EQ(fresh->localPosition().x, -7.0f);
    EXPECT_GT(arm->localPosition().x, armBefore) << "the other bone plays on";
    Destroy(rig);
    Destroy(fresh->gameObject());
    Step(1);
  }
}

// ---- controller data ------------------------------------------------------------

TEST(AnimatorControllerTest, BadNamesAreRefusedWithALine) {
  ScopedLogCapture log;
  AnimatorController c({"Bone"});
  EXPECT_EQ(c.AddState("A", {}), 0);
  EXPECT_EQ(c.AddState("A", {}), -1);
  EXPECT_FALSE(c.AddTransition("A", "T", "Missing"));
  EXPECT_FALSE(c.AddTransition("Missing", "T", "A"));
  EXPECT_FALSE(c.AddTransition("A", "", "A"));
  EXPECT_FALSE(c.AddAnyStateTransition("T", "Missing"));
  EXPECT_FALSE(c.AddExitTransition("Missing", "A"));
  EXPECT_FALSE(c.SetEntryState("Missing"));
  EXPECT_TRUE(c.transitions().empty());
  EXPECT_TRUE(c.triggers().empty()) << "a refused transition adds no trigger";
  EXPECT_EQ(c.entryState(), 0);
  EXPECT_TRUE(log.Contains("Missing"));
}

// ---- clips played from tables ------------------------------------------------

// A run-like loop: a bob and two swinging limbs, as the humanoid's clips are made.
void SampleSwing(float t, PoseSpan pose) {
  const float s = std::sin(6.2831853f * t);
  pose[0].position = {0.0f, 0.05f * std::fabs(std::cos(6.2831853f * t)), 0.0f};
  pose[0].scale = {1.0f, 1.0f + 0.1f * s, 1.0f};
  pose[1].rotation = Quaternion::Euler(-45.0f * s, 10.0f * s, 0.0f);
  pose[2].rotation = Quaternion::Euler(50.0f * s - 10.0f, 0.0f, -6.0f);
}

TEST(TabulatedClipTest, ALoopReadFromItsTableMatchesTheProceduralPoseAtEveryTime) {
  AnimationClip procedural = MakeClip("swing", 0.5f, true, {}, SampleSwing);
  AnimationClip table = Tabulated(procedural, 3);
  ASSERT_NE(table.table, nullptr);
  std::vector<BonePose> want(3), got(3);
  for (int i = 0; i <= 500; ++i) {
    const float t = i == 500 ? 0.99999f : static_cast<float>(i) / 500.0f * 0.9999f + 0.00003f * (i % 7);
    std::fill(want.begin(), want.end(), BonePose{});
    std::fill(got.begin(), got.end(), BonePose{});
    procedural.sample(t, PoseSpan(want));
    table.sample(t, PoseSpan(got));
    for (size_t b = 0; b < 3; ++b) {
      EXPECT_LT(Vector3::Distance(want[b].position, got[b].position), 1e-4f) << "t " << t << " bone " << b;
      EXPECT_LT(Vector3::Distance(want[b].scale, got[b].scale), 1e-4f) << "t " << t << " bone " << b;
      // The same turn (a quaternion and its negation are one rotation).
      EXPECT_GT(std::fabs(Quaternion::Dot(want[b].rotation, got[b].rotation)), 1.0f - 1e-6f)
          << "t " << t << " bone " << b;
    }
  }
}

// Two rigs, one playing the procedural swing and one its table, side by side
// through a cross-fade and many loops: every bone stays where the other's is.
class TabulatedAnimatorTest : public test::EngineTest {
 protected:
  static std::shared_ptr<const AnimatorController> Controller(bool table) {
    auto c = std::make_shared<AnimatorController>(std::vector<std::string>{"A", "B", "C"});
    AnimationClip swing = MakeClip("swing", 0.5f, true, {}, SampleSwing);
    c->AddState("Still", MakeClip("still", 1.0f, true, {}, [](float, PoseSpan) {}));
    c->AddState("Swing", table ? Tabulated(swing, 3) : swing);
    c->AddTransition("Still", "Go", "Swing", 0.2f);
    c->AddTransition("Swing", "Stop", "Still", 0.3f);
    return c;
  }
  static Animator* Rig(const char* name, std::shared_ptr<const AnimatorController> controller,
                       std::vector<Transform*>& bones, float lean = 20.0f) {
    GameObject* root = GameObject::Create(name);
    Transform* a = GameObject::Create("A", root->transform())->transform();
    Transform* b = GameObject::Create("B", a)->transform();
    Transform* c = GameObject::Create("C", a)->transform();
    a->SetLocalPosition({0, 0.5f, 0});
    b->SetLocalPosition({0.2f, 0.3f, 0});
    c->SetLocalEulerAngles({0, 0, lean});
    c->SetLocalScale({1.5f, 1.5f, 1.5f});
    bones = {a, b, c};
    return root->AddComponent<Animator>(std::move(controller));
  }
  static Animator* Rig(const char* name, bool table, std::vector<Transform*>& bones) {
    return Rig(name, Controller(table), bones);
  }
  static void ExpectSame(const std::vector<Transform*>& want, const std::vector<Transform*>& got, int frame) {
    for (size_t i = 0; i < want.size(); ++i) {
      ASSERT_LT(Vector3::Distance(want[i]->position(), got[i]->position()), 1e-4f) << "frame " << frame;
      ASSERT_GT(std::fabs(Quaternion::Dot(want[i]->rotation(), got[i]->rotation())), 1.0f - 1e-6f) << "frame " << frame;
      ASSERT_LT(Vector3::Distance(want[i]->lossyScale(), got[i]->lossyScale()), 1e-4f) << "frame " << frame;
    }
  }
};

TEST_F(TabulatedAnimatorTest, ARigPlayingTheTableStaysWithTheProceduralRig) {
  std::vector<Transform*> procedural, table;
  Animator* slow = Rig("Procedural", false, procedural);
  Animator* fast = Rig("Table", true, table);
  slow->SetTrigger("Go");
  fast->SetTrigger("Go");
  for (int frame = 0; frame < 200; ++frame) {
    Step(1, 1.0 / 57.0);
    ExpectSame(procedural, table, frame);
  }
  EXPECT_TRUE(fast->IsInState("Swing"));
  // Out of the table's loop: the cross-fade starts from the pose last shown.
  slow->SetTrigger("Stop");
  fast->SetTrigger("Stop");
  for (int frame = 200; frame < 240; ++frame) {
    Step(1, 1.0 / 57.0);
    ExpectSame(procedural, table, frame);
  }
  EXPECT_TRUE(fast->IsInState("Still"));
}

// Rigs of other rest placements share one table: each bone is placed from
// its own rig's rest, however many rigs have read the table before it.
TEST_F(TabulatedAnimatorTest, RigsOfOtherRestsShareOneTable) {
  auto shared = Controller(true);
  std::vector<std::vector<Transform*>> tables(3), procedurals(3);
  std::vector<Animator*> animators;
  for (int r = 0; r < 3; ++r) {
    const float lean = 20.0f + 15.0f * static_cast<float>(r);
    animators.push_back(Rig("Table", shared, tables[static_cast<size_t>(r)], lean));
    animators.push_back(Rig("Procedural", Controller(false), procedurals[static_cast<size_t>(r)], lean));
  }
  for (Animator* animator : animators) animator->SetTrigger("Go");
  for (int frame = 0; frame < 90; ++frame) {
    Step(1, 1.0 / 60.0);
    for (size_t r = 0; r < 3; ++r) ExpectSame(procedurals[r], tables[r], frame);
  }
}

TEST(TabulatedClipTest, OneShotsAndClipsWithoutASampleStayProcedural) {
  AnimationClip once = MakeClip("once", 1.0f, false, {}, [](float t, PoseSpan pose) { pose[0].position.x = t * t; });
  AnimationClip kept = Tabulated(once, 1, 4);
  std::vector<BonePose> pose(1);
  kept.sample(0.3f, PoseSpan(pose));
  EXPECT_FLOAT_EQ(pose[0].position.x, 0.09f) << "read from the clip itself, not a 4-frame table";
  EXPECT_EQ(kept.table, nullptr);
  AnimationClip empty;
  empty.loop = true;
  EXPECT_FALSE(Tabulated(empty, 1).sample);
}

}  // namespace
}  // namespace sw
