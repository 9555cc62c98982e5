/*
 * Passes enable changes on to the engine and delivers physics contacts to the protected hooks.
 * Each contact first goes through Receives, which drops it unless the component is awake and its
 * object is active and not marked for destruction, then through Guarded, which logs a
 * std::exception so that the next delivery can go on.
 */
#include "engine/core/component.h"

#include "engine/core/engine_internal.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <stdexcept>
#include <string>

namespace sw {

Component::Component() : Object("Component") {}
Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // The flag must change before the refresh, because the engine compares it with the live state to
  // choose between OnEnable and OnDisable.
  enabled_ = enabled;
  if (gameObject_) EngineInternal::RefreshComponent(*this);
}

// Contacts reach every awake component of an active object, enabled or not,
// as a component engine delivers them.
static bool Receives(const Component& c, bool awoken) {
  return awoken && c.gameObject() && c.gameObject()->activeInHierarchy() && !c.gameObject()->IsMarkedForDestroy();
}

template <typename Fn>
static void Guarded(Component& c, const char* hook, Fn fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in ") + hook + " of " + c.name() + ": " + e.what());
  }
}

void ComponentHooks::TriggerEnter(Component& c, Collider* other) {
  if (Receives(c, c.awoken_)) Guarded(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
}
void ComponentHooks::TriggerExit(Component& c, Collider* other) {
  if (Receives(c, c.awoken_)) Guarded(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
}
void ComponentHooks::CollisionEnter(Component& c, const Collision& collision) {
  if (Receives(c, c.awoken_)) Guarded(c, "OnCollisionEnter", [&] { c.OnCollisionEnter(collision); });
}
void ComponentHooks::CollisionExit(Component& c, const Collision& collision) {
  if (Receives(c, c.awoken_)) Guarded(c, "OnCollisionExit", [&] { c.OnCollisionExit(collision); });
}

}  // namespace sw
