// HealthBar: hit points drawn over a road fighter (the police barricade, the
// boss). The fill is a transform whose x scale is the filled fraction, so its
// pivot sits at the bar's left end; the number is a world text label.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace sw {
class TextLabel;
}

class HealthBar : public sw::Component {
 public:
  // ---- template fields ----
  bool disableOnZero = true;  // the bar's object hides once the hit points are gone
  sw::Ref<sw::Transform> slider;
  sw::Ref<sw::TextLabel> hpInfoText;

  float MaxHealth() const { return maxHealth_; }
  bool DisableOnZero() const { return disableOnZero; }

  /// MaxHealth = maxHealth, then RefreshBar(maxHealth).
  void Init(int maxHealth);
  /// Fill = currentHealth / MaxHealth (empty when MaxHealth is not positive,
  /// never past full or below empty), the text shows currentHealth, and with
  /// disableOnZero the bar is shown exactly while currentHealth > 0.
  void RefreshBar(float currentHealth);

  /// The number as the bar writes it: whole values without decimals ("7"),
  /// others in their shortest form ("2.5").
  static std::string HealthText(float value);

 private:
  float maxHealth_ = 0.0f;
};
