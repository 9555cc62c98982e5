// The win screen's boost slider: the multiplier a rewarded ad would apply
// to the level's reward.
//
//   BoostSlider        holds the current multiplier and tells listeners
//                      when it changes; it does not move by itself.
//   BoostSliderSweep   what moves it on the win screen: a needle sweeping
//                      back and forth over a row of coloured zones, each
//                      with its multiplier (x2 x3 x4 x3 x2 by default); the
//                      slider takes the multiplier of the zone under the
//                      needle, so the ad's pay depends on when the player
//                      presses.
//   BoostMultiplierLabel  writes a "CLAIM x{0}" text with the current
//                      multiplier (the ad button's caption).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

class BoostSlider : public sw::Component {
 public:
  int defaultMultiplier = 2;  // template data
  sw::Event<int> OnMultiplierChanged;

  int DefaultMultiplier() const { return defaultMultiplier; }
  int CurrentMultiplier() const { return currentMultiplier_; }

  /// Takes `value` as the current multiplier, then raises OnMultiplierChanged(value).
  void SetMultiplier(int value);

 protected:
  void Awake() override { currentMultiplier_ = defaultMultiplier; }

 private:
  int currentMultiplier_ = 2;
};

class BoostSliderSweep : public sw::Component {
 public:
  // Template data.
  sw::Ref<BoostSlider> slider;
  sw::Ref<sw::RectTransform> track;               // the row of zones, left to right
  sw::Ref<sw::RectTransform> needle;              // a child of the track, moved along it
  std::vector<int> multipliers{2, 3, 4, 3, 2};    // one per zone, left to right
  std::vector<sw::Ref<sw::RectTransform>> zones;  // the zones' rectangles (the one under the needle stands out)
  float sweepDurationS = 1.1f;                    // one pass from the left end to the right end
  float zoneHighlightScale = 1.12f;

  /// Where the needle is, 0 (left end) .. 1 (right end).
  float NeedlePosition() const { return position_; }
  /// The zone under a needle at `position` (0..1): 0 .. multipliers.size() - 1.
  int ZoneAt(float position) const;
  /// Puts the needle at `position` (clamped to 0..1) and hands the slider its zone's multiplier.
  void SetNeedlePosition(float position);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Apply();

  float position_ = 0.0f;
  float direction_ = 1.0f;
  int shownZone_ = -1;
};

class BoostMultiplierLabel : public sw::Component {
 public:
  // Template data.
  sw::Ref<BoostSlider> slider;
  sw::Ref<sw::Text> label;
  std::string formatKey;                // a text key with "{0}"
  std::string fallbackFormat = "x{0}";  // the text without a language manager

  /// The format's text with `multiplier` in place of "{0}".
  std::string Format(int multiplier) const;
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  sw::ScopedConnection multiplierChanged_;
  sw::ScopedConnection languageChanged_;
};
