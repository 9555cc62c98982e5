/*
 * Active returns the last item of the registry of enabled lights; when it is empty, null makes
 * RenderSystem::Collect use its own lighting.
 */
#include "engine/render/scene_light.h"

#include "engine/render/component_registry.h"

namespace sw {

const SceneLight* SceneLight::Active() {
  const auto& items = ComponentRegistry<SceneLight>::Items();
  return items.empty() ? nullptr : items.back();
}

void SceneLight::OnEnable() { ComponentRegistry<SceneLight>::Add(this, registryIndex_); }
void SceneLight::OnDisable() { ComponentRegistry<SceneLight>::Remove(this, registryIndex_); }

}  // namespace sw
