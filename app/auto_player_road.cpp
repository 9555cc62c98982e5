#include "app/auto_player_road.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/physics/collider.h"
#include "game/crowd/player_ball.h"
#include "game/finales/boss_end_segment.h"
#include "game/finales/wall_end_segment.h"
#include "game/obstacles/barricade_obstacle.h"
#include "game/obstacles/barrier_obstacle.h"
#include "game/obstacles/bolt_pickup.h"
#include "game/obstacles/button_obstacle.h"
#include "game/obstacles/coin_pickup.h"
#include "game/obstacles/moving_barrier_obstacle.h"
#include "game/obstacles/player_trigger.h"
#include "game/obstacles/road_hole_obstacle.h"
#include "game/obstacles/spikes_obstacle.h"
#include "game/road/end_segment.h"
#include "game/road/road.h"
#include "game/road/road_manager.h"

namespace {

// Where things lie from the crowd's point of view: `ahead` along the run,
// `side` across the road, both in metres from the ball.
struct RoadFrame {
  sw::Vector3 origin, run, side;
  float Ahead(sw::Vector3 p) const { return sw::Vector3::Dot(p - origin, run); }
  float Side(sw::Vector3 p) const { return sw::Vector3::Dot(p - origin, side); }
};

RoadFrame FrameOf(const PlayerBall& ball) {
  return {ball.transform()->position(), -ball.ForwardDirection(), ball.SideAxis()};
}

// The side interval an object's trigger covers, and how far ahead its near
// (and far) edge lies.
bool SideSpan(const RoadFrame& frame, const sw::Component& object, float& from, float& to, float& ahead,
              float* beyond = nullptr) {
  const sw::Collider* collider = object.gameObject()->GetComponentInChildren<sw::Collider>();
  if (!collider) return false;
  const sw::Bounds b = collider->bounds();
  from = 1e9f, to = -1e9f, ahead = 1e9f;
  float far = -1e9f;
  for (float x : {b.min().x, b.max().x})
    for (float z : {b.min().z, b.max().z}) {
      const sw::Vector3 corner{x, 0.0f, z};
      from = std::min(from, frame.Side(corner));
      to = std::max(to, frame.Side(corner));
      ahead = std::min(ahead, frame.Ahead(corner));
      far = std::max(far, frame.Ahead(corner));
    }
  if (beyond) *beyond = far;
  return true;
}

}  // namespace

const char* AutoPlayerRoad::FinaleKind(const EndSegment& end) {
  if (dynamic_cast<const BossEndSegment*>(&end)) return "boss";
  if (dynamic_cast<const WallEndSegment*>(&end)) return "walls";
  return "finish";
}

// Every trigger the road was built with, active or not yet: none of the
// kinds the player looks at is made after the road.
void AutoPlayerRoad::Find() {
  std::vector<PlayerTrigger*> triggers;
  sw::FindObjectsOfType(triggers, true);
  tracked_.clear();
  for (PlayerTrigger* t : triggers) {
    Plan plan = Plan::None;
    if (dynamic_cast<BarrierObstacle*>(t))
      plan = Plan::Gate;
    else if (dynamic_cast<SpikesObstacle*>(t) || dynamic_cast<RoadHoleObstacle*>(t) ||
             dynamic_cast<MovingBarrierObstacle*>(t))
      plan = Plan::Hazard;
    else if (dynamic_cast<CoinPickup*>(t) || dynamic_cast<BoltPickup*>(t))
      plan = Plan::Coin;
    else if (dynamic_cast<ButtonObstacle*>(t))
      plan = Plan::Button;
    Blame blame = Blame::None;
    if (dynamic_cast<SpikesObstacle*>(t))
      blame = Blame::Spikes;
    else if (dynamic_cast<RoadHoleObstacle*>(t))
      blame = Blame::Hole;
    else if (dynamic_cast<MovingBarrierObstacle*>(t))
      blame = Blame::MovingBarrier;
    else if (dynamic_cast<BarricadeObstacle*>(t))
      blame = Blame::Barricade;
    else if (dynamic_cast<BarrierObstacle*>(t))
      blame = Blame::Gate;
    if (plan != Plan::None || blame != Blame::None) tracked_.push_back({t, plan, blame});
  }
  RoadManager* roads = RoadManager::Instance();
  Road* road = roads ? roads->CurrentRoad() : nullptr;
  road_ = road ? road->id() : sw::ObjectId{};
  found_ = true;
}

