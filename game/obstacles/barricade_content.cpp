/*
 * Builds the police barricade obstacle out of primitive shapes, together with its soldiers, health
 * bar, animations and trigger volumes, and registers the results as templates.
 * RegisterBarricadeContent is the entry: a segment template lays a straight road piece and places
 * a barricade on it, and BuildBarricade assembles the parts, wires them into a BarricadeObstacle
 * and adds the Animator last. The Sample functions compute poses from a clip time of 0 to 1, and
 * events inside the clips mark the moment of a shot and the end of the destruction. Bone names,
 * trigger names and template names tie the pieces together, so each must match on both sides. In a
 * barricade's own frame the crowd arrives from +x and the road's width runs along z.
 */
#include "game/obstacles/barricade_content.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/humanoid.h"
#include "engine/anim/humanoid_look.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_label.h"
#include "game/effects/effects_content.h"
#include "game/obstacles/barricade_obstacle.h"
#include "game/obstacles/health_bar.h"
#include "game/obstacles/part_builder.h"
#include "game/obstacles/soldier.h"
#include "game/road/road_content.h"

namespace content {

namespace {

using sw::Color;
using sw::PrimitiveMesh;
using sw::Quaternion;
using sw::Vector3;

// A full turn: sin(kTau * t) has the same value at t = 0 and t = 1, so the looping clips that use
// it close without a jump.
constexpr float kTau = 6.28318530718f;
constexpr float kPi = 3.14159265359f;

const Color kStripeRed{0.90f, 0.12f, 0.12f, 1};
const Color kStripeWhite{0.97f, 0.97f, 0.97f, 1};
const Color kLegGrey{0.30f, 0.32f, 0.36f, 1};
const Color kCarBlue{0.08f, 0.14f, 0.38f, 1};
const Color kCarWhite{0.93f, 0.94f, 0.97f, 1};
const Color kGlass{0.10f, 0.14f, 0.20f, 1};
const Color kTyre{0.08f, 0.08f, 0.09f, 1};
const Color kLightRed{1.0f, 0.15f, 0.12f, 1};
const Color kLightBlue{0.15f, 0.45f, 1.0f, 1};
const Color kSand{0.76f, 0.66f, 0.45f, 1};
const Color kSandDark{0.62f, 0.53f, 0.35f, 1};

// The builders name their objects from this table and BarricadeController hands the same names to
// the animator, which is how a pose finds its part.
constexpr std::array<const char*, 6> kBarricadeBones = {"BarrierL", "BarrierR", "Car",
                                                        "Sandbags", "LightRed", "LightBlue"};
// Indices into kBarricadeBones and into the barricade's poses. The order must follow the table, or
// a clip moves the wrong part.
enum BarricadeBone { kBarrierL = 0, kBarrierR, kCar, kSandbags, kLightRedBone, kLightBlueBone };

// ---- soldier ----

constexpr float kShotAt = 0.33f;  // of the shot cycle

// Uses the enum's value as the index into the pose, which relies on SoldierController listing its
// bones in the order of sw::kHumanoidBones.
sw::BonePose& Bone(sw::PoseSpan pose, sw::HumanoidBone b) { return pose[static_cast<size_t>(b)]; }

// One shot cycle. The kick is 0 until kShotAt, jumps to 1 there and decays: about 0.17 a tenth of
// a cycle later and practically 0 at t = 1, so the loop restarts without a jerk. Every joint adds
// its share of the same kick to a resting angle; the right arm, for one, goes from -86 to -102
// degrees at the shot.
void SampleShoot(float t, sw::PoseSpan pose) {
  using B = sw::HumanoidBone;
  // Aiming down the road, a kick at the shot that settles again.
  const float kick = t >= kShotAt ? std::exp(-(t - kShotAt) * 18.0f) : 0.0f;
  const float breathe = std::sin(kTau * t);
  Bone(pose, B::Rig).position = {0.0f, 0.0f, -0.05f * kick};
  Bone(pose, B::Body).rotation = Quaternion::Euler(4.0f - 9.0f * kick + 1.0f * breathe, -12.0f, 0.0f);
  Bone(pose, B::Head).rotation = Quaternion::Euler(-2.0f - 5.0f * kick, 10.0f, 0.0f);
  Bone(pose, B::ArmR).rotation = Quaternion::Euler(-86.0f - 16.0f * kick, 0.0f, -7.0f);
  Bone(pose, B::ArmL).rotation = Quaternion::Euler(-78.0f - 12.0f * kick, 0.0f, -28.0f);
  Bone(pose, B::LegL).rotation = Quaternion::Euler(-10.0f, 0.0f, -3.0f);
  Bone(pose, B::LegR).rotation = Quaternion::Euler(10.0f, 0.0f, 3.0f);
}

// The fall is over at 0.45 and the shrinking starts at 0.55, so the body lies still for a moment
// between the two.
void SampleSoldierDeath(float t, sw::PoseSpan pose) {
  using B = sw::HumanoidBone;
  const float fall = sw::Ramp(t, 0.0f, 0.45f);
  const float shrink = sw::Ramp(t, 0.55f, 1.0f);
  sw::BonePose& rig = Bone(pose, B::Rig);
  // Squaring makes the fall start slowly and gather speed: at half of `fall` the body has tipped
  // only about 21 of its 85 degrees.
  rig.rotation = Quaternion::Euler(-85.0f * fall * fall, 0.0f, 0.0f);
  // Ends at a twentieth of full size rather than at zero, so the scale never becomes degenerate.
  rig.scale = Vector3::one() * (1.0f - 0.95f * shrink);
  Bone(pose, B::ArmL).rotation = Quaternion::Euler(-140.0f * fall, 0.0f, -20.0f * fall);
  Bone(pose, B::ArmR).rotation = Quaternion::Euler(-140.0f * fall, 0.0f, 20.0f * fall);
  Bone(pose, B::Head).rotation = Quaternion::Euler(-20.0f * fall, 0.0f, 0.0f);
}

sw::HumanoidLook PoliceLook() {
  sw::HumanoidLook look;
  look.body = {0.10f, 0.16f, 0.42f, 1};
  look.arms = {0.10f, 0.16f, 0.42f, 1};
  look.legs = {0.05f, 0.07f, 0.20f, 1};
  look.head = {0.93f, 0.76f, 0.60f, 1};
  look.accessory = {0.06f, 0.09f, 0.26f, 1};
  look.accessoryKind = sw::Accessory::Cap;
  look.height = 1.35f;
  look.bodyWidth = 1.15f;
  return look;
}

// One short burst. At speed 3 and a life of about 0.14 s a spark gets roughly 0.4 m from the
// muzzle, fading to zero alpha on the way.
sw::ParticleSettings MuzzleFlash() {
  sw::ParticleSettings s;
  s.duration = 0.05f;
  s.burstCount = 10;
  s.startLifetime = 0.14f;
  s.lifetimeVariation = 0.3f;
  s.startSpeed = 3.0f;
  s.startSize = 0.22f;
  s.endSizeFactor = 0.3f;
  s.startColor = {1.0f, 0.95f, 0.55f, 1};
  s.startColor2 = {1.0f, 0.55f, 0.10f, 1};
  s.endColor = Color(1.0f, 0.4f, 0.1f, 0.0f);
  s.gravity = 0.0f;
  s.direction = Vector3(0.0f, -1.0f, 0.0f);  // along the gun, in the arm's frame
  s.spreadAngle = 25.0f;
  s.spawnRadius = 0.03f;
  s.shape = sw::ParticleShape::Round;
  return s;
}

// ---- barricade ----

void SampleBarricadeIdle(float t, sw::PoseSpan pose) {
  // One sine drives both lamps: its positive half swells the red one, its negative half the blue
  // one. The max with 0 keeps the resting lamp at its normal size, so red peaks at 1.45 at t =
  // 0.25 and blue at t = 0.75.
  const float s = std::sin(kTau * t);
  pose[kLightRedBone].scale = Vector3::one() * (1.0f + 0.45f * std::max(0.0f, s));
  pose[kLightBlueBone].scale = Vector3::one() * (1.0f + 0.45f * std::max(0.0f, -s));
}

// Throws the parts apart and shrinks them away. The positions start at zero rather than at the
// places where the parts were built, so they are offsets from there.
void SampleBarricadeDestroy(float t, sw::PoseSpan pose) {
  const float fly = sw::Ramp(t, 0.0f, 0.55f);
  // Half a sine wave: up to 1 at t = 0.275 and back to 0 at 0.55. Without the min the sine would
  // turn negative after that and sink the parts into the road.
  const float hop = std::sin(kPi * std::min(1.0f, t / 0.55f));
  // Shrinking is complete at 0.95, just ahead of the destroy event that BarricadeController places
  // at 0.97, so the parts are tiny by the time it fires.
  const float gone = 1.0f - 0.95f * sw::Ramp(t, 0.5f, 0.95f);
  // The two barriers mirror each other: `side` sends the left one toward -z and the right one
  // toward +z.
  for (int side = -1; side <= 1; side += 2) {
    sw::BonePose& barrier = pose[side < 0 ? kBarrierL : kBarrierR];
    barrier.position = {-1.2f * fly, 1.6f * hop, side * 2.6f * fly};
    barrier.rotation = Quaternion::Euler(side * 80.0f * fly, side * 25.0f * fly, -60.0f * fly);
    barrier.scale = Vector3::one() * gone;
  }
  pose[kCar].position = {-0.8f * fly, 0.7f * hop, 0.0f};
  pose[kCar].rotation = Quaternion::Euler(0.0f, 15.0f * fly, 18.0f * fly);
  pose[kCar].scale = Vector3::one() * gone;
  pose[kSandbags].position = {-0.6f * fly, 0.5f * hop, 0.8f * fly};
  pose[kSandbags].scale = Vector3::one() * gone;
  // The lamps hang from the barricade's root and not from the car, so the car's scale does not
  // reach them and they have to be shrunk here.
  pose[kLightRedBone].scale = Vector3::one() * gone;
  pose[kLightBlueBone].scale = Vector3::one() * gone;
}

// A sawhorse barrier across `length` metres of road: two boards striped red
// and white, on grey A-frame legs at both ends.
void BuildBarrier(sw::Transform* barrier, float length) {
  // The `| 1` makes the count odd, so a board begins and ends in red, and at least three stripes
  // are kept. A length of 3.8 gives 6, which becomes 7.
  const int stripes = std::max(3, static_cast<int>(length / 0.55f) | 1);
  // The width is derived back from the count so that the stripes fill the length exactly: 3.8 over
  // 7 is about 0.54 each.
  const float stripe = length / stripes;
  for (float y : {0.95f, 0.55f}) {
    for (int i = 0; i < stripes; ++i) {
      const float z = -length * 0.5f + stripe * (i + 0.5f);
      // The 2 mm added to each stripe makes neighbours overlap slightly, which leaves no gap at
      // the seams.
      AddPart(barrier, "Stripe", PrimitiveMesh::Box, {0.0f, y, z}, {0.12f, 0.26f, stripe + 0.002f},
              i % 2 == 0 ? kStripeRed : kStripeWhite);
    }
  }
  for (int end = -1; end <= 1; end += 2) {
    const float z = end * (length * 0.5f - 0.25f);
    for (int leg = -1; leg <= 1; leg += 2) {
      sw::GameObject* part =
          AddPart(barrier, "Leg", PrimitiveMesh::Box, {leg * 0.18f, 0.55f, z}, {0.08f, 1.15f, 0.08f}, kLegGrey);
      // The two legs lean toward each other. Their centres are 0.18 m either side of the middle,
      // and 17 degrees over half of 1.15 m takes back about 0.17 m, so the tops nearly meet and
      // the feet spread.
      part->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, leg * 17.0f));
    }
  }
}

