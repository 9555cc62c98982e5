// Shared by the effects tests: a headless engine with the effect templates
// registered, and a stand-in for the game camera carrying its two effects.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "game/effects/camera_effects_host.h"
#include "game/effects/effects_content.h"
#include "tests/support/engine_fixture.h"

namespace effects_test {

/// The game camera as the effects manager sees it.
class CameraStandIn final : public sw::Component, public ICameraEffectsHost {
 public:
  sw::Ref<sw::GameObject> confetti;
  sw::Ref<sw::GameObject> success;
  sw::GameObject* ConfettiVfx() const override { return confetti.Get(); }
  sw::GameObject* SuccessVfx() const override { return success.Get(); }
};

class EffectsTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::RegisterEffectsContent();
  }
  void TearDown() override {
    EngineTest::TearDown();
    sw::Templates::Clear();
  }

  /// A main camera at `position` looking at `target`, carrying both effects.
  static CameraStandIn* MakeCamera(sw::Vector3 position = {0, 3, -8}, sw::Vector3 target = {0, 1, 0}) {
    sw::GameObject* go = sw::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(position);
    go->transform()->LookAt(target);
    go->AddComponent<sw::Camera>()->fieldOfView = 55.0f;
    auto* host = go->AddComponent<CameraStandIn>();
    host->success = sw::Templates::Spawn(content::kSuccessCameraVFXName, go->transform());
    host->confetti = sw::Templates::Spawn(content::kConfettiCameraVFXName, go->transform());
    return host;
  }

  /// Live particles in `root`'s subtree.
  static int Particles(const sw::GameObject* root) {
    if (!root) return 0;
    std::vector<sw::ParticleSystem*> systems;
    root->GetComponentsInChildren(systems, true);
    int n = 0;
    for (sw::ParticleSystem* ps : systems) n += ps->particleCount();
    return n;
  }
};

}  // namespace effects_test
