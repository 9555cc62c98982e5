/*
 * Feeds the input manager scripted presses, moves and releases, and checks which events come out
 * of each frame. SetUp subscribes to both events, so every delta lands in holds and every release
 * is counted in releases. A test sets the pointer through input and then calls Frame(), and the
 * pointer calls placed between two frames count as one frame's input.
 */
#include "game/crowd/user_input_manager.h"

#include <gtest/gtest.h>

#include "tests/game/crowd/crowd_test_support.h"

namespace crowd_test {
namespace {

class UserInputManagerTest : public CrowdTest {
 protected:
  void SetUp() override {
    CrowdTest::SetUp();
    manager = MakeInputManager();
    manager->OnMouseHold.Subscribe([this](sw::Vector2 d) { holds.push_back(d); });
    manager->OnMouseRelease.Subscribe([this] { ++releases; });
  }
  UserInputManager* manager = nullptr;
  std::vector<sw::Vector2> holds;
  int releases = 0;
};

// The release is reported though no hold came before it, so a listener must cope with a release
// that ends nothing it saw.
TEST_F(UserInputManagerTest, PressAndReleaseInOneFrameGiveOnlyARelease) {
  input.Press({10, 10});
  input.Release();
  Frame();
  EXPECT_TRUE(holds.empty());
  EXPECT_EQ(releases, 1);
  EXPECT_FALSE(manager->IsLeftMousePressed());
}

TEST_F(UserInputManagerTest, HoldingStillGivesZeroDeltasEveryFrame) {
  input.Press({10, 10});
  Frame();
  Frame();
  Frame();
  ASSERT_EQ(holds.size(), 3u);
  for (auto d : holds) EXPECT_EQ(d, sw::Vector2(0, 0));
  EXPECT_EQ(releases, 0);
}

TEST_F(UserInputManagerTest, DeltasOfADragAddUpWhateverTheFrames) {
  input.Press({100, 50});
  Frame();
  for (float x : {90.0f, 80.0f, 70.0f}) {
    input.MoveTo({x, 50});
    Frame();
  }
  float sum = 0;
  for (auto d : holds) sum += d.x;
  EXPECT_EQ(holds.size(), 4u);  // the first is (0, 0)
  EXPECT_FLOAT_EQ(sum, -30.0f);

  holds.clear();
  input.MoveTo({40, 50});
  Frame();
  ASSERT_EQ(holds.size(), 1u);
  // One step from 70 to 40 gives the same -30 as the three steps of 10 above.
  EXPECT_FLOAT_EQ(holds[0].x, -30.0f);

  input.Release();
  Frame();
  EXPECT_EQ(holds.size(), 1u);
  EXPECT_EQ(releases, 1);
}

// A press and a move in the same frame: the first delta starts from the
// press point, so that move steers like any other.
TEST_F(UserInputManagerTest, AMoveInThePressFrameIsPartOfTheFirstDelta) {
  input.Press({100, 50});
  input.MoveTo({130, 50});
  Frame();
  ASSERT_EQ(holds.size(), 1u);
  EXPECT_FLOAT_EQ(holds[0].x, 30.0f);
  input.MoveTo({120, 50});
  Frame();
  float sum = 0;
  for (auto d : holds) sum += d.x;
  // The deltas are 130 - 100 = 30 and 120 - 130 = -10, which add up to 120 - 100 = 20.
  EXPECT_FLOAT_EQ(sum, 20.0f) << "the whole drag, press point to finger";
}

TEST_F(UserInputManagerTest, APressStartingOnTheUIDoesNotSteer) {
  bool overUI = true;
  // The query captures overUI by reference, so the flip below changes its answer in the middle of
  // the drag.
  UserInputManager::SetPointerOverUIQuery([&] { return overUI; });
  input.Press({10, 10});
  Frame();
  input.MoveTo({50, 10});
  overUI = false;  // dragging off the button does not start steering
  Frame();
  EXPECT_TRUE(holds.empty());
  input.Release();
  Frame();
  EXPECT_EQ(releases, 1);
  input.Press({10, 10});  // a new press off the UI steers
  Frame();
  EXPECT_EQ(holds.size(), 1u);
}

}  // namespace
}  // namespace crowd_test
