/*
 * Builds the two finales of a road and registers them as named templates. RegisterFinalesContent
 * ties each template name to one of the Build functions, using the data tables returned by Walls,
 * Bosses and WallSegment; FinaleSegments reads the same tables, so its list and the registered
 * names agree. The boss's movement comes from pose functions that BossController wraps into clips,
 * and the slam clip carries the event for each blow. A boss segment builds its boss directly,
 * while the wall segment hands its spawner template names, and a wall names its pieces the same
 * way, so those names must be registered before they are spawned.
 */
#include "game/finales/finales_content.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/humanoid.h"
#include "engine/anim/humanoid_look.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_label.h"
#include "game/finales/boss_end_segment.h"
#include "game/finales/destroyable_wall.h"
#include "game/finales/end_boss.h"
#include "game/finales/wall_end_segment.h"
#include "game/finales/wall_spawner.h"
#include "game/obstacles/barricade_content.h"
#include "game/obstacles/hazards_content.h"
#include "game/obstacles/health_bar.h"
#include "game/obstacles/part_builder.h"
#include "game/obstacles/player_trigger.h"
#include "game/road/road_content.h"

namespace content {

namespace {

using sw::Color;
using sw::PrimitiveMesh;
using sw::Quaternion;
using sw::Vector3;

constexpr float kTau = 6.28318530718f;

// The enum value is the index into the pose, so a controller playing these clips must list its
// bones in HumanoidBone order. BossController does so by passing kHumanoidBones.
sw::BonePose& Bone(sw::PoseSpan pose, sw::HumanoidBone b) { return pose[static_cast<size_t>(b)]; }

// ---- boss ----

constexpr float kBlowAt = 0.62f;  // of the slam cycle: the fists reach the ground

// One breath over t from 0 to 1. The sine is back at 0 when t reaches 1, so the looping clip joins
// up without a jump.
void SampleBossIdle(float t, sw::PoseSpan pose) {
  using B = sw::HumanoidBone;
  const float s = std::sin(kTau * t);
  Bone(pose, B::Rig).position = {0.0f, 0.02f * s, 0.0f};
  Bone(pose, B::Body).rotation = Quaternion::Euler(8.0f + 2.0f * s, 0.0f, 0.0f);
  // The head runs at half the rate: its sine goes from 0 up to 8 degrees at t = 0.5 and back to 0
  // at t = 1. It therefore turns to one side only, and the loop still closes.
  Bone(pose, B::Head).rotation = Quaternion::Euler(-6.0f, 8.0f * std::sin(kTau * t * 0.5f), 0.0f);
  Bone(pose, B::ArmL).rotation = Quaternion::Euler(-10.0f - 4.0f * s, 0.0f, -28.0f);
  Bone(pose, B::ArmR).rotation = Quaternion::Euler(-10.0f - 4.0f * s, 0.0f, 28.0f);
  Bone(pose, B::LegL).rotation = Quaternion::Euler(0.0f, 0.0f, -8.0f);
  Bone(pose, B::LegR).rotation = Quaternion::Euler(0.0f, 0.0f, 8.0f);
}

// Blends two weights, up for the wind-up and down for the slam, and adds their offsets to a
// resting pose. Both are 0 at t = 0 and at t = 1, which lets the clip loop. The fists drop between
// 0.5 and kBlowAt, so moving that constant shifts the landing and the clip event together.
void SampleBossSlam(float t, sw::PoseSpan pose) {
  using B = sw::HumanoidBone;
  // Wind up (fists over the head, leaning back), slam down, recover.
  const float up = sw::Ramp(t, 0.05f, 0.45f) * (1.0f - sw::Ramp(t, 0.5f, kBlowAt));
  const float down = sw::Ramp(t, 0.5f, kBlowAt) * (1.0f - sw::Ramp(t, 0.78f, 1.0f));
  // The arm angle goes from -10 at rest to -180 with the fists raised (up = 1, down = 0) and to
  // -105 at the blow (up = 0, down = 1). While the weights cross between 0.5 and 0.62, the arms
  // swing from one to the other.
  const float arm = -10.0f - 170.0f * up - 95.0f * down;
  Bone(pose, B::Rig).position = {0.0f, -0.08f * down, 0.0f};
  // The lean follows the same weights: 8 - 22 = -14 degrees at the top of the wind-up, then 8 + 38
  // = 46 degrees at the blow.
  Bone(pose, B::Body).rotation = Quaternion::Euler(8.0f - 22.0f * up + 38.0f * down, 0.0f, 0.0f);
  Bone(pose, B::Head).rotation = Quaternion::Euler(-6.0f - 10.0f * up, 0.0f, 0.0f);
  Bone(pose, B::ArmL).rotation = Quaternion::Euler(arm, 0.0f, -22.0f + 14.0f * up);
  Bone(pose, B::ArmR).rotation = Quaternion::Euler(arm, 0.0f, 22.0f - 14.0f * up);
  Bone(pose, B::LegL).rotation = Quaternion::Euler(-12.0f * down, 0.0f, -10.0f);
  Bone(pose, B::LegR).rotation = Quaternion::Euler(12.0f * down, 0.0f, 10.0f);
}

void SampleBossDeath(float t, sw::PoseSpan pose) {
  using B = sw::HumanoidBone;
  // One full sway left and right within the first 0.3 of the clip. Clamping t stops the wave
  // there, and the second factor fades it out from 0.2, so it blends into the fall that starts at
  // 0.25.
  const float stagger = std::sin(kTau * std::min(t, 0.3f) / 0.3f) * (1.0f - sw::Ramp(t, 0.2f, 0.3f));
  const float fall = sw::Ramp(t, 0.25f, 0.8f);
  sw::BonePose& rig = Bone(pose, B::Rig);
  // Squaring the fall makes the body tip slowly at first and then faster: at fall = 0.5 it has
  // turned only 21.5 of the 86 degrees. From t = 0.8 on nothing changes any more, and the clip
  // ends in the lying pose.
  rig.rotation = Quaternion::Euler(-86.0f * fall * fall, 0.0f, 12.0f * stagger);
  rig.position = {0.0f, 0.0f, -0.15f * fall};
  Bone(pose, B::ArmL).rotation = Quaternion::Euler(-150.0f * fall, 0.0f, -40.0f * fall);
  Bone(pose, B::ArmR).rotation = Quaternion::Euler(-150.0f * fall, 0.0f, 40.0f * fall);
  Bone(pose, B::Head).rotation = Quaternion::Euler(-25.0f * fall, 0.0f, 0.0f);
  Bone(pose, B::LegL).rotation = Quaternion::Euler(20.0f * fall, 0.0f, -6.0f);
  Bone(pose, B::LegR).rotation = Quaternion::Euler(-10.0f * fall, 0.0f, 6.0f);
}

// Bosses differ only in height here; the colours, horns and proportions are shared by the whole
// family.
sw::HumanoidLook BossLook(float height) {
  sw::HumanoidLook look;
  look.body = {0.36f, 0.10f, 0.46f, 1};
  look.arms = {0.44f, 0.16f, 0.54f, 1};
  look.legs = {0.16f, 0.05f, 0.22f, 1};
  look.head = {0.55f, 0.70f, 0.35f, 1};
  look.eyes = {1.0f, 0.15f, 0.1f, 1};
  look.accessory = {0.85f, 0.12f, 0.10f, 1};
  look.accessoryKind = sw::Accessory::Horns;
  look.headShape = sw::HeadShape::Box;
  look.height = height;
  look.bodyWidth = 1.7f;
  look.headScale = 0.9f;
  return look;
}

// The position is the middle of the box's footprint on the ground: the centre is lifted by half
// the height, so a box 2 high reaches from 0 to 2. The returned trigger has no listeners yet; the
// caller subscribes to it.
PlayerTrigger* AddTriggerBox(sw::Transform* parent, const char* name, Vector3 at, Vector3 size) {
  sw::GameObject* go = sw::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(at);
  auto* box = go->AddComponent<sw::BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize(size);
  box->SetCenter({0.0f, size.y * 0.5f, 0.0f});
  return go->AddComponent<PlayerTrigger>();
}

// ---- walls ----

struct WallColours {
  Color face, edge, text, chunk;
};

// Look 0 and every number without a case of its own get the grey colours, so an unknown look still
// gives a complete set.
WallColours WallLook(int look) {
  switch (look) {
    case 1:
      return {{0.78f, 0.30f, 0.22f, 1}, {0.55f, 0.18f, 0.14f, 1}, {1, 1, 1, 1}, {0.70f, 0.26f, 0.18f, 1}};
    case 2:
      return {{0.92f, 0.78f, 0.52f, 1}, {0.72f, 0.58f, 0.36f, 1}, {1, 1, 1, 1}, {0.85f, 0.70f, 0.45f, 1}};
    default:
      return {{0.70f, 0.72f, 0.78f, 1}, {0.46f, 0.48f, 0.54f, 1}, {1, 1, 1, 1}, {0.62f, 0.64f, 0.70f, 1}};
  }
}

// The chunks of a broken wall: thrown forward and outward, tumbling, then
// lying on the road. Plain motion, no physics: nothing may push the crowd.
class FlyingPieces : public sw::Component {
 public:
  // Velocity is in units per second in the frame of the piece's parent, and spin is in degrees per
  // second about each axis.
  struct Piece {
    sw::Ref<sw::Transform> transform;
    Vector3 velocity;
    Vector3 spin;
  };
  std::vector<Piece> pieces;
  float gravity = 18.0f;