void BuildCar(sw::Transform* car) {
  // Lengthwise across the road (z), its nose toward -z.
  AddPart(car, "Body", PrimitiveMesh::Box, {0.0f, 0.55f, 0.0f}, {1.8f, 0.6f, 4.2f}, kCarWhite);
  // Slightly larger than the body in x and z, so the blue stands 2 cm proud of the white at the
  // sides instead of sharing a surface with it and flickering.
  AddPart(car, "Band", PrimitiveMesh::Box, {0.0f, 0.58f, 0.0f}, {1.84f, 0.26f, 4.22f}, kCarBlue);
  AddPart(car, "Bonnet", PrimitiveMesh::Box, {0.0f, 0.87f, -1.45f}, {1.76f, 0.06f, 1.25f}, kCarBlue);
  AddPart(car, "Cabin", PrimitiveMesh::Box, {0.0f, 1.1f, 0.25f}, {1.6f, 0.55f, 2.1f}, kCarWhite);
  // Wider than the cabin but shorter along z, so the glass shows at the two sides and stays hidden
  // inside the cabin at front and back.
  AddPart(car, "Glass", PrimitiveMesh::Box, {0.0f, 1.12f, 0.25f}, {1.64f, 0.36f, 1.9f}, kGlass);
  AddPart(car, "Roof", PrimitiveMesh::Box, {0.0f, 1.39f, 0.25f}, {1.5f, 0.05f, 1.9f}, kCarBlue);
  for (int side = -1; side <= 1; side += 2)
    for (float z : {-1.35f, 1.35f}) {
      sw::GameObject* wheel =
          AddPart(car, "Wheel", PrimitiveMesh::Cylinder, {side * 0.82f, 0.33f, z}, {0.66f, 0.24f, 0.66f}, kTyre);
      // Lays the cylinder's axis along x, which is the axle's direction as the car stands
      // lengthwise in z. With a diameter of 0.66 and its centre at 0.33 the wheel rests on the
      // ground.
      wheel->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    }
  AddPart(car, "LightBase", PrimitiveMesh::Box, {0.0f, 1.46f, 0.25f}, {0.4f, 0.1f, 1.3f}, kLegGrey);
  // Lettering on the side that faces the crowd.
  sw::GameObject* letters = sw::GameObject::Create("Police", car);
  // The band's side surface lies at x = 0.92; at 0.93 the letters float 1 cm in front of it and
  // are not swallowed.
  letters->transform()->SetLocalPosition({0.93f, 0.58f, -0.2f});
  letters->transform()->SetLocalRotation(Quaternion::Euler(0.0f, -90.0f, 0.0f));
  auto* label = letters->AddComponent<sw::TextLabel>("POLICE", 0.3f);
  // With billboarding off the lettering stays fixed to the car's side instead of turning toward
  // the camera.
  label->billboard = false;
  label->color = Color::white();
  label->outline = 0.0f;
}

