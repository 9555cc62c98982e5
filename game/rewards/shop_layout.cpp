/*
 * Works out where the shop's parts and tiles go. ComputeScreen places the header from the panel's
 * top and the buttons, tip and dots from its bottom, then gives the tiles the height left between.
 * ComputeGrid divides a tile area into columns, rows and pages with a common scale, and
 * ShopFramesPage::DrawElement spawns the tiles of one page from such numbers. The two Compute
 * functions depend only on their arguments and the constants.
 */
#include "game/rewards/shop_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/rewards/shop_frame.h"

namespace shop_layout {

namespace {

constexpr float kMargin = 24;    // panel to the window's edge
constexpr float kInset = 20;     // panel's edge to its content
constexpr float kHeaderH = 200;  // the row of coins, title and close
constexpr float kMaxTileScale = 1.3f;
constexpr float kRingMargin = 18;

}  // namespace

Grid ComputeGrid(sw::Vector2 area, int count) {
  Grid g;
  const float strideX = kTileSize.x + kTileGap.x;
  const float strideY = kTileSize.y + kTileGap.y;
  // A row of n tiles has n - 1 gaps, so one gap is added to the area before dividing. For a width
  // of 1000, 1028 / 318 gives 3 columns.
  const int maxColumns = std::max(1, static_cast<int>((area.x + kTileGap.x) / strideX));
  const int maxRows = std::max(1, static_cast<int>((area.y + kTileGap.y) / strideY));
  // A count of zero would make g.rows zero and the division by it below invalid.
  count = std::max(count, 1);
  if (maxColumns * maxRows >= count) {
    // One page: as few rows as the width allows, the tiles spread evenly.
    g.rows = (count + maxColumns - 1) / maxColumns;
    // Nine tiles with room for four in a row need three rows, and this recount then gives 3 + 3 +
    // 3 instead of 4 + 4 + 1.
    g.columns = (count + g.rows - 1) / g.rows;
    g.perPage = count;
    g.pages = 1;
  } else {
    g.columns = maxColumns;
    g.rows = maxRows;
    g.perPage = maxColumns * maxRows;
    g.pages = (count + g.perPage - 1) / g.perPage;
  }
  // The selection ring reaches kRingMargin past a tile: room for it at the edges.
  const float fitX = (area.x - 2 * kRingMargin + kTileGap.x) / (g.columns * strideX);
  const float fitY = (area.y - 2 * kRingMargin + kTileGap.y) / (g.rows * strideY);
  // The tighter direction decides: three by three in 1000 by 1000 gives about 1.04 across and 0.98
  // down, so 0.98 is used.
  g.tileScale = std::clamp(std::min(fitX, fitY), 0.5f, kMaxTileScale);
  return g;
}

Screen ComputeScreen(sw::Vector2 canvasSize) {
  Screen s;
  s.landscape = canvasSize.x >= canvasSize.y;
  const float panelW = std::min(canvasSize.x - 2 * kMargin, s.landscape ? 2400.0f : 1400.0f);
  const float panelH = canvasSize.y - 2 * kMargin;
  s.panel = {{0, 0}, {panelW, panelH}};
  const float top = panelH * 0.5f;
  const float bottom = -panelH * 0.5f;
  const float left = -panelW * 0.5f;
  const float right = panelW * 0.5f;
  const float innerW = panelW - 2 * kInset;

  const float headerY = top - 110;
  s.coins = {{left + kInset + 150, headerY}, {300, 116}};
  // The 330 kept free on each side is the coins' 300 plus a gap of 30. A 1080-wide portrait canvas
  // has an inner width of 992, so the title shrinks to 332.
  s.title = {{0, headerY}, {std::min(480.0f, innerW - 2 * 330), 150}};
  s.close = {{right - kInset - 75, headerY}, {130, 130}};

  float tilesBottom;
  if (s.landscape) {
    const float buttonsY = bottom + 50 + 100;
    s.buy = {{-340, buttonsY}, {620, 200}};
    s.coinsBoost = {{340, buttonsY}, {620, 200}};
    s.tip = {{0, bottom + 300 + 45}, {std::min(innerW, 1600.0f), 90}};
    s.dots = {{0, bottom + 420}, {600, 40}};
    tilesBottom = bottom + 450;
  } else {
    s.coinsBoost = {{0, bottom + 40 + 80}, {std::min(innerW, 640.0f), 160}};
    s.buy = {{0, bottom + 240 + 105}, {std::min(innerW, 720.0f), 210}};
    s.tip = {{0, bottom + 470 + 45}, {innerW, 90}};
    s.dots = {{0, bottom + 590}, {600, 40}};
    tilesBottom = bottom + 620;
  }
  const float tilesTop = top - kHeaderH - 10;
  // On a 1080 by 1920 canvas the tiles run from -316 to 726, a height of 1042. The floor of 100
  // keeps the height positive in a very short window.
  s.tiles = {{0, (tilesTop + tilesBottom) * 0.5f}, {innerW, std::max(tilesTop - tilesBottom, 100.0f)}};
  return s;
}

}  // namespace shop_layout

void ShopFramesPage::DrawElement(const ShopPageData& source) {
  frames_.clear();
  // The current position is passed back in, so a redraw resizes the page without moving it.
  if (sw::RectTransform* root = RootTransform()) root->Place({0.5f, 0.5f}, source.pageSize, root->anchoredPosition());
  if (!source.frameTemplate) return;
  const float scale = source.tileScale;
  const sw::Vector2 stride{(shop_layout::kTileSize.x + shop_layout::kTileGap.x) * scale,
                           (shop_layout::kTileSize.y + shop_layout::kTileGap.y) * scale};
  const int count = static_cast<int>(source.skins.size());
  // A page's rows sit where a full page's would: a short last page starts at the top.
  const int rowsUsed = std::max({1, source.rows, (count + source.columns - 1) / source.columns});
  for (int i = 0; i < count; ++i) {
    const int row = i / source.columns;
    const int column = i % source.columns;
    const int inRow = std::min(source.columns, count - row * source.columns);
    // Rows are centred, the grid is centred in the page.
    const float x = (column - (inRow - 1) * 0.5f) * stride.x;
    // Row 0 is the highest: three rows land at plus one stride, zero and minus one.
    const float y = ((rowsUsed - 1) * 0.5f - row) * stride.y;
    sw::GameObject* slot = sw::GameObject::Create("Slot" + std::to_string(i), transform());
    // The slot carries the grid position and scale, leaving the tile itself at scale 1.
    // ShopFrame's bounce and shake can then return to their own rest values without disturbing the
    // grid.
    slot->AddComponent<sw::RectTransform>()->Place({0.5f, 0.5f}, shop_layout::kTileSize, {x, y});
    slot->transform()->SetLocalScale({scale, scale, 1.0f});
    sw::GameObject* tile = sw::Templates::Spawn(source.frameTemplate, slot->transform());
    ShopFrame* frame = tile ? tile->GetComponent<ShopFrame>() : nullptr;
    // A tile without a ShopFrame is left out of frames_, so indices there match source.skins only
    // if each spawn yields one.
    if (!frame) continue;
    frame->SetInfo(source.skins[i]);
    frames_.emplace_back(frame);
  }
}