const std::vector<const AutoPlayerRoad::Tracked*>& AutoPlayerRoad::Live() {
  RoadManager* roads = RoadManager::Instance();
  Road* road = roads ? roads->CurrentRoad() : nullptr;
  if (!found_ || road_ != (road ? road->id() : sw::ObjectId{})) Find();
  live_.clear();
  for (const Tracked& tracked : tracked_) {
    const PlayerTrigger* t = tracked.trigger.Get();
    const sw::GameObject* go = t ? t->gameObject() : nullptr;
    if (!go || t->IsMarkedForDestroy() || go->IsMarkedForDestroy() || !go->activeInHierarchy()) continue;
    live_.push_back(&tracked);
  }
  return live_;
}

AutoPlayerRoad::Slip AutoPlayerRoad::SlipFor(sw::ObjectId row) {
  if (!slipRandom_) return Slip::None;
  if (row != slipRow_) {
    slipRow_ = row;
    const float draw = slipRandom_->Range(0.0f, 1.0f);
    slip_ = draw < worseGate_ ? Slip::WorseGate : draw < worseGate_ + late_ ? Slip::Late : Slip::None;
    if (slip_ == Slip::WorseGate) ++worseGates_;
    if (slip_ == Slip::Late) ++lateRows_;
  }
  return slip_;
}

