/*
 * Plays sequences of tweens frame by frame and checks, at chosen moments, where the animated
 * floats stand and which callbacks have fired. The fixture holds four floats for the tweens to
 * write and a list to which callbacks append their names, so the order of events can be compared
 * as a whole. Tests build the timeline first and then let time run, because a sequence that has
 * started takes no more items.
 */
#include "engine/tween/sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/tween/shortcuts.h"
#include "tests/support/engine_fixture.h"

namespace sw {
namespace {

using ::testing::ElementsAre;

constexpr float kTol = 1e-3f;

// Frames of 1/64 s, so times add up exactly.
class SequenceTest : public test::EngineTest {
 protected:
  // Turns seconds into whole frames, the added 0.5 rounding to the nearest: 0.375 s is 24 frames.
  static void Run(double seconds) { Step(static_cast<int>(seconds * 64.0 + 0.5), 1.0 / 64.0); }
  // Holds v by reference, so the float must outlive the tween. The linear ease makes the expected
  // value the plain share of the time played.
  Tween Linear(float& v, float end, float duration) {
    return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
  }
  // Captures the pointer and not the text, so the string must live until the callback runs; the
  // literals passed here do.
  std::function<void()> Note(const char* what) {
    return [this, what] { events.push_back(what); };
  }
  std::vector<std::string> events;
  float a = 0, b = 0, c = 0, d = 0;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTheirPlaces) {
  // The timeline: a runs 0 to 0.5, b 0.5 to 1, c joins b from 0.5 to 0.75, the interval reaches
  // 1.25, where the callback sits, and d is inserted at 0 to 0.25.
  Sequence s = Sequence::Create();
  s.Append(Linear(a, 1, 0.5f).OnComplete(Note("a")))
      .Append(Linear(b, 1, 0.5f).OnComplete(Note("b")))
      .Join(Linear(c, 1, 0.25f).OnComplete(Note("c")))
      .AppendInterval(0.25f)
      .AppendCallback(Note("callback"))
      .Insert(0.0f, Linear(d, 1, 0.25f).OnComplete(Note("d")))
      .OnComplete(Note("sequence"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);

  Run(0.25);
  EXPECT_NEAR(a, 0.5f, kTol);
  EXPECT_EQ(d, 1.0f);
  EXPECT_EQ(b, 0.0f);
  Run(0.375);  // 0.625
  EXPECT_EQ(a, 1.0f);
  EXPECT_NEAR(b, 0.25f, kTol);
  EXPECT_NEAR(c, 0.5f, kTol);
  Run(0.5);  // 1.125: in the interval
  EXPECT_EQ(b, 1.0f);
  // Ordered by end time, not by the order of adding: d at 0.25, a at 0.5, c at 0.75, b at 1.
  EXPECT_THAT(events, ElementsAre("d", "a", "c", "b"));
  Run(0.125);
  // The callback lies on the very end of the timeline and must still fire, ahead of the sequence's
  // own completion.
  EXPECT_THAT(events, ElementsAre("d", "a", "c", "b", "callback", "sequence"));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, EachTweenStartsFromWhereThePreviousOneLeftTheValue) {
  Transform* t = GameObject::Create("t")->transform();
  Sequence s = Sequence::Create();
  s.Append(DOMove(t, {4, 0, 0}, 0.5f).SetEase(Ease::Linear)).Append(DOMove(t, {4, 0, 8}, 0.5f).SetEase(Ease::Linear));
  // Half way through the second move. Had that move read its start when it was appended, x would
  // run from 0 to 4 again and stand at 2 here.
  Run(0.75);
  EXPECT_NEAR(t->position().x, 4.0f, kTol);
  EXPECT_NEAR(t->position().z, 4.0f, kTol);
  Run(0.25);
  EXPECT_EQ(t->position(), Vector3(4, 0, 8));
}

TEST_F(SequenceTest, NestedTweenDelayAndLoopsPlayInsideItsSlot) {
  Sequence s = Sequence::Create();
  // The first slot is the delay plus both loops, 0.25 + 2 * 0.25 = 0.75 s, so b starts at 0.75.
  s.Append(Linear(a, 1, 0.25f).SetDelay(0.25f).SetLoops(2, LoopType::Yoyo)).Append(Linear(b, 1, 0.25f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Run(0.375);
  EXPECT_NEAR(a, 0.5f, kTol);
  Run(0.25);  // 0.625: on the way back
  EXPECT_NEAR(a, 0.5f, kTol);
  EXPECT_EQ(b, 0.0f);
  Run(0.25);  // 0.875
  EXPECT_EQ(a, 0.0f);
  EXPECT_NEAR(b, 0.5f, kTol);
}

TEST_F(SequenceTest, RestartLoopsPutItemsBackAndFireCallbacksEveryLoop) {
  int calls = 0;
  int completions = 0;
  Sequence s = Sequence::Create();
  s.Append(Linear(a, 1, 0.5f)).Append(Linear(b, 1, 0.5f)).AppendCallback([&] { ++calls; });
  s.SetLoops(3, LoopType::Restart).OnComplete([&] { ++completions; });
  // A loop lasts 1 s, so the second one is at 0.25: a is half way again and b is back at its
  // start.
  Run(1.25);  // a quarter into the second loop
  EXPECT_NEAR(a, 0.5f, kTol);
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(calls, 1);
  // Reaches 3.25 s, past the end at 3, to show that nothing fires an extra time.
  Run(2.0);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
  int calls = 0;
  Sequence s = Sequence::Create();
  s.Append(Linear(a, 1, 0.5f)).AppendCallback([&] { ++calls; }).Append(Linear(b, 1, 0.5f));
  s.SetLoops(2, LoopType::Yoyo);
  Run(1.25);  // back a quarter: b half way down, a untouched at its end
  EXPECT_NEAR(b, 0.5f, kTol);
  EXPECT_EQ(a, 1.0f);
  // At 1.75 s the timeline stands at 2 - 1.75 = 0.25 s, half way through a.
  Run(0.5);
  EXPECT_NEAR(a, 0.5f, kTol);
  EXPECT_EQ(b, 0.0f);
  Run(0.25);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(calls, 1);  // callbacks fire going forward only
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillCompleteAndRewindActOnTheWholeSequence) {
  Tween first = Linear(a, 1, 0.5f);
  Sequence s = Sequence::Create();
  s.Append(first.OnComplete(Note("a"))).Append(Linear(b, 1, 0.5f).OnComplete(Note("b"))).AppendCallback(Note("cb"));
  // Keeps the sequence alive after Complete, so its items can still be checked before Kill.
  s.SetAutoKill(false);
  Run(0.75);
  s.Rewind();
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_FALSE(s.IsPlaying());
  s.Complete();
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  // The first "a" comes from the 0.75 s of play. Rewind adds nothing, and Complete then passes
  // through the whole timeline again, firing "a", "b" and "cb".
  EXPECT_THAT(events, ElementsAre("a", "a", "b", "cb"));
  EXPECT_TRUE(first.IsActive());
  s.Kill();
  EXPECT_FALSE(first.IsActive());
}

TEST_F(SequenceTest, NestedSequencePlaysInItsSlot) {
  Sequence inner = Sequence::Create();
  inner.Append(Linear(b, 1, 0.25f)).Append(Linear(c, 1, 0.25f));
  Sequence outer = Sequence::Create();
  outer.Append(Linear(a, 1, 0.5f)).Append(inner).AppendCallback(Note("end"));
  // The inner sequence fills 0.5 to 1, so its own time is 0.375: b is done and c is half way.
  Run(0.875);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_NEAR(c, 0.5f, kTol);
  Run(0.125);
  EXPECT_EQ(c, 1.0f);
  EXPECT_THAT(events, ElementsAre("end"));
}

TEST_F(SequenceTest, DestroyedTargetOfOneItemLeavesTheOthersPlaying) {
  GameObject* go = GameObject::Create("gone");
  Sequence s = Sequence::Create();
  s.Append(DOScale(go->transform(), 2.0f, 0.5f).OnComplete(Note("scale")))
      .Join(Linear(a, 1, 0.5f))
      .OnComplete(Note("sequence"));
  Run(0.125);
  // The scale tween loses its target at 0.125 s, so "scale" is never noted, while a and the
  // sequence still finish.
  DestroyImmediate(go);
  Run(0.5);
  EXPECT_EQ(a, 1.0f);
  EXPECT_THAT(events, ElementsAre("sequence"));
}

TEST_F(SequenceTest, ChangesAfterTheStartAndControlsOfNestedTweensAreRefused) {
  ScopedLogCapture capture;
  Tween nested = Linear(a, 1, 0.5f);
  Sequence s = Sequence::Create();
  s.Append(nested);
  // Neither call may take effect, since the sequence drives this tween now; each is refused with a
  // log message.
  nested.Pause();
  nested.Kill();
  EXPECT_TRUE(nested.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 1);  // only the sequence is top level
  Run(0.25);
  // Refused because the sequence is running, so its length stays 0.5. The new tween starts by
  // itself at 0.25 s and is half way when a ends.
  s.Append(Linear(b, 1, 0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
  Sequence other = Sequence::Create();
  other.Append(nested);
  EXPECT_EQ(other.Duration(), 0.0f);
  EXPECT_TRUE(capture.Contains("Sequence: item refused, the sequence has already started"));
  EXPECT_TRUE(capture.Contains("Sequence: item refused, the tween is already in a sequence"));
  EXPECT_TRUE(capture.Contains("inside a sequence"));
  Run(0.25);
  EXPECT_EQ(a, 1.0f);
  EXPECT_NEAR(b, 0.5f, kTol);  // the refused tween plays on its own
  Run(0.25);
  EXPECT_EQ(b, 1.0f);
}

}  // namespace
}  // namespace sw
