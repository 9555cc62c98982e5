#include "game/obstacles/hazards_content.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_label.h"
#include "game/crowd/zombie_group_object.h"
#include "game/obstacles/bolt_pickup.h"
#include "game/obstacles/button_obstacle.h"
#include "game/obstacles/coin_pickup.h"
#include "game/obstacles/end_road_trigger.h"
#include "game/obstacles/left_right_object_animation.h"
#include "game/obstacles/moving_barrier_obstacle.h"
#include "game/obstacles/obstacles_content.h"
#include "game/obstacles/part_builder.h"
#include "game/obstacles/road_hole_obstacle.h"
#include "game/obstacles/spikes_obstacle.h"
#include "game/obstacles/trigger_based_object_animation.h"
#include "game/road/road_content.h"

namespace content {

namespace {

const sw::Color kPlate{0.16f, 0.16f, 0.19f, 1};
const sw::Color kSteel{0.80f, 0.83f, 0.88f, 1};
const sw::Color kSteelTip{0.97f, 0.97f, 1.0f, 1};
const sw::Color kHazardYellow{1.0f, 0.80f, 0.10f, 1};
const sw::Color kPit{0.02f, 0.02f, 0.03f, 1};
const sw::Color kRim{1.0f, 0.50f, 0.12f, 1};
const sw::Color kBarRed{0.92f, 0.16f, 0.18f, 1};
const sw::Color kBarWhite{0.97f, 0.97f, 0.97f, 1};
const sw::Color kRail{0.25f, 0.26f, 0.30f, 1};
const sw::Color kButtonRed{0.95f, 0.12f, 0.15f, 1};
const sw::Color kGold{1.0f, 0.78f, 0.12f, 1};
const sw::Color kGoldRim{0.85f, 0.55f, 0.05f, 1};
const sw::Color kBolt{1.0f, 0.92f, 0.15f, 1};

void AddTriggerBox(sw::GameObject* go, sw::Vector3 size, sw::Vector3 center) {
  auto* volume = go->AddComponent<sw::BoxCollider>();
  volume->SetIsTrigger(true);
  volume->SetSize(size);
  volume->SetCenter(center);
}

// Turns its object around its local y: coins and bolts catch the light.
class Spinner : public sw::Component {
 public:
  float degreesPerSecond = 180.0f;

 protected:
  void Update() override {
    angle_ = std::fmod(angle_ + degreesPerSecond * sw::Time::deltaTime(), 360.0f);
    transform()->SetLocalRotation(sw::Quaternion::Euler(0.0f, angle_, 0.0f));
  }