// The lamps are children of the root, as the barricade's other bones are, so the car's position
// has to be added by hand. They sit 0.3 m either side of the light base's centre at z = 0.25.
void BuildLights(sw::Transform* root, Vector3 carAt) {
  // The light bar's two halves are bones of their own so that they can flash.
  sw::GameObject* red = sw::GameObject::Create(kBarricadeBones[kLightRedBone], root);
  red->transform()->SetLocalPosition(carAt + Vector3(0.0f, 1.58f, -0.05f));
  AddPart(red->transform(), "Lamp", PrimitiveMesh::Box, Vector3::zero(), {0.42f, 0.2f, 0.55f}, kLightRed,
          PartShading::Unlit);
  sw::GameObject* blue = sw::GameObject::Create(kBarricadeBones[kLightBlueBone], root);
  blue->transform()->SetLocalPosition(carAt + Vector3(0.0f, 1.58f, 0.55f));
  AddPart(blue->transform(), "Lamp", PrimitiveMesh::Box, Vector3::zero(), {0.42f, 0.2f, 0.55f}, kLightBlue,
          PartShading::Unlit);
}

void BuildSandbags(sw::Transform* bags) {
  // Counts across the rows, so the two sand colours keep alternating from one row into the next.
  int n = 0;
  for (int row = 0; row < 3; ++row) {
    const int count = 4 - row;
    for (int i = 0; i < count; ++i, ++n) {
      // Centres each row on z = 0. Four bags stand at -1.08, -0.36, 0.36 and 1.08 and the three
      // above at -0.72, 0 and 0.72, so an upper bag rests over the gap between two lower ones.
      const float z = (i - (count - 1) * 0.5f) * 0.72f;
      AddPart(bags, "Bag", PrimitiveMesh::Sphere, {0.0f, 0.2f + row * 0.32f, z}, {0.8f, 0.36f, 0.72f},
              n % 2 == 0 ? kSand : kSandDark);
    }
  }
}

}  // namespace

