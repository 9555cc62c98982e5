// Shows the build version ("v. 22122026.3") in its text label.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sw {
class Text;
}

class AppVersionDisplayer : public sw::Component {
 public:
  sw::Ref<sw::Text> versionText;  // set by the template

 protected:
  void Awake() override;
};