 private:
  float angle_ = 0.0f;
};

// One steel cone: stacked discs narrowing to a bright tip.
void AddSpike(sw::Transform* parent, float x, float z, float height) {
  const int tiers = 4;
  const float baseRadius = 0.22f, tier = height / tiers;
  for (int i = 0; i < tiers; ++i) {
    const float r = baseRadius * (1.0f - static_cast<float>(i) / tiers);
    AddPart(parent, "Spike", sw::PrimitiveMesh::Cylinder, {x, tier * (i + 0.5f), z}, {2 * r, tier, 2 * r},
            i == tiers - 1 ? kSteelTip : kSteel);
  }
}

// The plate with its spikes and hazard stripes, without trigger.
void AddSpikesLook(sw::Transform* t, float length, float width) {
  AddPart(t, "Plate", sw::PrimitiveMesh::Box, {0.0f, 0.05f, 0.0f}, {length, 0.1f, width}, kPlate);
  // Yellow hazard bars on the two edges the crowd meets first and last.
  for (int side = -1; side <= 1; side += 2)
    for (float z = -width * 0.5f + 0.3f; z < width * 0.5f - 0.1f; z += 0.8f)
      AddPart(t, "Stripe", sw::PrimitiveMesh::Box, {side * (length * 0.5f - 0.12f), 0.11f, z}, {0.2f, 0.03f, 0.4f},
              kHazardYellow, PartShading::Flat);
  const float pitch = 0.6f;
  const int rows = std::max(1, static_cast<int>((length - 0.5f) / pitch));
  const int cols = std::max(1, static_cast<int>((width - 0.3f) / pitch));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const float x = -(rows - 1) * pitch * 0.5f + r * pitch;
      const float z = -(cols - 1) * pitch * 0.5f + c * pitch + ((r % 2) ? pitch * 0.25f : -pitch * 0.25f);
      AddSpike(t, x, z, 0.55f + 0.1f * ((r + c) % 2));
    }
}

std::shared_ptr<const sw::AnimatorController> ButtonController() {
  static const std::shared_ptr<const sw::AnimatorController> controller = [] {
    auto c = std::make_shared<sw::AnimatorController>(std::vector<std::string>{"Cap", "SinkingSpikes"});
    sw::AnimationClip up{.name = "Up", .length = 1.0f, .loop = true, .events = {}, .sample = {}};
    up.sample = [](float, sw::PoseSpan) {};
    sw::AnimationClip press{.name = "Pressed", .length = 0.35f, .loop = false, .events = {}, .sample = {}};
    press.sample = [](float t, sw::PoseSpan pose) {
      const float k = std::min(1.0f, t * 3.0f);  // the cap goes down fast, the spikes follow
      pose[0].scale = {1.0f, 1.0f - 0.7f * k, 1.0f};
      pose[1].position = {0.0f, -1.6f * t, 0.0f};
    };
    c->AddState("Up", up);
    c->AddState("Pressed", press);
    c->AddTransition("Up", kButtonPressTrigger, "Pressed", 0.0f);
    c->SetEntryState("Up");
    return c;
  }();
  return controller;
}

std::shared_ptr<const sw::AnimatorController> BoltController() {
  static const std::shared_ptr<const sw::AnimatorController> controller = [] {
    auto c = std::make_shared<sw::AnimatorController>(std::vector<std::string>{"Body"});
    sw::AnimationClip idle{.name = "Idle", .length = 1.2f, .loop = true, .events = {}, .sample = {}};
    idle.sample = [](float t, sw::PoseSpan pose) { pose[0].position = {0.0f, 0.15f * std::sin(t * 6.2831853f), 0.0f}; };
    sw::AnimationClip death{.name = "Death", .length = 0.25f, .loop = false, .events = {}, .sample = {}};
    death.sample = [](float t, sw::PoseSpan pose) {
      // A quick swell, then it shrinks away upward.
      const float s = t < 0.3f ? 1.0f + t : 1.3f * (1.0f - (t - 0.3f) / 0.7f);
      pose[0].position = {0.0f, 1.2f * t, 0.0f};
      pose[0].scale = {s, s, s};
    };
    c->AddState("Idle", idle);
    c->AddState("Death", death);
    c->AddAnyStateTransition(kBoltDeathTrigger, "Death", 0.0f, false);
    c->SetEntryState("Idle");
    return c;
  }();
  return controller;
}

// Spikes that wait under the road and now and then thrust up for a moment.
std::shared_ptr<const sw::AnimatorController> PopSpikesController() {
  static const std::shared_ptr<const sw::AnimatorController> controller = [] {
    auto c = std::make_shared<sw::AnimatorController>(std::vector<std::string>{"Spikes"});
    sw::AnimationClip down{.name = "Down", .length = 1.0f, .loop = true, .events = {}, .sample = {}};
    down.sample = [](float, sw::PoseSpan pose) { pose[0].position = {0.0f, -1.0f, 0.0f}; };
    sw::AnimationClip pop{.name = "Pop", .length = 1.6f, .loop = false, .events = {}, .sample = {}};
    pop.sample = [](float t, sw::PoseSpan pose) {
      // Up in a tenth of the clip, held, back down over the last fifth.
      const float up = t < 0.1f ? t / 0.1f : (t < 0.8f ? 1.0f : std::max(0.0f, (1.0f - t) / 0.2f));
      pose[0].position = {0.0f, -1.0f * (1.0f - up), 0.0f};
    };
    c->AddState("Down", down);
    c->AddState("Pop", pop);
    c->AddTransition("Down", "DoMove", "Pop", 0.0f);
    c->AddExitTransition("Pop", "Down", 0.0f);
    c->SetEntryState("Down");
    return c;
  }();
  return controller;
}

}  // namespace

