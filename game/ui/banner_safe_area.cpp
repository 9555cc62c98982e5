/*
 * Fits a UI rect into its parent canvas above the tallest visible ad banner, shrinking the content
 * evenly when the remaining height falls below referenceHeight.
 */
#include "game/ui/banner_safe_area.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/sdk/ad_screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

float BannerSafeArea::BannerHeightPx() {
  float height = 0.0f;
  // Takes the tallest banner, not the sum, in screen pixels; 0 when none is visible.
  for (const sw::sdk::BannerView* banner : sw::sdk::BannerView::Enabled()) {
    if (!banner->visible()) continue;
    const sw::Canvas* canvas = banner->GetComponent<sw::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    height = std::max(height, sw::sdk::BannerView::kHeight * scale);
  }
  return height;
}

void BannerSafeArea::Refresh() {
  sw::RectTransform* rect = GetComponent<sw::RectTransform>();
  sw::Transform* parent = transform()->parent();
  sw::Canvas* canvas = parent ? parent->gameObject()->GetComponent<sw::Canvas>() : nullptr;
  if (!rect || !canvas || canvas->scaleFactor() <= 0.0f) return;
  const sw::Vector2 size = canvas->size();
  // Converts pixels to canvas units, which is why a zero scale factor returns early above. The
  // inset is capped at half the canvas.
  const float inset = std::min(BannerHeightPx() / canvas->scaleFactor(), size.y * 0.5f);
  const float room = size.y - inset;
  const float scale = room >= referenceHeight ? 1.0f : room / referenceHeight;
  // Laid out at (width, room) / scale, then scaled about its top edge.
  const float width = size.x / scale;
  const float height = room / scale;
  // With a 1000 by 2000 canvas, inset 200 and referenceHeight 2000, room is 1800 and scale 0.9.
  // The rect is laid out about 1111 by 2000, and scaling about its top middle brings it to 1000 by
  // 1800.
  rect->SetPivot({0.5f, 1.0f});
  rect->Stretch(-(width - size.x) * 0.5f, size.y - height, -(width - size.x) * 0.5f, 0.0f);
  transform()->SetLocalScale({scale, scale, 1.0f});
}