// Stacks frame, back and fill as thin boxes, each a little nearer to the viewer along -z so that
// they do not fight for the same depth. The returned component belongs to the new object under
// `parent`.
HealthBar* BuildHealthBar(sw::Transform* parent, Vector3 at, const HealthBarLook& look) {
  sw::GameObject* go = sw::GameObject::Create("HealthBar", parent);
  go->transform()->SetLocalPosition(at);
  // The bar's x runs across the road, from the left to the right of a
  // camera that looks down the road.
  go->transform()->SetLocalRotation(Quaternion::Euler(0.0f, -90.0f, 0.0f));
  const float w = look.width, h = look.height;
  AddPart(go->transform(), "Frame", PrimitiveMesh::Box, {0.0f, 0.0f, 0.0f}, {w + look.frame, h + look.frame, 0.1f},
          {0.05f, 0.05f, 0.08f, 1}, PartShading::Unlit);
  AddPart(go->transform(), "Back", PrimitiveMesh::Box, {0.0f, 0.0f, -0.03f}, {w, h, 0.1f}, {0.32f, 0.06f, 0.08f, 1},
          PartShading::Unlit);
  sw::GameObject* slider = sw::GameObject::Create("Slider", go->transform());
  // The slider's origin is the bar's left end and the fill is shifted right by half its width, so
  // scaling the slider in x empties the bar toward the left. At width 2 and scale 0.5 the fill
  // covers -1 to 0.
  slider->transform()->SetLocalPosition({-w * 0.5f, 0.0f, -0.06f});
  AddPart(slider->transform(), "Fill", PrimitiveMesh::Box, {w * 0.5f, 0.0f, 0.0f}, {w, h, 0.1f},
          {0.95f, 0.16f, 0.16f, 1}, PartShading::Unlit);
  sw::GameObject* labelObject = sw::GameObject::Create("HpText", go->transform());
  labelObject->transform()->SetLocalPosition({0.0f, look.labelLift, 0.0f});
  auto* label = labelObject->AddComponent<sw::TextLabel>("", look.labelSize);
  label->color = Color::white();
  label->outlineColor = {0.35f, 0.02f, 0.02f, 1};
  label->outline = 0.18f;
  auto* bar = go->AddComponent<HealthBar>();
  bar->slider = slider->transform();
  bar->hpInfoText = label;
  return bar;
}

