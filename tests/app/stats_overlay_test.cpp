// The stats overlay's numbers and its F3 switch, headless.
#include "app/stats_overlay.h"

#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/ui/canvas.h"
#include "tests/support/engine_fixture.h"

namespace {

// The first 30 frames fill one second and the next 60 another, so the rate must come from the
// latter alone. The 0.1 s hitch then leaves room for only about 54 short frames in the last
// second, roughly 55 FPS, while all 30 + 60 + 1 = 91 frames stay readable through At.
TEST(FrameStatsTest, ReadsTheLastSecond) {
  FrameStats stats;
  EXPECT_EQ(stats.FramesPerSecond(), 0.0f) << "no frame yet";
  EXPECT_EQ(stats.MeanMilliseconds(), 0.0f);
  for (int i = 0; i < 30; ++i) stats.Add(1.0f / 30.0f);  // an older, slower second
  for (int i = 0; i < 60; ++i) stats.Add(1.0f / 60.0f);
  EXPECT_NEAR(stats.FramesPerSecond(), 60.0f, 0.5f);
  EXPECT_NEAR(stats.MeanMilliseconds(), 16.67f, 0.05f);
  stats.Add(0.1f);  // a hitch
  EXPECT_NEAR(stats.LongestMilliseconds(), 100.0f, 0.01f);
  EXPECT_LT(stats.FramesPerSecond(), 60.0f);
  EXPECT_EQ(stats.Count(), 91);
  EXPECT_FLOAT_EQ(stats.At(0), 1.0f / 30.0f) << "oldest first";
  EXPECT_FLOAT_EQ(stats.At(90), 0.1f);
}

TEST(FrameStatsTest, KeepsOnlyTheLastFewSeconds) {
  FrameStats stats;
  // Overfills by 50, exactly the number of slow frames at the front, so those are the ones pushed
  // out.
  for (int i = 0; i < FrameStats::kCapacity + 50; ++i) stats.Add(i < 50 ? 0.5f : 0.01f);
  EXPECT_EQ(stats.Count(), FrameStats::kCapacity);
  EXPECT_FLOAT_EQ(stats.At(0), 0.01f) << "the slow frames have rolled out";
  EXPECT_NEAR(stats.FramesPerSecond(), 100.0f, 0.5f);
  // The negative time still takes a slot, stored as 0. The history is full, so the newest frame
  // stays at kCapacity - 1.
  stats.Add(-1.0f);  // a clock going backwards is no frame time
  EXPECT_FLOAT_EQ(stats.At(FrameStats::kCapacity - 1), 0.0f);
}

class StatsOverlayTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sw::Input::SetSource(&keys);
  }
  void TearDown() override {
    // Input holds a pointer to the keys member, so it is cleared before the fixture goes away.
    sw::Input::SetSource(nullptr);
    EngineTest::TearDown();
  }
  void Frame() {
    // Keys are sampled before the tick so that the overlay's update sees a press made since the
    // last frame.
    sw::Input::Sample();
    sw::Engine::Get().Tick(1.0 / 60.0);
  }
  sw::ScriptedInput keys;
};

TEST_F(StatsOverlayTest, F3ShowsAndHidesIt) {
  StatsOverlay* overlay = StatsOverlay::Create(false);
  sw::Canvas* canvas = overlay->gameObject()->GetComponent<sw::Canvas>();
  ASSERT_NE(canvas, nullptr);
  Frame();
  EXPECT_FALSE(overlay->IsShown());
  EXPECT_FALSE(canvas->enabled()) << "hidden means drawn nowhere";
  keys.PressKey(sw::Key::F3);
  Frame();
  EXPECT_TRUE(overlay->IsShown());
  EXPECT_TRUE(canvas->enabled());
  Frame();
  EXPECT_TRUE(overlay->IsShown()) << "a press toggles once";
  keys.PressKey(sw::Key::F3);
  Frame();
  EXPECT_FALSE(overlay->IsShown());

  overlay->toggleWithF3 = false;  // a release build without --stats
  keys.PressKey(sw::Key::F3);
  Frame();
  EXPECT_FALSE(overlay->IsShown());
}

TEST_F(StatsOverlayTest, SummaryShowsWhatTheHooksGive) {
  StatsOverlay* overlay = StatsOverlay::Create(true);
  int crowd = 42;
  // The hook captures crowd by reference, so changing the local changes the next Summary. A
  // negative count prints as a dash, while an empty hook leaves the crowd entry out altogether.
  overlay->crowdSize = [&] { return crowd; };
  // Sixty frames of 1/60 s fill the one-second window: 60 FPS at 16.7 ms each.
  for (int i = 0; i < 60; ++i) Frame();
  std::string text = overlay->Summary();
  EXPECT_NE(text.find("FPS 60"), std::string::npos) << text;
  EXPECT_NE(text.find("frame 16.7 ms"), std::string::npos) << text;
  EXPECT_NE(text.find("crowd 42"), std::string::npos) << text;
  EXPECT_NE(text.find("draw calls -"), std::string::npos) << "no renderer: nothing counted";
  crowd = -1;
  EXPECT_NE(overlay->Summary().find("crowd -"), std::string::npos) << "between levels there is no crowd";
  overlay->crowdSize = nullptr;
  EXPECT_EQ(overlay->Summary().find("crowd"), std::string::npos);
}

}  // namespace
