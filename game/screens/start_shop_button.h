// The look of an upgrade button on the start screen: the coin price on its
// normal background while the player can afford it, the ad background (with
// its video badge) and no price when the upgrade is offered for an ad.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

/// A background picture: a sprite (none: the image's rounded shape) in a tint.
struct BackgroundLook {
  sw::Sprite sprite;
  sw::Color color = sw::Color::white();
  sw::Color borderColor = sw::Color::black();
};

class StartShopButton : public sw::Component {
 public:
  // Template data.
  sw::Ref<sw::UIImage> backgroundImg;
  BackgroundLook normalBackgournSprite;
  BackgroundLook adBackgroundSprite;
  sw::Ref<sw::Text> titleText;
  sw::Ref<sw::Text> priceText;
  sw::Ref<sw::GameObject> pricePanel;  // optional: what frames the price, hidden with it
  sw::Ref<sw::GameObject> adBadge;     // optional: shown with the ad background

  sw::UIImage* BackgroundImg() const { return backgroundImg.Get(); }
  const BackgroundLook& NormalBackgournSprite() const { return normalBackgournSprite; }
  const BackgroundLook& AdBackgroundSprite() const { return adBackgroundSprite; }
  sw::Text* TitleText() const { return titleText.Get(); }
  sw::Text* PriceText() const { return priceText.Get(); }
  sw::GameObject* AdBadge() const { return adBadge.Get(); }

  /// Affordable: the normal background and the price; otherwise the ad
  /// background, the badge and no price.
  void RefreshView(bool canBuy);
  /// The look the button shows now.
  bool ShowsAdLook() const { return showsAdLook_; }

 private:
  bool showsAdLook_ = false;
};