 protected:
  void Update() override {
    const float dt = sw::Time::deltaTime();
    for (Piece& p : pieces) {
      sw::Transform* t = p.transform.Get();
      // A chunk destroyed before the others leaves an empty reference, which is passed over while
      // the rest keep moving.
      if (!t) continue;
      Vector3 at = t->localPosition();
      // A piece has landed when it is low and no longer rising; the speed test lets one that
      // starts low still fly up. With its velocity at zero the test holds in later frames too, so
      // both the slide and the spin stay stopped.
      if (at.y <= 0.15f && p.velocity.y <= 0.0f) {
        p.velocity = Vector3::zero();
        continue;
      }
      p.velocity.y -= gravity * dt;
      at = at + p.velocity * dt;
      // 0.15 is the resting height of a chunk's middle. The clamp keeps a long frame from carrying
      // the piece below it, and the landing test above then matches on the next update.
      at.y = std::max(at.y, 0.15f);
      t->SetLocalPosition(at);
      t->SetLocalRotation(t->localRotation() * Quaternion::Euler(p.spin.x * dt, p.spin.y * dt, p.spin.z * dt));
    }
  }
};

}  // namespace

std::shared_ptr<const sw::AnimatorController> BossController(float blowPeriodS) {
  auto c = std::make_shared<sw::AnimatorController>(
      std::vector<std::string>(sw::kHumanoidBones.begin(), sw::kHumanoidBones.end()));
  c->AddState(kBossIdle, sw::MakeClip("boss_idle", 1.6f, true, {}, SampleBossIdle));
  // The lower limit of 0.2 s keeps a zero or negative period from giving a clip without length, or
  // a stream of events.
  c->AddState(kBossAttack, sw::MakeClip("boss_slam", std::max(0.2f, blowPeriodS), true,
                                        {{kBlowAt, EndBoss::kBlowEventName}}, SampleBossSlam));
  c->AddState(kBossDeath, sw::MakeClip("boss_death", 1.4f, false, {}, SampleBossDeath));
  c->SetEntryState(kBossIdle);
  // Attack and Death can be entered from whatever state is playing, so death can cut a slam short.
  // No transition back to Idle is added: once started, the slam loops on until Death takes over or
  // the animator is stopped.
  c->AddAnyStateTransition(kBossAttack, kBossAttack, 0.15f, false);
  c->AddAnyStateTransition(kBossDeath, kBossDeath, 0.1f, false);
  return c;
}

// The root carries EndBoss and the health bar, while the humanoid is a child of its own. Turning
// the figure therefore leaves the root's axes, and the bar placed in them, unturned.
sw::GameObject* BuildEndBoss(sw::Transform* parent, const BossData& data) {
  sw::GameObject* go = sw::GameObject::Create(data.name, parent);
  sw::GameObject* figure = sw::BuildHumanoid(go->transform(), BossLook(data.height));
  // The figure faces +z; turned to face the crowd coming up the road (+x).
  figure->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  auto* animator = figure->GetComponent<sw::Animator>();
  animator->SetController(BossController(data.blowPeriodS));

  auto* boss = go->AddComponent<EndBoss>();
  boss->currentAnimator = animator;
  // These strings must be the trigger names that BossController declares. Both sides take them
  // from the same constants, so a renamed state stays in step.
  boss->attackTriggerName = kBossAttack;
  boss->loHpTriggerName = kBossDeath;
  boss->maxHp = data.hp;
  // A bar a little larger than a barricade's, its number closer to it.
  const float barHeight = 4.0f * 0.14f;
  boss->healthBar = BuildHealthBar(
      go->transform(), {0.0f, data.height + 1.2f, 0.0f},
      {.width = 4.0f, .height = barHeight, .frame = 0.2f, .labelLift = barHeight + 0.55f, .labelSize = 1.0f});
  return go;
}

// The segment runs toward local -x, so smaller x is further along the road. At the default length
// of 80 the boss stands at -62.4, the stopping point at -49.4 and the entrance trigger at -6.
sw::GameObject* BuildBossEndSegment(sw::Transform* parent, const BossSegmentData& data) {
  EndSegmentData road{.name = data.name, .length = data.length, .width = data.width};
  sw::GameObject* go =
      BuildEndRoad(road, RoadLook{}, parent, [](sw::GameObject* o) { return o->AddComponent<BossEndSegment>(); });
  auto* segment = go->GetComponent<BossEndSegment>();
  sw::Transform* t = go->transform();
  const float bossX = -data.length * 0.78f;
  const float radius = 4.5f;

  sw::GameObject* trigger = BuildEndRoadTrigger(t, data.width);
  trigger->transform()->SetLocalPosition({-6.0f, 0.0f, 0.0f});

  // The arena: a dark ring with a glowing red floor; the glow goes out with the boss.
  AddPart(t, "ArenaRing", PrimitiveMesh::Disc, {bossX, 0.012f, 0.0f}, {radius * 2.3f, 1.0f, radius * 2.3f},
          {0.18f, 0.05f, 0.08f, 1}, PartShading::Unlit);
  // Scaled to 9 against the ring's 10.35, so a dark rim stays visible around it. It also lies
  // slightly higher than the ring; two flat discs at one height would flicker into each other.
  sw::GameObject* glow = AddPart(t, "ArenaGlow", PrimitiveMesh::Disc, {bossX, 0.02f, 0.0f},
                                 {radius * 2.0f, 1.0f, radius * 2.0f}, {0.85f, 0.12f, 0.10f, 1}, PartShading::Unlit);
  // The side takes the values -1 and 1, giving a mirrored pair. With a width of 10 they stand at z
  // = -6.2 and 6.2, clear of the road's edges.
  for (int side = -1; side <= 1; side += 2) {
    AddPart(t, "Pillar", PrimitiveMesh::Cylinder, {bossX - 2.0f, 2.0f, side * (data.width * 0.5f + 1.2f)},
            {1.0f, 4.0f, 1.0f}, {0.25f, 0.20f, 0.28f, 1});
    AddPart(t, "Flame", PrimitiveMesh::Sphere, {bossX - 2.0f, 4.4f, side * (data.width * 0.5f + 1.2f)},
            {0.9f, 1.2f, 0.9f}, {1.0f, 0.45f, 0.1f, 1}, PartShading::Unlit);
  }

  EndBoss* boss = BuildEndBoss(t, data.boss)->GetComponent<EndBoss>();
  boss->transform()->SetLocalPosition({bossX, 0.0f, 0.0f});

  sw::GameObject* stop = sw::GameObject::Create("FirstTarget", t);
  stop->transform()->SetLocalPosition({bossX + 13.0f, 0.0f, 0.0f});
  sw::GameObject* look = sw::GameObject::Create("AttackTarget", t);
  look->transform()->SetLocalPosition({bossX, 0.0f, 0.0f});

  // Members crossing this stretch are the ones sent into the fight.
  const float rangeFrom = -7.0f, rangeTo = bossX + radius - 0.5f;
  PlayerTrigger* range = AddTriggerBox(t, "RangeArea", {(rangeFrom + rangeTo) * 0.5f, 0.0f, 0.0f},
                                       {rangeFrom - rangeTo, 2.0f, data.width + 1.0f});
  // The callbacks hold a Ref instead of the raw pointer, so an event arriving after the segment is
  // destroyed finds null and does nothing.
  sw::Ref<BossEndSegment> ref = segment;
  range->onZombieEnter.Subscribe([ref](ZombieGroupObject* member) {
    if (BossEndSegment* s = ref.Get()) s->OnAgentEnterRangeArea(member);
  });

  sw::GameObject* attack = sw::GameObject::Create("AttackArea", t);
  attack->transform()->SetLocalPosition({bossX, 0.0f, 0.0f});
  auto* sphere = attack->AddComponent<sw::SphereCollider>();
  sphere->SetIsTrigger(true);
  // The same radius sizes the arena discs, so changing it moves the visible arena and the area
  // where members reach the boss together.
  sphere->SetRadius(radius);
  sphere->SetCenter({0.0f, 0.5f, 0.0f});
  auto* attackTrigger = attack->AddComponent<PlayerTrigger>();
  attackTrigger->onZombieEnter.Subscribe([ref](ZombieGroupObject* member) {
    if (BossEndSegment* s = ref.Get()) s->OnAgentEnterAttackArea(member);
  });

  segment->targetBoss = boss;
  segment->firstTargetPosition = stop->transform();
  segment->attackTargetPosition = look->transform();
  segment->attackArea = sphere;
  segment->successDelayS = 2.5f;
  segment->zoomFactor = 0.6f;
  // Only the glow is listed; the ring, pillars and flames are left out.
  segment->objectsToDisable = {glow};
  return go;
}

// Cuts the slab's face into a grid of 5 by 3 chunks laid out in the wall's own frame, so they
// appear where the solid slab stood. FlyingPieces on the parent then moves them all.
sw::GameObject* BuildWallPieces(sw::Transform* parent, const WallData& data) {
  sw::GameObject* go = sw::GameObject::Create("WallPieces", parent);
  auto* motion = go->AddComponent<FlyingPieces>();
  const WallColours colours = WallLook(data.look);
  sw::Random& random = sw::Random::Get();
  constexpr int kColumns = 5, kRows = 3;
  const float cw = data.width / kColumns, ch = data.height / kRows;
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col) {
      // Each chunk sits in the middle of its cell. For a wall 10 wide the cells are 2 wide, so the
      // columns stand at z = -4, -2, 0, 2 and 4.
      const Vector3 at{0.0f, ch * (row + 0.5f), -data.width * 0.5f + cw * (col + 0.5f)};
      // One factor scales all three sides, from 0.75 up to full size, so the chunks differ in size
      // while keeping their cell's proportions.
      const float jitter = 0.75f + 0.25f * random.Value();
      sw::GameObject* chunk = AddPart(go->transform(), "Chunk", PrimitiveMesh::Box, at,
                                      {data.thickness * jitter, ch * 0.9f * jitter, cw * 0.9f * jitter},
                                      (row + col) % 2 == 0 ? colours.chunk : colours.edge);
      // Thrown down the road (-x) and away from the middle, the top row highest.
      const float outward = at.z / (data.width * 0.5f);
      // The bottom row leaves the ground at exactly 3, as its row number is 0; the top row gets
      // between 3 and 8. All rows go down the road at 6 to 12.
      motion->pieces.push_back(
          {chunk->transform(),
           {-(6.0f + 6.0f * random.Value()), 3.0f + 2.5f * row * random.Value(),
            outward * (4.0f + 3.0f * random.Value())},
           {random.Range(-400.0f, 400.0f), random.Range(-300.0f, 300.0f), random.Range(-400.0f, 400.0f)}});
    }
  return go;
}

