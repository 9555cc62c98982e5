/*
 * Ties a collider to the physics world and turns its local shape into world-space extents.
 * Enabling registers it; disabling or destroying unregisters it. In between, the setters store a
 * value and call Changed(), which has the world read the shape again. bounds() and boundsSize()
 * run the same conversion on demand, registered or not.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_tests.h"

namespace sw {

void Collider::SetIsTrigger(bool trigger) {
  isTrigger_ = trigger;
  Changed();
}

void Collider::SetCenter(Vector3 center) {
  center_ = center;
  Changed();
}

void Collider::Changed() {
  // proxy_ is negative while the collider is unregistered, and then there is no world entry to
  // refresh.
  if (proxy_ >= 0) PhysicsWorld::Get().RefreshCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }
void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(*this); }
void Collider::OnDestroy() { PhysicsWorld::Get().RemoveCollider(*this); }

Rigidbody* Collider::attachedRigidbody() const { return PhysicsWorld::Get().BodyOf(*this); }

void Collider::ReadWorldShape(physics_detail::WorldShape& out, bool placed) const {
  const Transform* t = transform();
  Vector3 scale = t->lossyScale();
  // Mirrored objects have negative scale; without the absolute value their extents would turn
  // negative.
  scale = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  out.kind = shape_;
  if (placed) {
    const Vector3 c = center_ == Vector3::zero() ? t->position() : t->TransformPoint(center_);
    out.x = c.x;
    out.y = c.y;
    out.z = c.z;
  }
  switch (shape_) {
    case ColliderShape::Box: {
      out.hx = size_.x * scale.x * 0.5f;
      out.hz = size_.z * scale.z * 0.5f;
      out.halfHeight = size_.y * scale.y * 0.5f;
      out.r = 0.0f;
      const float yaw = t->rotation().eulerAngles().y * kDeg2Rad;
      out.c = std::cos(yaw);
      out.s = std::sin(yaw);
      break;
    }
    case ColliderShape::Sphere:
      out.r = radius_ * std::max({scale.x, scale.y, scale.z});
      out.halfHeight = out.r;
      break;
    case ColliderShape::Capsule:
      out.r = radius_ * std::max(scale.x, scale.z);
      // Height 0.5 and radius 0.5 at scale 1 give max(0.25, 0.5) = 0.5, a sphere: the caps are
      // never cut short.
      out.halfHeight = std::max(height_ * scale.y * 0.5f, out.r);
      break;
  }
}

Bounds Collider::bounds() const {
  if (!gameObject()) return {};
  physics_detail::WorldShape s;
  ReadWorldShape(s);
  return Bounds({s.x, s.y, s.z}, {2.0f * s.extentX(), 2.0f * s.halfHeight, 2.0f * s.extentZ()});
}

Vector3 Collider::boundsSize() const {
  if (!gameObject()) return {};
  physics_detail::WorldShape s;
  // This call leaves s.x, s.y and s.z unset, so only the extents may be used below.
  ReadWorldShape(s, false);
  // As bounds().size(): the box keeps half of it and doubles that back.
  return Bounds({}, {2.0f * s.extentX(), 2.0f * s.halfHeight, 2.0f * s.extentZ()}).size();
}

}  // namespace sw
