// Popup priorities. PopUpManager::PopUpPrority names them; they live in a
// base of their own so that popup controllers can carry one without the
// whole manager.
#pragma once

struct PopUpProrities {
  /// Compared as plain integers; OVERLAP is no low priority but a popup
  /// shown on top of everything, outside the current slot and the queue.
  enum PopUpPrority : int { MINIMUM = 0, NORMAL = 5, MEDIUM = 10, HIGH = 15, VERY_HIGH = 20, OVERLAP = -1 };
};