// Makes a new controller on each call because the shot period sets the clip's length;
// BarricadeController can share a single one.
std::shared_ptr<const sw::AnimatorController> SoldierController(float shotPeriodS) {
  auto c = std::make_shared<sw::AnimatorController>(
      std::vector<std::string>(sw::kHumanoidBones.begin(), sw::kHumanoidBones.end()));
  // The floor of 0.1 keeps a zero or negative period from producing a clip without length. The
  // shot event sits at a fraction of the cycle, so a period of 1.4 s fires 0.46 s into it.
  c->AddState(
      kSoldierShoot,
      sw::MakeClip("shoot", std::max(0.1f, shotPeriodS), true, {{kShotAt, Soldier::kShotEventName}}, SampleShoot), 1.0f,
      true);
  c->AddState(kSoldierDeath, sw::MakeClip("death", 0.9f, false, {}, SampleSoldierDeath));
  c->SetEntryState(kSoldierShoot);
  c->AddTransition(kSoldierShoot, kSoldierShoot, kSoldierShoot, 0.05f);  // a shot now
  // Reachable from any state, so a soldier can be killed at whatever point of the shot cycle he is
  // in.
  c->AddAnyStateTransition(kSoldierDeath, kSoldierDeath, 0.1f, false);
  return c;
}

