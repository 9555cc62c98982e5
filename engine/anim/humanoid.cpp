// The character builder.
//
//  - proportions: where each part sits for a look
//  - accessories, built in head units
//  - BuildHumanoid / ApplyHumanoidLook
//
// The figure is laid out for a height of 1 and the "Rig" node scales it to
// the look's height, so clip offsets and accessory sizes follow the height.
// Big head, short legs, capsule limbs: at the size of a crowd member on a
// phone the head and the swinging limbs are what makes it read as a person.
#include "engine/anim/humanoid.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

namespace sw {

namespace {

// ---- proportions -----------------------------------------------------------------

constexpr float kHipY = 0.34f;  // hip joints above the feet
constexpr float kLegWidth = 0.13f;
constexpr float kLegSpread = 0.072f;  // each hip joint off the middle, times the body width
constexpr float kTorsoWidth = 0.30f;
constexpr float kTorsoDepth = 0.22f;
constexpr float kTorsoHeight = 0.36f;
constexpr float kTorsoBottom = -0.04f;  // below the hips: the legs start inside the torso
constexpr float kNeckY = 0.30f;         // above the hips
constexpr float kHeadSize = 0.40f;      // diameter at headScale 1
constexpr float kShoulderY = 0.25f;     // above the hips
constexpr float kArmLength = 0.30f;
constexpr float kArmWidth = 0.095f;
constexpr float kArmSplayDeg = 7.0f;  // arms hang a little away from the torso

// The capsule mesh is 1 wide and 2 tall: scale y by half the wanted height.
Vector3 CapsuleScale(float width, float height, float depth) { return {width, height * 0.5f, depth}; }

struct HeadMetrics {
  float size = kHeadSize;  // diameter
  Vector3 centre;          // in the Head bone's frame
  float top = 0.5f;        // crown above the centre, in head sizes
  float front = 0.47f;     // face ahead of the centre, in head sizes
  Vector3 shapeScale;
  PrimitiveMesh mesh = PrimitiveMesh::Sphere;
};

HeadMetrics Head(const HumanoidLook& look) {
  HeadMetrics m;
  m.size = kHeadSize * std::max(0.2f, look.headScale);
  m.centre = {0.0f, m.size * 0.45f, 0.0f};
  switch (look.headShape) {
    case HeadShape::Sphere:
      m.mesh = PrimitiveMesh::Sphere;
      m.shapeScale = Vector3::one() * m.size;
      break;
    case HeadShape::Box:
      m.mesh = PrimitiveMesh::Box;
      m.shapeScale = {m.size * 0.8f, m.size * 0.76f, m.size * 0.78f};
      m.top = 0.38f;
      m.front = 0.39f;
      m.centre.y = m.size * 0.38f;
      break;
    case HeadShape::Capsule:
      m.mesh = PrimitiveMesh::Capsule;
      m.shapeScale = CapsuleScale(m.size * 0.84f, m.size * 1.08f, m.size * 0.84f);
      m.top = 0.54f;
      m.front = 0.41f;
      m.centre.y = m.size * 0.5f;
      break;
  }
  return m;
}

float FigureHeight(const HumanoidLook& look) {
  const HeadMetrics h = Head(look);
  return kHipY + kNeckY + h.centre.y + h.top * h.size;
}

float BodyWidth(const HumanoidLook& look) { return std::clamp(look.bodyWidth, 0.3f, 3.0f); }

// ---- accessories -----------------------------------------------------------------

MeshRenderer* AddShape(Transform* parent, const char* name, PrimitiveMesh mesh, Vector3 position, Vector3 scale,
                       Quaternion rotation = Quaternion::identity()) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(position);
  go->transform()->SetLocalRotation(rotation);
  go->transform()->SetLocalScale(scale);
  return go->AddComponent<MeshRenderer>(mesh, Color::white());
}

// Shapes in head units: the holder sits on the head's centre, scaled to the
// head's size; y = 0.5 is the crown of a round head.
void BuildAccessoryShapes(Transform* holder, Accessory kind) {
  switch (kind) {
    case Accessory::None:
    case Accessory::Backpack:
      break;
    case Accessory::Cap:
      AddShape(holder, "Crown", PrimitiveMesh::Sphere, {0.0f, 0.16f, -0.01f}, {1.06f, 0.74f, 1.06f});
      AddShape(holder, "Brim", PrimitiveMesh::Cylinder, {0.0f, 0.2f, 0.36f}, {0.78f, 0.025f, 0.62f});
      break;
    case Accessory::Crown: {
      AddShape(holder, "Band", PrimitiveMesh::Cylinder, {0.0f, 0.5f, 0.0f}, {0.62f, 0.09f, 0.62f});
      for (int i = 0; i < 3; ++i) {
        const float a = (static_cast<float>(i) - 1.0f) * 0.9f;  // front and both front corners
        AddShape(holder, "Point", PrimitiveMesh::Box, {0.27f * std::sin(a), 0.66f, 0.27f * std::cos(a)},
                 {0.12f, 0.12f, 0.04f}, Quaternion::Euler(0.0f, a * 57.2957795f, 45.0f));
      }
      break;
    }
    case Accessory::Horns:
      for (float side : {-1.0f, 1.0f})
        AddShape(holder, "Horn", PrimitiveMesh::Capsule, {side * 0.3f, 0.5f, 0.04f}, CapsuleScale(0.13f, 0.36f, 0.13f),
                 Quaternion::Euler(0.0f, 0.0f, -side * 28.0f));
      break;
    case Accessory::Antenna:
      AddShape(holder, "Stalk", PrimitiveMesh::Cylinder, {0.0f, 0.62f, 0.0f}, {0.05f, 0.14f, 0.05f});
      AddShape(holder, "Ball", PrimitiveMesh::Sphere, {0.0f, 0.8f, 0.0f}, Vector3::one() * 0.18f);
      break;
    case Accessory::Halo: {
      // A ring of short capsules laid along the circle reads as a torus.
      constexpr int kSegments = 8;
      constexpr float kRadius = 0.34f;
      const float length = 2.0f * kRadius * std::sin(3.14159265f / kSegments) + 0.06f;
      for (int i = 0; i < kSegments; ++i) {
        const float a = (static_cast<float>(i) + 0.5f) * 6.28318530f / kSegments;
        MeshRenderer* r =
            AddShape(holder, "Ring", PrimitiveMesh::Capsule, {kRadius * std::sin(a), 0.68f, kRadius * std::cos(a)},
                     CapsuleScale(0.07f, length, 0.07f),
                     Quaternion::Euler(0.0f, a * 57.2957795f, 0.0f) * Quaternion::Euler(0.0f, 0.0f, 90.0f));
        r->unlit = true;
      }
      break;
    }
  }
}

void BuildBackpack(Transform* holder) {
  AddShape(holder, "Pack", PrimitiveMesh::Box, {0.0f, 0.0f, 0.0f}, {0.22f, 0.22f, 0.1f});
  AddShape(holder, "Flap", PrimitiveMesh::Box, {0.0f, 0.09f, 0.012f}, {0.23f, 0.06f, 0.11f});
}

/// Replaces the accessory when its kind changed; places and colours it.
void DressAccessory(HumanoidRig& rig, const HumanoidLook& look, const HeadMetrics& head, float bodyWidth) {
  HumanoidRig::Parts& p = rig.parts;
  if (rig.accessoryKind != look.accessoryKind || (look.accessoryKind != Accessory::None && !p.accessory)) {
    if (GameObject* old = p.accessory ? p.accessory->gameObject() : nullptr) {
      old->SetActive(false);  // gone from this frame's picture; freed at its end
      Destroy(old);
    }
    p.accessory.Reset();
    rig.accessoryKind = look.accessoryKind;
    if (look.accessoryKind != Accessory::None) {
      const bool onBack = look.accessoryKind == Accessory::Backpack;
      Transform* bone = p.bones[static_cast<size_t>(onBack ? HumanoidBone::Body : HumanoidBone::Head)].Get();
      if (!bone) return;
      GameObject* holder = GameObject::Create("Accessory", bone);
      if (onBack)
        BuildBackpack(holder->transform());
      else
        BuildAccessoryShapes(holder->transform(), look.accessoryKind);
      p.accessory = holder->transform();
    }
  }
  Transform* holder = p.accessory.Get();
  if (!holder) return;
  if (look.accessoryKind == Accessory::Backpack) {
    holder->SetLocalPosition({0.0f, 0.15f, -(kTorsoDepth * 0.5f * bodyWidth + 0.035f)});
    holder->SetLocalScale({bodyWidth, 1.0f, 1.0f});
  } else {
    // Hats sit on the crown whatever the head's shape.
    holder->SetLocalPosition(head.centre + Vector3(0.0f, (head.top - 0.5f) * head.size, 0.0f));
    holder->SetLocalScale(Vector3::one() * head.size);
  }
  static std::vector<MeshRenderer*> shapes;  // main thread only; kept so a re-skin does not allocate
  shapes.clear();
  holder->gameObject()->GetComponentsInChildren(shapes, true);
  for (MeshRenderer* r : shapes) r->color = look.accessory;
  shapes.clear();
}

// ---- the rig ----------------------------------------------------------------------

void Place(const Ref<Transform>& t, Vector3 position, Quaternion rotation = Quaternion::identity(),
           Vector3 scale = Vector3::one()) {
  if (Transform* tr = t.Get()) {
    tr->SetLocalPosition(position);
    tr->SetLocalRotation(rotation);
    tr->SetLocalScale(scale);
  }
}

void PlaceShape(const Ref<MeshRenderer>& r, Vector3 position, Vector3 scale, Color color) {
  if (MeshRenderer* mr = r.Get()) {
    mr->transform()->SetLocalPosition(position);
    mr->transform()->SetLocalScale(scale);
    mr->color = color;
  }
}

/// Every bone at its rest placement for `look`, every shape sized and coloured.
void Dress(HumanoidRig& rig, const HumanoidLook& look) {
  HumanoidRig::Parts& p = rig.parts;
  const float bw = BodyWidth(look);
  const HeadMetrics head = Head(look);
  const float scale = std::max(0.05f, look.height) / FigureHeight(look);
  auto bone = [&](HumanoidBone b) -> Ref<Transform>& { return p.bones[static_cast<size_t>(b)]; };

  Place(bone(HumanoidBone::Rig), Vector3::zero(), Quaternion::identity(), Vector3::one() * scale);
  Place(bone(HumanoidBone::Body), {0.0f, kHipY, 0.0f});
  Place(bone(HumanoidBone::Head), {0.0f, kNeckY, 0.0f});
  const float shoulderX = kTorsoWidth * 0.5f * bw + kArmWidth * 0.3f;
  Place(bone(HumanoidBone::ArmL), {-shoulderX, kShoulderY, 0.0f}, Quaternion::Euler(0.0f, 0.0f, -kArmSplayDeg));
  Place(bone(HumanoidBone::ArmR), {shoulderX, kShoulderY, 0.0f}, Quaternion::Euler(0.0f, 0.0f, kArmSplayDeg));
  const float hipX = kLegSpread * std::sqrt(bw);
  Place(bone(HumanoidBone::LegL), {-hipX, kHipY, 0.0f});
  Place(bone(HumanoidBone::LegR), {hipX, kHipY, 0.0f});

  PlaceShape(p.body, {0.0f, kTorsoBottom + kTorsoHeight * 0.5f, 0.0f},
             CapsuleScale(kTorsoWidth * bw, kTorsoHeight, kTorsoDepth * bw), look.body);
  const float legLength = kHipY + 0.03f;  // from just inside the torso to the ground
  for (const Ref<MeshRenderer>* leg : {&p.legL, &p.legR})
    PlaceShape(*leg, {0.0f, 0.03f - legLength * 0.5f, 0.0f}, CapsuleScale(kLegWidth, legLength, kLegWidth), look.legs);
  for (const Ref<MeshRenderer>* arm : {&p.armL, &p.armR})
    PlaceShape(*arm, {0.0f, kArmWidth * 0.5f - kArmLength * 0.5f, 0.0f}, CapsuleScale(kArmWidth, kArmLength, kArmWidth),
               look.arms);
  if (MeshRenderer* h = p.head.Get()) h->mesh = ToMeshId(head.mesh);
  PlaceShape(p.head, head.centre, head.shapeScale, look.head);
  // Two tall dark ovals a little above the middle of the face.
  const float eyeHeight = head.size * 0.22f, eyeWidth = head.size * 0.13f;
  for (float side : {-1.0f, 1.0f}) {
    const Vector3 at =
        head.centre + Vector3(side * head.size * 0.17f, head.size * 0.06f, head.size * (head.front - 0.03f));
    PlaceShape(side < 0 ? p.eyeL : p.eyeR, at, CapsuleScale(eyeWidth, eyeHeight, head.size * 0.08f), look.eyes);
  }
  if (MeshRenderer* r = p.body.Get()) r->shadowRadius = 0.26f * look.height * std::max(1.0f, bw);
  DressAccessory(rig, look, head, bw);
  rig.look = look;
}

Ref<MeshRenderer> Shape(Transform* bone, PrimitiveMesh mesh, const char* name = "Shape") {
  return AddShape(bone, name, mesh, Vector3::zero(), Vector3::one());
}

// A cycle offset per character, so a crowd never runs in step: the golden
// ratio spreads consecutive ids evenly over 0..1 without a random draw.
float CycleOffsetFor(const Object& o) {
  const double x = static_cast<double>(o.id().slot) * 0.6180339887498949;
  return static_cast<float>(x - std::floor(x));
}

}  // namespace