sw::GameObject* BuildPopSpikes(sw::Transform* parent, float length, float width) {
  sw::GameObject* root = sw::GameObject::Create("PopSpikes", parent);
  // The slot they come out of, always visible on the road.
  AddPart(root->transform(), "Slot", sw::PrimitiveMesh::Box, {0.0f, 0.02f, 0.0f}, {length + 0.3f, 0.04f, width + 0.3f},
          kHazardYellow, PartShading::Flat);
  // The animator sits on the spikes' parent and moves them as its bone.
  sw::GameObject* driver = sw::GameObject::Create("Driver", root->transform());
  BuildSpikes(driver->transform(), length, width);
  driver->AddComponent<sw::Animator>(PopSpikesController());
  auto* timed = driver->AddComponent<TriggerBasedObjectAnimation>();
  timed->minDelay = 1.0f;
  timed->maxDelay = 2.5f;
  return root;
}

sw::GameObject* BuildSlidingBolt(sw::Transform* parent, float travel, int ammount) {
  sw::GameObject* root = sw::GameObject::Create("SlidingBolt", parent);
  sw::GameObject* left = sw::GameObject::Create("Left", root->transform());
  left->transform()->SetLocalPosition({0.0f, 0.0f, -travel * 0.5f});
  sw::GameObject* right = sw::GameObject::Create("Right", root->transform());
  right->transform()->SetLocalPosition({0.0f, 0.0f, travel * 0.5f});
  sw::GameObject* bolt = BuildBolt(root->transform(), ammount);
  auto* slide = root->AddComponent<LeftRightObjectAnimation>();
  slide->leftPoint = left->transform();
  slide->rightPoint = right->transform();
  slide->targetObject = bolt->transform();
  slide->speed = 3.0f;
  return root;
}

sw::GameObject* BuildSpikes(sw::Transform* parent, float length, float width) {
  sw::GameObject* go = sw::GameObject::Create("Spikes", parent);
  AddSpikesLook(go->transform(), length, width);
  AddTriggerBox(go, {length, 0.8f, width}, {0.0f, 0.4f, 0.0f});
  go->AddComponent<SpikesObstacle>();
  return go;
}

sw::GameObject* BuildRoadHole(sw::Transform* parent, float length, float width) {
  sw::GameObject* go = sw::GameObject::Create("RoadHole", parent);
  sw::Transform* t = go->transform();
  // Above the road's painted lines, so none shows through the pit.
  auto* pit =
      AddPart(t, "Pit", sw::PrimitiveMesh::Box, {0.0f, 0.04f, 0.0f}, {length, 0.02f, width}, kPit, PartShading::Flat);
  pit->GetComponent<sw::MeshRenderer>()->unlit = true;
  // Inner walls a shade lighter at the far side give the pit its depth.
  AddPart(t, "Depth", sw::PrimitiveMesh::Box, {-length * 0.5f + 0.25f, 0.055f, 0.0f}, {0.5f, 0.01f, width - 0.2f},
          {0.12f, 0.12f, 0.14f, 1}, PartShading::Flat);
  const float rim = 0.25f;
  for (int side = -1; side <= 1; side += 2) {
    AddPart(t, "Rim", sw::PrimitiveMesh::Box, {side * (length + rim) * 0.5f, 0.08f, 0.0f},
            {rim, 0.16f, width + 2 * rim}, kRim);
    AddPart(t, "Rim", sw::PrimitiveMesh::Box, {0.0f, 0.08f, side * (width + rim) * 0.5f}, {length, 0.16f, rim}, kRim);
  }
  // A little inside the rim: a member whose body just grazes the edge runs on.
  AddTriggerBox(go, {length - 0.3f, 1.0f, width - 0.3f}, {0.0f, 0.5f, 0.0f});
  go->AddComponent<RoadHoleObstacle>();
  return go;
}

