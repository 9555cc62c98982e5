/*
 * Draws the shop from the model and keeps tiles, price, coins, dots and tip in step with the
 * wallet. Initialize takes the model and lays out the parts; BuildPages then creates the tiles and
 * fills frames_, which the refresh and selection methods work on. AttachEvents ties wallet
 * changes, swipes and the end of a printed tip to those refreshes, while Update handles a changed
 * canvas size and the tip timer. The selection is kept as a skin ID, not a tile, so it survives a
 * rebuild of the pages.
 */
#include "game/rewards/shop_pop_up_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/localization/language_manager.h"
#include "game/localization/text_keys.h"
#include "game/progress/player_wallet.h"
#include "game/rewards/shop_frame.h"
#include "game/rewards/shop_pop_up_model.h"
#include "game/skins/unit_skin_definition.h"
#include "game/ui/canvas_expand_fit.h"
#include "game/ui/dialog_text_fitter.h"
#include "game/ui/ui_buttons.h"
#include "game/ui/ui_kit.h"
#include "game/util/utils_scene.h"

namespace {

// Replaces the first {0} only, three characters long; a format without one comes back unchanged.
std::string Fill(std::string format, const std::string& value) {
  const size_t at = format.find("{0}");
  if (at != std::string::npos) format.replace(at, 3, value);
  return format;
}

// With resize off the part keeps its own size and only moves, as the coins, close, buy and ad
// parts do. An empty reference is skipped, so a template may omit parts.
void PlaceBox(const sw::Ref<sw::RectTransform>& rect, const shop_layout::Box& box, bool resize = true) {
  sw::RectTransform* r = rect.Get();
  if (!r) return;
  r->Place({0.5f, 0.5f}, resize ? box.size : r->sizeDelta(), box.center);
}

}  // namespace

void ShopPopUpView::Initialize() {
  PopUpView::Initialize();
  // The model has to be set before Relayout, because BuildPages makes no tiles without it.
  // FitCanvas goes ahead of Relayout since the canvas match affects the size the layout works
  // from.
  currentModel_ = GetModel<ShopPopUpModel>();
  FitCanvas();
  Relayout();
  RefreshCoins();
}

void ShopPopUpView::AttachEvents() {
  PlayerWallet* wallet = ShopWallet();
  if (wallet) {
    skinsChanged_ = wallet->OnUnlockedSkinsChanged.Subscribe([this] { RefreshFrames(); });
    // Coins earned while the shop is open (the ad button) can pay for a skin at once.
    coinsChanged_ = wallet->OnCoinsChange.Subscribe([this](int) {
      RefreshBuyButton();
      RefreshCoins();
    });
  }
  if (ShopSkinsCarousel* c = carousel.Get()) swiped_ = c->OnSwiped().Subscribe([this] { RefreshDots(); });
  if (DialogTextFitter* tip = tipPrinter.Get()) tipEnded_ = tip->OnTextEndDiplay.Subscribe([this] { tipIdleS_ = 0; });
  // Catches up with wallet changes made between Initialize and the subscriptions above.
  if (currentModel_) {
    RefreshFrames();
    RefreshCoins();
  }
}

// frameClicks_ is left alone here: those connections belong to the tiles, and BuildPages renews
// them together.
void ShopPopUpView::DettachEvents() {
  skinsChanged_.Disconnect();
  coinsChanged_.Disconnect();
  swiped_.Disconnect();
  tipEnded_.Disconnect();
}

void ShopPopUpView::CustomStart() { ShowNextTip(); }

// The room the parts share: the content node the panel lives in, which the
// shell keeps above a banner ad; the whole canvas without one.
sw::Vector2 ShopPopUpView::CanvasSize() const {
  // A content node that has no width or height yet is passed over in favour of the canvas size, or
  // of 1080 x 1920 when there is no canvas either.
  if (const sw::RectTransform* panel = parts.panel.Get())
    if (const sw::Transform* content = panel->transform()->parent())
      if (const auto* room = content->gameObject()->GetComponent<sw::RectTransform>();
          room && room->rect().width > 0 && room->rect().height > 0)
        return room->rect().size();
  const sw::Canvas* canvas = GetComponent<sw::Canvas>();
  return canvas ? canvas->size() : sw::Vector2{1080, 1920};
}

