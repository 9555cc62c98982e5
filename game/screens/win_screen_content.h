// The win screen's template: a "LEVEL COMPLETE!" ribbon over a card with
// the reward in big numbers and the boost slider, the big "CLAIM xN" ad
// button with its video badge, the small "NO, THANKS" button that takes the
// plain reward after the delay, and the leaderboard panel.
//
// WinScreenLayout keeps it whole on every window shape: the screen is laid
// out in a box of design units scaled to fit the canvas, stacked (portrait)
// or with the leaderboard beside the reward (landscape), whichever
// arrangement comes out bigger, above the banner ad when one is shown.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/pop_up_shell.h"

namespace sw {
class GameObject;
class Transform;
}  // namespace sw
class ButtonBase;
class WinBoostPopUpController;

class WinScreenLayout : public sw::Component {
 public:
  // Design boxes: the least room each arrangement needs, in canvas units.
  static constexpr sw::Vector2 kPortraitBox{1080, 1890};
  static constexpr sw::Vector2 kLandscapeBox{2000, 1190};
  static constexpr float kColumnHeight = 1150;  // the reward column: ribbon to "NO, THANKS"
  static constexpr float kColumnWidth = 1000;
  static constexpr float kBoardMaxWidth = 1000;
  static constexpr float kMargin = 40;

  // Template data.
  sw::Ref<sw::RectTransform> fit;           // the scaled box; a child of the stretched content
  sw::Ref<sw::RectTransform> rewardColumn;  // ribbon, reward, slider and buttons
  sw::Ref<sw::RectTransform> boardColumn;   // the leaderboard
  sw::Ref<sw::RectTransform> coinIcon;      // centred with the number beside it
  sw::Ref<sw::Text> coinText;

  /// Canvas units per design unit now.
  float Scale() const { return scale_; }
  /// Places everything for the content's current rectangle.
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
  void LateUpdate() override { Refresh(); }

 private:
  void CentreCoinRow();

  bool landscape_ = false;
  float scale_ = 1.0f;
};

namespace content {

inline constexpr const char* kWinBoostButtonName = "BoostButton";
inline constexpr const char* kWinNormalButtonName = "NormalButton";

/// Builds the win screen under `parent` (the popup manager's spawn parent).
sw::GameObject* BuildWinScreen(sw::Transform* parent, const PopUpSpec& spec);

/// The screen's two buttons (what a finger presses), or null.
ButtonBase* WinScreenBoostButton(const WinBoostPopUpController& popUp);
ButtonBase* WinScreenNormalButton(const WinBoostPopUpController& popUp);

}  // namespace content
