// Collider: a shape on a GameObject that the physics world sees while the
// component is enabled and its object active.
//
// Solid colliders push dynamic bodies out and raise collision enter/exit;
// trigger colliders only raise trigger enter/exit. Contacts are reported for
// pairs where at least one side moves with a Rigidbody (static scenery never
// reports against static scenery). Disabling or destroying a collider ends
// its contacts silently: no exit hook runs for them, and if it is enabled
// again where it overlaps something, that is a new enter. Layers can opt out
// of collision hooks between them (Layers::SetLayerCollisionEvents) and
// still push each other apart.
//
// Shape parameters are in the object's local units, scaled by the
// transform's lossyScale; the centre is a local offset.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/vector.h"

namespace sw {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct WorldShape;
}

enum class ColliderShape : uint8_t { Box, Sphere, Capsule };

class Collider : public Component {
 public:
  ColliderShape shape() const { return shape_; }

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);

  /// World axis-aligned box around the shape, computed from the transform now
  /// (also while disabled).
  Bounds bounds() const;
  /// bounds().size() without working out where the shape is: a crowd's box
  /// adds up every member's size each frame.
  Vector3 boundsSize() const;
  /// The body this collider moves with (the nearest enabled Rigidbody on its
  /// object or a parent), or null. Only known while the collider is enabled.
  Rigidbody* attachedRigidbody() const;
  /// True between OnEnable and OnDisable: the world sees this collider.
  bool inWorld() const { return proxy_ >= 0; }

 protected:
  explicit Collider(ColliderShape shape) : shape_(shape) {}
  void Changed();  // a shape parameter changed: the world re-reads it

  // Shape parameters; which ones apply depends on the shape.
  Vector3 size_ = Vector3::one();  // box
  float radius_ = 0.5f;            // sphere, capsule
  float height_ = 2.0f;            // capsule, end to end

 private:
  friend class PhysicsWorld;
  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;
  /// The shape in world space from the transform now; without `placed`, its
  /// size alone (the position is left as it was).
  void ReadWorldShape(physics_detail::WorldShape& out, bool placed = true) const;

  ColliderShape shape_;
  bool isTrigger_ = false;
  Vector3 center_;
  int32_t proxy_ = -1;   // slot in the world while registered
  uint32_t serial_ = 0;  // registration number, new on every enable
};

}  // namespace sw
