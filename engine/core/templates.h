// Templates: named builder functions that make a copy of a prepared object
// (what an editor would keep as a prefab). Spawning runs the builder with
// every hook held back, then runs Awake and OnEnable of the whole new tree
// (per object, parents first) before returning, so the copy is complete when
// its first hook runs.
#pragma once

#include <functional>
#include <string>

namespace sw {

class GameObject;
class Transform;

class Templates {
 public:
  /// A builder creates its root with GameObject::Create(name, parent).
  using Builder = std::function<GameObject*(Transform* parent)>;

  static void Register(const std::string& name, Builder builder);
  static bool Has(const std::string& name);
  /// The builder registered under `name`, empty when there is none (to wrap it).
  static Builder Find(const std::string& name);
  static void Clear();
  /// Null (with an error line) for an unknown name.
  static GameObject* Spawn(const std::string& name, Transform* parent = nullptr);
  static GameObject* Spawn(const Builder& builder, Transform* parent = nullptr);
};

/// A template field: names a registered template.
struct Template {
  std::string name;
  bool IsSet() const { return !name.empty(); }
  GameObject* Spawn(Transform* parent = nullptr) const { return Templates::Spawn(name, parent); }
  bool operator==(const Template&) const = default;
};

/// Holds back hooks of objects created in its scope (nestable).
class BuildScope {
 public:
  BuildScope();
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace sw
