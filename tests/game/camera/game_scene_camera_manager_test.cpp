// The camera scene manager's slots, and its content loading without a
// game camera in the scene.
#include "game/camera/game_scene_camera_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "tests/support/engine_fixture.h"

namespace {

// The manager is created by itself on an empty scene, so no camera exists unless a test makes one.
class GameSceneCameraManagerTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    manager = sw::GameObject::Create("GameSceneCameraManager")->AddComponent<GameSceneCameraManager>();
  }
  static sw::Camera* MakeCamera(const char* name) { return sw::GameObject::Create(name)->AddComponent<sw::Camera>(); }
  GameSceneCameraManager* manager = nullptr;
};

struct SlotCase {
  // Held as a plain int so that values without a CameraType name, such as 3 and -1, can be passed
  // as well.
  int type;
  bool road, jumpView, terrain;  // which slot takes the camera
};

class Slots : public GameSceneCameraManagerTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(Slots, ACameraGoesIntoTheSlotOfItsTypeAndUnknownTypesAreIgnored) {
  sw::Camera* cam = MakeCamera("Cam");
  manager->RegisterCamera(cam, static_cast<CameraType>(GetParam().type));
  // All three slots are checked for every type, so a camera that landed in a second slot or in the
  // wrong one would fail too.
  EXPECT_EQ(manager->RoadCamera(), GetParam().road ? cam : nullptr);
  EXPECT_EQ(manager->JumpViewCamera(), GetParam().jumpView ? cam : nullptr);
  EXPECT_EQ(manager->TerrainCamera(), GetParam().terrain ? cam : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Types, Slots,
                         ::testing::Values(SlotCase{ROAD, true, false, false}, SlotCase{JUMP_VIEW, false, true, false},
                                           SlotCase{TERRAIN, false, false, true}, SlotCase{3, false, false, false},
                                           SlotCase{-1, false, false, false}));

TEST_F(GameSceneCameraManagerTest, ALaterCameraReplacesTheSlotAndAGoneCameraReadsNull) {
  sw::Camera* first = MakeCamera("First");
  sw::Camera* second = MakeCamera("Second");
  manager->RegisterCamera(first, ROAD);
  manager->RegisterCamera(second, TERRAIN);
  // The second camera now fills two slots. Taking over the road slot must not remove it from the
  // terrain slot.
  manager->RegisterCamera(second, ROAD);
  EXPECT_EQ(manager->RoadCamera(), second);
  EXPECT_EQ(manager->TerrainCamera(), second);
  // Destroyed at once, with no frame run. Both slots must then read null rather than return a
  // pointer to a camera that is gone.
  sw::DestroyImmediate(second->gameObject());
  EXPECT_EQ(manager->RoadCamera(), nullptr);
  EXPECT_EQ(manager->TerrainCamera(), nullptr);
}

TEST_F(GameSceneCameraManagerTest, LoadingContentWithoutAGameCameraOnlyWarns) {
  // The capture has to exist before the call, or the warning would be missed.
  sw::ScopedLogCapture log;
  manager->LoadContent();
  EXPECT_TRUE(log.Contains("no game camera"));
  EXPECT_EQ(manager->RoadCamera(), nullptr);
}

}  // namespace
