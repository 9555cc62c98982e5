/*
 * A single affordability flag switches the button between its coin look and its ad look, skipping
 * whatever parts are not bound.
 */
#include "game/screens/start_shop_button.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

void StartShopButton::RefreshView(bool canBuy) {
  // Stored before the null checks, so ShowsAdLook answers even with nothing bound.
  showsAdLook_ = !canBuy;
  const BackgroundLook& look = canBuy ? normalBackgournSprite : adBackgroundSprite;
  if (backgroundImg) {
    backgroundImg->sprite = look.sprite;
    backgroundImg->SetColor(look.color);
    backgroundImg->borderColor = look.borderColor;
  }
  if (priceText) priceText->gameObject()->SetActive(canBuy);
  if (pricePanel) pricePanel->SetActive(canBuy);
  if (adBadge) adBadge->SetActive(!canBuy);
}
