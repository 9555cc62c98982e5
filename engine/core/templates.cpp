/*
 * Maps names to builder functions and spawns objects by running a builder inside a BuildScope.
 * Spawning by name only looks the builder up and hands it to the other overload, which opens the
 * scope.
 */
#include "engine/core/templates.h"

#include <map>

#include "engine/core/engine_internal.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace sw {

namespace {
std::map<std::string, Templates::Builder>& Registry() {
  static std::map<std::string, Templates::Builder> registry;
  return registry;
}
}  // namespace

BuildScope::BuildScope() { EngineInternal::BeginBuild(); }
BuildScope::~BuildScope() { EngineInternal::EndBuild(); }

void Templates::Register(const std::string& name, Builder builder) { Registry()[name] = std::move(builder); }
bool Templates::Has(const std::string& name) { return Registry().count(name) > 0; }
Templates::Builder Templates::Find(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? Builder() : it->second;
}
void Templates::Clear() { Registry().clear(); }

GameObject* Templates::Spawn(const std::string& name, Transform* parent) {
  auto it = Registry().find(name);
  if (it == Registry().end()) {
    Log::Error("Unknown template: " + name);
    return nullptr;
  }
  return Spawn(it->second, parent);
}

GameObject* Templates::Spawn(const Builder& builder, Transform* parent) {
  // Held as a Ref and read only after the scope has closed, because closing it runs Awake and
  // OnEnable, and those hooks may destroy the new root.
  Ref<GameObject> root;
  {
    BuildScope scope;
    root = builder(parent);
  }
  return root.Get();
}

}  // namespace sw