sw::GameObject* BuildMovingBarrier(sw::Transform* parent, float travel, float barWidth, float speed) {
  sw::GameObject* root = sw::GameObject::Create("MovingBarrier", parent);
  sw::Transform* rt = root->transform();
  const float half = travel * 0.5f;
  // The rail the bar slides on, from one end of its travel to the other.
  AddPart(rt, "Rail", sw::PrimitiveMesh::Box, {0.0f, 0.04f, 0.0f}, {0.5f, 0.08f, travel + barWidth}, kRail);
  sw::GameObject* left = sw::GameObject::Create("LeftWaypoint", rt);
  left->transform()->SetLocalPosition({0.0f, 0.0f, -half});
  sw::GameObject* right = sw::GameObject::Create("RightWaypoint", rt);
  right->transform()->SetLocalPosition({0.0f, 0.0f, half});

  sw::GameObject* bar = sw::GameObject::Create("Bar", rt);
  sw::Transform* bt = bar->transform();
  const float barY = 1.0f, barH = 0.6f;
  for (int side = -1; side <= 1; side += 2)
    AddPart(bt, "Post", sw::PrimitiveMesh::Box, {0.0f, barY * 0.5f, side * (barWidth * 0.5f - 0.12f)},
            {0.3f, barY + barH * 0.5f, 0.3f}, kRail);
  const int stripes = std::max(3, static_cast<int>(barWidth / 0.5f));
  const float stripe = barWidth / stripes;
  for (int i = 0; i < stripes; ++i)
    AddPart(bt, "Stripe", sw::PrimitiveMesh::Box, {0.0f, barY, -barWidth * 0.5f + stripe * (i + 0.5f)},
            {0.35f, barH, stripe}, i % 2 ? kBarWhite : kBarRed);
  AddPart(bt, "Foot", sw::PrimitiveMesh::Box, {0.0f, 0.1f, 0.0f}, {0.7f, 0.2f, barWidth}, kRail);
  AddTriggerBox(bar, {0.6f, 1.3f, barWidth}, {0.0f, 0.65f, 0.0f});
  auto* mover = bar->AddComponent<MovingBarrierObstacle>();
  mover->leftWaypoint = left->transform();
  mover->rightWaypoint = right->transform();
  mover->speed = speed;
  // The bar only moves; touching it is what kills.
  mover->OnZombieEnter().Subscribe([](ZombieGroupObject* member) {
    if (member) member->Kill("moving_barrier");
  });
  return root;
}

sw::GameObject* BuildButtonSpikes(sw::Transform* parent, float buttonZ, float spikesAhead, float roadWidth) {
  sw::GameObject* root = sw::GameObject::Create("ButtonSpikes", parent);
  sw::Transform* rt = root->transform();

  sw::GameObject* button = sw::GameObject::Create("Button", rt);
  button->transform()->SetLocalPosition({0.0f, 0.0f, buttonZ});
  sw::Transform* bt = button->transform();
  // Big enough that a crowd running over it presses it without aiming.
  AddPart(bt, "Base", sw::PrimitiveMesh::Cylinder, {0.0f, 0.08f, 0.0f}, {3.2f, 0.16f, 3.2f}, kPlate);
  AddPart(bt, "Ring", sw::PrimitiveMesh::Cylinder, {0.0f, 0.17f, 0.0f}, {2.8f, 0.04f, 2.8f}, kHazardYellow,
          PartShading::Flat);
  sw::GameObject* cap = sw::GameObject::Create("Cap", bt);
  cap->transform()->SetLocalPosition({0.0f, 0.18f, 0.0f});
  AddPart(cap->transform(), "CapTop", sw::PrimitiveMesh::Cylinder, {0.0f, 0.15f, 0.0f}, {2.3f, 0.3f, 2.3f}, kButtonRed);
  AddTriggerBox(button, {2.6f, 1.0f, 2.6f}, {0.0f, 0.5f, 0.0f});

  // The spikes the button works: one plate across the road.
  sw::GameObject* spikesRoot = sw::GameObject::Create("SinkingSpikes", rt);
  spikesRoot->transform()->SetLocalPosition({-spikesAhead, 0.0f, 0.0f});
  // Kerb to kerb: there is no way round them.
  BuildSpikes(spikesRoot->transform(), 2.4f, roadWidth + 0.2f);
  // A yellow stripe on the road links the button to what it works.
  AddPart(rt, "Wire", sw::PrimitiveMesh::Box, {-spikesAhead * 0.5f, 0.01f, buttonZ}, {spikesAhead - 2.0f, 0.02f, 0.16f},
          kHazardYellow, PartShading::Flat);

  auto* animator = root->AddComponent<sw::Animator>(ButtonController());
  auto* obstacle = button->AddComponent<ButtonObstacle>();
  obstacle->obstacleAnimator = animator;
  obstacle->triggerName = kButtonPressTrigger;
  return root;
}

