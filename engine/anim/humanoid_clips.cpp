// The humanoid's procedural clips and its controller.
//
// Angles in degrees on the bones' rest frames: the figure faces +z, a limb
// hangs along -y, so a negative x turn swings a limb forward and a positive
// x turn leans the torso forward; a left arm (at -x) rises outward with a
// negative z turn, a right arm with a positive one. Rig offsets are in the
// figure's own units (1 = its height), so every size moves alike.
#include <algorithm>
#include <cmath>

#include "engine/anim/humanoid.h"

namespace sw {

namespace {

constexpr float kTau = 6.28318530718f;

BonePose& Bone(PoseSpan pose, HumanoidBone b) { return pose[static_cast<size_t>(b)]; }

void SampleIdle(float t, PoseSpan pose) {
  const float s = std::sin(kTau * t);
  const float s2 = std::sin(kTau * t + 1.3f);
  Bone(pose, HumanoidBone::Body).position = {0.0f, 0.006f * s, 0.0f};
  Bone(pose, HumanoidBone::Body).rotation = Quaternion::Euler(1.5f * s2, 0.0f, 2.0f * s);
  Bone(pose, HumanoidBone::Head).rotation = Quaternion::Euler(3.0f * s2, 4.0f * std::sin(kTau * t * 0.5f), -3.0f * s);
  Bone(pose, HumanoidBone::ArmL).rotation = Quaternion::Euler(5.0f * s, 0.0f, -2.0f - 2.0f * s2);
  Bone(pose, HumanoidBone::ArmR).rotation = Quaternion::Euler(-5.0f * s, 0.0f, 2.0f + 2.0f * s2);
}

void SampleRun(float t, PoseSpan pose) {
  const float s = std::sin(kTau * t);
  const float c = std::cos(kTau * t);
  // Highest when the legs pass each other, lowest at full stride, so the
  // feet stay near the ground.
  Bone(pose, HumanoidBone::Rig).position = {0.0f, 0.045f * std::fabs(c) - 0.045f * s * s, 0.0f};
  Bone(pose, HumanoidBone::Body).rotation = Quaternion::Euler(10.0f, 9.0f * s, 0.0f);
  Bone(pose, HumanoidBone::Head).rotation = Quaternion::Euler(-7.0f, -7.0f * s, 0.0f);
  Bone(pose, HumanoidBone::LegL).rotation = Quaternion::Euler(-40.0f * s, 0.0f, 0.0f);
  Bone(pose, HumanoidBone::LegR).rotation = Quaternion::Euler(40.0f * s, 0.0f, 0.0f);
  Bone(pose, HumanoidBone::ArmL).rotation = Quaternion::Euler(50.0f * s - 10.0f, 0.0f, -6.0f);
  Bone(pose, HumanoidBone::ArmR).rotation = Quaternion::Euler(-50.0f * s - 10.0f, 0.0f, 6.0f);
}

constexpr float kPunchLands = 0.42f;

void SampleAttack(float t, PoseSpan pose) {
  // Wind up, strike, hold, draw back.
  const float windUp = Ramp(t, 0.0f, 0.3f);
  const float strike = Ramp(t, 0.3f, kPunchLands);
  const float back = Ramp(t, 0.62f, 1.0f);
  const float reach = strike * (1.0f - back);
  const float cock = windUp * (1.0f - strike);
  Bone(pose, HumanoidBone::Rig).position = {0.0f, 0.0f, 0.06f * reach};
  Bone(pose, HumanoidBone::Body).rotation = Quaternion::Euler(6.0f + 8.0f * reach, 20.0f * cock - 22.0f * reach, 0.0f);
  Bone(pose, HumanoidBone::Head).rotation = Quaternion::Euler(-6.0f, -12.0f * cock + 14.0f * reach, 0.0f);
  Bone(pose, HumanoidBone::ArmR).rotation = Quaternion::Euler(40.0f * cock - 100.0f * reach, 0.0f, 4.0f);
  Bone(pose, HumanoidBone::ArmL).rotation = Quaternion::Euler(-60.0f + 25.0f * reach, 0.0f, 14.0f);
  Bone(pose, HumanoidBone::LegL).rotation = Quaternion::Euler(-18.0f, 0.0f, -4.0f);
  Bone(pose, HumanoidBone::LegR).rotation = Quaternion::Euler(16.0f, 0.0f, 4.0f);
}

constexpr float kJumpStart = 0.15f;
constexpr float kJumpLands = 0.75f;

void SampleVictory(float t, PoseSpan pose) {
  const float air =
      t > kJumpStart && t < kJumpLands ? std::sin(3.14159265f * (t - kJumpStart) / (kJumpLands - kJumpStart)) : 0.0f;
  const float crouch = t <= kJumpStart
                           ? std::sin(3.14159265f * t / kJumpStart)
                           : (t >= kJumpLands ? std::sin(3.14159265f * (t - kJumpLands) / (1.0f - kJumpLands)) : 0.0f);
  BonePose& rig = Bone(pose, HumanoidBone::Rig);
  rig.position = {0.0f, 0.34f * air, 0.0f};
  rig.scale = {1.0f + 0.05f * crouch, 1.0f - 0.08f * crouch, 1.0f + 0.05f * crouch};
  // Arms up in a V, waving out and in twice a jump.
  const float wave = 12.0f * std::sin(2.0f * kTau * t);
  Bone(pose, HumanoidBone::ArmL).rotation = Quaternion::Euler(-10.0f, 0.0f, -148.0f - wave);
  Bone(pose, HumanoidBone::ArmR).rotation = Quaternion::Euler(-10.0f, 0.0f, 148.0f + wave);
  Bone(pose, HumanoidBone::LegL).rotation = Quaternion::Euler(-15.0f * air, 0.0f, -10.0f * air);
  Bone(pose, HumanoidBone::LegR).rotation = Quaternion::Euler(20.0f * air, 0.0f, 10.0f * air);
  Bone(pose, HumanoidBone::Head).rotation = Quaternion::Euler(-12.0f * air, 0.0f, 0.0f);
}

void SampleDeath(float t, PoseSpan pose) {
  const float fall = Ramp(t, 0.0f, 0.45f);
  const float fallIn = fall * fall;  // tips slowly, then drops
  const float shrink = Ramp(t, 0.5f, 1.0f);
  BonePose& rig = Bone(pose, HumanoidBone::Rig);
  rig.rotation = Quaternion::Euler(-85.0f * fallIn, 0.0f, 0.0f);
  rig.scale = Vector3::one() * (1.0f - 0.95f * shrink);  // never quite 0: a flat matrix has no inverse
  Bone(pose, HumanoidBone::ArmL).rotation = Quaternion::Euler(-30.0f * fall, 0.0f, -70.0f * fall);
  Bone(pose, HumanoidBone::ArmR).rotation = Quaternion::Euler(-30.0f * fall, 0.0f, 70.0f * fall);
  Bone(pose, HumanoidBone::LegL).rotation = Quaternion::Euler(-25.0f * fall, 0.0f, -6.0f * fall);
  Bone(pose, HumanoidBone::LegR).rotation = Quaternion::Euler(-10.0f * fall, 0.0f, 6.0f * fall);
  Bone(pose, HumanoidBone::Head).rotation = Quaternion::Euler(-20.0f * fall, 0.0f, 0.0f);
}

// The looping clips are played from tables: a crowd of thousands runs them
// every frame, and each procedural pose is a dozen sines and Euler turns.
AnimationClip Clip(const char* name, float length, bool loop, void (*sample)(float, PoseSpan),
                   std::vector<ClipEvent> events = {}) {
  AnimationClip clip;
  clip.name = name;
  clip.length = length;
  clip.loop = loop;
  clip.events = std::move(events);
  clip.sample = sample;
  return Tabulated(std::move(clip), kHumanoidBones.size());
}

std::shared_ptr<const AnimatorController> MakeHumanoidController() {
  auto c = std::make_shared<AnimatorController>(std::vector<std::string>(kHumanoidBones.begin(), kHumanoidBones.end()));
  c->AddState(kHumanoidIdle, Clip("idle", 2.4f, true, SampleIdle), 1.0f, true);
  c->AddState(kHumanoidRun, Clip("run", 0.5f, true, SampleRun), 1.0f, true);
  c->AddState(kHumanoidAttack, Clip("punch", 0.6f, true, SampleAttack, {{kPunchLands, kHumanoidHitEvent}}));
  c->AddState(kHumanoidVictory, Clip("victory", 0.9f, true, SampleVictory, {{kJumpLands, kHumanoidLandEvent}}), 1.0f,
              true);
  c->AddState(kHumanoidDeath, Clip("death", 0.9f, false, SampleDeath));
  c->SetEntryState(kHumanoidIdle);

  struct Blend {
    const char* to;
    float seconds;
  };
  const Blend live[] = {
      {kHumanoidIdle, 0.15f}, {kHumanoidRun, 0.12f}, {kHumanoidAttack, 0.08f}, {kHumanoidVictory, 0.12f}};
  for (const Blend& from : live)
    for (const Blend& to : live)
      if (from.to != to.to) c->AddTransition(from.to, to.to, to.to, to.seconds);
  c->AddTransition(kHumanoidAttack, kHumanoidAttack, kHumanoidAttack, 0.05f);  // a new fight punches anew
  c->AddAnyStateTransition(kHumanoidDeath, kHumanoidDeath, 0.1f, false);
  return c;
}

}  // namespace

std::shared_ptr<const AnimatorController> HumanoidController() {
  static const std::shared_ptr<const AnimatorController> controller = MakeHumanoidController();
  return controller;
}

}  // namespace sw
