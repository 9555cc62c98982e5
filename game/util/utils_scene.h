// Helpers over the object hierarchy: re-parenting spawned copies, checking
// handles of destroyed objects, and destroying lists of components.
#pragma once

#include <concepts>
#include <ranges>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/util/utils_collections.h"

/// Makes `transform` a child of `parent` keeping its local placement (the
/// world position is not kept) when both are set; then sets the object's
/// active flag to `isActive` whenever there is an object.
void ResetParent(sw::Transform* transform, sw::Transform* parent, bool isActive);

/// True when the object exists but is on its way out: marked for destruction
/// itself, or a component or child of an object that is (the engine removes
/// them all at the end of the frame). Null is not "destroyed": it is no
/// object at all.
bool IsDestroyed(const sw::Object* object);

/// True when the handle was set to an object that is now gone or on its way
/// out (see above); false for a handle that was never set.
template <typename T>
bool IsDestroyed(const sw::Ref<T>& ref) {
  if (!ref.id()) return false;
  T* object = ref.Get();
  return object == nullptr || IsDestroyed(static_cast<const sw::Object*>(object));
}

/// Lists of components (raw pointers or Ref handles): destroys the object of
/// every element that is still there, in list order, then empties the list.
template <std::ranges::forward_range C>
requires std::derived_from<utils_detail::RangePointee<C>, sw::Component> &&
    (!utils_detail::HasDestroy<utils_detail::RangePointee<C>>)&&requires(C& c) {
  c.clear();
}
void ClearDestroy(C& objects) {
  if (std::ranges::empty(objects)) return;
  for (auto& element : objects) {
    if (sw::Component* component = utils_detail::Address(element)) sw::Destroy(component->gameObject());
  }
  objects.clear();
}
