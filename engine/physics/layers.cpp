/*
 * Keeps the layer names and two bit matrices in one shared table: which layers collide, and which
 * raise collision hooks. Each row is a mask for one layer, and the setters write both rows of a
 * pair so that the matrices stay symmetric. Setters log an index out of range and change nothing;
 * getters return a neutral value without logging.
 */
#include "engine/physics/layers.h"

#include <array>

#include "engine/core/log.h"

namespace sw {

namespace {
struct LayerTable {
  std::array<std::string, kLayerCount> names;
  std::array<LayerMask, kLayerCount> collides;
  std::array<LayerMask, kLayerCount> reports;  // collision hooks between layers
  // Construction goes through Reset(), so first use and a later reset start from the same
  // defaults.
  LayerTable() { Reset(); }
  void Reset() {
    for (auto& n : names) n.clear();
    names[0] = "Default";
    collides.fill(kAllLayers);
    reports.fill(kAllLayers);
  }
};

LayerTable& Table() {
  // Built on the first call, so code running during static initialisation can already use layers.
  static LayerTable table;
  return table;
}

bool InRange(int layer) { return layer >= 0 && layer < kLayerCount; }
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  const auto& names = Table().names;
  for (int i = 0; i < kLayerCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string empty;
  return InRange(layer) ? Table().names[static_cast<size_t>(layer)] : empty;
}

bool Layers::SetLayerName(int layer, std::string_view name) {
  if (!InRange(layer)) {
    Log::Error("Layers: cannot name layer " + std::to_string(layer) + ", layers are 0 to 31");
    return false;
  }
  int existing = NameToLayer(name);
  // Giving a layer the name it already has is allowed. An empty name looks up as -1, so clearing
  // never counts as a clash.
  if (existing >= 0 && existing != layer) {
    Log::Error("Layers: the name \"" + std::string(name) + "\" is already layer " + std::to_string(existing));
    return false;
  }
  Table().names[static_cast<size_t>(layer)] = std::string(name);
  return true;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask = 0;
  // An unknown name gives -1, for which LayerBit() returns 0, so it leaves the mask unchanged.
  for (std::string_view n : names) mask |= LayerBit(NameToLayer(n));
  return mask;
}

void Layers::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!InRange(a) || !InRange(b)) {
    Log::Error("Layers: IgnoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
               ") is out of range, layers are 0 to 31");
    return;
  }
  auto& m = Table().collides;
  if (ignore) {
    // Ignoring 2 and 5 clears bit 5 in row 2 and bit 2 in row 5. With a == b both lines touch the
    // same bit.
    m[static_cast<size_t>(a)] &= ~LayerBit(b);
    m[static_cast<size_t>(b)] &= ~LayerBit(a);
  } else {
    m[static_cast<size_t>(a)] |= LayerBit(b);
    m[static_cast<size_t>(b)] |= LayerBit(a);
  }
}

bool Layers::GetIgnoreLayerCollision(int a, int b) {
  // Out of range reads as "not ignored", although CollisionMask() returns 0 for such a layer.
  if (!InRange(a) || !InRange(b)) return false;
  return (Table().collides[static_cast<size_t>(a)] & LayerBit(b)) == 0;
}

LayerMask Layers::CollisionMask(int layer) { return InRange(layer) ? Table().collides[static_cast<size_t>(layer)] : 0; }

void Layers::SetLayerCollisionEvents(int a, int b, bool enabled) {
  if (!InRange(a) || !InRange(b)) {
    Log::Error("Layers: SetLayerCollisionEvents(" + std::to_string(a) + ", " + std::to_string(b) +
               ") is out of range, layers are 0 to 31");
    return;
  }
  // Only the hook matrix changes; the pair still collides as `collides` says.
  auto& m = Table().reports;
  if (enabled) {
    m[static_cast<size_t>(a)] |= LayerBit(b);
    m[static_cast<size_t>(b)] |= LayerBit(a);
  } else {
    m[static_cast<size_t>(a)] &= ~LayerBit(b);
    m[static_cast<size_t>(b)] &= ~LayerBit(a);
  }
}

bool Layers::GetLayerCollisionEvents(int a, int b) {
  if (!InRange(a) || !InRange(b)) return false;
  return (Table().reports[static_cast<size_t>(a)] & LayerBit(b)) != 0;
}

LayerMask Layers::CollisionEventMask(int layer) {
  return InRange(layer) ? Table().reports[static_cast<size_t>(layer)] : 0;
}

void Layers::ResetToDefaults() { Table().Reset(); }

}  // namespace sw
