/*
 * Attaches and switches objects in the hierarchy, and decides whether one is doomed by checking
 * its own mark, then every ancestor's.
 */
#include "game/util/utils_scene.h"

void ResetParent(sw::Transform* transform, sw::Transform* parent, bool isActive) {
  if (transform == nullptr) return;
  if (parent != nullptr) transform->SetParent(parent, false);
  transform->gameObject()->SetActive(isActive);
}

bool IsDestroyed(const sw::Object* object) {
  if (object == nullptr) return false;
  if (object->IsMarkedForDestroy()) return true;
  const sw::GameObject* owner = dynamic_cast<const sw::GameObject*>(object);
  // An object that is neither a GameObject nor a Component leaves owner null, so the walk is
  // skipped and its own mark decides.
  if (owner == nullptr) {
    const auto* component = dynamic_cast<const sw::Component*>(object);
    owner = component ? component->gameObject() : nullptr;
  }
  // Destroying an object takes its components and its whole subtree along.
  for (const sw::Transform* t = owner ? owner->transform() : nullptr; t != nullptr; t = t->parent()) {
    if (t->gameObject()->IsMarkedForDestroy()) return true;
  }
  return false;
}
