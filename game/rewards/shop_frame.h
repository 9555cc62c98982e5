// One tile of the skin shop: the skin's picture and name, a lock over it
// while the player does not own the skin, and a ring while it is the
// selected one. Which of the two states a tile shows is a small state
// machine: every refresh starts the tile locked, and the locked state
// switches to owned when the wallet holds the skin.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace sw {
class Text;
class UIImage;
}  // namespace sw
class ButtonBase;
class PlayerWallet;
class ShopFrame;
class UnitSkinDefinition;

/// The game's wallet as the shop reads it (the player manager's), or null.
PlayerWallet* ShopWallet();

/// True when the player owns `skin`: a default skin, or one whose ID the wallet holds.
bool IsSkinOwned(const UnitSkinDefinition& skin, const PlayerWallet* wallet);

class ShopFrameBehaviour : public std::enable_shared_from_this<ShopFrameBehaviour> {
 public:
  virtual ~ShopFrameBehaviour() = default;

  ShopFrame* Context() const { return context_; }
  /// Stores the frame; a state that does not hand over to another draws itself.
  void SetContext(ShopFrame* context);

  /// Hands the frame over to another state (true) or keeps it (false).
  virtual bool TrySwicthState() = 0;
  virtual void ApplyState() = 0;

 private:
  ShopFrame* context_ = nullptr;
};

/// The lock shows; becomes owned when the player owns the skin.
class ShopFrameLockedBehaviour : public ShopFrameBehaviour {
 public:
  bool TrySwicthState() override;
  void ApplyState() override;
};

/// The lock is gone; final.
class ShopFrameOwnedBehaviour : public ShopFrameBehaviour {
 public:
  bool TrySwicthState() override { return false; }
  void ApplyState() override;
};

class ShopFrame : public sw::Component {
 public:
  // Template data.
  sw::Ref<sw::GameObject> lockerObject;   // the lock overlay
  sw::Ref<sw::UIImage> skinPrevievImage;  // the picture slot
  sw::Ref<sw::UIImage> tileFace;          // optional: the tile's background
  sw::Ref<sw::Text> nameText;             // optional: the skin's name
  sw::Ref<sw::GameObject> selectionRing;  // optional: shown while selected
  sw::Ref<ButtonBase> button;             // optional: a tap on the tile

  /// Raised on a tap on the tile, with the tile.
  sw::Event<ShopFrame*> OnFrameClicked;

  const UnitSkinDefinition* SkinDefinition() const { return skinDefinition_; }
  ShopFrameBehaviour* CurrentBehaviour() const { return currentBehaviour_.get(); }
  bool IsOwnedState() const { return dynamic_cast<ShopFrameOwnedBehaviour*>(currentBehaviour_.get()) != nullptr; }
  bool IsSelected() const { return selected_; }

  /// Stores the skin, shows its picture and starts again from the locked state.
  void SetInfo(const UnitSkinDefinition* skinDefinition);
  void SetBehaviorState(std::shared_ptr<ShopFrameBehaviour> newState);
  void SetSelected(bool selected);
  /// A short bounce of the tile (a new skin, a fresh selection).
  void PlayHighlight();
  /// A short shake (the skin is locked).
  void PlayDenied();

  /// What the states draw.
  void ShowLocked(bool locked);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  const UnitSkinDefinition* skinDefinition_ = nullptr;
  std::shared_ptr<ShopFrameBehaviour> currentBehaviour_;
  bool selected_ = false;
  sw::ScopedConnection click_;
};