sw::GameObject* BuildCoin(sw::Transform* parent, int ammount) {
  sw::GameObject* go = sw::GameObject::Create("Coin", parent);
  sw::GameObject* spin = sw::GameObject::Create("Spin", go->transform());
  spin->transform()->SetLocalPosition({0.0f, 0.9f, 0.0f});
  spin->AddComponent<Spinner>();
  // A disc standing up: a flat cylinder turned on its edge, with a darker rim.
  sw::GameObject* face =
      AddPart(spin->transform(), "Face", sw::PrimitiveMesh::Cylinder, {}, {1.0f, 0.12f, 1.0f}, kGold);
  face->transform()->SetLocalRotation(sw::Quaternion::Euler(0.0f, 0.0f, 90.0f));
  face->GetComponent<sw::MeshRenderer>()->unlit = true;  // bright gold whatever the light
  sw::GameObject* rim =
      AddPart(spin->transform(), "Rim", sw::PrimitiveMesh::Cylinder, {}, {1.12f, 0.08f, 1.12f}, kGoldRim);
  rim->transform()->SetLocalRotation(sw::Quaternion::Euler(0.0f, 0.0f, 90.0f));
  AddPart(spin->transform(), "Mark", sw::PrimitiveMesh::Box, {}, {0.15f, 0.5f, 0.16f}, kGoldRim);
  AddTriggerBox(go, {1.0f, 1.6f, 1.0f}, {0.0f, 0.8f, 0.0f});
  go->AddComponent<CoinPickup>()->ammount = ammount;
  return go;
}

sw::GameObject* BuildBolt(sw::Transform* parent, int ammount) {
  sw::GameObject* go = sw::GameObject::Create("Bolt", parent);
  sw::GameObject* body = sw::GameObject::Create("Body", go->transform());
  body->transform()->SetLocalPosition({0.0f, 1.2f, 0.0f});
  sw::GameObject* spin = sw::GameObject::Create("Spin", body->transform());
  spin->AddComponent<Spinner>()->degreesPerSecond = 120.0f;
  sw::Transform* st = spin->transform();
  // The zig-zag: an upper stroke leaning right, a short cross bar, a lower
  // stroke leaning right again, ending in a point.
  auto stroke = [&](sw::Vector3 at, sw::Vector3 size, float tiltDeg) {
    sw::GameObject* part = AddPart(st, "Stroke", sw::PrimitiveMesh::Box, at, size, kBolt);
    part->transform()->SetLocalRotation(sw::Quaternion::Euler(tiltDeg, 0.0f, 0.0f));
    part->GetComponent<sw::MeshRenderer>()->unlit = true;
  };
  stroke({0.0f, 0.58f, 0.11f}, {0.25f, 0.98f, 0.39f}, -25.0f);
  stroke({0.0f, 0.07f, 0.0f}, {0.25f, 0.22f, 0.87f}, 0.0f);
  stroke({0.0f, -0.5f, -0.11f}, {0.25f, 0.98f, 0.31f}, -25.0f);
  auto* glow = AddPart(body->transform(), "Glow", sw::PrimitiveMesh::Sphere, {}, {1.6f, 2.0f, 1.6f},
                       {1.0f, 0.95f, 0.4f, 0.15f}, PartShading::Flat)
                   ->GetComponent<sw::MeshRenderer>();
  glow->unlit = true;
  sw::GameObject* labelObject = sw::GameObject::Create("Label", body->transform());
  labelObject->transform()->SetLocalPosition({0.0f, 1.4f, 0.0f});
  auto* label = labelObject->AddComponent<sw::TextLabel>("+" + std::to_string(ammount), 0.9f);
  label->color = kBolt;
  label->outlineColor = {0.35f, 0.25f, 0.0f, 1};
  label->outline = 0.16f;

  AddTriggerBox(go, {1.2f, 2.2f, 1.2f}, {0.0f, 1.1f, 0.0f});
  auto* animator = go->AddComponent<sw::Animator>(BoltController());
  auto* bolt = go->AddComponent<BoltPickup>();
  bolt->ammount = ammount;
  bolt->currentAnimator = animator;
  bolt->deathTrigger = kBoltDeathTrigger;
  bolt->destroyDelayS = 0.25f;  // the death animation plays out
  return go;
}

