/*
 * Turns a hit-point count into what the player sees: the fill's x scale, the number's text and
 * whether the bar's object is shown. Init stores the maximum that later RefreshBar calls divide
 * by, so until it runs the fill stays at its empty sliver.
 */
#include "game/obstacles/health_bar.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/text_label.h"

void HealthBar::Init(int maxHealth) {
  maxHealth_ = static_cast<float>(maxHealth);
  RefreshBar(static_cast<float>(maxHealth));
}

void HealthBar::RefreshBar(float currentHealth) {
  if (sw::Transform* fill = slider.Get()) {
    const float fraction = maxHealth_ > 0.0f ? std::clamp(currentHealth / maxHealth_, 0.0f, 1.0f) : 0.0f;
    const sw::Vector3 scale = fill->localScale();
    // A zero scale has no inverse: an empty bar keeps a sliver the eye cannot see.
    fill->SetLocalScale({std::max(fraction, 0.0001f), scale.y, scale.z});
  }
  if (sw::TextLabel* label = hpInfoText.Get()) label->text = HealthText(currentHealth);
  if (disableOnZero) gameObject()->SetActive(currentHealth > 0.0f);
}

std::string HealthBar::HealthText(float value) {
  // The limit keeps the cast to an integer in range; NaN, infinity and larger values go to
  // to_chars.
  if (std::isfinite(value) && std::fabs(value) < 1e9f && value == std::floor(value))
    return std::to_string(static_cast<long long>(value));
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
