// The start direction of the road's sliding objects: toward the right point
// four times out of five.
#pragma once

#include "engine/math/random.h"

namespace obstacles {

/// -1 for a draw of 0 or 1 out of 0..9, else +1.
inline int DirectionForDraw(int draw) { return draw <= 1 ? -1 : 1; }
inline int RandomDirection() { return DirectionForDraw(sw::Random::Get().Range(0, 10)); }

}  // namespace obstacles
