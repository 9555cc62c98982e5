// Shows the device's toast messages on screen: a dark pill near the bottom
// that fades in, stays two seconds and fades out. It sits clear of a banner
// ad and of every button a player could press (the lowest clear place, moved
// up past the buttons of the screen below). Lives on the root manager's
// object, on a canvas above every screen.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace sw {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace sw

class ToastOverlay : public sw::Component {
 public:
  static constexpr float kShowSeconds = 2.0f;
  void Show(const std::string& message);
  const std::string& CurrentMessage() const { return message_; }
  bool IsShowing() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  /// Puts the pill at the lowest height where it covers no pressable button
  /// and no banner.
  void PlaceClear();

  sw::Ref<sw::CanvasGroup> group_;
  sw::Ref<sw::Text> text_;
  sw::Ref<sw::RectTransform> pill_;
  sw::ScopedConnection toasts_;
  std::string message_;
  float shownFor_ = -1.0f;  // real seconds since shown, -1 when hidden
};