void ShopPopUpView::FitCanvas() {
  sw::Canvas* canvas = GetComponent<sw::Canvas>();
  if (!fitCanvas || !canvas || sw::Screen::width() <= 0 || sw::Screen::height() <= 0) return;
  canvas->matchWidthOrHeight = CanvasExpandFit::MatchFor(canvas->referenceResolution.x, canvas->referenceResolution.y,
                                                         sw::Screen::width(), sw::Screen::height());
}

void ShopPopUpView::Relayout() {
  const sw::Vector2 size = CanvasSize();
  // Remembered so that Update can tell when the size has moved on and a new layout is due.
  laidOutFor_ = size;
  const shop_layout::Screen screen = shop_layout::ComputeScreen(size);
  PlaceBox(parts.panel, screen.panel);
  PlaceBox(parts.coins, screen.coins, false);
  PlaceBox(parts.title, screen.title);
  PlaceBox(parts.close, screen.close, false);
  PlaceBox(parts.tiles, screen.tiles);
  PlaceBox(parts.dots, screen.dots);
  PlaceBox(parts.tip, screen.tip);
  PlaceBox(parts.buy, screen.buy, false);
  PlaceBox(parts.coinsBoost, screen.coinsBoost, false);
  // Comes last because it measures the carousel's rect, which the placing above may have changed.
  BuildPages();
}

void ShopPopUpView::BuildPages() {
  ShopSkinsCarousel* c = carousel.Get();
  if (!c || !currentModel_) return;
  const std::vector<UnitSkinDefinition>& skins = currentModel_->GetAllSkinsDefinitions();
  sw::RectTransform* area = c->GetComponent<sw::RectTransform>();
  const sw::Vector2 areaSize = area ? area->rect().size() : sw::Vector2{1000, 1000};
  grid_ = shop_layout::ComputeGrid(areaSize, static_cast<int>(skins.size()));

  std::vector<ShopPageData> pages;
  // Cuts the skin list into runs of perPage: 20 skins at 9 per page give 0-8, 9-17 and 18-19. The
  // grid must allow at least one tile per page, or the loop would not advance.
  for (size_t first = 0; first < skins.size(); first += static_cast<size_t>(grid_.perPage)) {
    ShopPageData page;
    page.columns = grid_.columns;
    page.rows = grid_.rows;
    page.tileScale = grid_.tileScale;
    page.pageSize = areaSize;
    page.frameTemplate = frameTemplate;
    for (size_t i = first; i < std::min(skins.size(), first + grid_.perPage); ++i) page.skins.push_back(&skins[i]);
    pages.push_back(std::move(page));
  }
  // The neighbouring pages wait beyond the window's edges.
  c->image_gap = std::max(30.0f, CanvasSize().x * 0.5f - areaSize.x * 0.5f + 40.0f);
  // The gap has to be set before the pages go in. With a 1080 wide canvas and a 1000 wide area it
  // is 540 - 500 + 40 = 80; the floor is 30.
  c->SetCollection(pages);

  // Tiles are collected again page by page, so frames_[i] shows skins[i]. RefreshFrames and the
  // page arithmetic rely on that order. The old click connections are dropped along with the old
  // tiles.
  frames_.clear();
  frameClicks_.clear();
  for (const sw::Ref<CarouselViewElementBase>& element : c->CarouselCollection()) {
    auto* page = dynamic_cast<ShopFramesPage*>(element.Get());
    if (!page) continue;
    for (const sw::Ref<ShopFrame>& frame : page->Frames()) {
      frames_.push_back(frame);
      frameClicks_.push_back(frame->OnFrameClicked.Subscribe([this](ShopFrame* f) { OnFrameClicked(f); }));
    }
  }
  // Returns to the page of the selected skin after a rebuild: tile 11 at 9 per page lies on page
  // 11 / 9 = 1. With no match the carousel starts at page 0.
  int page = 0;
  for (size_t i = 0; i < frames_.size(); ++i)
    if (frames_[i] && frames_[i]->SkinDefinition() && frames_[i]->SkinDefinition()->ID() == selectedSkinId_)
      page = static_cast<int>(i) / std::max(1, grid_.perPage);
  c->GoToIndex(page);

  // One dot per page, none for a single page.
  if (sw::GameObject* dotsRoot = pageDots.Get()) {
    // Loops over a copy of the child list, since destroying children may change the original
    // during the walk.
    for (sw::Transform* child : std::vector<sw::Transform*>(dotsRoot->transform()->children()))
      sw::Destroy(child->gameObject());
    dots_.clear();
    if (grid_.pages > 1) {
      const float spacing = 56;
      for (int p = 0; p < grid_.pages; ++p) {
        // Centres the row on the root: two pages put dots at -28 and 28, three at -56, 0 and 56.
        const float x = (p - (grid_.pages - 1) * 0.5f) * spacing;
        sw::UIImage* dot = ui_kit::Shape(dotsRoot, {0.5f, 0.5f}, {30, 30}, {x, 0}, ui_kit::palette::kTrack, 15, "Dot");
        dot->raycastTarget = false;
        dots_.emplace_back(dot);
      }
    }
  }
  RefreshDots();
  RefreshFrames();
}

