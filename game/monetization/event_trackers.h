// Components that let a button or a screen report itself to analytics:
// ButtonClickEventTracker sends "button_click" when its object's button is
// clicked (while enabled); UIAppearEventTracker sends "ui_appear" each time
// its object is enabled. The names are set per object where it is built.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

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

class UIAppearEventTracker : public sw::Component {
 public:
  std::string screenName;

 protected:
  void OnEnable() override;
};
