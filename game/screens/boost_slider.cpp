/*
 * Turns the position of a needle into the current multiplier and a caption that shows it. Each
 * frame the sweep moves the needle and Apply finds the zone beneath it; a new multiplier goes to
 * the slider, whose event makes the label write its text again. The sweep runs on unscaled time,
 * so a change of time scale does not slow it.
 */
#include "game/screens/boost_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/localization/language_manager.h"

// ---- slider -----------------------------------------------------------------------

void BoostSlider::SetMultiplier(int value) {
  // Stored before the event goes out, because the label's Refresh reads CurrentMultiplier() and
  // not the event's value.
  currentMultiplier_ = value;
  OnMultiplierChanged.Raise(value);
}

// ---- sweep ------------------------------------------------------------------------

int BoostSliderSweep::ZoneAt(float position) const {
  const int count = static_cast<int>(multipliers.size());
  if (count == 0) return 0;
  // With five zones 0.5 gives 2.5, so zone 2; 1.0 gives 5, which the next line brings back to 4.
  const int zone = static_cast<int>(std::floor(std::clamp(position, 0.0f, 1.0f) * count));
  return std::clamp(zone, 0, count - 1);
}

void BoostSliderSweep::SetNeedlePosition(float position) {
  position_ = std::clamp(position, 0.0f, 1.0f);
  Apply();
}

void BoostSliderSweep::Start() { Apply(); }

void BoostSliderSweep::Update() {
  if (sweepDurationS <= 0.0f) return;
  // Back and forth: bounce off each end, carrying the overshoot.
  float next = position_ + direction_ * sw::Time::unscaledDeltaTime() / sweepDurationS;
  // 1.04 going right becomes 0.96 going left.
  if (next > 1.0f) {
    next = 2.0f - next;
    direction_ = -1.0f;
  } else if (next < 0.0f) {
    next = -next;
    direction_ = 1.0f;
  }
  // A frame longer than a whole pass can still end outside after one bounce: 2.5 becomes -0.5,
  // held at 0.
  position_ = std::clamp(next, 0.0f, 1.0f);
  Apply();
}

void BoostSliderSweep::Apply() {
  if (track && needle) {
    const float width = track->rect().width;
    sw::Vector2 at = needle->anchoredPosition();
    // Measured from the middle of the track: a width of 500 gives -250 to 250.
    at.x = (position_ - 0.5f) * width;
    needle->SetAnchoredPosition(at);
  }
  if (multipliers.empty()) return;
  const int zone = ZoneAt(position_);
  // shownZone_ starts at -1, so the first pass always sets the scales.
  if (zone != shownZone_) {
    for (size_t i = 0; i < zones.size(); ++i) {
      if (!zones[i]) continue;
      const float s = static_cast<int>(i) == zone ? zoneHighlightScale : 1.0f;
      zones[i]->transform()->SetLocalScale({s, s, 1.0f});
    }
    shownZone_ = zone;
  }
  // Comparing first keeps the event from being raised every frame.
  if (slider && slider->CurrentMultiplier() != multipliers[zone]) slider->SetMultiplier(multipliers[zone]);
}

// ---- label ------------------------------------------------------------------------

std::string BoostMultiplierLabel::Format(int multiplier) const {
  std::string text = formatKey.empty() ? fallbackFormat : LanguageManager::TextOr(formatKey, fallbackFormat);
  const std::string value = std::to_string(multiplier);
  if (size_t at = text.find("{0}"); at != std::string::npos)
    text.replace(at, 3, value);
  else
    text += " x" + value;  // a translation that lost its place holder still shows the number
  return text;
}

void BoostMultiplierLabel::Refresh() {
  if (label && slider) label->SetText(Format(slider->CurrentMultiplier()));
}

void BoostMultiplierLabel::OnEnable() {
  if (slider) multiplierChanged_ = slider->OnMultiplierChanged.Subscribe([this](int) { Refresh(); });
  if (LanguageManager* language = LanguageManager::Instance())
    languageChanged_ = language->OnLanguageChange.Subscribe([this] { Refresh(); });
  // Catches up with changes missed while disabled.
  Refresh();
}

void BoostMultiplierLabel::OnDisable() {
  multiplierChanged_.Disconnect();
  languageChanged_.Disconnect();
}
