// GameObject: a named node of the scene with a Transform and components.
//
// Objects are owned by the engine; game code holds them through Ref<T>.
// Create() puts the object into the active scene (or under `parent`).
// AddComponent on an active object runs the component's Awake and OnEnable
// before it returns; inside a template builder (see templates.h) the hooks
// wait until the whole template is built.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace sw {

class Scene;

class GameObject final : public Object {
 public:
  /// Creates an active object in the active scene, or as a child of `parent`.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  Transform* transform() const { return transform_; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Fires OnEnable/OnDisable (and Awake on first activation) in the subtree;
  /// deactivating stops the routines of the subtree's components.
  void SetActive(bool active);

  Scene* scene() const { return scene_; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    HookProbe::Set<T>(*raw);
    Attach(std::move(owned));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsMarkedForDestroy()) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsMarkedForDestroy()) out.push_back(t);
  }
  /// Depth first, this object first; inactive children only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (Transform* child : transform_->children()) child->gameObject()->GetComponentsInChildren(out, includeInactive);
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// First active object with that tag in the loaded scenes, or null.
  static GameObject* FindWithTag(const std::string& tag);
  static void FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out);
  /// First active object of that name in the loaded scenes, or null.
  static GameObject* Find(const std::string& name);

 private:
  friend class Engine;
  friend class Transform;
  friend class Scene;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);

  Transform* transform_ = nullptr;  // also components_[0]
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool building_ = false;  // inside a template builder: hooks wait
  bool dying_ = false;     // being destroyed: no more enable hooks
  Scene* scene_ = nullptr;
  int32_t storeIndex_ = -1;  // position in the engine's object list
};

template <typename T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

/// Marks an object or component for destruction at the end of the frame.
/// Destroying a GameObject destroys its children. Safe to call twice.
void Destroy(Object* object);
inline void Destroy(GameObject* object) { Destroy(static_cast<Object*>(object)); }
/// Destroys at once (tests and teardown only; never during a hook of the object).
void DestroyImmediate(Object* object);
/// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

/// First active component of type T in the loaded scenes, in creation order.
template <typename T>
T* FindObjectOfType(bool includeInactive = false);
template <typename T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);

}  // namespace sw

#include "engine/core/engine.h"

namespace sw {
template <typename T>
T* FindObjectOfType(bool includeInactive) {
  for (GameObject* go : Engine::Get().objects()) {
    if (!go || go->IsMarkedForDestroy() || (!includeInactive && !go->activeInHierarchy())) continue;
    if (T* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}
template <typename T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
  for (GameObject* go : Engine::Get().objects()) {
    if (!go || go->IsMarkedForDestroy() || (!includeInactive && !go->activeInHierarchy())) continue;
    go->GetComponents(out);
  }
}
}  // namespace sw
