/*
 * Keeps a tree of local placements and derives world values by recursing through parent_. Setters
 * turn a world value into the parent's space, store it locally and mark the subtree's matrices
 * stale; localToWorldMatrix rebuilds them when next asked. Changes to rotation or scale must also
 * refresh plain_, which the point conversions use as a shortcut.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/engine_internal.h"
#include "engine/core/game_object.h"

namespace sw {

void Transform::MarkSubtreeDirty() {
  worldDirty_ = true;
  for (Transform* child : children_) child->MarkWorldDirty();
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

// A move cannot change plain_, so marking the matrices is enough here.
void Transform::SetPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  MarkWorldDirty();
}

Quaternion Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

// The parent's rotation is undone on the left: under a parent yawed 90 degrees, a world yaw of 120
// is stored as a local 30.
void Transform::SetRotation(Quaternion world) {
  world = world.normalized();
  localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * world).normalized() : world;
  UpdatePlain();
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Transform::~Transform() {
  if (auto watch = watch_.lock()) watch->lost = true;
}

// An expired keeper locks to null and can be replaced; asking again with the same watch succeeds.
bool Transform::Watch(const std::shared_ptr<TransformWatch>& watch) {
  auto current = watch_.lock();
  if (current && current != watch) return false;
  watch_ = watch;
  return true;
}

// Scale, then rotation, then offset, then the parent's turn. Unrotated with scale 2 and offset 1
// on x, local x 3 gives 7.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = plain_ ? localPosition_ + local : localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

// parent * local for two affine matrices (bottom row 0 0 0 1): the terms of
// the general product that the bottom row makes 0 or 1 are left out, the
// rest summed in the same order, so the result is the same to the bit.
static Matrix4x4 AffineProduct(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int col = 0; col < 4; ++col) {
    const float* bc = b.m[col];
    for (int row = 0; row < 3; ++row) {
      float v = a.m[0][row] * bc[0] + a.m[1][row] * bc[1] + a.m[2][row] * bc[2];
      if (col == 3) v += a.m[3][row];
      r.m[col][row] = v;
    }
    r.m[col][3] = col == 3 ? 1.0f : 0.0f;
  }
  return r;
}

// An axis with zero scale gives 0 instead of infinity or NaN: (6, 5, 4) by (2, 0, 4) is (3, 0, 1).
static Vector3 SafeDivide(Vector3 v, Vector3 s) {
  return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}

// Undoes TransformPoint in reverse, so the outermost ancestor is removed first and this
// transform's scale last.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  if (plain_) return p - localPosition_;
  return SafeDivide(Quaternion::Inverse(localRotation_) * (p - localPosition_), localScale_);
}

Vector3 Transform::TransformVector(Vector3 local) const {
  Vector3 v = localRotation_ * Vector3::Scale(localScale_, local);
  return parent_ ? parent_->TransformVector(v) : v;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The parent's call cleans every ancestor first, which keeps the rule that nothing below a
    // dirty transform is clean.
    world_ = parent_ ? AffineProduct(parent_->localToWorldMatrix(), local) : local;
    worldDirty_ = false;
  }
  return world_;
}

void Transform::Translate(Vector3 delta, Space space) {
  // Only rotation is applied, so the distance moved is in world units whatever the scale.
  if (space == Space::Self) delta = TransformDirection(delta);
  SetPosition(position() + delta);
}

void Transform::Rotate(Vector3 eulerDeg, Space space) {
  Quaternion q = Quaternion::Euler(eulerDeg);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world case multiplies on the
    // left.
    localRotation_ = (localRotation_ * q).normalized();
    UpdatePlain();
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::LookAt(Vector3 target, Vector3 up) {
  Vector3 dir = target - position();
  if (dir.sqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(dir, up));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  c.erase(std::find(c.begin(), c.end(), this));
  // Clamped after the erase, so the limit is the number of other siblings: with four children,
  // index 9 becomes 3, the end.
  index = std::clamp(index, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->gameObject()->name() != head) continue;
    if (slash == std::string::npos) return child;
    // A miss goes on to the next child of the same name, so "a/b" is found even if the first "a"
    // has no "b".
    if (Transform* deep = child->Find(path.substr(slash + 1))) return deep;
  }
  return nullptr;
}

void Transform::SetSceneOfTree(Transform* t, Scene* scene) {
  t->gameObject()->scene_ = scene;
  for (Transform* c : t->children()) SetSceneOfTree(c, scene);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a loop
  // World values must be read before the link changes, since they are computed through the old
  // parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::find(c.begin(), c.end(), this));
  }
  parent_ = newParent;
  MarkSubtreeDirty();
  // Without a new parent the objects keep the scene they had.
  if (parent_) {
    parent_->children_.push_back(this);
    SetSceneOfTree(this, parent_->gameObject()->scene());
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    localScale_ = SafeDivide(worldScale, ps);
    UpdatePlain();
  }
  // Comes last, so hooks it fires see the new parent, scene and placement.
  EngineInternal::RefreshSubtree(*gameObject());
}

// Each SetParent call erases the child from children_, which ends the loop; taking the last one
// shifts no others.
void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace sw
