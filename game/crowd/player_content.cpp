/*
 * Builds the player ball and its crowd members in code, copying plain settings structs onto
 * freshly created objects and components. RegisterPlayerContent stores both builders under
 * template names. BuildPlayer then hands the member template's name to the crowd displayer, which
 * is how the two builders meet. The members' physics layer links the member's object, its
 * collision settings and its steering mask, so all three take it from one MembersLayer call. The
 * crowd cap of the latest registration is kept at file level for code that has no player at hand.
 */
#include "game/crowd/player_content.h"

#include "engine/anim/animator.h"
#include "engine/anim/humanoid.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/math/quaternion.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_label.h"
#include "game/crowd/boid_behaviour_3d.h"
#include "game/crowd/floating_label.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/new_radial_group_object.h"
#include "game/crowd/player_ball.h"
#include "game/crowd/zombie_group_object.h"

namespace content {

int MembersLayer() {
  int layer = sw::Layers::NameToLayer(kMembersLayerName);
  // Layer 0 is a valid index, so only a negative result means that the name is not in use yet.
  if (layer >= 0) return layer;
  if (sw::Layers::SetLayerName(kMembersLayerDefault, kMembersLayerName)) return kMembersLayerDefault;
  sw::Log::Error(std::string("Player content: layer ") + std::to_string(kMembersLayerDefault) +
                 " is taken; members stay on the default layer");
  // Callers still get a usable index: the member's layer and its steering mask both derive from
  // the returned value, so they agree on this path too.
  return 0;
}

// Does not put `go` on `layer`; the caller has to, as BuildPlayerMember does, or the neighbour
// scans of other members will not find it.
BoidBehaviour3D* AddMemberSteering(sw::GameObject* go, const MemberTemplateSettings& settings, int layer) {
  auto* capsule = go->AddComponent<sw::CapsuleCollider>();
  capsule->SetRadius(settings.radius);
  capsule->SetHeight(settings.height);
  // Half the height puts the capsule's bottom at the object's origin: a height of 1.0 gives a
  // centre at 0.5 and a span from 0 to 1, so the origin is at the feet.
  capsule->SetCenter({0.0f, settings.height * 0.5f, 0.0f});
  go->AddComponent<sw::Rigidbody>()->SetMass(settings.mass);

  auto* boid = go->AddComponent<BoidBehaviour3D>();
  boid->collider = capsule;
  boid->scanRadius = settings.scanRadius;
  // A bit mask built from the layer index, not the index itself.
  boid->boidsLayer = sw::LayerBit(layer);
  boid->isFreezYPosition = settings.isFreezYPosition;
  boid->maxForce = settings.maxForce;
  boid->maxSpeed = settings.maxSpeed;
  boid->separationWeight = settings.separationWeight;
  boid->alignmentWeight = settings.alignmentWeight;
  boid->cohesionWeight = settings.cohesionWeight;
  return boid;
}

sw::GameObject* BuildPlayerMember(sw::Transform* parent, const MemberTemplateSettings& settings) {
  const int layer = MembersLayer();
  // Members jostle all the time and nothing listens to them bumping into each
  // other: they still push each other apart, and gates still see them.
  sw::Layers::SetLayerCollisionEvents(layer, layer, false);
  sw::GameObject* go = sw::GameObject::Create("Member", parent);
  go->SetLayer(layer);

  AddMemberSteering(go, settings, layer);
  // The helper returns only the boid, so the capsule and body it added are fetched back for the
  // group object to share.
  auto* capsule = go->GetComponent<sw::CapsuleCollider>();
  auto* body = go->GetComponent<sw::Rigidbody>();

  auto* member = go->AddComponent<ZombieGroupObject>();
  member->currentCollider = capsule;
  member->body = body;
  member->moveDurationS = settings.moveDurationS;
  member->toCenterSpeed = settings.toCenterSpeed;
  member->attackDelayS = settings.attackDelayS;
  // The trigger names are the humanoid's own constants because they drive the Animator that
  // BuildHumanoid supplies below.
  member->idleTriggerName = sw::kHumanoidIdle;
  member->runTriggerName = sw::kHumanoidRun;
  member->attackTriggerName = sw::kHumanoidAttack;
  member->victoryTriggerName = sw::kHumanoidVictory;

  // The little character, facing the way the crowd runs (the ball's local -x);
  // the skin's look replaces this one at every activation.
  sw::HumanoidLook look;
  look.body = look.arms = settings.color;
  look.height = settings.height;
  sw::GameObject* character = sw::BuildHumanoid(go->transform(), look);
  // A yaw of -90 degrees carries local +z onto -x.
  character->transform()->SetLocalRotation(sw::Quaternion::Euler(0.0f, -90.0f, 0.0f));
  member->targetLodRenderer = character->transform();
  member->currentAnimator = character->GetComponent<sw::Animator>();
  return go;
}

sw::GameObject* BuildPlayer(sw::Transform* parent, const PlayerTemplateSettings& settings) {
  sw::GameObject* go = sw::GameObject::Create("PlayerBall", parent);

  sw::GameObject* rig = sw::GameObject::Create("LeftRightRig", go->transform());
  sw::GameObject* members = sw::GameObject::Create("Members", rig->transform());

  // A sibling of Members under the rig: the label follows the side movement without being mixed in
  // with the crowd's members.
  sw::GameObject* labelObject = sw::GameObject::Create("Label", rig->transform());
  labelObject->transform()->SetLocalPosition({0.0f, settings.labelHeight, 0.0f});
  auto* text = labelObject->AddComponent<sw::TextLabel>("0", settings.labelSize);
  auto* floating = labelObject->AddComponent<FloatingLabel>();
  floating->unitsAmmount = text;

  auto* displayer = rig->AddComponent<NewRadialGroupDisplayer>();
  displayer->memberTemplate = sw::Template{settings.memberTemplate};
  displayer->parent = members->transform();
  // The pool never falls below the cap, since PlayerBall limits its count to both. The defaults
  // give max(1050, 999) = 1050, leaving 51 places for a boosted start; a cap of 2000 would raise
  // the pool to 2000.
  displayer->poolSize = std::max(settings.poolSize, settings.maxBalls);
  displayer->regroupDelayS = settings.regroupDelayS;

  // Added last because its references point to the rig, displayer and label made above.
  auto* ball = go->AddComponent<PlayerBall>();
  ball->leftRightRig = rig->transform();
  ball->ballsAmmount = settings.ballsAmmount;
  // Replaces the component's own default, so a player built from default settings is capped at
  // 999, not 200.
  ball->maxBalls = settings.maxBalls;
  ball->speed = settings.speed;
  ball->leftRightSpeed = settings.leftRightSpeed;
  ball->barrierCollideDelayS = settings.barrierCollideDelayS;
  ball->boundZOffset = settings.boundZOffset;
  ball->newGroupDisplayer = displayer;
  ball->label = floating;
  ball->targetScaleMultiplyAfterPickup = settings.targetScaleMultiplyAfterPickup;
  ball->pickupDurationTimeS = settings.pickupDurationTimeS;
  return go;
}

namespace {
// Holds the default settings' cap so that a query before any registration still gets a meaningful
// number.
int registeredCrowdCap = PlayerTemplateSettings{}.maxBalls;
}  // namespace

int RegisteredCrowdCap() { return registeredCrowdCap; }

void RegisterPlayerContent(const PlayerTemplateSettings& player, const MemberTemplateSettings& member) {
  registeredCrowdCap = player.maxBalls;
  // Both lambdas capture their settings by value: the arguments may be temporaries, gone when this
  // call returns, while the builders run later. Changing a struct afterwards therefore needs a new
  // registration to take effect.
  sw::Templates::Register(kPlayerMemberTemplateName,
                          [member](sw::Transform* parent) { return BuildPlayerMember(parent, member); });
  sw::Templates::Register(kPlayerTemplateName, [player](sw::Transform* parent) { return BuildPlayer(parent, player); });
}

}  // namespace content
