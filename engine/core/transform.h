// Transform: placement of a GameObject in its parent's space.
//
// Local position, rotation and scale; world values are computed through the
// parent chain on demand, except the world matrix, which is kept until this
// transform or one above it changes (so drawing a crowd's meshes does not
// walk every parent chain every frame). SetParent keeps the world placement
// by default; pass worldPositionStays = false to keep the local placement
// instead.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace sw {

class Scene;

enum class Space { World, Self };

/// Lets a component keep raw pointers to transforms it does not own (an
/// animator's bones) and still never touch one that is gone: every watched
/// transform sets `lost` when it is destroyed, and the keeper re-checks its
/// pointers then. One keeper per transform; Watch says whether it got it.
struct TransformWatch {
  bool lost = false;
};

class Transform final : public Component {
 public:
  ~Transform() override;
  /// Makes `watch` this transform's keeper, unless another live keeper
  /// already has it (false: that keeper stays, the caller must check itself).
  bool Watch(const std::shared_ptr<TransformWatch>& watch);

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkWorldDirty();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    UpdatePlain();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    UpdatePlain();
  }
  /// All three local values at once (an animated bone), as the three setters would.
  void SetLocalPlacement(Vector3 p, Quaternion q, Vector3 s) {
    localPosition_ = p;
    localRotation_ = q.normalized();
    localScale_ = s;
    UpdatePlain();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) {
    localRotation_ = Quaternion::Euler(deg);
    UpdatePlain();
  }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  /// World scale, ignoring any shear from rotated non-uniform parents.
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
  Vector3 TransformVector(Vector3 local) const;
  /// Kept between calls; recomputed only after this transform or an ancestor moved.
  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  void Translate(Vector3 delta, Space space = Space::Self);
  void Rotate(Vector3 eulerDeg, Space space = Space::Self);
  void LookAt(Vector3 worldTarget, Vector3 up = Vector3::up());

  Transform* parent() const { return parent_; }
  /// Re-parents (null: to the scene root). May fire enable/disable hooks when
  /// the object's active-in-hierarchy state changes.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;
  /// Direct or deep child by name ("a/b" paths walk children).
  Transform* Find(const std::string& path) const;
  void DetachChildren();

 private:
  friend class GameObject;
  friend class Engine;
  friend void DontDestroyOnLoad(GameObject* object);
  /// Moves a subtree into a scene (re-parenting, DontDestroyOnLoad).
  static void SetSceneOfTree(Transform* t, Scene* scene);
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  // No rotation and unit scale (most objects): points map by the offset alone.
  bool plain_ = true;
  void UpdatePlain() {
    plain_ = localRotation_ == Quaternion::identity() && localScale_ == Vector3::one();
    MarkWorldDirty();
  }
  // Every local change marks this subtree. A dirty transform has only dirty
  // transforms below it (a matrix is computed from its parent's, which cleans
  // the parent first), so marking stops at the first one already dirty.
  void MarkWorldDirty() {
    if (!worldDirty_) MarkSubtreeDirty();
  }
  void MarkSubtreeDirty();
  Transform* parent_ = nullptr;  // tree links are owned by the tree itself
  std::vector<Transform*> children_;
  mutable Matrix4x4 world_;
  mutable bool worldDirty_ = true;
  std::weak_ptr<TransformWatch> watch_;  // told when this transform goes
};

}  // namespace sw