// Everything visible hangs under Solid, so the intact wall can be switched off as one object,
// while the collider and DestroyableWall sit on the root.
sw::GameObject* BuildDestroyableWall(sw::Transform* parent, const WallData& data) {
  sw::GameObject* go = sw::GameObject::Create(data.name, parent);
  go->SetLayer(FinaleWallsLayer());
  sw::Transform* t = go->transform();
  const WallColours colours = WallLook(data.look);

  sw::GameObject* solid = sw::GameObject::Create("Solid", t);
  AddPart(solid->transform(), "Slab", PrimitiveMesh::Box, {0.0f, data.height * 0.5f, 0.0f},
          {data.thickness, data.height, data.width}, colours.face);
  AddPart(solid->transform(), "Cap", PrimitiveMesh::Box, {0.0f, data.height + 0.12f, 0.0f},
          {data.thickness + 0.2f, 0.24f, data.width + 0.2f}, colours.edge);
  for (int side = -1; side <= 1; side += 2)
    AddPart(solid->transform(), "Post", PrimitiveMesh::Box, {0.0f, data.height * 0.5f, side * data.width * 0.5f},
            {data.thickness + 0.25f, data.height + 0.3f, 0.5f}, colours.edge);
  // The value, big on the face the ball meets.
  sw::GameObject* labelObject = sw::GameObject::Create("Value", solid->transform());
  // Lifted 0.05 off the slab's front face, since text lying in the same plane would flicker with
  // it.
  labelObject->transform()->SetLocalPosition({data.thickness * 0.5f + 0.05f, data.height * 0.55f, 0.0f});
  labelObject->transform()->SetLocalRotation(Quaternion::Euler(0.0f, -90.0f, 0.0f));
  // The 0 is only a starting text; the label is handed to DestroyableWall as valueText below.
  auto* label = labelObject->AddComponent<sw::TextLabel>("0", data.height * 0.55f);
  label->color = colours.text;
  label->outlineColor = {0.08f, 0.08f, 0.12f, 1};
  label->outline = 0.16f;
  label->billboard = false;

  auto* box = go->AddComponent<sw::BoxCollider>();
  // One unit wider than the slab, half a unit past each end, so the ball cannot slip by at the
  // edge.
  box->SetSize({data.thickness, data.height, data.width + 1.0f});
  box->SetCenter({0.0f, data.height * 0.5f, 0.0f});

  // Placed beside Solid and not under it, so that turning Solid off does not hide the chunks as
  // well.
  sw::GameObject* pieces = sw::GameObject::Create("BreakParent", t);
  auto* wall = go->AddComponent<DestroyableWall>();
  wall->solidWallObject = solid;
  wall->collider = box;
  wall->breakWallParent = pieces->transform();
  // The name must match the one RegisterFinalesContent builds with the same "_Pieces" ending.
  wall->breakWalls = {sw::Template{data.name + "_Pieces"}};
  // The x size is the row's step of 3, not the slab's thickness of 1.2, which leaves 1.8 free
  // between neighbouring slabs.
  wall->size = {data.spacing, data.height, data.width};
  wall->destroyDelayS = data.destroyDelayS;
  wall->valueText = label;
  return go;
}