sw::GameObject* BuildEndRoadTrigger(sw::Transform* parent, float width) {
  sw::GameObject* go = sw::GameObject::Create("EndRoadTrigger", parent);
  AddTriggerBox(go, {1.0f, 2.0f, width}, {0.0f, 1.0f, 0.0f});
  go->AddComponent<EndRoadTrigger>();
  return go;
}

void PlaceCoinLine(sw::Transform* parent, sw::Vector3 from, sw::Vector3 to, int count, int ammount) {
  for (int i = 0; i < count; ++i) {
    const float t = count > 1 ? static_cast<float>(i) / (count - 1) : 0.5f;
    sw::GameObject* coin = BuildCoin(parent, ammount);
    coin->transform()->SetLocalPosition({from.x + (to.x - from.x) * t, 0.0f, from.z + (to.z - from.z) * t});
  }
}

void PlaceCoinArc(sw::Transform* parent, sw::Vector3 from, sw::Vector3 to, float bulge, int count, int ammount) {
  for (int i = 0; i < count; ++i) {
    const float t = count > 1 ? static_cast<float>(i) / (count - 1) : 0.5f;
    const float side = bulge * std::sin(t * 3.14159265f);
    sw::GameObject* coin = BuildCoin(parent, ammount);
    coin->transform()->SetLocalPosition({from.x + (to.x - from.x) * t, 0.0f, from.z + (to.z - from.z) * t + side});
  }
}

