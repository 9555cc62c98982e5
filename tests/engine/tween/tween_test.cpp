/*
 * Drives single tweens through the engine's frame loop and checks values, handle states and
 * callback counts at exact times. Most tests animate the fixture's one float through a getter and
 * a setter; others use the transform, colour and fade shortcuts. They cover the start value and
 * its delay, loops, the ways to stop or replay a tween, targets that are killed or destroyed, time
 * scale, and callbacks that alter the set of running tweens. A handle may outlive its tween, and
 * several tests depend on such a handle doing nothing.
 */
#include "engine/tween/tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/shortcuts.h"
#include "tests/support/engine_fixture.h"

namespace sw {
namespace {

// For values in mid-flight; end values are mostly compared exactly, because a finished tween must
// land on its end and not just near it.
constexpr float kTol = 1e-3f;

// Frames of 1/64 s: sums of them are exact in float, so values land exactly
// on the times the tests name.
class TweenTest : public test::EngineTest {
 protected:
  // Rounds to whole frames: 0.0625 s is 4 frames and 20.25 s is 1296.
  static void Run(double seconds) { Step(static_cast<int>(seconds * 64.0 + 0.5), 1.0 / 64.0); }

  Transform* MakeTransform(const std::string& name = "t") { return GameObject::Create(name)->transform(); }
  float value = 0.0f;
  // Tweens made here share the one member value, so two at once overwrite each other; tests that
  // run several count callbacks instead. The ease stays at the default unless the caller sets it,
  // and without a target the tween belongs to no object.
  Tween FloatTo(float end, float duration, const Object* target = nullptr) {
    return Tween::To(
        target, [this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
};

// ---- values over time -----------------------------------------------------------

TEST_F(TweenTest, LinearIsHalfwayAtHalfTimeAndExactAtTheEnd) {
  Transform* t = MakeTransform();
  t->SetPosition({0, 0, 0});
  DOMove(t, {10, 0, -4}, 1.0f).SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_NEAR(t->position().x, 5.0f, kTol);
  EXPECT_NEAR(t->position().z, -2.0f, kTol);
  Run(0.5);
  EXPECT_EQ(t->position(), Vector3(10, 0, -4));
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  FloatTo(1.0f, 1.0f);
  Run(0.5);
  EXPECT_NEAR(value, 0.75f, kTol);  // 1 - (1 - 0.5)^2
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  DOScale(MakeTransform(), 3.0f, 1.0f);  // the runner is busy with something else too
  FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Run(0.25);
  EXPECT_EQ(value, 0.0f);
  value = 4.0f;  // moved by someone else during the delay
  // Ends at 1 s, half way through the play: 4 + 6 * 0.5 = 7. A start read at creation would give
  // 5.
  Run(0.75);     // delay over at 0.5 s: from 4 to 10
  EXPECT_NEAR(value, 7.0f, kTol);
  Run(0.5);
  EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, LocalMoveOfAChildFollowsItsParentWhileWorldMoveDoesNot) {
  Transform* parent = MakeTransform("parent");
  Transform* a = MakeTransform("a");
  Transform* b = MakeTransform("b");
  a->SetParent(parent);
  b->SetParent(parent);
  DOLocalMove(a, {2, 0, 0}, 1.0f).SetEase(Ease::Linear);
  DOMove(b, {2, 0, 0}, 1.0f).SetEase(Ease::Linear);
  // The parent moves after both tweens are made. a writes local positions and is carried along to
  // z = 10, while b writes world positions and cancels the shift.
  parent->SetPosition({0, 0, 10});
  Run(1.0);
  EXPECT_EQ(a->localPosition(), Vector3(2, 0, 0));
  EXPECT_NEAR(a->position().z, 10.0f, kTol);
  EXPECT_NEAR(b->position().x, 2.0f, kTol);
  EXPECT_NEAR(b->position().z, 0.0f, kTol);  // pulled back to the world end
}

TEST_F(TweenTest, AnimatesVector2AndColourThroughGetterAndSetter) {
  Vector2 anchor{0, 0};
  Color tint = Color::black();
  Tween::To([&] { return anchor; }, [&](Vector2 v) { anchor = v; }, Vector2(100, -50), 1.0f).SetEase(Ease::Linear);
  // Alpha is animated like the other channels: black starts opaque, so on the way to 0 it stands
  // at 0.5.
  Tween::To([&] { return tint; }, [&](Color c) { tint = c; }, Color(1, 0.5f, 0, 0), 1.0f).SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_NEAR(anchor.x, 50.0f, kTol);
  EXPECT_NEAR(anchor.y, -25.0f, kTol);
  EXPECT_NEAR(tint.r, 0.5f, kTol);
  EXPECT_NEAR(tint.g, 0.25f, kTol);
  EXPECT_NEAR(tint.a, 0.5f, kTol);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  value = 3.0f;
  // The end becomes 3 + 2 = 5; taken as absolute, the value would stop at 2.
  FloatTo(2.0f, 0.5f).SetRelative();
  Run(0.5);
  EXPECT_EQ(value, 5.0f);
}

// ---- loops ------------------------------------------------------------------------

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  float atQuarterOfSecondLoop;  // linear, 0 -> 10 over 1 s per loop
  // A yoyo with an even number of loops finishes back at the start, 0, and with an odd number at
  // the end, 10.
  float final;
};

// TweenTest is already a test fixture, so only the parameter interface is added; this keeps Run
// and FloatTo usable in the parameterised test.
class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, LoopsPlayAndEndWhereTheyShould) {
  const LoopCase& c = GetParam();
  int completions = 0;
  Tween tw = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
  // A quarter into the second loop: restart has climbed to 2.5 again, yoyo has dropped from 10 to
  // 7.5.
  Run(1.25);
  EXPECT_NEAR(value, c.atQuarterOfSecondLoop, kTol);
  // Plays 1.25 s beyond the last loop, so a second completion would show up in the count.
  Run(c.loops);
  EXPECT_EQ(value, c.final);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tw.IsActive());
}

INSTANTIATE_TEST_SUITE_P(Loops, TweenLoopTest,
                         ::testing::Values(LoopCase{"restart2", 2, LoopType::Restart, 2.5f, 10.0f},
                                           LoopCase{"restart3", 3, LoopType::Restart, 2.5f, 10.0f},
                                           LoopCase{"yoyo2", 2, LoopType::Yoyo, 7.5f, 0.0f},
                                           LoopCase{"yoyo3", 3, LoopType::Yoyo, 7.5f, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, YoyoPlaysTheCurveBackwards) {
  FloatTo(1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Run(0.25);
  EXPECT_NEAR(value, 0.0625f, kTol);  // 0.25^2 going there
  // The way back runs the curve's time from 1 down to 0, so a quarter back means 0.75^2. Easing
  // the return afresh would give 1 - 0.25^2 = 0.9375.
  Run(1.0);
  EXPECT_NEAR(value, 0.5625f, kTol);  // 0.75^2 coming back
}

TEST_F(TweenTest, ScalePunchSwellsAndComesBack) {
  Transform* t = MakeTransform();
  t->SetLocalScale({2, 2, 2});
  // The end, 2.2, is worked out once, here; the second loop then leads back to exactly 2.
  DOScale(t, t->localScale() * 1.1f, 0.125f).SetLoops(2, LoopType::Yoyo);
  Run(0.125);
  EXPECT_NEAR(t->localScale().x, 2.2f, kTol);
  Run(0.125);
  EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
}

TEST_F(TweenTest, InfiniteLoopRunsUntilKilledInPlace) {
  int completions = 0;
  Tween tw = FloatTo(10.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
  // After an even number of whole loops the tween is heading forward again, so half a loop gives 5
  // and not a value on the return.
  Run(20.25);  // 40 loops and half of the next (forward)
  EXPECT_TRUE(tw.IsPlaying());
  EXPECT_NEAR(value, 5.0f, kTol);
  // With false the length is that of one loop, which stays finite although the loops do not end.
  EXPECT_FLOAT_EQ(tw.Duration(false), 0.5f);
  tw.Kill();
  Run(0.25);
  EXPECT_NEAR(value, 5.0f, kTol);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CompletingAnInfiniteLoopLandsOnTheEndValue) {
  int completions = 0;
  Tween tw = FloatTo(10.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
  Run(1.25);  // on the way back
  // An endless yoyo has no last loop to decide where it finishes, so completing it lands on the
  // end value even while it is heading back.
  tw.Kill(true);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
}

// ---- kill, complete, rewind ------------------------------------------------------

TEST_F(TweenTest, KillInPlaceKeepsTheValueAndFiresNothing) {
  int completions = 0;
  Tween tw = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Run(0.5);
  tw.Kill(false);
  // Long enough for the tween to have finished had it survived, so both the value and the missing
  // completion mean something.
  Run(1.0);
  EXPECT_NEAR(value, 5.0f, kTol);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndFiresOnce) {
  int completions = 0;
  // Three yoyo loops are an odd number, so completion has to land on 10.
  Tween tw = FloatTo(10.0f, 1.0f).SetLoops(3, LoopType::Yoyo).SetDelay(1.0f).OnComplete([&] { ++completions; });
  Run(0.25);  // still in the delay
  // Comes before the tween has begun to move; completing must still work out the end and fire the
  // callback.
  tw.Kill(true);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
  // The handle is dead by now, so neither this nor Complete may fire the callback again.
  tw.Kill(true);
  tw.Complete();
  // Covers the full 1 s delay and three loops, so leftover playback would be noticed.
  Run(4.0);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, CompleteOfAYoyoWithEvenLoopsEndsAtTheStart) {
  value = 1.0f;
  Tween tw = FloatTo(10.0f, 1.0f).SetLoops(2, LoopType::Yoyo);
  Run(0.25);
  // The last of two yoyo loops ends where the first began, so completing gives 1 and not 10.
  tw.Complete();
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, RewindRestoresTheStartAndPausesRestartReplays) {
  value = 2.0f;
  Tween tw = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
  // 0.25 s of this is delay, which leaves half of the play: 2 + 8 * 0.5 = 6.
  Run(0.75);
  EXPECT_NEAR(value, 6.0f, kTol);
  tw.Rewind();
  EXPECT_EQ(value, 2.0f);
  EXPECT_TRUE(tw.IsActive());
  EXPECT_FALSE(tw.IsPlaying());
  Run(0.5);
  EXPECT_EQ(value, 2.0f);
  // A stray write while paused. Restart must put back the start captured earlier, 2, and not take
  // 7 as a new one.
  value = 7.0f;
  tw.Restart();  // the captured start is kept for the replay
  EXPECT_EQ(value, 2.0f);
  Run(0.75);  // the delay again, then half way
  EXPECT_NEAR(value, 6.0f, kTol);
}

TEST_F(TweenTest, RewindByTargetRestoresWhatThePreviousPunchStartedFrom) {
  Transform* t = MakeTransform();
  auto punch = [&] {
    // The order matters: Rewind needs the old tween alive to restore its start, Kill then removes
    // it, and only after that is localScale() read for the new end. Without the rewind the second
    // punch would grow from the swollen scale and return to that.
    Tweens::Rewind(t);
    Tweens::Kill(t);
    DOScale(t, t->localScale() * 1.1f, 0.125f).SetLoops(2, LoopType::Yoyo);
  };
  punch();
  // Half of the first loop: with the default OutQuad the scale is about 1 + 0.1 * 0.75 = 1.075.
  Run(0.0625);
  EXPECT_GT(t->localScale().x, 1.0f);
  punch();  // mid-swell: back to 1 before the next punch starts
  Run(0.25);
  EXPECT_EQ(t->localScale(), Vector3::one());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, PausedTweenHoldsThenResumes) {
  Tween tw = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear);
  Run(0.5);
  tw.Pause();
  Run(1.0);
  EXPECT_NEAR(value, 5.0f, kTol);
  tw.Play();
  // The paused second does not count, so the play time is 0.5 + 0.25 = 0.75 s.
  Run(0.25);
  EXPECT_NEAR(value, 7.5f, kTol);
}

TEST_F(TweenTest, AutoKillOffKeepsTheCompletedTweenForAReplay) {
  int completions = 0;
  // With auto-kill off the finished tween stays in place, complete but not playing, and its handle
  // can start it again.
  Tween tw = FloatTo(1.0f, 0.5f).SetAutoKill(false).OnComplete([&] { ++completions; });
  Run(0.5);
  EXPECT_TRUE(tw.IsActive());
  EXPECT_TRUE(tw.IsComplete());
  EXPECT_FALSE(tw.IsPlaying());
  tw.Restart();
  // Restart writes the start value at once, before a frame has run.
  EXPECT_EQ(value, 0.0f);
  Run(0.5);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completions, 2);
}

// ---- targets -----------------------------------------------------------------------

TEST_F(TweenTest, KillByTargetOnlyTouchesThatTargetsTweens) {
  Transform* a = MakeTransform("a");
  Transform* b = MakeTransform("b");
  int completions = 0;
  DOScale(a, 2.0f, 1.0f).OnComplete([&] { ++completions; });
  DOMove(a, {4, 0, 0}, 1.0f);
  DOScale(b, 3.0f, 1.0f);
  FloatTo(1.0f, 1.0f, a->gameObject());  // owned by the object, not by its transform
  Run(0.5);
  // The count covers the scale and the move of a. The tween owned by its game object is a
  // different target and keeps running.
  EXPECT_EQ(Tweens::Kill(a, true), 2);
  EXPECT_EQ(a->localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(a->position(), Vector3(4, 0, 0));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_TRUE(Tweens::IsTweening(b));
  EXPECT_TRUE(Tweens::IsTweening(a->gameObject()));
  float bScale = b->localScale().x;
  EXPECT_EQ(Tweens::Kill(b, false), 1);
  Run(0.25);
  EXPECT_EQ(b->localScale().x, bScale);
  // What is left is the tween targeting a's game object.
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenSilently) {
  GameObject* go = GameObject::Create("victim");
  bool completed = false;
  int updates = 0;
  Tween move = DOMove(go->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
  Tween custom = FloatTo(1.0f, 1.0f, go).OnUpdate([&] { ++updates; });
  Step(10);
  ASSERT_EQ(updates, 10);
  // Destruction takes effect at the end of the next frame, which is why one more update arrives
  // after the ten counted above.
  Destroy(go);
  Step(100);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(custom.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_EQ(updates, 11);  // the object lived to the end of the next frame
  // Shows that the custom tween stopped part way, without jumping to its end.
  EXPECT_LT(value, 1.0f);
  move.Kill(true);  // stale handle: harmless
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, NullTransformGivesADeadHandle) {
  ScopedLogCapture capture;
  // The chained setters must accept a handle with no tween behind it, so callers need not test for
  // null before chaining.
  Tween tw = DOScale(nullptr, 2.0f, 1.0f).SetEase(Ease::OutBack).OnComplete([] {});
  EXPECT_FALSE(tw.IsActive());
  Step();
}

// ---- time -------------------------------------------------------------------------

TEST_F(TweenTest, UnscaledTweenRunsWhileTimeIsStopped) {
  float scaled = 0.0f;
  Tween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  // SetUpdate(true) makes this one follow unscaled time, its delay included: after 1 s it has
  // waited 0.5 and played 0.5.
  FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true).SetDelay(0.5f);
  Time::SetTimeScale(0.0f);
  Run(1.0);
  EXPECT_NEAR(value, 0.5f, kTol);
  EXPECT_EQ(scaled, 0.0f);
  Time::SetTimeScale(2.0f);
  // At double speed 0.25 s counts as 0.5 s for the scaled tween, which had not moved until now.
  Run(0.25);
  EXPECT_NEAR(scaled, 0.5f, kTol);
}

// ---- callbacks that change the runner -----------------------------------------------

TEST_F(TweenTest, CallbacksMayStartAndKillTweensWhileTheRunnerRuns) {
  int done = 0;
  // One completion starts many tweens: the pool grows inside the callback.
  FloatTo(1.0f, 0.125f).OnComplete([&] {
    for (int i = 0; i < 500; ++i) FloatTo(2.0f, 0.125f).OnComplete([&] { ++done; });
  });
  Tween self = FloatTo(5.0f, 1.0f);
  // The tween ends itself from inside its own update. The lambda refers to the variable self,
  // which therefore has to outlive the tween.
  self.OnUpdate([&] { self.Kill(); });
  // Completing the button's tweens from another tween's callback.
  Transform* button = MakeTransform("button");
  int buttonCompletions = 0;
  DOScale(button, 0.95f, 1.0f).OnComplete([&] { ++buttonCompletions; });
  // Fires at 0.25 s, long before the 1 s scale would end, so the full button scale checked below
  // can come only from this forced completion.
  FloatTo(1.0f, 0.25f).OnComplete([&] { Tweens::Kill(button, true); });
  // Enough for the 0.125 s starter followed by the 0.125 s tweens it creates.
  Run(0.5);
  EXPECT_EQ(done, 500);
  EXPECT_FALSE(self.IsActive());
  EXPECT_EQ(buttonCompletions, 1);
  EXPECT_EQ(button->localScale(), Vector3(0.95f, 0.95f, 0.95f));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, EngineResetKillsEverythingAndOldHandlesStayDead) {
  bool completed = false;
  Tween tw = FloatTo(1.0f, 1.0f).OnComplete([&] { completed = true; });
  Run(0.125);
  Engine::Get().Reset();
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  Tween fresh = FloatTo(1.0f, 1.0f);  // reuses the slot with a new generation
  EXPECT_FALSE(tw.IsActive());
  // A stale handle must not reach the tween that now occupies its old slot.
  tw.Kill();
  EXPECT_TRUE(fresh.IsActive());
  // The reset tween would have completed within this time, had it survived.
  Run(1.0);
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, SteadyPoolDoesNotGrow) {
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 100; ++i) FloatTo(1.0f, 0.1f);
    Step(10);
  }
  // Measured after five warm-up rounds. The same load again must reuse freed slots, so the size
  // stays equal.
  size_t pool = Tweens::PoolSize();
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 100; ++i) FloatTo(1.0f, 0.1f);
    Step(10);
  }
  EXPECT_EQ(Tweens::PoolSize(), pool);
}

// ---- shortcuts for other folders' types ------------------------------------------

struct FakeImage : Component {
  Color c = Color::white();
  Color color() const { return c; }
  void SetColor(Color v) { c = v; }
};
// Not a Component, unlike FakeImage, so DOFade has to manage with just alpha() and SetAlpha().
struct FakeGroup {
  float a = 1.0f;
  float alpha() const { return a; }
  void SetAlpha(float v) { a = v; }
};

TEST_F(TweenTest, ColourAndFadeShortcutsUseTheTargetsAccessors) {
  auto* image = GameObject::Create("img")->AddComponent<FakeImage>();
  FakeGroup group;
  DOColor(image, Color::red(), 1.0f).SetEase(Ease::Linear);
  DOFade(&group, 0.0f, 1.0f).SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_NEAR(image->c.g, 0.5f, kTol);
  EXPECT_NEAR(group.a, 0.5f, kTol);
  // One tween only: the fade of the group belongs to another target.
  EXPECT_EQ(Tweens::Kill(image), 1);
  // Fading the image changes alpha alone, so green stays at the 0.5 where the killed colour tween
  // left it.
  DOFade(image, 0.0f, 0.5f);
  Run(0.5);
  EXPECT_EQ(image->c.a, 0.0f);
  EXPECT_NEAR(image->c.g, 0.5f, kTol);
}

}  // namespace
}  // namespace sw