namespace {

// The names double as template names, so they must be unique, and this order is also the order of
// the spawner's template list.
const std::vector<WallData>& Walls() {
  static const std::vector<WallData> walls = {
      {.name = "Wall_Concrete", .look = 0},
      {.name = "Wall_Brick", .look = 1},
      {.name = "Wall_Sandstone", .look = 2},
  };
  return walls;
}

}  // namespace

// Lays out the road, its entrance trigger and an empty row; no wall is built here. The spawner
// gets a starting point 16 past the trigger and the names of the wall templates.
sw::GameObject* BuildWallEndSegment(sw::Transform* parent, const WallSegmentData& data) {
  EndSegmentData road{.name = data.name, .length = data.length, .width = data.width};
  sw::GameObject* go =
      BuildEndRoad(road, RoadLook{}, parent, [](sw::GameObject* o) { return o->AddComponent<WallEndSegment>(); });
  auto* segment = go->GetComponent<WallEndSegment>();
  sw::Transform* t = go->transform();

  sw::GameObject* trigger = BuildEndRoadTrigger(t, data.width);
  trigger->transform()->SetLocalPosition({-6.0f, 0.0f, 0.0f});

  sw::GameObject* row = sw::GameObject::Create("WallSpawner", t);
  sw::GameObject* start = sw::GameObject::Create("StartSpawnPoint", row->transform());
  start->transform()->SetLocalPosition({-22.0f, 0.0f, 0.0f});
  auto* spawner = row->AddComponent<WallSpawner>();
  spawner->startSpeed = data.startSpeed;
  spawner->speedIncrease = data.speedIncrease;
  spawner->startWallsBuffor = data.startWallsBuffor;
  spawner->startSpawnPoint = start->transform();
  // The walls keep WallData's own width of 10, which equals the segment's default width. A change
  // to one needs the same change to the other.
  for (const WallData& wall : Walls()) spawner->wallTemplates.push_back(sw::Template{wall.name});
  segment->spawner = spawner;
  return go;
}