namespace {

using Builder = sw::GameObject* (*)(sw::Transform*);

sw::GameObject* Straight(sw::Transform* parent, const char* name, int units = 1) {
  StraightSegmentData data{.name = name, .length = 80.0f * units, .width = 10.0f};
  return BuildStraightSegment(data, RoadLook{}, parent);
}

sw::GameObject* At(sw::GameObject* go, float x, float z) {
  go->transform()->SetLocalPosition({x, 0.0f, z});
  return go;
}

// Spikes on both sides, a gap in the middle with coins through it.
sw::GameObject* SegmentSpikesGap(sw::Transform* parent) {
  sw::GameObject* s = Straight(parent, "Segment_Spikes_Gap");
  sw::Transform* t = s->transform();
  for (float x : {-25.0f, -55.0f}) {
    At(BuildSpikes(t, 3.0f, 2.8f), x, -3.6f);
    At(BuildSpikes(t, 3.0f, 2.8f), x, 3.6f);
  }
  PlaceCoinLine(t, {-15.0f, 0, 0}, {-65.0f, 0, 0}, 11);
  return s;
}

// Plates on alternating sides, far enough apart to weave between them; an
// arc of coins shows the way, and the middle of the road is only just clear.
sw::GameObject* SegmentSpikesZigzag(sw::Transform* parent) {
  sw::GameObject* s = Straight(parent, "Segment_Spikes_Zigzag");
  sw::Transform* t = s->transform();
  At(BuildSpikes(t, 3.0f, 4.4f), -18.0f, -2.8f);
  At(BuildSpikes(t, 3.0f, 4.4f), -58.0f, 2.8f);
  PlaceCoinArc(t, {-8.0f, 0, 3.0f}, {-28.0f, 0, 3.0f}, 0.6f, 5);
  PlaceCoinArc(t, {-44.0f, 0, -3.0f}, {-68.0f, 0, -3.0f}, -0.6f, 6);
  return s;
}

// Coins in lines: one down the middle, then two diagonals that cross.
sw::GameObject* SegmentCoinsLine(sw::Transform* parent) {
  sw::GameObject* s = Straight(parent, "Segment_Coins_Line");
  sw::Transform* t = s->transform();
  PlaceCoinLine(t, {-10.0f, 0, 0.0f}, {-30.0f, 0, 0.0f}, 6);
  PlaceCoinLine(t, {-38.0f, 0, -3.5f}, {-70.0f, 0, 3.5f}, 8);
  PlaceCoinLine(t, {-38.0f, 0, 3.5f}, {-70.0f, 0, -3.5f}, 8, 2);
  return s;
}

// Coins in arcs swinging from side to side, a bolt at the end of each swing.
sw::GameObject* SegmentCoinsArc(sw::Transform* parent) {
  sw::GameObject* s = Straight(parent, "Segment_Coins_Arc");
  sw::Transform* t = s->transform();
  PlaceCoinArc(t, {-8.0f, 0, -3.0f}, {-36.0f, 0, -3.0f}, 5.5f, 9);
  At(BuildBolt(t, 5), -40.0f, -3.0f);
  PlaceCoinArc(t, {-44.0f, 0, 3.0f}, {-72.0f, 0, 3.0f}, -5.5f, 9, 2);
  At(BuildBolt(t, 5), -76.0f, 3.0f);
  return s;
}

// A long pit in the middle of the road: the way on is along a kerb, with coins on both.
sw::GameObject* SegmentHolesMiddle(sw::Transform* parent) {
  sw::GameObject* s = Straight(parent, "Segment_Holes_Middle");
  sw::Transform* t = s->transform();
  At(BuildRoadHole(t, 8.0f, 3.6f), -34.0f, 0.0f);
  PlaceCoinLine(t, {-20.0f, 0, -3.6f}, {-40.0f, 0, -3.6f}, 5);
  PlaceCoinLine(t, {-20.0f, 0, 3.6f}, {-40.0f, 0, 3.6f}, 5);
  PlaceCoinLine(t, {-50.0f, 0, 0.0f}, {-66.0f, 0, 0.0f}, 5);
  return s;
}

// Holes on alternating sides with a coin line leading round them.
sw::GameObject* SegmentHoles(sw::Transform* parent) {
  sw::GameObject* s = Straight(parent, "Segment_Holes");
  sw::Transform* t = s->transform();
  At(BuildRoadHole(t, 4.0f, 4.6f), -20.0f, 2.7f);
  At(BuildRoadHole(t, 4.0f, 4.6f), -62.0f, -2.7f);
  PlaceCoinLine(t, {-10.0f, 0, -2.5f}, {-30.0f, 0, -2.5f}, 6);
  PlaceCoinLine(t, {-50.0f, 0, 2.5f}, {-72.0f, 0, 2.5f}, 6);
  return s;
}

// Two bars sliding across the road at different places and speeds, then gates.
sw::GameObject* SegmentMovingBarriers(sw::Transform* parent) {
  sw::GameObject* s = Straight(parent, "Segment_MovingBarriers");
  sw::Transform* t = s->transform();
  At(BuildMovingBarrier(t, 6.5f, 3.0f, 2.5f), -28.0f, 0.0f);
  At(BuildMovingBarrier(t, 6.5f, 3.0f, 3.5f), -56.0f, 0.0f);
  PlaceCoinLine(t, {-10.0f, 0, 0}, {-20.0f, 0, 0}, 4);
  // Past the bars, a gate row pays for the risk.
  At(BuildGateRow(t, {{BarrierObstacle::Operation::MULTIPLE, 2}, {BarrierObstacle::Operation::ADD, 10}}), -72.0f, 0.0f);
  return s;
}

// A button that sinks the spikes across the road ahead; coins lead onto it.
sw::GameObject* SegmentButtonSpikes(sw::Transform* parent) {
  sw::GameObject* s = Straight(parent, "Segment_ButtonSpikes");
  sw::Transform* t = s->transform();
  // A line of coins leads from the side onto the button in the middle of
  // the road; a crowd that strays from it dies on the spikes.
  PlaceCoinLine(t, {-10.0f, 0, 2.5f}, {-30.0f, 0, 0.0f}, 6);
  At(BuildButtonSpikes(t, 0.0f, 12.0f), -34.0f, 0.0f);
  PlaceCoinLine(t, {-52.0f, 0, 0.0f}, {-70.0f, 0, 0.0f}, 5, 2);
  return s;
}

// Bolts between spike plates: a reward for a steady hand.
sw::GameObject* SegmentBolts(sw::Transform* parent) {
  sw::GameObject* s = Straight(parent, "Segment_Bolts");
  sw::Transform* t = s->transform();
  At(BuildBolt(t, 5), -22.0f, -2.5f);
  At(BuildBolt(t, 5), -22.0f, 2.5f);
  At(BuildSpikes(t, 3.0f, 3.0f), -40.0f, 0.0f);
  At(BuildSlidingBolt(t, 7.0f, 10), -56.0f, 0.0f);
  PlaceCoinArc(t, {-44.0f, 0, 3.5f}, {-68.0f, 0, 3.5f}, -1.5f, 6);
  return s;
}

// Two road units of everything: holes, spikes, a bar, a button and pop-up
// spikes, and a gate row at the end to make up for the losses.
sw::GameObject* SegmentGauntlet(sw::Transform* parent) {
  sw::GameObject* s = Straight(parent, "Segment_Hazards_Gauntlet", 2);
  sw::Transform* t = s->transform();
  At(BuildRoadHole(t, 4.0f, 6.0f), -20.0f, -2.0f);
  At(BuildSpikes(t, 3.0f, 3.5f), -34.0f, 3.2f);
  PlaceCoinLine(t, {-26.0f, 0, 2.5f}, {-44.0f, 0, -2.5f}, 6);
  At(BuildMovingBarrier(t, 6.5f, 3.0f, 3.0f), -56.0f, 0.0f);
  At(BuildBolt(t, 8), -70.0f, 0.0f);
  PlaceCoinLine(t, {-76.0f, 0, 1.5f}, {-87.0f, 0, 0.0f}, 4);
  At(BuildButtonSpikes(t, 0.0f, 10.0f), -90.0f, 0.0f);
  At(BuildPopSpikes(t, 3.0f, 4.0f), -108.0f, -3.0f);
  // What is left of the crowd gets a chance to grow back before the next segment.
  At(BuildGateRow(t, {{BarrierObstacle::Operation::MULTIPLE, 2}, {BarrierObstacle::Operation::ADD, 20}}), -126.0f,
     0.0f);
  PlaceCoinLine(t, {-134.0f, 0, 0}, {-152.0f, 0, 0}, 5);
  return s;
}

struct SegmentEntry {
  HazardSegmentInfo info;
  Builder build;
};
const std::vector<SegmentEntry>& Entries() {
  static const std::vector<SegmentEntry> entries = {
      {{"Segment_Spikes_Gap", 1}, &SegmentSpikesGap},
      {{"Segment_Holes", 1}, &SegmentHoles},
      {{"Segment_Bolts", 1}, &SegmentBolts},
      {{"Segment_Spikes_Zigzag", 1}, &SegmentSpikesZigzag},
      {{"Segment_Coins_Line", 1}, &SegmentCoinsLine},
      {{"Segment_Coins_Arc", 1}, &SegmentCoinsArc},
      {{"Segment_Holes_Middle", 1}, &SegmentHolesMiddle},
      {{"Segment_ButtonSpikes", 1}, &SegmentButtonSpikes},
      {{"Segment_MovingBarriers", 1}, &SegmentMovingBarriers},
      {{"Segment_Hazards_Gauntlet", 2}, &SegmentGauntlet},
  };
  return entries;
}

}  // namespace

