// A minimal clickable: the click event a button raises. Stands in for the
// UI toolkit's button until it exists; the button audio trigger listens to it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

class UIClickSource : public sw::Component {
 public:
  sw::Event<> onClick;
  /// Raises onClick (the pointer was released over the element).
  void Click() { onClick.Raise(); }
};
