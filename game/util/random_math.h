// Random helpers over the engine's shared generator (sw::Random::Get(),
// seeded once for the whole run), so seeded runs repeat exactly.
#pragma once

class RandomMath {
 public:
  RandomMath() = delete;

  /// An integer from minValue (inclusive) to maxValue (exclusive), as a float;
  /// minValue when the range is empty.
  static float RandomRangeShared(int minValue, int maxValue);
  /// A float from minValue to maxValue, both inclusive.
  static float RandomRangeShared(float minValue, float maxValue);
  /// True when a draw from 0 to 100 is below the chance: 0 never succeeds,
  /// 100 almost always does.
  static bool IsSuccessPercent(int successChancePercent);
};
