// The level progress panel of the start screen: a strip of cells for the
// current block of ten levels (won, current, ahead, and the reward cell at
// the end). Each time it is enabled it redraws the cells and, while a
// ten-level reward waits, offers it in a confirmation popup, once per start
// screen: a decline stands until the next start screen (coming back from
// the settings or the shop does not ask again). Accepting grants one free
// spin and opens the spin wheel. A progress reset redraws it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

class LvlCell;

class ProgressPanelDisplayer : public sw::Component {
 public:
  std::vector<sw::Ref<LvlCell>> cells;  // template data, the reward cell last

  /// Every cell from its locked state, in order.
  void RefreshCells();
  void OnResetProgressHandler() { RefreshCells(); }
  /// Opens the reward confirmation while a ten-level reward waits and this
  /// panel has not offered it yet.
  void CheckRewardPopupDisplay();

  /// What accepting the reward does: clears the flag, one free spin, the wheel.
  static void AcceptLvlsReward();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  sw::ScopedConnection resetCompleted_;
  bool rewardOffered_ = false;
};