GameObject* BuildHumanoid(Transform* parent, const HumanoidLook& look) {
  GameObject* root = GameObject::Create("Humanoid", parent);
  auto* rig = root->AddComponent<HumanoidRig>();
  HumanoidRig::Parts& p = rig->parts;
  auto make = [&](HumanoidBone b, Transform* under) {
    GameObject* go = GameObject::Create(kHumanoidBones[static_cast<size_t>(b)], under);
    p.bones[static_cast<size_t>(b)] = go->transform();
    return go->transform();
  };
  Transform* figure = make(HumanoidBone::Rig, root->transform());
  Transform* legL = make(HumanoidBone::LegL, figure);
  Transform* legR = make(HumanoidBone::LegR, figure);
  Transform* body = make(HumanoidBone::Body, figure);
  Transform* head = make(HumanoidBone::Head, body);
  Transform* armL = make(HumanoidBone::ArmL, body);
  Transform* armR = make(HumanoidBone::ArmR, body);

  p.body = Shape(body, PrimitiveMesh::Capsule);
  p.head = Shape(head, PrimitiveMesh::Sphere);
  p.eyeL = Shape(head, PrimitiveMesh::Capsule, "EyeL");
  p.eyeR = Shape(head, PrimitiveMesh::Capsule, "EyeR");
  p.armL = Shape(armL, PrimitiveMesh::Capsule);
  p.armR = Shape(armR, PrimitiveMesh::Capsule);
  p.legL = Shape(legL, PrimitiveMesh::Capsule);
  p.legR = Shape(legR, PrimitiveMesh::Capsule);
  p.body->castShadow = true;
  p.legL->contactShade = true;
  p.legR->contactShade = true;
  rig->accessoryKind = Accessory::None;
  Dress(*rig, look);

  auto* animator = root->AddComponent<Animator>();
  animator->cycleOffset = CycleOffsetFor(*root);
  animator->SetController(HumanoidController());
  return root;
}

void ApplyHumanoidLook(GameObject* character, const HumanoidLook& look) {
  HumanoidRig* rig = character ? character->GetComponent<HumanoidRig>() : nullptr;
  if (!rig) {
    Log::Error(std::string("ApplyHumanoidLook: ") + (character ? character->name() : std::string("null")) +
               " is not a character made by BuildHumanoid");
    return;
  }
  Dress(*rig, look);
  // The bones stand at the new rest pose now: the animator reads it and
  // poses them again where the clip was.
  if (Animator* animator = character->GetComponent<Animator>()) animator->Rebind();
}

}  // namespace sw