std::shared_ptr<const sw::AnimatorController> BarricadeController() {
  // Built on the first call and shared by all barricades afterwards, since nothing in it depends
  // on a barricade's data. It is handed out as const, so no user can change it for the others.
  static const std::shared_ptr<const sw::AnimatorController> controller = [] {
    auto c = std::make_shared<sw::AnimatorController>(
        std::vector<std::string>(kBarricadeBones.begin(), kBarricadeBones.end()));
    c->AddState(kBarricadeIdle, sw::MakeClip("lights", 0.7f, true, {}, SampleBarricadeIdle));
    // The event comes at 0.97 of 1.1 s, about 1.07 s after the clip begins.
    c->AddState(kBarricadeDestroy, sw::MakeClip("destroy", 1.1f, false, {{0.97f, BarricadeObstacle::kDestroyEventName}},
                                                SampleBarricadeDestroy));
    c->SetEntryState(kBarricadeIdle);
    c->AddAnyStateTransition(kBarricadeDestroy, kBarricadeDestroy, 0.05f, false);
    return std::shared_ptr<const sw::AnimatorController>(std::move(c));
  }();
  return controller;
}

sw::GameObject* BuildSoldier(sw::Transform* parent, float shotPeriodS, int index) {
  sw::GameObject* go = sw::GameObject::Create("Soldier", parent);
  // The figure faces +z; turned to face the crowd coming up the road (+x).
  go->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  sw::GameObject* figure = sw::BuildHumanoid(go->transform(), PoliceLook());
  sw::Transform* arm = figure->transform()->Find("Rig/Body/ArmR");
  sw::ParticleSystem* flash = nullptr;
  // If the figure has no such arm the soldier is still built, but without a gun, and
  // `shootParticle` stays null.
  if (arm) {
    // A short black rifle in the right hand, along the arm.
    AddPart(arm, "Gun", PrimitiveMesh::Box, {0.0f, -0.36f, 0.03f}, {0.07f, 0.3f, 0.09f}, {0.06f, 0.06f, 0.07f, 1});
    AddPart(arm, "Stock", PrimitiveMesh::Box, {0.0f, -0.26f, -0.02f}, {0.06f, 0.08f, 0.14f}, {0.22f, 0.14f, 0.08f, 1});
    sw::GameObject* muzzle = sw::GameObject::Create("Muzzle", arm);
    // The gun is 0.3 long around -0.36, so its end lies at -0.51; the flash starts 2 cm beyond it.
    muzzle->transform()->SetLocalPosition({0.0f, -0.53f, 0.03f});
    flash = muzzle->AddComponent<sw::ParticleSystem>(MuzzleFlash());
  }
  // Relies on BuildHumanoid having put an Animator on the figure, as the pointer is used
  // unchecked. Indices 0 to 3 get the offsets 0.11, 0.48, 0.85 and 0.22, the last one wrapped from
  // 1.22.
  auto* animator = figure->GetComponent<sw::Animator>();
  // Neighbours fire one after another rather than in a volley.
  animator->cycleOffset = std::fmod(0.37f * static_cast<float>(index) + 0.11f, 1.0f);
  animator->SetController(SoldierController(shotPeriodS));

  auto* soldier = go->AddComponent<Soldier>();
  soldier->currentAnimator = animator;
  // These two names must be the triggers that SoldierController's transitions listen for,
  // otherwise the soldier neither fires on demand nor falls.
  soldier->shotTriggerName = kSoldierShoot;
  soldier->deathPoliceName = kSoldierDeath;
  soldier->shootParticle = flash;
  return go;
}

