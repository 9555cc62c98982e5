// One cell of the level progress panel and its states. A cell stands for
// one level of the current block of ten; every refresh starts it again from
// its locked state and lets the state rules settle it (a state that
// switches hands the cell on at once, and only the final state draws it).
#pragma once

#include <memory>
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace sw {
class GameObject;
class Text;
class UIImage;
}  // namespace sw
class PlayerWallet;
class LvlCell;

class LvlCellBehaviour : public std::enable_shared_from_this<LvlCellBehaviour> {
 public:
  virtual ~LvlCellBehaviour() = default;

  LvlCell* Context() const { return context_; }
  /// Stores the cell; a state that does not switch draws it.
  void SetContext(LvlCell* context);

  /// Hands the cell to another state and returns true, or stays (false).
  virtual bool TrySwicthState() = 0;
  virtual void SetupVisualization() = 0;

  /// The game's wallet, or null without a player manager.
  static PlayerWallet* GetPlayerWallet();
  /// How many levels of the current block are already won.
  int GetFixedRewardLvlNo() const;
  /// The level number this cell stands for.
  int GetCurrentLvlNo() const;

 protected:
  /// Text, background and highlight of an ordinary cell.
  void DrawCell(bool unlocked, bool highlighted) const;
  void SetHighlight(bool shown) const;
  int CurrentPlayedLvlNo() const;

 private:
  LvlCell* context_ = nullptr;
};

class LvlLockedCellBehaviour : public LvlCellBehaviour {
 public:
  bool TrySwicthState() override;
  void SetupVisualization() override;
};

class LvlPassedCellBehaviour : public LvlCellBehaviour {
 public:
  bool TrySwicthState() override { return false; }
  void SetupVisualization() override;
};

class LvlCurrentCellBehaviour : public LvlCellBehaviour {
 public:
  bool TrySwicthState() override { return false; }
  void SetupVisualization() override;
};

class LvlLockedRewardCellBehaviour : public LvlCellBehaviour {
 public:
  bool TrySwicthState() override;
  void SetupVisualization() override;
};

class LvlCurrentRewardCellBehaviour : public LvlCellBehaviour {
 public:
  bool TrySwicthState() override { return false; }
  void SetupVisualization() override;
};

class LvlCell : public sw::Component {
 public:
  // Template data.
  int orderIndex = 0;
  sw::Color lockedColor = sw::Color::white();
  sw::Color unlockedColor = sw::Color::white();
  sw::Ref<sw::GameObject> hoverObj;
  sw::Ref<sw::Text> lvlText;
  sw::Ref<sw::UIImage> backgroundImg;

  /// Starts the cell again from its locked state.
  virtual void SetInfo();
  void SetBehaviorState(std::shared_ptr<LvlCellBehaviour> newState);
  LvlCellBehaviour* BehaviorState() const { return behaviorState_.get(); }

  sw::Color LockedColor() const { return lockedColor; }
  sw::Color UnlockedColor() const { return unlockedColor; }
  sw::GameObject* HoverObj() const { return hoverObj.Get(); }
  sw::Text* LvlText() const { return lvlText.Get(); }
  int OrderIndex() const { return orderIndex; }
  sw::UIImage* BackgroundImg() const { return backgroundImg.Get(); }

 private:
  std::shared_ptr<LvlCellBehaviour> behaviorState_;
};

/// The block's last cell: the reward.
class LvlCellReward : public LvlCell {
 public:
  void SetInfo() override;
};
