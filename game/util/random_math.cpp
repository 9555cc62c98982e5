/*
 * Forwards to the shared generator, so each call shifts the draws that later users get.
 */
#include "game/util/random_math.h"

#include "engine/math/random.h"

float RandomMath::RandomRangeShared(int minValue, int maxValue) {
  return static_cast<float>(sw::Random::Get().Range(minValue, maxValue));
}

float RandomMath::RandomRangeShared(float minValue, float maxValue) {
  return sw::Random::Get().Range(minValue, maxValue);
}

bool RandomMath::IsSuccessPercent(int successChancePercent) {
  // The strict comparison makes even a draw of 0 fail a chance of 0.
  return sw::Random::Get().Range(0.0f, 100.0f) < static_cast<float>(successChancePercent);
}
