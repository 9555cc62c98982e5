// Where the skin shop puts its parts for a canvas of a given size, and the
// pages of tiles its carousel swipes through. A window that fits every tile
// gets one page; a shorter portrait window gets pages of whole rows.
#pragma once

#include <vector>

#include "engine/core/templates.h"
#include "engine/math/vector.h"
#include "game/ui/carousel_view.h"

class ShopFrame;
class UnitSkinDefinition;

namespace shop_layout {

inline constexpr sw::Vector2 kTileSize{290, 310};  // canvas units, before the grid's scale
inline constexpr sw::Vector2 kTileGap{28, 28};

/// A part's box: centre relative to the canvas centre, and size (canvas units).
struct Box {
  sw::Vector2 center;
  sw::Vector2 size;
};

struct Grid {
  int columns = 1;
  int rows = 1;
  int perPage = 1;
  int pages = 1;
  float tileScale = 1.0f;  // tiles grow a little to fill a roomy window
};

/// The tile grid for `count` tiles in an area of `area` canvas units.
Grid ComputeGrid(sw::Vector2 area, int count);

struct Screen {
  bool landscape = false;
  Box panel, coins, title, close, tiles, dots, tip, buy, coinsBoost;
};

/// Every part's box for a canvas of `canvasSize` canvas units.
Screen ComputeScreen(sw::Vector2 canvasSize);

}  // namespace shop_layout

/// One page of the shop's carousel: the skins it shows and how.
struct ShopPageData {
  std::vector<const UnitSkinDefinition*> skins;
  int columns = 1;
  int rows = 1;
  float tileScale = 1.0f;
  sw::Vector2 pageSize{1000, 1000};      // canvas units
  sw::Templates::Builder frameTemplate;  // one tile (its root carries the ShopFrame)
};

/// A page of tiles, in rows from the top, each row centred.
class ShopFramesPage : public CarouselViewElement<ShopPageData> {
 public:
  /// The page's tiles in order (filled by DrawElement).
  const std::vector<sw::Ref<ShopFrame>>& Frames() const { return frames_; }
  void DrawElement(const ShopPageData& source) override;

 private:
  std::vector<sw::Ref<ShopFrame>> frames_;
};

using ShopSkinsCarousel = CarouselView<ShopFramesPage, ShopPageData>;
