// Listed<T>: every live instance of a class or interface that derives from
// it, so code that runs each frame finds the one it needs without walking
// the scene.
//
//   class IFightCamera : public sw::Listed<IFightCamera> { ... };
//   IFightCamera* camera = sw::Listed<IFightCamera>::FirstActive();
//
// An instance is listed from its construction to its destruction, in that
// order; FirstActive answers as FindObjectOfType would (an object active in
// the hierarchy, not marked for destruction), in creation order. T must be a
// Component or an interface that only components implement. Main thread only.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace sw {

template <typename T>
class Listed {
 public:
  /// The first listed instance whose component is live in the scene, or null.
  static T* FirstActive() {
    for (Listed* entry : Entries()) {
      T* item = static_cast<T*>(entry);
      const Component* component = dynamic_cast<const Component*>(item);
      if (!component || component->IsMarkedForDestroy()) continue;
      const GameObject* go = component->gameObject();
      if (go && !go->IsMarkedForDestroy() && go->activeInHierarchy()) return item;
    }
    return nullptr;
  }
  /// How many instances exist (live or not), for tests.
  static size_t Count() { return Entries().size(); }

 protected:
  // The list holds the base pointer: the derived part does not exist yet in
  // the constructor (nor any more in the destructor), so it is cast only on lookup.
  Listed() { Entries().push_back(this); }
  Listed(const Listed&) : Listed() {}
  Listed& operator=(const Listed&) { return *this; }
  ~Listed() {
    auto& entries = Entries();
    entries.erase(std::find(entries.begin(), entries.end(), this));
  }

 private:
  static std::vector<Listed*>& Entries() {
    static std::vector<Listed*> entries;
    return entries;
  }
};

}  // namespace sw
