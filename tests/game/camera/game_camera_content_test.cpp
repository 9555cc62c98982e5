// The camera template: the main camera with its controller, and the success
// and confetti effects it carries, hidden at the first frame and played
// whenever they are shown.
#include "game/camera/game_camera_content.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/scene_light.h"
#include "game/camera/game_camera_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

// Sums the live particles of every system found under the effect's root. The true argument takes
// inactive objects into the search, which the callers rely on after SetActive(false): without it a
// hidden effect would count as zero because no system was found, not because its particles are
// gone.
int LiveParticles(sw::GameObject* effect) {
  std::vector<sw::ParticleSystem*> systems;
  effect->GetComponentsInChildren(systems, true);
  int n = 0;
  for (sw::ParticleSystem* s : systems) n += s->particleCount();
  return n;
}

class GameCameraContentTest : public sw::test::EngineTest {
 protected:
  // The base fixture comes up first, then the template is registered, so each test can spawn the
  // camera by name.
  void SetUp() override {
    EngineTest::SetUp();
    content::RegisterGameCameraContent();
  }
  // Templates are kept in static state that outlives the fixture. They are cleared last, once the
  // base teardown is done, so no registration reaches the next test.
  void TearDown() override {
    EngineTest::TearDown();
    sw::Templates::Clear();
  }
};

TEST_F(GameCameraContentTest, TheTemplateIsTheMainCameraLookingDownTheRoad) {
  sw::GameObject* go = sw::Templates::Spawn(content::kGameCameraTemplateName);
  ASSERT_NE(go, nullptr);
  const content::GameCameraTemplateSettings defaults;
  EXPECT_EQ(sw::Camera::main(), go->GetComponent<sw::Camera>());
  EXPECT_FLOAT_EQ(go->GetComponent<sw::Camera>()->fieldOfView, defaults.fieldOfView);
  auto* controller = go->GetComponent<GameCameraController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->startOffset, defaults.startOffset);
  EXPECT_EQ(controller->typeOfCamera, ROAD);
  // No frame has run since Spawn, so the default angle must already be held when the template has
  // been built.
  EXPECT_NEAR(controller->DefaultXRotationAngle(), defaults.pitch, 0.01f) << "taken at creation";
  // Looking along the road's run (world -x) and down at it.
  const sw::Vector3 forward = go->transform()->forward();
  // With a yaw of 270 degrees forward is (-cos pitch, -sin pitch, 0). The two bounds therefore
  // accept a pitch between about 17.5 and 60 degrees, and the z check rules out a sideways turn.
  EXPECT_LT(forward.x, -0.5f);
  EXPECT_LT(forward.y, -0.3f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
  EXPECT_NE(sw::Templates::Spawn(content::kGameSceneCameraManagerName), nullptr);
}

TEST_F(GameCameraContentTest, TheCameraBringsTheSceneLightAndASkyRisingFromTheHorizon) {
  // Checked before the spawn, so the light found afterwards can only have come with the camera.
  EXPECT_EQ(sw::SceneLight::Active(), nullptr);
  sw::GameObject* go = sw::Templates::Spawn(content::kGameCameraTemplateName);
  const content::GameCameraTemplateSettings defaults;
  const sw::SceneLight* light = sw::SceneLight::Active();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light, go->GetComponent<sw::SceneLight>());
  EXPECT_EQ(light->lighting.fogColor, defaults.lighting.fogColor);
  EXPECT_LT(light->lighting.fogStart, light->lighting.fogEnd);
  EXPECT_LT(light->lighting.fogEnd, defaults.farClipPlane) << "the far end melts into the fog before it is cut off";
  const sw::Camera* lens = go->GetComponent<sw::Camera>();
  EXPECT_TRUE(lens->horizonSky);
  EXPECT_EQ(lens->backgroundColor, defaults.skyColor);
  // A little sky above the road: the top edge of the view looks above the horizon.
  EXPECT_LT(defaults.pitch, defaults.fieldOfView * 0.5f);
  // Deactivating is enough to withdraw the light; the camera object is still alive at this point.
  go->SetActive(false);
  EXPECT_EQ(sw::SceneLight::Active(), nullptr) << "the light goes with the scene";
}

TEST_F(GameCameraContentTest, EffectsRideOnTheCameraHiddenUntilShownAndPlayEachTimeTheyAre) {
  sw::GameObject* go = sw::Templates::Spawn(content::kGameCameraTemplateName);
  auto* controller = go->GetComponent<GameCameraController>();
  sw::GameObject* success = controller->SuccessVfx();
  sw::GameObject* confetti = controller->ConfettiVfx();
  ASSERT_NE(success, nullptr);
  ASSERT_NE(confetti, nullptr);
  // The same effect has to come back through the interface, since a caller may hold the controller
  // only as an ICameraEffectsHost.
  EXPECT_EQ(static_cast<ICameraEffectsHost*>(controller)->SuccessVfx(), success);
  EXPECT_EQ(success->transform()->parent(), go->transform());
  EXPECT_EQ(confetti->transform()->parent(), go->transform());
  Step();
  EXPECT_FALSE(success->activeSelf());
  EXPECT_FALSE(confetti->activeSelf());
  EXPECT_EQ(LiveParticles(success) + LiveParticles(confetti), 0);

  // The second round shows that an effect plays again after being hidden, not just the first time.
  for (int round = 0; round < 2; ++round) {
    success->SetActive(true);
    confetti->SetActive(true);
    Step(10);
    EXPECT_GT(LiveParticles(success), 20) << "round " << round;
    EXPECT_GT(LiveParticles(confetti), 20) << "round " << round;
    // Particles start in front of the camera.
    const sw::Vector3 toSpark = success->transform()->GetChild(0)->position() - go->transform()->position();
    // Forward has unit length, so the dot product is the distance along the view: the effect's
    // first child sits more than one unit ahead of the lens.
    EXPECT_GT(sw::Vector3::Dot(toSpark, go->transform()->forward()), 1.0f);
    success->SetActive(false);
    confetti->SetActive(false);
    // No frame is stepped between hiding and counting, so the particles must be dropped at once
    // instead of dying out.
    EXPECT_EQ(LiveParticles(success) + LiveParticles(confetti), 0) << "hidden means gone, round " << round;
  }
}

}  // namespace