namespace {

// Fields left out take their defaults from BossData, so the boss with 20 hit points has a period
// of 1.8 s and a height of 4.5. Each segment name and boss name is also a template name and must
// be unique.
const std::vector<BossSegmentData>& Bosses() {
  static const std::vector<BossSegmentData> bosses = {
      // Weakest first: the hit points are about the crowd a level's gates
      // make when they are taken well, and the bigger bosses slam faster.
      {.name = "Segment_End_Boss_15", .boss = {.name = "EndBoss_15", .hp = 15, .blowPeriodS = 2.0f, .height = 4.2f}},
      {.name = "Segment_End_Boss", .boss = {.name = "EndBoss_20", .hp = 20}},
      {.name = "Segment_End_Boss_30", .boss = {.name = "EndBoss_30", .hp = 30, .blowPeriodS = 1.7f}},
      {.name = "Segment_End_Boss_40", .boss = {.name = "EndBoss_40", .hp = 40, .blowPeriodS = 1.6f}},
      {.name = "Segment_End_Boss_60", .boss = {.name = "EndBoss_60", .hp = 60, .blowPeriodS = 1.5f, .height = 4.8f}},
      {.name = "Segment_End_Boss_80", .boss = {.name = "EndBoss_80", .hp = 80, .blowPeriodS = 1.4f, .height = 5.0f}},
      {.name = "Segment_End_Boss_100", .boss = {.name = "EndBoss_100", .hp = 100, .blowPeriodS = 1.3f, .height = 5.2f}},
      {.name = "Segment_End_Boss_120", .boss = {.name = "EndBoss_120", .hp = 120, .blowPeriodS = 1.2f, .height = 5.4f}},
      {.name = "Segment_End_Boss_150", .boss = {.name = "EndBoss_150", .hp = 150, .blowPeriodS = 1.1f, .height = 5.6f}},
  };
  return bosses;
}

const WallSegmentData& WallSegment() {
  static const WallSegmentData data{};
  return data;
}

}  // namespace