void ShopPopUpView::RefreshDots() {
  const ShopSkinsCarousel* c = carousel.Get();
  const int count = static_cast<int>(dots_.size());
  if (!c || count == 0) return;
  // Wraps the index into 0..count-1 even when it is negative, where a single % would stay
  // negative: with three dots, -1 gives 2 and 4 gives 1.
  const int current = ((c->current_index % count) + count) % count;
  for (int i = 0; i < count; ++i) {
    sw::UIImage* dot = dots_[i].Get();
    if (!dot) continue;
    dot->SetColor(i == current ? ui_kit::palette::kOrange : ui_kit::palette::kTrack.WithAlpha(0.35f));
    if (sw::RectTransform* r = dot->gameObject()->GetComponent<sw::RectTransform>())
      r->SetSizeDelta(i == current ? sw::Vector2{40, 40} : sw::Vector2{28, 28});
  }
}

void ShopPopUpView::RefreshFrames() {
  if (!currentModel_) return;
  const std::vector<UnitSkinDefinition>& skins = currentModel_->GetAllSkinsDefinitions();
  // The shorter length is the limit, so a tile list that does not match the skin list is never
  // read past its end.
  const size_t count = std::min(skins.size(), frames_.size());
  for (size_t i = 0; i < count; ++i)
    if (ShopFrame* frame = frames_[i].Get()) frame->SetInfo(&skins[i]);
  // Follows the SetInfo calls because the selection depends on which tiles are in the owned state.
  RefreshSelection();
  RefreshBuyButton();
}

void ShopPopUpView::RefreshBuyButton() {
  if (!currentModel_) return;
  if (sw::Text* price = nextSkinPriceText.Get()) price->SetText(std::to_string(currentModel_->GetNextSkinPrice()));
  if (ButtonBase* buy = skinBuyButton.Get()) buy->SetInteractable(currentModel_->CanPlayerBuyNextSkin());
}

void ShopPopUpView::RefreshCoins() {
  if (!currentModel_) return;
  if (sw::Text* coins = coinsText.Get()) {
    const PlayerWallet* wallet = currentModel_->Wallet();
    coins->SetText(std::to_string(wallet ? wallet->Coins() : 0));
  }
  if (sw::Text* boost = coinsBoostText.Get())
    boost->SetText(Fill(LanguageManager::TextOrEnglish(text_keys::kShopCoinsFormat),
                        std::to_string(currentModel_->GetCoinsBoostReward())));
}

// Compares IDs rather than addresses, so any definition of the same skin finds its tile.
ShopFrame* ShopPopUpView::FrameOf(const UnitSkinDefinition* skin) const {
  if (!skin) return nullptr;
  for (const sw::Ref<ShopFrame>& frame : frames_)
    if (frame && frame->SkinDefinition() && frame->SkinDefinition()->ID() == skin->ID()) return frame.Get();
  return nullptr;
}

