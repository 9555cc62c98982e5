// Named layers and the layer collision matrix.
//
// A GameObject's layer() is an index 0..31. Layer 0 is "Default"; the game
// names the others at start-up. Two colliders meet (contacts, triggers,
// separation) only when the matrix lets their layers collide; every query
// takes a LayerMask of the layers it sees. Engine::Reset restores the
// defaults (only "Default" named, every layer colliding with every layer
// and reporting collision hooks).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace sw {

using LayerMask = uint32_t;
inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
inline constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u; }

class Layers {
 public:
  /// Layer index of a name, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// Name of a layer, empty when unnamed or out of range.
  static const std::string& LayerToName(int layer);
  /// Names a layer (empty clears the name). False, with an error line, for an
  /// index out of range or a name another layer already has.
  static bool SetLayerName(int layer, std::string_view name);
  /// Mask of the named layers; unknown names add nothing.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);

  /// Whether colliders on layers a and b ignore each other (symmetric).
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  /// The layers that `layer` collides with.
  static LayerMask CollisionMask(int layer);

  /// Whether solid contacts between layers a and b raise OnCollisionEnter /
  /// OnCollisionExit (symmetric; on by default). Off, the two layers still
  /// push each other apart and trigger hooks are untouched: for a crowd whose
  /// members never listen to bumping into each other.
  static void SetLayerCollisionEvents(int a, int b, bool enabled);
  static bool GetLayerCollisionEvents(int a, int b);
  /// The layers whose solid contacts with `layer` raise collision hooks.
  static LayerMask CollisionEventMask(int layer);

  /// Back to the defaults (done by Engine::Reset through the physics world).
  static void ResetToDefaults();
};

}  // namespace sw
