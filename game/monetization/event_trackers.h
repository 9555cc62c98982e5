// Components that let a button or a screen report itself to analytics:
// ButtonClickEventTracker sends "button_click" when its object's button is
// clicked (while enabled); UIAppearEventTracker sends "ui_appear" each time
// its object is enabled. The names are set per object where it is built.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace sw {
class GameObject;
}

class ButtonClickEventTracker : public sw::Component {
 public:
  std::string screenName;
  std::string buttonName;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  sw::ScopedConnection click_;
};

/// Puts a UIAppearEventTracker on `root` and a ButtonClickEventTracker on
/// every button under it (hidden ones included), named after the button's
/// object in snake case ("PlayButton" reports "play_button").
void AddEventTrackers(sw::GameObject* root, const std::string& screenName);
/// "PlayButton" -> "play_button".
std::string TrackerName(const std::string& objectName);
/// The name a button reports: its object's, or for an object without one
/// (a button whose label is an icon) its nearest named parent's, as "close_button".
std::string ButtonTrackerName(const sw::GameObject& button);

/// Reports at the end of the first frame of each time its object is shown:
/// a popup is spawned shown and hidden again in one go before it is really
/// shown, and that first flicker is not seen by anyone.
class UIAppearEventTracker : public sw::Component {
 public:
  std::string screenName;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool pending_ = false;
};
