// Templates of the player ball and of its crowd member, as data-driven
// builders: every value an editor would set on them sits in the two
// settings structs, so later content only changes data and looks.
//
//   Player (PlayerBall)
//   └ LeftRightRig (NewRadialGroupDisplayer)   side offset of the crowd
//     ├ Members                                 member container = crowd centre
//     └ Label (FloatingLabel + TextLabel)       the count above the crowd
//
//   Member (ZombieGroupObject, BoidBehaviour3D, CapsuleCollider, Rigidbody)
//   └ Humanoid (HumanoidRig, Animator)           a little character wearing a skin
#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace sw {
class GameObject;
class Transform;
}  // namespace sw

class BoidBehaviour3D;

namespace content {

inline constexpr const char* kPlayerTemplateName = "PlayerBall";
inline constexpr const char* kPlayerMemberTemplateName = "PlayerMember";
/// The members' physics layer: members collide with each other, and the
/// boids' neighbour query sees only this layer.
inline constexpr const char* kMembersLayerName = "Members";
inline constexpr int kMembersLayerDefault = 8;

struct MemberTemplateSettings {
  float radius = 0.25f;  // capsule radius, metres
  float height = 1.0f;   // capsule height end to end, metres
  float mass = 1.0f;
  sw::Color color = sw::Color(0.45f, 0.75f, 0.35f, 1.0f);  // the body before a skin is worn
  float attackDelayS = 1.5f;                               // between two hits in a fight
  float moveDurationS = 0.15f;
  float toCenterSpeed = 10.0f;
  // Boid steering.
  float scanRadius = 3.0f;
  float maxForce = 0.1f;
  float maxSpeed = 2.0f;
  float separationWeight = 2.5f;
  float alignmentWeight = 1.0f;
  float cohesionWeight = 1.0f;
  bool isFreezYPosition = true;  // members stay on the ground
};

struct PlayerTemplateSettings {
  int ballsAmmount = 3;
  int maxBalls = 999;  // late x gates keep mattering: the crowd grows into the hundreds
  float speed = 10.0f;
  float leftRightSpeed = 10.0f;
  float barrierCollideDelayS = 0.1f;
  float boundZOffset = 0.2f;
  float targetScaleMultiplyAfterPickup = 1.1f;
  float pickupDurationTimeS = 0.1f;
  /// At least maxBalls; the extra room takes a large start-units upgrade.
  int poolSize = 1050;
  float regroupDelayS = 0.15f;
  std::string memberTemplate = kPlayerMemberTemplateName;
  float labelHeight = 2.2f;  // metres above the crowd centre
  float labelSize = 0.8f;
};

/// The members' layer index, naming it on first use (the layer the name
/// already has, when some other code named it).
int MembersLayer();

/// A member's body and flock steering on `go`: the capsule, the rigidbody and
/// the boid, as the member template has them (the template adds the rest).
BoidBehaviour3D* AddMemberSteering(sw::GameObject* go, const MemberTemplateSettings& settings, int layer);

sw::GameObject* BuildPlayerMember(sw::Transform* parent, const MemberTemplateSettings& settings = {});
/// The pool is filled from `settings.memberTemplate`, which must be registered.
sw::GameObject* BuildPlayer(sw::Transform* parent, const PlayerTemplateSettings& settings = {});

/// Registers kPlayerTemplateName and kPlayerMemberTemplateName (replacing
/// earlier registrations of the same names).
void RegisterPlayerContent(const PlayerTemplateSettings& player = {}, const MemberTemplateSettings& member = {});
/// The maxBalls of the player template registered last (the default
/// template's before any): the crowd cap roads are measured against.
int RegisteredCrowdCap();

}  // namespace content
