#include "bench/crowd/crowd_frames.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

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

FightLayout MakeFightLayout(int members, uint64_t seed) {
  sw::Random rng(seed);
  FightLayout layout;
  // Packed at about 60 % of the disc area, like a gathered crowd.
  const float area = static_cast<float>(members) * 3.14159f * kMemberRadius * kMemberRadius / 0.6f;
  const float radius = std::sqrt(area / 3.14159f);
  for (int i = 0; i < members; ++i) {
    sw::Vector2 s = rng.InsideUnitCircle() * radius;
    sw::Vector2 t = rng.InsideUnitCircle() * radius;
    layout.startXZ.insert(layout.startXZ.end(), {s.x, s.y});
    layout.targetXZ.insert(layout.targetXZ.end(), {t.x - 20.0f, t.y});
  }
  return layout;
}

EndState MeasureEndState(const std::vector<float>& placesXZ, const FightLayout& layout) {
  EndState end;
  const size_t n = std::min(placesXZ.size(), layout.targetXZ.size()) / 2;
  if (n == 0) return end;
  double toTarget = 0;
  for (size_t i = 0; i < n; ++i)
    toTarget += std::hypot(placesXZ[2 * i] - layout.targetXZ[2 * i], placesXZ[2 * i + 1] - layout.targetXZ[2 * i + 1]);
  end.meanToTarget = toTarget / static_cast<double>(n);
  // Touching pairs through a hash of cells one diameter wide.
  const float d = 2.0f * kMemberRadius;
  std::unordered_map<int64_t, std::vector<uint32_t>> cells;
  auto key = [](int64_t x, int64_t z) { return x * 1000003 + z; };
  auto cellOf = [d](float v) { return static_cast<int64_t>(std::floor(v / d)); };
  for (size_t i = 0; i < n; ++i)
    cells[key(cellOf(placesXZ[2 * i]), cellOf(placesXZ[2 * i + 1]))].push_back(static_cast<uint32_t>(i));
  double overlap = 0;
  for (size_t i = 0; i < n; ++i) {
    const float x = placesXZ[2 * i], z = placesXZ[2 * i + 1];
    for (int64_t cx = cellOf(x) - 1; cx <= cellOf(x) + 1; ++cx)
      for (int64_t cz = cellOf(z) - 1; cz <= cellOf(z) + 1; ++cz) {
        auto it = cells.find(key(cx, cz));
        if (it == cells.end()) continue;
        for (uint32_t j : it->second) {
          if (j <= i) continue;
          const float gap = std::hypot(placesXZ[2 * j] - x, placesXZ[2 * j + 1] - z);
          if (gap >= d) continue;
          overlap += d - gap;
          ++end.touching;
        }
      }
  }
  end.meanOverlap = end.touching ? overlap / end.touching : 0.0;
  return end;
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
    content::RegisterPlayerContent(settings);
    ball_ = sw::Templates::Spawn(content::kPlayerTemplateName)->GetComponent<PlayerBall>();
    ball_->Init(sw::Vector3::zero(), {30.0f, 1.0f, 1000.0f}, BallParameters(0));
    ball_->StartMove();
    if (fight) {
      // As at a barricade: the ball stops and every member is sent to its spot.
      ball_->SetIsGameEnabled(false);
      FightLayout layout = MakeFightLayout(members);
      auto& spawned = ball_->GroupDisplayer()->SpawnedObjects();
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
  std::vector<float> PlacesXZ() const override {
    std::vector<float> places;
    for (const auto& ref : ball_->GroupDisplayer()->SpawnedObjects()) {
      const sw::Vector3 p = ref.Get() ? ref.Get()->transform()->position() : sw::Vector3::zero();
      places.insert(places.end(), {p.x, p.z});
    }
    return places;
  }

 private:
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
    FightLayout layout = MakeFightLayout(members);
    for (int i = 0; i < members; ++i) {
      sw::GameObject* go = sw::GameObject::Create("Member", container);
      go->SetLayer(layer);
      go->transform()->SetLocalPosition({layout.startXZ[2 * i], 0.0f, layout.startXZ[2 * i + 1]});
      boids_.push_back(content::AddMemberSteering(go, settings, layer));
    }
    Frame();  // Start: the boids take their own place as destination
    for (size_t i = 0; i < boids_.size(); ++i) {
      boids_[i]->SetDestinationWorld({layout.targetXZ[2 * i], 0.0f, layout.targetXZ[2 * i + 1]});
      boids_[i]->SetCanMove(true);
    }
  }
  ~SteeringOnly() override { sw::Engine::Get().Reset(); }
  void Frame() override { sw::Engine::Get().Tick(kFrameS); }
  int Contacts() const override { return sw::Physics::stats().contacts; }
  int ContactEvents() const override { return sw::Physics::stats().events; }
  std::vector<float> PlacesXZ() const override {
    std::vector<float> places;
    for (const BoidBehaviour3D* b : boids_) {
      const sw::Vector3 p = b->transform()->position();
      places.insert(places.end(), {p.x, p.z});
    }
    return places;
  }

 private:
  std::vector<BoidBehaviour3D*> boids_;
};

}  // namespace

std::unique_ptr<Workload> MakeSteerWorkload(int members) { return std::make_unique<SteeringOnly>(members); }

std::unique_ptr<Workload> MakeRunWorkload(int members) { return std::make_unique<GameCrowd>(members, false); }
std::unique_ptr<Workload> MakeFightWorkload(int members) { return std::make_unique<GameCrowd>(members, true); }

#ifndef SWARMWAY_BENCH_DETOUR
std::unique_ptr<Workload> MakeDetourWorkload(int, bool) { return nullptr; }
#endif

}  // namespace crowd_bench
