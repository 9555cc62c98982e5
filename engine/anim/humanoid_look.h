// What a little character looks like: the proportions and colours of a body
// built from primitives (torso, head, two arms, two legs) and one optional
// accessory. Skins are data of this shape; the character builder and the
// skin pictures both read it, so the shop's picture of a skin and the crowd
// member wearing it always agree.
#pragma once

#include "engine/math/color.h"

namespace sw {

enum class HeadShape { Sphere, Box, Capsule };
enum class Accessory { None, Cap, Crown, Horns, Backpack, Antenna, Halo };

struct HumanoidLook {
  Color body{0.45f, 0.75f, 0.35f, 1};  // torso
  Color head{0.95f, 0.80f, 0.65f, 1};
  Color arms{0.45f, 0.75f, 0.35f, 1};
  Color legs{0.20f, 0.25f, 0.45f, 1};
  Color accessory{0.95f, 0.85f, 0.20f, 1};
  HeadShape headShape = HeadShape::Sphere;
  Accessory accessoryKind = Accessory::None;
  float height = 1.0f;     // metres, feet to crown
  float bodyWidth = 1.0f;  // scale of the torso's width and depth
  float headScale = 1.0f;  // scale of the head
  Color eyes{0.10f, 0.10f, 0.16f, 1};
};

}  // namespace sw
