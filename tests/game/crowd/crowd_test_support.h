// Helpers for the crowd tests: a player built from the player template on a
// flat road, and a scripted pointer.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/new_radial_group_object.h"
#include "game/crowd/player_ball.h"
#include "game/crowd/player_content.h"
#include "game/crowd/user_input_manager.h"
#include "tests/support/engine_fixture.h"

namespace crowd_test {

class CrowdTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sw::Input::SetSource(&input);
    // Drags are measured in screen widths; at the reference width a pixel
    // steers as the game's figures say (20 px at 60 fps: 3.33 units).
    sw::Screen::SetSize(kReferenceWidth, kReferenceHeight);
  }
  static constexpr int kReferenceWidth = 1080;
  static constexpr int kReferenceHeight = 1920;
  void TearDown() override {
    sw::Input::SetSource(nullptr);
    UserInputManager::SetPointerOverUIQuery(nullptr);
    EngineTest::TearDown();
  }

  /// One frame with input sampled first, as the platform loop does.
  void Frame(double dt = 1.0 / 60.0) {
    sw::Input::Sample();
    sw::Engine::Get().Tick(dt);
  }
  /// One frame holding exactly one physics step.
  void PhysicsFrame() { Frame(0.02); }

  UserInputManager* MakeInputManager() {
    return sw::GameObject::Create("UserInputManager")->AddComponent<UserInputManager>();
  }

  /// A player from the template, standing at the origin on a road `roadWidth` wide.
  PlayerBall* MakePlayer(content::PlayerTemplateSettings settings = {}, float roadWidth = 100.0f,
                         int startUnitsBoost = 0) {
    settings.boundZOffset = 0.0f;
    content::RegisterPlayerContent(settings);
    sw::GameObject* go = sw::Templates::Spawn(content::kPlayerTemplateName);
    PlayerBall* ball = go->GetComponent<PlayerBall>();
    ball->Init(sw::Vector3::zero(), {30.0f, 1.0f, roadWidth}, BallParameters(startUnitsBoost));
    return ball;
  }

  static std::vector<int> SpawnedIds(const NewRadialGroupDisplayer& displayer) {
    std::vector<int> ids;
    for (auto& m : displayer.SpawnedObjects()) ids.push_back(m->ID());
    return ids;
  }
  static std::vector<int> PoolIds(const NewRadialGroupDisplayer& displayer) {
    std::vector<int> ids;
    for (auto& m : displayer.ObjectsPool()) ids.push_back(m->ID());
    return ids;
  }

  sw::ScriptedInput input;
};

}  // namespace crowd_test
