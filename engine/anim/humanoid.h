// Little characters built from the renderer's primitives, and the animator
// controller that plays them.
//
//   GameObject* body = BuildHumanoid(member->transform(), skin.look);
//   body->GetComponent<Animator>()->SetTrigger(kHumanoidRun);
//   ...
//   ApplyHumanoidLook(body, otherSkin.look);   // a pooled member's next skin
//
// The character stands on its object's origin facing +z, feet to crown
// `look.height` metres. Under it: "Rig" (the whole figure: bob, jump, fall),
// "LegL", "LegR", "Body" (the torso, pivot at the hips) and, under the body,
// "Head", "ArmL", "ArmR"; each part draws through a child "Shape". Every
// part is a box, sphere, capsule or cylinder in a flat colour, so a crowd of
// any size is one instanced draw per primitive; limbs, torso and eyes are
// capsules, which the renderer ray-casts on two triangles each.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/anim/humanoid_look.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sw {

class GameObject;
class MeshRenderer;
class Transform;

// Bone names, in the order of the controller's bone list.
inline constexpr std::array<const char*, 7> kHumanoidBones = {"Rig", "Body", "Head", "ArmL", "ArmR", "LegL", "LegR"};
enum class HumanoidBone : int { Rig = 0, Body, Head, ArmL, ArmR, LegL, LegR };

// States of the humanoid controller; each is entered by the trigger of the
// same name. Idle is the entry state.
inline constexpr const char* kHumanoidIdle = "Idle";
inline constexpr const char* kHumanoidRun = "Run";
inline constexpr const char* kHumanoidAttack = "Attack";    // a punch, looping while the fight lasts
inline constexpr const char* kHumanoidVictory = "Victory";  // jumping with the arms up
inline constexpr const char* kHumanoidDeath = "Death";      // falls back and shrinks, once; left only by Play
// Clip events.
inline constexpr const char* kHumanoidHitEvent = "Hit";    // the punch lands
inline constexpr const char* kHumanoidLandEvent = "Land";  // back on the ground after a victory jump

/// The controller every humanoid shares: Idle, Run, Attack and Victory reach
/// each other by their triggers (Attack may restart itself), Death is
/// reached from any of them and never left by a trigger.
std::shared_ptr<const AnimatorController> HumanoidController();

/// Builds a character under `parent` (its local origin), wearing `look`,
/// with an Animator playing HumanoidController() in its Idle state.
GameObject* BuildHumanoid(Transform* parent, const HumanoidLook& look);

/// Re-skins a character made by BuildHumanoid: proportions, head shape,
/// accessory and colours. The animation goes on where it was. Logs one line
/// and does nothing for an object that is not such a character.
void ApplyHumanoidLook(GameObject* character, const HumanoidLook& look);

/// Holds the parts of a character for ApplyHumanoidLook. No behaviour.
class HumanoidRig final : public Component {
 public:
  struct Parts {
    std::array<Ref<Transform>, kHumanoidBones.size()> bones;
    Ref<MeshRenderer> body, head, armL, armR, legL, legR, eyeL, eyeR;
    Ref<Transform> accessory;  // holder of the accessory's shapes, or null
  };
  Parts parts;
  Accessory accessoryKind = Accessory::None;
  HumanoidLook look;  // worn now
};

}  // namespace sw
