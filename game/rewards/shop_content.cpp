/*
 * Assembles the skin shop out of nested game objects and connects them to the components that run
 * it. BuildShopPopUp makes the popup shell first, then gives each part its own node under the
 * shell's content and stores that node's rect in view->parts, while texts and buttons go to the
 * view, the controller or both. Tiles and pages are handed over as functions that call
 * BuildShopFrame and BuildPage, so none is built here. A new tile has no picture or name until
 * ShopFrame::SetInfo gives it a skin.
 */
#include "game/rewards/shop_content.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/localization/localized_label.h"
#include "game/localization/text_keys.h"
#include "game/rewards/shop_frame.h"
#include "game/rewards/shop_layout.h"
#include "game/rewards/shop_pop_up_controller.h"
#include "game/rewards/shop_pop_up_model.h"
#include "game/rewards/shop_pop_up_view.h"
#include "game/ui/dialog_text_fitter.h"
#include "game/ui/pop_up_shell.h"
#include "game/ui/ui_buttons.h"
#include "game/ui/ui_kit.h"

namespace content {

namespace {

using namespace ui_kit;
using sw::Color;
using sw::UIImage;
using sw::Vector2;

const Color kRed = Color::FromHex(0xE5484D);

sw::GameObject* Node(sw::GameObject* parent, const std::string& name, Vector2 size) {
  sw::GameObject* go = sw::GameObject::Create(name, parent->transform());
  go->AddComponent<sw::RectTransform>()->Place({0.5f, 0.5f}, size, {});
  return go;
}

// Replaces the size the object was created with, so the 100 by 100 given to stretched shapes below
// is only a placeholder. The object must already have a RectTransform.
void Stretch(sw::Component* c, float inset = 0) {
  c->gameObject()->GetComponent<sw::RectTransform>()->Stretch(inset, inset, inset, inset);
}

sw::Text* InkLabel(sw::GameObject* parent, const std::string& text, Vector2 anchor, Vector2 size, Vector2 offset,
                   float fontSize) {
  sw::Text* t = Label(parent, text, anchor, size, offset, fontSize, palette::kInk, 0.0f);
  t->shadowOffset = {};
  return t;
}

// A pressable button face whose whole group dims while it cannot be used.
SizeButton* GroupButton(sw::GameObject* group, Vector2 size, Color face) {
  // The button's own label stays empty because the callers add their texts and icons to its face.
  // The canvas group goes on the outer node, so it covers the face and everything on it.
  SizeButton* button = PressButton(group, "", {0.5f, 0.5f}, size, {}, face);
  button->rootCanvasGroup = group->AddComponent<sw::CanvasGroup>();
  return button;
}

sw::GameObject* BuildPage(sw::Transform* parent) {
  sw::GameObject* page = sw::GameObject::Create("ShopPage", parent);
  auto* rect = page->AddComponent<sw::RectTransform>();
  // A starting size only: ShopFramesPage::DrawElement places the page again with the page size it
  // is given.
  rect->Place({0.5f, 0.5f}, {1000, 1000}, {});
  page->AddComponent<ShopFramesPage>()->rootTransform = rect;
  return page;
}

}  // namespace

// The ShopFrame sits on the root, with the picture, name and lock under the body and the ring
// beside the body. A press therefore leaves the ring at full size, while a highlight scales both.
sw::GameObject* BuildShopFrame(sw::Transform* parent) {
  const Vector2 size = shop_layout::kTileSize;
  sw::GameObject* root = sw::GameObject::Create("ShopFrame", parent);
  root->AddComponent<sw::RectTransform>()->Place({0.5f, 0.5f}, size, {});
  auto* frame = root->AddComponent<ShopFrame>();

  // The body is what a press shrinks; the root bounces on a highlight.
  sw::GameObject* body = Node(root, "Body", size);
  DropShadow(body, {0.5f, 0.5f}, size, {0, -6}, 44, 22, 0.3f);
  UIImage* face = Shape(body, {0.5f, 0.5f}, size, {}, Color::white(), 44, "Face");
  face->borderWidth = 6;
  face->borderColor = palette::kInk;
  face->gradient = -0.08f;
  frame->tileFace = face;

  // The picture spans 82 to 296 above the tile's bottom edge (155 + 34, give or take 107) and the
  // name label 15 to 77, which leaves 5 units between them. Moving or enlarging one means checking
  // the other.
  UIImage* picture = Shape(body, {0.5f, 0.5f}, {214, 214}, {0, 34}, Color::white(), 0, "Picture");
  picture->raycastTarget = false;
  picture->preserveAspect = true;
  frame->skinPrevievImage = picture;
  sw::Text* name = InkLabel(body, "", {0.5f, 0.0f}, {250, 62}, {0, 46}, 48);
  name->raycastTarget = false;
  frame->nameText = name;

  // Locked: the tile greys (the states tint it) and a lock sits over the picture.
  sw::GameObject* lock = Node(body, "Lock", size);
  UIImage* veil = Shape(lock, {0.5f, 0.5f}, size, {}, palette::kInk.WithAlpha(0.18f), 44, "Veil");
  // The lock covers the whole tile, so its shapes must let pointer hits through to what lies
  // beneath.
  veil->raycastTarget = false;
  UIImage* disc = Shape(lock, {0.5f, 0.5f}, {116, 116}, {0, 40}, palette::kInk.WithAlpha(0.88f), 58, "LockDisc");
  disc->borderWidth = 6;
  disc->borderColor = Color::white();
  disc->raycastTarget = false;
  Icon(disc->gameObject(), sw::Icon::Lock, {0.5f, 0.5f}, {70, 70}, {0, 2});
  frame->lockerObject = lock;

  // Selected: a gold ring round the tile and a tick in its corner.
  sw::GameObject* ring = Node(root, "Selected", size);
  // A hollow ring: a fill faint enough not to show, so only the border draws.
  UIImage* rim = Shape(ring, {0.5f, 0.5f}, size + Vector2{30, 30}, {}, palette::kGold.WithAlpha(0.01f), 58, "Ring");
  // The rim is 320 by 340, 15 units past the tile on each side. Its corner radius of 58 is close
  // to the tile's 44 plus those 15, so the two outlines run nearly parallel.
  rim->borderWidth = 14;
  rim->borderColor = palette::kGold;
  rim->raycastTarget = false;
  UIImage* tick = Shape(ring, {1.0f, 1.0f}, {76, 76}, {-14, -14}, palette::kGreen, 38, "Tick");
  tick->borderWidth = 5;
  tick->borderColor = Color::white();
  tick->raycastTarget = false;
  Icon(tick->gameObject(), sw::Icon::Check, {0.5f, 0.5f}, {48, 48}, {});
  // Hidden to match the frame's initial unselected state; SetSelected shows it.
  ring->SetActive(false);
  frame->selectionRing = ring;

  frame->button = ClickButton(body, {0.94f});
  return root;
}

// The node sizes below are starting values, as the view lays the parts out through the rects in
// view->parts. A new part needs its rect stored there as well.
sw::GameObject* BuildShopPopUp(sw::Transform* parent, const PopUpSpec& spec) {
  // The shop places its parts for the window's shape itself (ShopPopUpView),
  // in the room the safe area leaves above a banner ad.
  PopUpShellLook look;
  look.fitCanvas = false;
  look.veilAlpha = 0.55f;
  look.bannerRoom = PopUpShellLook::BannerRoom::AroundContent;
  look.inScale = 0.8f;
  look.outScale = 0.85f;
  auto shell = MakePopUpShell<ShopPopUpController, ShopPopUpModel, ShopPopUpView>(parent, spec, look);
  ShopPopUpController* controller = shell.controller;
  ShopPopUpView* view = shell.view;
  view->frameTemplate = [](sw::Transform* p) { return BuildShopFrame(p); };
  sw::GameObject* content = shell.content;

  // The panel.
  sw::GameObject* panelGroup = Node(content, "Panel", {1032, 1872});
  // The equal and opposite insets, -24 and 24, keep the shadow as large as the panel and shift it
  // by 24 units. Stretching, unlike a fixed size, lets it follow the panel when that is resized.
  DropShadow(panelGroup, {0.5f, 0.5f}, {100, 100}, {}, 64, 40, 0.4f)
      ->gameObject()
      ->GetComponent<sw::RectTransform>()
      ->Stretch(0, -24, 0, 24);
  UIImage* panel = Shape(panelGroup, {0.5f, 0.5f}, {100, 100}, {}, palette::kPanel, 64, "Face");
  Stretch(panel);
  panel->borderWidth = 10;
  panel->borderColor = palette::kInk;
  view->parts.panel = panelGroup->GetComponent<sw::RectTransform>();

  // The player's coins.
  sw::GameObject* coins = Node(content, "Coins", {300, 116});
  UIImage* pill = Shape(coins, {0.5f, 0.5f}, {300, 116}, {}, palette::kInk.WithAlpha(0.85f), 58, "Pill");
  pill->raycastTarget = false;
  Icon(pill->gameObject(), sw::Icon::Coin, {0.0f, 0.5f}, {96, 96}, {58, 0});
  // The coin spans 10 to 106 from the pill's left edge, and the text box starts right there (150 +
  // 46 - 90 = 106) and ends 14 units before the right edge. The zero is a placeholder for the view
  // to overwrite.
  sw::Text* coinsText = Label(pill->gameObject(), "0", {0.5f, 0.5f}, {180, 90}, {46, 2}, 78, Color::white(), 0.1f);
  coinsText->shadowOffset = {};
  view->coinsText = coinsText;
  view->parts.coins = coins->GetComponent<sw::RectTransform>();

  // The title ribbon.
  sw::GameObject* title = Node(content, "Title", {480, 150});
  UIImage* ribbon = Shape(title, {0.5f, 0.5f}, {100, 100}, {}, palette::kOrange, 50, "Ribbon");
  Stretch(ribbon);
  ribbon->gradient = 0.3f;
  ribbon->raycastTarget = false;
  // Sized for BOUTIQUE between the coins and the close button on a phone.
  sw::Text* titleText = Label(ribbon->gameObject(), "", {0.5f, 0.5f}, {100, 100}, {}, 84, Color::white(), 0.13f);
  titleText->gameObject()->GetComponent<sw::RectTransform>()->Stretch(24, 16, 24, 12);
  Localize(titleText, text_keys::kShop);
  view->parts.title = title->GetComponent<sw::RectTransform>();

  // Close.
  sw::GameObject* close = Node(content, "Close", {130, 130});
  SizeButton* closeButton = PressButton(close, "", {0.5f, 0.5f}, {124, 124}, {}, kRed);
  closeButton->gameObject()->GetComponent<UIImage>()->cornerRadius = 62;
  Icon(closeButton->gameObject(), sw::Icon::Close, {0.5f, 0.5f}, {72, 72}, {0, 2});
  controller->closeButton = closeButton;
  controller->closeOnBack = true;
  view->parts.close = close->GetComponent<sw::RectTransform>();

  // The tiles: a carousel of pages; a transparent backing takes the drags.
  sw::GameObject* tiles = Node(content, "Tiles", {1000, 1000});
  tiles->AddComponent<UIImage>(Color(0, 0, 0, 0));
  auto* carousel = tiles->AddComponent<ShopSkinsCarousel>();
  // This makes an empty page; its tiles are added when the page's DrawElement receives a list of
  // skins.
  carousel->elementTemplate = [](sw::Transform* p) { return BuildPage(p); };
  view->carousel = carousel;
  view->parts.tiles = tiles->GetComponent<sw::RectTransform>();

  sw::GameObject* dots = Node(content, "PageDots", {600, 40});
  view->pageDots = dots;
  view->parts.dots = dots->GetComponent<sw::RectTransform>();

  // The tip line, printed letter by letter.
  sw::GameObject* tip = Node(content, "Tip", {1000, 90});
  // Two labels share one rectangle and font size: this one is fully transparent and serves as the
  // printer's template, the next is the one the player reads. Change both together, so that a fit
  // found for one holds for the other.
  sw::Text* tipSizer = InkLabel(tip, "", {0.5f, 0.5f}, {100, 100}, {}, 56);
  Stretch(tipSizer);
  tipSizer->SetColor(Color(0, 0, 0, 0));
  sw::Text* tipText = InkLabel(tip, "", {0.5f, 0.5f}, {100, 100}, {}, 56);
  Stretch(tipText);
  tipText->SetColor(palette::kInk.WithAlpha(0.85f));
  auto* printer = tip->AddComponent<DialogTextFitter>();
  printer->invisibleTextTemplate = tipSizer;
  printer->mainText = tipText;
  printer->SetTimeLetterDelay(0.03f);
  view->tipPrinter = printer;
  view->parts.tip = tip->GetComponent<sw::RectTransform>();

  // Buy a random skin: the caption over a big price with its coin.
  sw::GameObject* buy = Node(content, "Buy", {660, 200});
  SizeButton* buyButton = GroupButton(buy, {660, 200}, palette::kGreen);
  sw::GameObject* buyFace = buyButton->gameObject();
  sw::Text* caption = Label(buyFace, "", {0.5f, 1.0f}, {560, 64}, {0, -44}, 52, Color::white(), 0.12f);
  caption->shadowOffset = {};
  Localize(caption, text_keys::kShopBuyRandom);
  Icon(buyFace, sw::Icon::Coin, {0.5f, 0.5f}, {96, 96}, {-150, -28});
  sw::Text* price = Label(buyFace, "500", {0.5f, 0.5f}, {300, 104}, {58, -26}, 96, Color::white(), 0.13f);
  price->shadowOffset = {};
  // Left alignment keeps the first digit beside the coin however long the price is: the coin ends
  // at -102 from the centre and the price box starts at -92 (58 - 150).
  price->alignment = sw::TextAlign::Left;
  view->nextSkinPriceText = price;
  // The view and the controller hold the same button, so a replacement has to be given to both.
  view->skinBuyButton = buyButton;
  controller->buyButton = buyButton;
  view->parts.buy = buy->GetComponent<sw::RectTransform>();

  // Coins for a rewarded ad.
  sw::GameObject* boost = Node(content, "CoinsBoost", {620, 160});
  SizeButton* boostButton = GroupButton(boost, {620, 160}, palette::kBlue);
  sw::GameObject* boostFace = boostButton->gameObject();
  UIImage* badge = Shape(boostFace, {0.0f, 0.5f}, {104, 104}, {76, 4}, palette::kInk.WithAlpha(0.85f), 30, "AdBadge");
  badge->raycastTarget = false;
  Icon(badge->gameObject(), sw::Icon::Video, {0.5f, 0.5f}, {76, 76}, {});
  // The view writes the reward in (SHOP_COINS_FORMAT).
  sw::Text* boostText = Label(boostFace, "", {0.5f, 0.5f}, {440, 96}, {60, 4}, 72, Color::white(), 0.12f);
  boostText->shadowOffset = {};
  view->coinsBoostText = boostText;
  controller->coinsBoostButton = boostButton;
  view->parts.coinsBoost = boost->GetComponent<sw::RectTransform>();
  return shell.root;
}

}  // namespace content
