// The live (enabled, active) components of one type, kept by the components
// themselves from OnEnable to OnDisable so the render system never searches
// the scene. Internal to engine/render.
#pragma once

#include <cstdint>
#include <vector>

namespace sw {

template <typename T>
class ComponentRegistry {
 public:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
  static void Add(T* item, int32_t& index) {
    std::vector<T*>& items = Items();
    if (index >= 0 && index < static_cast<int32_t>(items.size()) && items[index] == item) return;
    index = static_cast<int32_t>(items.size());
    items.push_back(item);
  }
  static void Remove(T* item, int32_t& index) {
    std::vector<T*>& items = Items();
    if (index >= 0 && index < static_cast<int32_t>(items.size()) && items[index] == item) {
      items[index] = items.back();
      items[index]->registryIndex_ = index;
      items.pop_back();
    }
    index = -1;
  }
};

}  // namespace sw