// The barriers stand at x = 0, with soldiers, car and sandbags behind them at negative x and the
// trigger strips in front at positive x. The z extents are derived from `roadWidth`, so the
// barricade follows the road it stands on.
sw::GameObject* BuildBarricade(sw::Transform* parent, const BarricadeData& data) {
  sw::GameObject* go = sw::GameObject::Create(data.name, parent);
  sw::Transform* t = go->transform();
  const float half = data.roadWidth * 0.5f;

  // Two barriers side by side, nearly edge to edge.
  for (int side = -1; side <= 1; side += 2) {
    sw::GameObject* barrier =
        sw::GameObject::Create(side < 0 ? kBarricadeBones[kBarrierL] : kBarricadeBones[kBarrierR], t);
    // On a road 8 wide the centres are at z = -2 and 2 and each barrier is 3.8 long, leaving a gap
    // of 0.2 in the middle and 0.1 at each edge.
    barrier->transform()->SetLocalPosition({0.0f, 0.0f, side * half * 0.5f});
    BuildBarrier(barrier->transform(), half - 0.2f);
  }
  // The car is 4.2 long, so its nose ends 0.4 m inside the road's edge whatever the width.
  const Vector3 carAt{-3.6f, 0.0f, -half + 2.5f};
  sw::GameObject* car = sw::GameObject::Create(kBarricadeBones[kCar], t);
  car->transform()->SetLocalPosition(carAt);
  BuildCar(car->transform());
  BuildLights(t, carAt);
  sw::GameObject* bags = sw::GameObject::Create(kBarricadeBones[kSandbags], t);
  bags->transform()->SetLocalPosition({-3.4f, 0.0f, half - 2.0f});
  BuildSandbags(bags->transform());

  auto* barricade = go->AddComponent<BarricadeObstacle>();
  // Data asking for none still gets one soldier, and no more than four are built.
  const int soldiers = std::clamp(data.soldiers, 1, 4);
  for (int i = 0; i < soldiers; ++i) {
    sw::GameObject* soldier = BuildSoldier(t, data.shotPeriodS, i);
    // Places each soldier in the middle of an equal share of the width, then draws the row in by a
    // fifth. Three on a road 8 wide come to -2.13, 0 and 2.13, with every second one standing 0.25
    // m further back.
    const float z = -half + data.roadWidth * (i + 0.5f) / soldiers;
    soldier->transform()->SetLocalPosition({-1.4f - 0.25f * (i % 2), 0.0f, z * 0.8f});
    barricade->soldiers.emplace_back(soldier->GetComponent<Soldier>());
  }

  // Where the members are sent: a strip just in front of the barriers. Only
  // its box is read, so its collider stays off.
  sw::GameObject* area = sw::GameObject::Create("FightArea", t);
  area->transform()->SetLocalPosition({0.6f, 0.0f, 0.0f});
  auto* areaBox = area->AddComponent<sw::BoxCollider>();
  areaBox->SetIsTrigger(true);
  // Stops 0.8 m short of each road edge, so members are not sent to the very border.
  areaBox->SetSize({0.7f, 0.2f, data.roadWidth - 1.6f});
  areaBox->SetCenter({0.0f, 0.1f, 0.0f});
  areaBox->SetEnabled(false);

  // Members entering this strip stop and hit.
  sw::GameObject* attack = sw::GameObject::Create("AttackArea", t);
  attack->transform()->SetLocalPosition({0.65f, 0.0f, 0.0f});
  auto* attackBox = attack->AddComponent<sw::BoxCollider>();
  attackBox->SetIsTrigger(true);
  // Covers x from 0.15 to 1.15, which encloses the fight area's 0.25 to 0.95: a member that
  // reaches its destination is already inside this trigger.
  attackBox->SetSize({1.0f, 1.2f, data.roadWidth});
  attackBox->SetCenter({0.0f, 0.6f, 0.0f});
  auto* attackTrigger = attack->AddComponent<ObstacleBase>();
  // The handler keeps a Ref instead of a raw pointer, so that a member entering after the
  // barricade is gone finds null and is ignored.
  sw::Ref<BarricadeObstacle> ref = barricade;
  attackTrigger->onZombieEnter.Subscribe([ref](ZombieGroupObject* member) {
    if (BarricadeObstacle* target = ref.Get()) target->OnObjectEnterAttackArea(member);
  });

  sw::GameObject* breakPoint = sw::GameObject::Create("BreakPoint", t);
  breakPoint->transform()->SetLocalPosition({0.0f, 0.8f, 0.0f});

  // The approach trigger: the first member to touch it engages the crowd.
  auto* volume = go->AddComponent<sw::BoxCollider>();
  volume->SetIsTrigger(true);
  // With the centre at 7.5 the box reaches from x = 1.5 to 13.5. It therefore begins before the
  // attack strip, and the crowd is engaged well ahead of the barriers.
  volume->SetSize({12.0f, 2.0f, data.roadWidth});
  volume->SetCenter({7.5f, 1.0f, 0.0f});

  barricade->hp = data.hp;
  barricade->destinationArea = areaBox;
  // Hung from the root and not from one of the bones, so the flashing and destroy clips do not
  // move or scale it.
  barricade->healthSlider = BuildHealthBar(t, {-0.8f, 3.3f, 0.0f}, {});
  barricade->stopOffset = 2.0f;
  barricade->cameraZoom = 0.6f;
  // Has to equal the trigger of BarricadeController's destroy transition; that clip carries the
  // event named by BarricadeObstacle::kDestroyEventName.
  barricade->deathTriggerName = kBarricadeDestroy;
  // A template name, not an object: RegisterBarricadeContent must have registered the effect under
  // it.
  barricade->destroyParticle = {kBarricadeBreakVFXName};
  barricade->particlesSpawnPosition = breakPoint->transform();
  barricade->destroyDelayS = data.destroyDelayS;

  // Added last: it binds the bones built above.
  go->AddComponent<sw::Animator>(BarricadeController());
  return go;
}

