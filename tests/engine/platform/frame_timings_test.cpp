// A windowed run's frame times as the report reads them: the split of the
// main thread, percentiles by nearest rank, and only the counted frames.
#include "engine/platform/frame_timings.h"

#include <gtest/gtest.h>

namespace sw::test {
namespace {

FrameSample Sample(float mainMs, float swapMs, float intervalMs, bool counted = true) {
  FrameSample s;
  s.mainMs = mainMs;
  s.drawListMs = mainMs * 0.25f;
  s.glMs = mainMs * 0.5f;
  s.swapMs = swapMs;
  s.intervalMs = intervalMs;
  s.counted = counted;
  return s;
}

TEST(FrameTimingsTest, SummarisesOnlyTheCountedFramesWhenAsked) {
  FrameTimings t;
  // A slow menu frame outside the level, then 100 level frames of 1..100 ms main thread.
  t.Add(Sample(500, 500, 1000, false));
  for (int i = 1; i <= 100; ++i) t.Add(Sample(static_cast<float>(i), 2, i == 100 ? 40.0f : 16.0f));

  FrameTimingsSummary level = t.Summarise(true);
  EXPECT_EQ(level.frames, 100);
  EXPECT_DOUBLE_EQ(level.main.median, 50.5);  // an even count: the mean of the middle two
  EXPECT_DOUBLE_EQ(level.main.p99, 99);       // nearest rank: 99 of 100 frames at or below
  EXPECT_DOUBLE_EQ(level.main.worst, 100);
  EXPECT_DOUBLE_EQ(level.main.mean, 50.5);
  EXPECT_DOUBLE_EQ(level.game.median, 50.5 * 0.25);  // what is left of main after the draw list and GL
  EXPECT_DOUBLE_EQ(level.gl.worst, 50);
  EXPECT_DOUBLE_EQ(level.swap.median, 2);
  EXPECT_EQ(level.over60, 1);  // only the 40 ms interval missed a refresh
  EXPECT_NEAR(level.fps, 100.0 / ((99 * 16.0 + 40.0) / 1000.0), 1e-6);

  FrameTimingsSummary all = t.Summarise(false);
  EXPECT_EQ(all.frames, 101);
  EXPECT_DOUBLE_EQ(all.main.worst, 500);
  EXPECT_EQ(all.over60, 2);
}

TEST(FrameTimingsTest, NoFramesGiveZeros) {
  FrameTimings t;
  t.Add(Sample(5, 5, 16, false));
  FrameTimingsSummary s = t.Summarise(true);
  EXPECT_EQ(s.frames, 0);
  EXPECT_EQ(s.fps, 0);
  EXPECT_EQ(s.main.p99, 0);
}

TEST(FrameTimingsTest, OneFrameIsItsOwnMedianAndP99) {
  FrameTimings t;
  t.Add(Sample(7, 3, 20));
  FrameTimingsSummary s = t.Summarise(true);
  EXPECT_DOUBLE_EQ(s.main.median, 7);
  EXPECT_DOUBLE_EQ(s.main.p99, 7);
  EXPECT_DOUBLE_EQ(s.swap.worst, 3);
  EXPECT_NEAR(s.fps, 50.0, 1e-9);
}

}  // namespace
}  // namespace sw::test
