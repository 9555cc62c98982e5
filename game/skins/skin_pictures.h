// The skins' pictures, painted by code from their looks (no image files): a
// front view of the little character, with its head shape, accessory,
// proportions and colours, so the shop's picture of a skin and the crowd
// member wearing it agree. Everything is painted on the CPU, so the pictures
// exist headless too.
#pragma once

#include "engine/anim/humanoid_look.h"
#include "engine/render/image.h"

namespace skin_pictures {

enum class Style {
  Icon,     // the shop picture: the character with a soft dark outline, standing on a soft ground shadow
  Colored,  // the character with its outline, without the ground shadow
  Shadow,   // the same silhouette (outline included) in a dark, nearly opaque tone
  Outline,  // only the silhouette's contour, a white line; transparent inside
};

/// Paints `look` over the whole of `canvas` (straight RGBA, transparent
/// background; any size, best square). Colored, Shadow and Outline of one
/// look at one size line up texel for texel. Deterministic.
void PaintCharacter(sw::Image& canvas, const sw::HumanoidLook& look, Style style);

}  // namespace skin_pictures