void ShopPopUpView::RefreshSelection() {
  // The selection always rests on an owned skin: the first one when none is chosen.
  ShopFrame* selected = nullptr;
  ShopFrame* firstOwned = nullptr;
  for (const sw::Ref<ShopFrame>& frame : frames_) {
    if (!frame || !frame->IsOwnedState()) continue;
    if (!firstOwned) firstOwned = frame.Get();
    if (frame->SkinDefinition()->ID() == selectedSkinId_) selected = frame.Get();
  }
  if (!selected) selected = firstOwned;
  // Stores the fallback too, so the choice stays put on later refreshes; 0 means that no tile is
  // owned.
  selectedSkinId_ = selected ? selected->SkinDefinition()->ID() : 0;
  for (const sw::Ref<ShopFrame>& frame : frames_)
    if (frame) frame->SetSelected(frame.Get() == selected);
}

void ShopPopUpView::SelectSkin(const UnitSkinDefinition* skin) {
  ShopFrame* frame = FrameOf(skin);
  if (!frame) return;
  // A locked skin leaves the current selection untouched.
  if (!frame->IsOwnedState()) {
    frame->PlayDenied();
    ShowTip(LanguageManager::TextOrEnglish(text_keys::kShopTipLocked));
    return;
  }
  selectedSkinId_ = skin->ID();
  RefreshSelection();
  frame->PlayHighlight();
}

// Call it after the skin is in the wallet: RefreshSelection accepts owned tiles only and would
// otherwise move the selection to the first owned one.
void ShopPopUpView::ShowBoughtSkin(const UnitSkinDefinition* skin) {
  ShopFrame* frame = FrameOf(skin);
  if (!frame) return;
  selectedSkinId_ = skin->ID();
  RefreshSelection();
  if (ShopSkinsCarousel* c = carousel.Get()) {
    for (size_t i = 0; i < frames_.size(); ++i)
      if (frames_[i].Get() == frame) {
        const int page = static_cast<int>(i) / std::max(1, grid_.perPage);
        if (page != c->current_index) c->GoToIndexSmooth(page);
      }
  }
  frame->PlayHighlight();
  ShowTip(Fill(LanguageManager::TextOrEnglish(text_keys::kShopNewSkinFormat), skin->Name()));
}

void ShopPopUpView::OnFrameClicked(ShopFrame* frame) {
  if (frame) SelectSkin(frame->SkinDefinition());
}

void ShopPopUpView::ShowTip(const std::string& text) {
  DialogTextFitter* tip = tipPrinter.Get();
  if (!tip) return;
  // Set before printing starts. If the text ended within the call, the end handler's 0 would be
  // overwritten by a later -1 and the tips would stop rotating.
  tipIdleS_ = -1.0f;
  tip->StartDisplayText(text);
}

void ShopPopUpView::ShowNextTip() {
  if (!currentModel_) return;
  if (currentModel_->GetBuyableSkins().empty()) {
    ShowTip(LanguageManager::TextOrEnglish(text_keys::kShopAllOwned));
    return;
  }
  std::vector<std::string> tips{LanguageManager::TextOrEnglish(text_keys::kShopTipCrowd),
                                LanguageManager::TextOrEnglish(text_keys::kShopTipAd)};
  if (!currentModel_->CanPlayerBuyNextSkin())
    tips.push_back(LanguageManager::TextOrEnglish(text_keys::kShopTipNotEnough));
  // The counter keeps running while the list holds two or three tips, and the modulo fits it to
  // the current length: 5 picks tip 2 of three, or tip 1 of two, counted from 0.
  ShowTip(tips[static_cast<size_t>(tipIndex_++) % tips.size()]);
}

void ShopPopUpView::Update() {
  FitCanvas();
  const sw::Vector2 size = CanvasSize();
  // The half-unit tolerance keeps rounding noise from rebuilding all the tiles every frame.
  if (std::fabs(size.x - laidOutFor_.x) > 0.5f || std::fabs(size.y - laidOutFor_.y) > 0.5f) Relayout();
  RefreshDots();
  // Negative means a tip is still printing. ShowTip resets the timer to -1, so one expiry starts
  // one tip. Unscaled time keeps the tips going when the game's time scale is 0.
  if (tipIdleS_ >= 0.0f) {
    tipIdleS_ += sw::Time::unscaledDeltaTime();
    if (tipIdleS_ >= kTipIntervalS) ShowNextTip();
  }
}
