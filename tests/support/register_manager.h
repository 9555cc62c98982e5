// A manager template for tests: what the game's manager lists name is a
// template spawning one object of that name that carries the manager.
#pragma once

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"

namespace sw::test {

/// Registers the template `name`: an object of that name with a T on it;
/// `setUp` sets the T's fields before its first frame.
template <typename T>
void RegisterManager(const std::string& name, std::function<void(T&)> setUp = nullptr) {
  Templates::Register(name, [name, setUp](Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    T* manager = go->AddComponent<T>();
    if (setUp) setUp(*manager);
    return go;
  });
}

}  // namespace sw::test