const std::vector<HazardSegmentInfo>& HazardSegments() {
  static const std::vector<HazardSegmentInfo> infos = [] {
    std::vector<HazardSegmentInfo> out;
    for (const SegmentEntry& e : Entries()) out.push_back(e.info);
    return out;
  }();
  return infos;
}

void RegisterHazardsContent() {
  sw::Templates::Register(kSpikesTemplateName, [](sw::Transform* p) { return BuildSpikes(p); });
  sw::Templates::Register(kRoadHoleTemplateName, [](sw::Transform* p) { return BuildRoadHole(p); });
  sw::Templates::Register(kMovingBarrierTemplateName, [](sw::Transform* p) { return BuildMovingBarrier(p); });
  sw::Templates::Register(kButtonSpikesTemplateName, [](sw::Transform* p) { return BuildButtonSpikes(p); });
  sw::Templates::Register(kPopSpikesTemplateName, [](sw::Transform* p) { return BuildPopSpikes(p); });
  sw::Templates::Register(kSlidingBoltTemplateName, [](sw::Transform* p) { return BuildSlidingBolt(p); });
  sw::Templates::Register(kCoinTemplateName, [](sw::Transform* p) { return BuildCoin(p); });
  sw::Templates::Register(kBoltTemplateName, [](sw::Transform* p) { return BuildBolt(p); });
  sw::Templates::Register(kEndRoadTriggerTemplateName, [](sw::Transform* p) { return BuildEndRoadTrigger(p); });
  for (const SegmentEntry& e : Entries()) sw::Templates::Register(e.info.name, e.build);
}

}  // namespace content
