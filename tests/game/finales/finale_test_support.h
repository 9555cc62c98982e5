// Helpers for the finale tests: a crowd from the player template, members,
// the level flow's result recorded, and stepping the engine.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/player_ball.h"
#include "game/crowd/player_content.h"
#include "game/crowd/zombie_group_object.h"
#include "game/finales/finales_content.h"
#include "game/levelflow/game_play_manager.h"
#include "game/levelflow/gameplay_events.h"
#include "game/player/player_manager.h"
#include "game/road/spawn_segment.h"
#include "tests/support/engine_fixture.h"

namespace finale_test {

// Base of the finale fixtures: it records what the level flow reports, so that a test can act on a
// segment and then compare plain lists. Derived fixtures call this SetUp first, because they rely
// on the flow, the events and the registered content.
class FinaleTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::RegisterFinalesContent();
    flow = sw::GameObject::Create("GamePlayManager")->AddComponent<GamePlayManager>();
    events = sw::GameObject::Create("GameplayEvents")->AddComponent<GameplayEvents>();
    // The events object is created before this call, since the flow subscribes to it here.
    flow->Initialize();  // listens to the walls' report
    success = flow->OnLvlSuccess.Subscribe([this](int count) { results.push_back(count); });
    failed = flow->OnLvlFailDetail.Subscribe([this](std::string source) { failures.push_back(source); });
    offers = events->OnFreezEnemyRequest.Subscribe([this] { ++freezeOffers; });
  }
  void TearDown() override {
    EngineTest::TearDown();
    // Templates are global. Without clearing them, a later test could spawn from this one's
    // settings.
    sw::Templates::Clear();
  }

  /// A crowd of `count` at the origin, or on `spawn` when given.
  PlayerBall* MakePlayer(int count, float speed = 10.0f, const SpawnSegment* spawn = nullptr) {
    content::PlayerTemplateSettings settings;
    settings.ballsAmmount = count;
    settings.speed = speed;
    settings.boundZOffset = 0.0f;
    // Each call registers the player template again with its own count and speed. The manager
    // finds it by name, so one manager serves crowds of different sizes.
    content::RegisterPlayerContent(settings);
    // Spawned by the game's player manager, whose rule fails the level when the crowd is gone.
    if (!players) {
      players = sw::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
      players->playerTemplate = {content::kPlayerTemplateName};
    }
    players->SpawnPlayer();
    PlayerBall* ball = players->CurrentPlayer();
    if (spawn)
      ball->Init(spawn->SpawnPosition()->position(), spawn->SegmentSize(), BallParameters(0));
    else
      ball->Init(sw::Vector3::zero(), {30.0f, 1.0f, 10.0f}, BallParameters(0));
    // Thirty ticks make 0.6 s of game time, which has already passed when a test starts its own
    // timing.
    for (int i = 0; i < 30; ++i) Step();  // the crowd gathers
    return ball;
  }
  // A snapshot in the displayer's order. Empty references and objects of other types fail the cast
  // and are left out.
  static std::vector<ZombieGroupObject*> Members(PlayerBall* ball) {
    std::vector<ZombieGroupObject*> out;
    for (auto& ref : ball->GroupDisplayer()->SpawnedObjects())
      if (auto* member = dynamic_cast<ZombieGroupObject*>(ref.Get())) out.push_back(member);
    return out;
  }
  static void Step() { sw::Engine::Get().Tick(0.02); }
  static void StepFor(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest tick: 1.4 s gives 70 ticks even if the
    // float division lands just below 70.
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) Step();
  }
  template <typename Done>
  static bool StepUntil(Done done, float maxSeconds = 30.0f) {
    // The condition is tested before the first tick and once more after the last, so one that
    // already holds costs no time.
    for (int i = 0; i < static_cast<int>(maxSeconds / 0.02f); ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  GamePlayManager* flow = nullptr;
  GameplayEvents* events = nullptr;
  std::vector<int> results;
  std::vector<std::string> failures;
  int freezeOffers = 0;
  sw::ScopedConnection success, failed, offers;
  PlayerManager* players = nullptr;
};

}  // namespace finale_test