float AutoPlayerRoad::PlanSide(const PlayerBall& ball, float crowdSide, float left, float right, float rear) {
  const RoadFrame frame = FrameOf(ball);
  const float margin = 0.4f + 0.3f * std::sqrt(static_cast<float>(std::max(ball.BallsAmmount(), 1)));
  const std::vector<const Tracked*>& live = Live();
  float nearestRow = 60.0f;
  sw::ObjectId nearestRowId;
  for (const Tracked* t : live) {
    const PlayerTrigger* gate = t->trigger.Get();
    if (t->plan == Plan::Gate && gate->IsInteractable() && frame.Ahead(gate->transform()->position()) > 0.0f &&
        frame.Ahead(gate->transform()->position()) < nearestRow) {
      nearestRow = frame.Ahead(gate->transform()->position());
      const sw::Transform* parent = gate->transform()->parent();
      nearestRowId = parent ? parent->gameObject()->id() : gate->gameObject()->id();
    }
  }
  const Slip slip = nearestRow < 60.0f ? SlipFor(nearestRowId) : Slip::None;
  // Late: the row is seen only this close, too late to cross the road for it.
  constexpr float kLateSight = 6.0f;

  // What matters ahead, measured once: its side interval and its worth.
  struct Span {
    float from, to, ahead, value;
  };
  std::vector<Span> gates, hazards, buttons, coins;
  for (const Tracked* t : live) {
    if (t->plan != Plan::Gate) continue;
    const auto* gate = static_cast<const BarrierObstacle*>(t->trigger.Get());
    Span g;
    if (!gate->IsInteractable() || !SideSpan(frame, *gate, g.from, g.to, g.ahead)) continue;
    if (g.ahead < -0.5f || g.ahead > nearestRow + 2.0f) continue;
    if (slip == Slip::Late && g.ahead > kLateSight) continue;
    g.value = 100.0f * static_cast<float>(
                           BarrierObstacle::TargetCount(gate->TypeOfOperation(), gate->Value(), ball.BallsAmmount()));
    if (slip == Slip::WorseGate) g.value = 1e5f - g.value;  // the smaller result looks the better
    gates.push_back(g);
  }
  for (const Tracked* t : live) {
    if (t->plan != Plan::Hazard || !t->trigger->IsInteractable()) continue;
    Span h;
    float beyond;
    if (!SideSpan(frame, *t->trigger.Get(), h.from, h.to, h.ahead, &beyond) || h.ahead > 22.0f ||
        beyond < -std::max(rear, 1.5f))
      continue;
    // The nearer, the more it counts: the crowd can still go round what is
    // far. Once the front is past it, it counts for the share of the crowd
    // still to pass it.
    h.value = 1e7f * 8.0f / (8.0f + std::max(h.ahead, 0.0f));
    if (beyond < 0.0f) h.value *= std::clamp(1.0f + beyond / std::max(rear, 1.5f), 0.1f, 1.0f);
    hazards.push_back(h);
  }
  for (const Tracked* t : live) {
    if (t->plan != Plan::Button || !t->trigger->IsInteractable()) continue;
    Span b;
    if (SideSpan(frame, *t->trigger.Get(), b.from, b.to, b.ahead) && b.ahead <= 25.0f && b.ahead >= -1.0f)
      buttons.push_back(b);
  }
  for (const Tracked* t : live) {
    if (t->plan != Plan::Coin || !t->trigger->IsInteractable()) continue;
    Span c;
    if (SideSpan(frame, *t->trigger.Get(), c.from, c.to, c.ahead) && c.ahead <= 25.0f && c.ahead >= 0.0f)
      coins.push_back(c);
  }

  float best = crowdSide, bestScore = -1e30f;
  for (float side = -4.5f; side <= 4.5f; side += 0.25f) {
    float score = -std::fabs(side - crowdSide) * 0.5f;  // no needless swerves
    for (const Span& g : gates)
      if (side >= g.from && side <= g.to) score += g.value;
    // Members lost go with the width of the crowd over the hazard: where no
    // side is clear of it, the least of it.
    for (const Span& h : hazards) {
      const float overlap = std::min(h.to, side + right + 0.3f) - std::max(h.from, side - left - 0.3f);
      if (overlap > 0.0f) score -= h.value * (1.0f + overlap);
    }
    // A button works what lies beyond it (spikes sinking into the road): stepped on, whatever else is there.
    for (const Span& b : buttons)
      if (side > b.from - 0.2f && side < b.to + 0.2f) score += 1e9f;
    for (const Span& c : coins)
      if (side > c.from - margin && side < c.to + margin) score += 20.0f;
    if (score > bestScore) bestScore = score, best = side;
  }
  return best;
}

std::string AutoPlayerRoad::LossCause(const PlayerBall& ball, sw::Vector3 crowdCentre) {
  const RoadFrame frame = FrameOf(ball);
  if (crowdCentre.y < ball.transform()->position().y - 1.5f) return "fell";
  std::string cause;
  float nearest = 6.0f;  // metres along the road either way
  for (const Tracked* tracked : Live()) {
    const PlayerTrigger* t = tracked->trigger.Get();
    const char* name = nullptr;
    switch (tracked->blame) {
      case Blame::Spikes:
        name = "spikes";
        break;
      case Blame::Hole:
        name = "hole";
        break;
      case Blame::MovingBarrier:
        name = "moving_barrier";
        break;
      case Blame::Barricade:
        name = "barricade";
        break;
      case Blame::Gate: {
        const auto* gate = static_cast<const BarrierObstacle*>(t);
        if (!BarrierObstacle::IsGood(gate->TypeOfOperation(), gate->Value())) name = "gate";
        break;
      }
      case Blame::None:
        break;
    }
    if (!name) continue;
    float distance = std::fabs(frame.Ahead(t->transform()->position()) - frame.Ahead(crowdCentre));
    // The crowd fights a barricade from its stop point, a few metres short of it.
    if (tracked->blame == Blame::Barricade && static_cast<const BarricadeObstacle*>(t)->WasTriggered())
      distance = std::max(0.0f, distance - 20.0f);
    if (distance < nearest) nearest = distance, cause = name;
  }
  return cause;
}