// The list is built on the first call and kept, so the returned reference stays valid. Each entry
// counts as one road unit because each segment keeps the default length of 80; a longer one would
// need its own number here.
const std::vector<FinaleSegmentInfo>& FinaleSegments() {
  static const std::vector<FinaleSegmentInfo> infos = [] {
    std::vector<FinaleSegmentInfo> out;
    out.push_back({WallSegment().name, 1});
    for (const BossSegmentData& boss : Bosses()) out.push_back({boss.name, 1});
    return out;
  }();
  return infos;
}

void RegisterFinalesContent() {
  for (const WallData& wall : Walls()) {
    // Each builder captures its own copy of the data, so it depends on nothing local to this
    // function when it runs later.
    sw::Templates::Register(wall.name, [wall](sw::Transform* p) { return BuildDestroyableWall(p, wall); });
    sw::Templates::Register(wall.name + "_Pieces", [wall](sw::Transform* p) { return BuildWallPieces(p, wall); });
  }
  const WallSegmentData walls = WallSegment();
  sw::Templates::Register(walls.name, [walls](sw::Transform* p) { return BuildWallEndSegment(p, walls); });
  for (const BossSegmentData& data : Bosses()) {
    // The boss is also registered by itself, under its own name. The segment's builder does not go
    // through this template but calls BuildEndBoss directly.
    sw::Templates::Register(data.boss.name, [data](sw::Transform* p) { return BuildEndBoss(p, data.boss); });
    sw::Templates::Register(data.name, [data](sw::Transform* p) { return BuildBossEndSegment(p, data); });
  }
}

}  // namespace content
