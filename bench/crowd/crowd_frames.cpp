/*
 * Builds the crowds that the benchmark times through Workload::Frame, which ticks the engine by
 * 0.02 s. The game crowd is spawned from the player template and either runs on or is sent to
 * scattered targets; the steering crowd is made of bare members sent to the same targets. Setup is
 * done in the constructors, outside the timed calls. Both classes reset the one global engine when
 * built and when destroyed, so only one such workload may exist at a time.
 */
#include "bench/crowd/crowd_frames.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/math/random.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/routines/routine.h"
#include "engine/tween/tween.h"
#include "game/crowd/boid_behaviour_3d.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/new_radial_group_object.h"
#include "game/crowd/player_ball.h"
#include "game/crowd/player_content.h"
#include "game/progress/ball_parameters.h"

namespace crowd_bench {

// One generator draws each member's start and then its target, so the same count and seed repeat
// the same layout for each engine compared. Member i owns the floats at 2 * i and 2 * i + 1 in
// both lists.
FightLayout MakeFightLayout(int members, uint64_t seed) {
  sw::Random rng(seed);
  FightLayout layout;
  // Packed at about 60 % of the disc area, like a gathered crowd.
  const float area = static_cast<float>(members) * 3.14159f * kMemberRadius * kMemberRadius / 0.6f;
  // Pi cancels out, leaving kMemberRadius * sqrt(members / 0.6): about 4.6 units for 200 members
  // and 32.3 for 10,000, where the start and target discs, 20 apart, overlap.
  const float radius = std::sqrt(area / 3.14159f);
  for (int i = 0; i < members; ++i) {
    sw::Vector2 s = rng.InsideUnitCircle() * radius;
    sw::Vector2 t = rng.InsideUnitCircle() * radius;
    layout.startXZ.insert(layout.startXZ.end(), {s.x, s.y});
    layout.targetXZ.insert(layout.targetXZ.end(), {t.x - 20.0f, t.y});
  }
  return layout;
}

namespace {

class GameCrowd : public Workload {
 public:
  GameCrowd(int members, bool fight) {
    sw::Engine::Get().Reset();
    sw::Routines::Install();
    sw::Tweens::Install();
    content::PlayerTemplateSettings settings;
    settings.ballsAmmount = members;
    settings.maxBalls = members;
    settings.poolSize = members;
    // Spawn finds the template by name, so registration has to come first.
    content::RegisterPlayerContent(settings);
    ball_ = sw::Templates::Spawn(content::kPlayerTemplateName)->GetComponent<PlayerBall>();
    ball_->Init(sw::Vector3::zero(), {30.0f, 1.0f, 1000.0f}, BallParameters(0));
    ball_->StartMove();
    if (fight) {
      // As at a barricade: the ball stops and every member is sent to its spot.
      ball_->SetIsGameEnabled(false);
      FightLayout layout = MakeFightLayout(members);
      auto& spawned = ball_->GroupDisplayer()->SpawnedObjects();
      // Goes by the members actually spawned; the layout holds `members` pairs, so there must not
      // be more of them than that.
      for (size_t i = 0; i < spawned.size(); ++i) {
        spawned[i]->transform()->SetPosition({layout.startXZ[2 * i], 0.0f, layout.startXZ[2 * i + 1]});
        spawned[i]->MoveToTarget({layout.targetXZ[2 * i], 0.0f, layout.targetXZ[2 * i + 1]});
      }
    }
  }
  ~GameCrowd() override { sw::Engine::Get().Reset(); }
  void Frame() override { sw::Engine::Get().Tick(kFrameS); }
  int Contacts() const override { return sw::Physics::stats().contacts; }
  int ContactEvents() const override { return sw::Physics::stats().events; }

 private:
  // Lives in the engine's scene and is not owned here: the destructor resets the engine instead of
  // deleting it.
  PlayerBall* ball_ = nullptr;
};

// The fight's steering alone: members made of what steers them (capsule,
// body, boid), none of the character, animation or game logic of the member
// template, so the figure sits beside DetourCrowd's, which only steers.
class SteeringOnly : public Workload {
 public:
  explicit SteeringOnly(int members) {
    sw::Engine::Get().Reset();
    const content::MemberTemplateSettings settings;
    const int layer = content::MembersLayer();
    sw::Layers::SetLayerCollisionEvents(layer, layer, false);
    sw::Transform* container = sw::GameObject::Create("Members")->transform();
    // Kept for the second pass, since targets can be set only after the frame that runs Start.
    std::vector<BoidBehaviour3D*> boids;
    FightLayout layout = MakeFightLayout(members);
    for (int i = 0; i < members; ++i) {
      sw::GameObject* go = sw::GameObject::Create("Member", container);
      go->SetLayer(layer);
      go->transform()->SetLocalPosition({layout.startXZ[2 * i], 0.0f, layout.startXZ[2 * i + 1]});
      boids.push_back(content::AddMemberSteering(go, settings, layer));
    }
    // Left to the first warm-up frame, Start would replace the targets set below.
    Frame();  // Start: the boids take their own place as destination
    for (size_t i = 0; i < boids.size(); ++i) {
      boids[i]->SetDestinationWorld({layout.targetXZ[2 * i], 0.0f, layout.targetXZ[2 * i + 1]});
      boids[i]->SetCanMove(true);
    }
  }
  ~SteeringOnly() override { sw::Engine::Get().Reset(); }
  void Frame() override { sw::Engine::Get().Tick(kFrameS); }
  int Contacts() const override { return sw::Physics::stats().contacts; }
  int ContactEvents() const override { return sw::Physics::stats().events; }
};

}  // namespace

std::unique_ptr<Workload> MakeSteerWorkload(int members) { return std::make_unique<SteeringOnly>(members); }

std::unique_ptr<Workload> MakeRunWorkload(int members) { return std::make_unique<GameCrowd>(members, false); }
std::unique_ptr<Workload> MakeFightWorkload(int members) { return std::make_unique<GameCrowd>(members, true); }

#ifndef SWARMWAY_BENCH_DETOUR
// Stands in when DetourCrowd is not built in; the benchmark sees the null and reports the run as
// skipped.
std::unique_ptr<Workload> MakeDetourWorkload(int, bool) { return nullptr; }
#endif

}  // namespace crowd_bench