sw::GameObject* BuildBarricadeSegment(sw::Transform* parent, const BarricadeSegmentData& data) {
  StraightSegmentData straight{.name = data.name, .length = data.length, .width = data.width};
  sw::GameObject* go = BuildStraightSegment(straight, RoadLook{}, parent);
  // Works on a copy whose road width is replaced by the segment's, so barriers and triggers span
  // the road actually built, whatever width the barricade's data carried.
  BarricadeData barricade = data.barricade;
  barricade.roadWidth = data.width;
  sw::GameObject* object = BuildBarricade(go->transform(), barricade);
  // The segment runs toward -x, and the barricade stands at 60% of it: a length of 30 puts it at x
  // = -18. The remaining stretch gives the crowd room for the approach.
  object->transform()->SetLocalPosition({-data.length * 0.6f, 0.0f, 0.0f});
  return go;
}

namespace {

const std::vector<BarricadeData>& Barricades() {
  static const std::vector<BarricadeData> barricades = {
      {.name = "Barricade_10", .hp = 10, .soldiers = 2, .shotPeriodS = 1.4f},
      {.name = "Barricade_25", .hp = 25, .soldiers = 3, .shotPeriodS = 1.2f},
      {.name = "Barricade_50", .hp = 50, .soldiers = 3, .shotPeriodS = 1.0f},
      {.name = "Barricade_100", .hp = 100, .soldiers = 4, .shotPeriodS = 0.8f},
  };
  return barricades;
}

// "Barricade_25" becomes "Segment_Barricade_25", which keeps the two templates of one entry apart.
std::string SegmentNameFor(const BarricadeData& data) { return "Segment_" + data.name; }

}  // namespace

// Registers the break effect and then two templates for each entry: the bare barricade and a road
// segment carrying it. The lambdas capture their data by value because they run later, when this
// function's locals no longer exist.
void RegisterBarricadeContent() {
  GateBreakLook look;
  look.shard = kStripeRed;
  look.shard2 = kStripeWhite;
  look.glass = {0.35f, 0.55f, 1.0f, 0.9f};
  look.spark = {1.0f, 0.85f, 0.35f, 1};
  sw::Templates::Register(kBarricadeBreakVFXName,
                          [look](sw::Transform* parent) { return BuildGateBreakVFX(parent, look); });
  for (const BarricadeData& data : Barricades()) {
    sw::Templates::Register(data.name, [data](sw::Transform* parent) { return BuildBarricade(parent, data); });
    // Length and width are left at the struct's defaults; BuildBarricadeSegment then passes that
    // width on to the barricade.
    BarricadeSegmentData segment{.name = SegmentNameFor(data), .barricade = data};
    sw::Templates::Register(segment.name,
                            [segment](sw::Transform* parent) { return BuildBarricadeSegment(parent, segment); });
  }
}

}  // namespace content
