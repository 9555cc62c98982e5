// The skin shop's look: one tile per skin in shop order (on pages of a
// carousel when the window cannot show them all), the price of the next
// random skin on the buy button, the coins the ad button pays, the player's
// coins and a printed tip line. It lays itself out again whenever the
// window changes shape.
#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "game/rewards/shop_layout.h"
#include "game/ui/pop_up_screen.h"

namespace sw {
class GameObject;
class RectTransform;
class Text;
class UIImage;
}  // namespace sw
class ButtonBase;
class DialogTextFitter;
class ShopFrame;
class ShopPopUpModel;
class UnitSkinDefinition;

class ShopPopUpView : public PopUpView {
 public:
  static constexpr float kTipIntervalS = 6.0f;  // a new tip after the last one has stood this long

  // Template data.
  sw::Ref<sw::Text> nextSkinPriceText;
  sw::Ref<ButtonBase> skinBuyButton;
  sw::Ref<sw::Text> coinsText;       // the player's coins
  sw::Ref<sw::Text> coinsBoostText;  // what the ad button pays
  sw::Ref<DialogTextFitter> tipPrinter;
  sw::Ref<ShopSkinsCarousel> carousel;
  sw::Ref<sw::GameObject> pageDots;      // one dot per page is spawned under it
  sw::Templates::Builder frameTemplate;  // one shop tile
  /// The parts the layout moves (any may be null).
  struct Parts {
    sw::Ref<sw::RectTransform> panel, coins, title, close, tiles, dots, tip, buy, coinsBoost;
  } parts;
  bool fitCanvas = true;  // keep the whole reference in view whatever the window's shape

  /// The tiles, one per skin, in shop order.
  const std::vector<sw::Ref<ShopFrame>>& Frames() const { return frames_; }
  ShopPopUpModel* CurrentModel() const { return currentModel_; }
  const shop_layout::Grid& CurrentGrid() const { return grid_; }
  /// The selected skin's ID (an owned skin), or 0 before any.
  int SelectedSkinId() const { return selectedSkinId_; }

  /// Takes the model, lays the shop out and refreshes the tiles.
  void Initialize() override;
  void AttachEvents() override;
  void DettachEvents() override;
  void CustomStart() override;

  /// Every tile shows its skin again, locked or owned; then the buy button.
  void RefreshFrames();
  /// The next price on the buy button, which is on exactly when the coins cover it.
  void RefreshBuyButton();
  /// The player's coins and what the ad button pays.
  void RefreshCoins();
  /// Rings the tile of an owned skin (a locked one shakes and says why).
  void SelectSkin(const UnitSkinDefinition* skin);
  /// After a purchase: the new skin is selected and its tile bounces.
  void ShowBoughtSkin(const UnitSkinDefinition* skin);
  /// Prints `text` on the tip line.
  void ShowTip(const std::string& text);
  /// Lays the shop out for the current canvas (again).
  void Relayout();
  /// The tile of the skin, or null.
  ShopFrame* FrameOf(const UnitSkinDefinition* skin) const;

 protected:
  void Update() override;

 private:
  void FitCanvas();
  sw::Vector2 CanvasSize() const;
  void BuildPages();
  void RefreshDots();
  void ShowNextTip();
  void OnFrameClicked(ShopFrame* frame);
  void RefreshSelection();

  ShopPopUpModel* currentModel_ = nullptr;
  std::vector<sw::Ref<ShopFrame>> frames_;
  std::vector<sw::Ref<sw::UIImage>> dots_;
  std::vector<sw::ScopedConnection> frameClicks_;
  sw::ScopedConnection skinsChanged_;
  sw::ScopedConnection coinsChanged_;
  sw::ScopedConnection swiped_;
  sw::ScopedConnection tipEnded_;
  shop_layout::Grid grid_;
  sw::Vector2 laidOutFor_{-1, -1};
  int selectedSkinId_ = 0;
  int tipIndex_ = 0;
  float tipIdleS_ = -1.0f;  // seconds since the tip finished printing; -1 while printing
};
