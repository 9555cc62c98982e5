/*
 * Builds the win screen's object tree in code and fits it to the window. BuildWinScreen makes the
 * shell, then a Fit object with a reward column and a board column, and hands the created widgets
 * to the view, the controller and the layout. WinScreenLayout::Refresh picks the side-by-side or
 * the stacked arrangement, scales Fit to the room left above a banner, and centres the coin with
 * its number. The zone table feeds both the drawn slider and the multipliers its sweep uses, so
 * the two agree. The two button lookups at the end find the buttons again through their holders'
 * names.
 */
#include "game/screens/win_screen_content.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "game/localization/language_manager.h"
#include "game/localization/localized_label.h"
#include "game/localization/text_keys.h"
#include "game/rewards/leaderboard_displayer.h"
#include "game/rewards/rewards_content.h"
#include "game/screens/boost_slider.h"
#include "game/screens/win_boost_pop_up_controller.h"
#include "game/screens/win_boost_pop_up_model.h"
#include "game/screens/win_boost_pop_up_view.h"
#include "game/services/ui_audio_trigger.h"
#include "game/ui/banner_safe_area.h"
#include "game/ui/pop_up_shell.h"
#include "game/ui/ui_buttons.h"
#include "game/ui/ui_kit.h"

// ---- layout -----------------------------------------------------------------------

void WinScreenLayout::Refresh() {
  if (!fit) return;
  auto* parent = fit->transform()->parent();
  // The room is measured on the parent of Fit, not on Fit itself, whose size and scale are set
  // below and would feed back into the next call.
  auto* area = parent ? parent->gameObject()->GetComponent<sw::RectTransform>() : nullptr;
  if (!area) return;
  sw::Rect room = area->rect();
  // A banner ad across the bottom of the window takes that strip away.
  const sw::Canvas* canvas = area->canvas();
  const float canvasScale = canvas ? canvas->scaleFactor() : 0.0f;
  // The banner height comes in pixels and is divided by the canvas scale: 100 pixels at a scale of
  // 0.5 are 200 units. It takes at most half the height, and counts as 0 when there is no canvas
  // or no positive scale.
  const float banner =
      canvasScale > 0 ? std::min(BannerSafeArea::BannerHeightPx() / canvasScale, room.height * 0.5f) : 0.0f;
  room.height -= banner;
  // An area with no size yet keeps the previous arrangement; going on would make the scale 0 and
  // divide by it below.
  if (room.width <= 0 || room.height <= 0) return;

  // Whichever arrangement shows the screen bigger; never above the design size.
  const float portrait = std::min({room.width / kPortraitBox.x, room.height / kPortraitBox.y, 1.0f});
  const float landscape = std::min({room.width / kLandscapeBox.x, room.height / kLandscapeBox.y, 1.0f});
  // A tie goes to portrait, as in a window big enough for both boxes, where both scales stop at 1.
  landscape_ = landscape > portrait;
  scale_ = landscape_ ? landscape : portrait;
  // The box is the room in Fit's own units, before scaling: a room 800 wide at scale 0.5 gives a
  // box 1600 wide, which is drawn 800 wide again.
  const sw::Vector2 box{room.width / scale_, room.height / scale_};
  // Moving up by half the banner centres the box in what is left. With a full height of 2000 and a
  // banner of 200, the remaining 1800 has its centre 100 above the middle.
  fit->Place({0.5f, 0.5f}, box, {0, banner * 0.5f});
  fit->transform()->SetLocalScale({scale_, scale_, 1.0f});

  if (landscape_) {
    // The reward column and the board side by side, the pair centred.
    const float boardWidth = std::min(box.x - kColumnWidth - 3 * kMargin, kBoardMaxWidth);
    // Half of the space left over goes on each side. While the board is below its maximum width
    // this comes to exactly kMargin; once the board is capped, both sides grow equally.
    const float left = (box.x - (kColumnWidth + kMargin + boardWidth)) * 0.5f;
    if (rewardColumn) rewardColumn->Place({0.0f, 0.5f}, {kColumnWidth, kColumnHeight}, {left, 0}, {0.0f, 0.5f});
    if (boardColumn)
      boardColumn->Place({0.0f, 0.5f}, {boardWidth, box.y - 2 * kMargin}, {left + kColumnWidth + kMargin, 0},
                         {0.0f, 0.5f});
  } else {
    // The reward across the top, the board below it.
    if (rewardColumn)
      rewardColumn->Place({0.5f, 1.0f}, {std::min(box.x, kColumnWidth + 80), kColumnHeight}, {0, 0}, {0.5f, 1.0f});
    // The two margins in the height are the gap under the reward column and the one below the
    // board.
    const sw::Vector2 board{std::min(box.x - 2 * kMargin, kBoardMaxWidth), box.y - kColumnHeight - 2 * kMargin};
    if (boardColumn) boardColumn->Place({0.5f, 0.0f}, board, {0, kMargin}, {0.5f, 0.0f});
  }
  // Runs after either arrangement, since the row is centred by its own contents and not by the
  // column's width.
  CentreCoinRow();
}

// Needs the number's current text, because the width is measured from it: a changed amount is
// centred only when this runs again.
void WinScreenLayout::CentreCoinRow() {
  if (!coinIcon || !coinText) return;
  auto* textRect = coinText->gameObject()->GetComponent<sw::RectTransform>();
  if (!textRect) return;
  // The coin and the number side by side, the pair centred, however many digits.
  constexpr float kGap = 24;
  // A longer number gets no more room than this, so the pair cannot grow without limit.
  constexpr float kMaxTextWidth = 560;
  const float iconWidth = coinIcon->sizeDelta().x;
  const float textWidth = std::min(coinText->preferredSize().x + 8, kMaxTextWidth);
  // With an icon 160 wide and text measuring 300, the text box is 308 and the total 492. The
  // icon's centre lands at -166 and the text's at 92, which leaves the gap of 24 between their
  // edges.
  const float total = iconWidth + kGap + textWidth;
  // Only the horizontal place changes; the height set when the card was built is kept, for the
  // icon and the text alike.
  const sw::Vector2 iconAt = coinIcon->anchoredPosition();
  coinIcon->SetAnchoredPosition({-total * 0.5f + iconWidth * 0.5f, iconAt.y});
  const sw::Vector2 textAt = textRect->anchoredPosition();
  textRect->SetSizeDelta({textWidth, textRect->sizeDelta().y});
  textRect->SetAnchoredPosition({total * 0.5f - textWidth * 0.5f, textAt.y});
}

namespace content {

namespace {

using namespace ui_kit;
using sw::Color;
using sw::UIImage;
using sw::Vector2;

// The slider's zones, left to right: the multiplier and its colour.
struct Zone {
  int multiplier;
  Color color;
};
// The order here is the order on the track, and the number of entries sets the zone width. The
// first entry also gives the slider's default multiplier.
const Zone kZones[] = {
    {2, palette::kBlue}, {3, palette::kGreen}, {4, palette::kGold}, {3, palette::kGreen}, {2, palette::kBlue}};

constexpr float kTrackWidth = 840;
constexpr float kTrackHeight = 120;

// The label starts empty and is tied to its key by Localize, so callers pass a text key and not
// the text itself.
sw::Text* LocalLabel(sw::GameObject* parent, const char* key, Vector2 anchor, Vector2 size, Vector2 offset,
                     float fontSize, Color color = Color::white(), float outline = 0.12f) {
  sw::Text* label = Label(parent, "", anchor, size, offset, fontSize, color, outline);
  Localize(label, key);
  return label;
}

// Stretched over its parent, so children can use the same anchors and offsets as if they sat in
// the column directly. The name matters for the button holders: ButtonUnder searches by it.
sw::GameObject* Holder(sw::GameObject* parent, const char* name) {
  sw::GameObject* go = sw::GameObject::Create(name, parent->transform());
  go->AddComponent<sw::RectTransform>()->Stretch();
  return go;
}

// A light veil (the confetti of the win still shows through), the win
// jingle as it opens, and a slow pop. WinScreenLayout keeps the content clear
// of a banner ad itself.
PopUpShellLook WinLook() {
  PopUpShellLook look;
  // The shell's own fitting is off because WinScreenLayout scales the content; with both active it
  // would be scaled twice.
  look.fitCanvas = false;
  look.veilAlpha = 0.4f;
  look.bannerRoom = PopUpShellLook::BannerRoom::None;
  look.inDurationS = 0.3f;
  look.addToRoot = [](sw::GameObject* root) { root->AddComponent<UIOnEnableAudioTrigger>()->label = AudioLabel::WIN; };
  return look;
}

// Vertical places in the reward column, from its top edge (canvas units).
constexpr float kRibbonY = -170;
constexpr float kCardY = -480;  // the card's centre; it is 560 tall
constexpr float kBoostY = -880;
// These places depend on each other. The card spans -200 to -760, the ribbon reaches down to -255
// and so overlaps its top by 55, the big button spans -780 to -980, and the plain one starts at
// -1005. Changing one height means checking its neighbours.
constexpr float kPlainY = -1060;

const Color kRibbonDark = Color::Lerp(palette::kOrange, Color::black(), 0.3f);

// The ribbon's folded ends: drawn before the card, so they show only beside it.
void BuildRibbonEnds(sw::GameObject* column) {
  for (float side : {-1.0f, 1.0f}) {
    // Each end covers 300 to 500 units from the middle, and the card's half width is 470, so 30
    // units show beyond the card.
    UIImage* end = Shape(column, {0.5f, 1.0f}, {200, 130}, {side * 400, kRibbonY - 30}, kRibbonDark, 24, "RibbonEnd");
    // Decoration is kept out of pointer hits here and below, so that it does not take presses
    // meant for the buttons.
    end->raycastTarget = false;
  }
}

// The ribbon itself, over the card's top edge.
void BuildRibbon(sw::GameObject* column) {
  const Color dark = kRibbonDark;
  // The shadow is made before the shape it belongs to, so it is drawn behind it.
  DropShadow(column, {0.5f, 1.0f}, {840, 170}, {0, kRibbonY - 10}, 50, 24, 0.35f);
  UIImage* ribbon = Shape(column, {0.5f, 1.0f}, {840, 170}, {0, kRibbonY}, palette::kOrange, 50, "Ribbon");
  ribbon->gradient = 0.3f;
  ribbon->borderWidth = 8;
  ribbon->borderColor = dark;
  ribbon->raycastTarget = false;
  LocalLabel(ribbon->gameObject(), text_keys::kLevelComplete, {0.5f, 0.5f}, {740, 120}, {0, 4}, 100, Color::white(),
             0.14f);
  for (float side : {-1.0f, 1.0f}) Icon(ribbon->gameObject(), sw::Icon::Star, {0.5f, 1.0f}, {90, 90}, {side * 300, 0});
  Icon(ribbon->gameObject(), sw::Icon::Star, {0.5f, 1.0f}, {120, 120}, {0, 10});
}

// The card: the reward in coins over the slider. Returns the slider.
BoostSlider* BuildRewardCard(sw::GameObject* column, WinBoostPopUpView* view, WinScreenLayout* layout) {
  // Besides building the card, this fills in the view's coin text and the layout's coin and
  // number, which the view and CentreCoinRow rely on.
  DropShadow(column, {0.5f, 1.0f}, {940, 560}, {0, kCardY - 10}, 60, 40, 0.35f);
  UIImage* card = Shape(column, {0.5f, 1.0f}, {940, 560}, {0, kCardY}, palette::kPanel, 60, "Card");
  card->borderWidth = 10;
  card->borderColor = Color::FromHex(0xFFD9A0);
  card->gradient = 0.3f;
  card->raycastTarget = false;
  sw::GameObject* face = card->gameObject();

  // The reward: a coin and the number, big.
  sw::GameObject* row = sw::GameObject::Create("Reward", face->transform());
  row->AddComponent<sw::RectTransform>()->Place({0.5f, 1.0f}, {880, 190}, {0, -175});
  // The horizontal places of the coin and the number are only starting values: CentreCoinRow
  // replaces them.
  UIImage* coin = Icon(row, sw::Icon::Coin, {0.5f, 0.5f}, {160, 160}, {-160, 0});
  sw::Text* amount = Label(row, "0", {0.5f, 0.5f}, {400, 180}, {100, 0}, 170, palette::kGold, 0.08f);
  amount->shadowOffset = {0, -6};
  // The amount stays on one line, so its preferred width is that of the whole number.
  amount->wrap = false;
  view->coinsAmmountText = amount;
  layout->coinIcon = coin->gameObject()->GetComponent<sw::RectTransform>();
  layout->coinText = amount;

  // The slider: coloured zones with their multipliers, and the needle.
  sw::GameObject* sliderRoot = sw::GameObject::Create("BoostSlider", face->transform());
  sliderRoot->AddComponent<sw::RectTransform>()->Place({0.5f, 0.0f}, {kTrackWidth, kTrackHeight}, {0, 130});
  auto* slider = sliderRoot->AddComponent<BoostSlider>();
  auto* sweep = sliderRoot->AddComponent<BoostSliderSweep>();
  sweep->slider = slider;

  // The track is 24 units larger than the zones both ways, a rim of 12 on each side. A corner
  // radius of half its height, 72, makes the ends round.
  UIImage* track = Shape(sliderRoot, {0.5f, 0.5f}, {kTrackWidth + 24, kTrackHeight + 24}, {}, palette::kTrack,
                         (kTrackHeight + 24) * 0.5f, "Track");
  track->borderWidth = 6;
  track->borderColor = palette::kInk;
  track->raycastTarget = false;
  sw::GameObject* zonesRoot = sw::GameObject::Create("Zones", sliderRoot->transform());
  auto* zonesRect = zonesRoot->AddComponent<sw::RectTransform>();
  zonesRect->Stretch();
  const int count = static_cast<int>(std::size(kZones));
  // Five zones share 840 units, 168 each.
  const float zoneWidth = kTrackWidth / count;
  // Emptied first so that entry i below belongs to zone i, whatever the component started with.
  sweep->multipliers.clear();
  for (int i = 0; i < count; ++i) {
    // Gives the zone's centre measured from the middle of the track: -336 for the first, 0 for the
    // third and 336 for the fifth.
    const float x = (i + 0.5f) * zoneWidth - kTrackWidth * 0.5f;
    const bool first = i == 0, last = i == count - 1;
    // Round only the outer ends of the row.
    UIImage* zone = Shape(zonesRoot, {0.5f, 0.5f}, {zoneWidth - 6, kTrackHeight - 8}, {x, 0}, kZones[i].color,
                          first || last ? (kTrackHeight - 8) * 0.5f : 14, "Zone");
    zone->gradient = 0.3f;
    zone->raycastTarget = false;
    sw::Text* value = Label(zone->gameObject(), "x" + std::to_string(kZones[i].multiplier), {0.5f, 0.5f},
                            {zoneWidth - 20, kTrackHeight - 20}, {0, 2}, 72, Color::white(), 0.14f);
    value->shadowOffset = {0, -4};
    sweep->multipliers.push_back(kZones[i].multiplier);
    // The sweep gets the rect of the multiplier's text, not of the coloured zone. It is added
    // together with the multiplier, so both lists keep the same order and length.
    sweep->zones.emplace_back(value->gameObject()->GetComponent<sw::RectTransform>());
  }
  sweep->track = zonesRect;
  // The default matches the zone where the needle starts.
  slider->defaultMultiplier = kZones[0].multiplier;

  // The needle: a bar across the track with a knob above it.
  sw::GameObject* needle = sw::GameObject::Create("Needle", zonesRoot->transform());
  auto* needleRect = needle->AddComponent<sw::RectTransform>();
  // The needle starts at the left end, -420, in the coordinates the zones use. It is created after
  // the zones and so is drawn over them.
  needleRect->Place({0.5f, 0.5f}, {60, kTrackHeight + 90}, {-kTrackWidth * 0.5f, 10});
  DropShadow(needle, {0.5f, 0.5f}, {26, kTrackHeight + 60}, {4, -10}, 13, 10, 0.35f);
  UIImage* bar = Shape(needle, {0.5f, 0.5f}, {26, kTrackHeight + 60}, {0, -10}, Color::white(), 13, "Bar");
  bar->borderWidth = 5;
  bar->borderColor = palette::kInk;
  bar->raycastTarget = false;
  UIImage* knob = Shape(needle, {0.5f, 1.0f}, {64, 64}, {0, -10}, Color::FromHex(0xE5484D), 32, "Knob");
  knob->borderWidth = 6;
  knob->borderColor = palette::kInk;
  knob->gradient = 0.35f;
  knob->raycastTarget = false;
  sweep->needle = needleRect;
  return slider;
}

// The big ad button: a video badge and "CLAIM xN".
SizeButton* BuildBoostButton(sw::GameObject* column, BoostSlider* slider) {
  // ButtonUnder looks for this holder by name, directly under the column.
  sw::GameObject* holder = Holder(column, kWinBoostButtonName);
  SizeButton* button = PressButton(holder, LanguageManager::EnglishText(text_keys::kClaimBoostedFormat), {0.5f, 1.0f},
                                   {720, 200}, {0, kBoostY}, palette::kGreen);
  sw::GameObject* body = button->gameObject();
  body->SetName("ClaimButton");
  // Taken before any other text can be added to the button, so it is the button's own caption. It
  // may be null, hence the check.
  sw::Text* caption = body->GetComponentInChildren<sw::Text>();
  if (caption) {
    auto* rect = caption->gameObject()->GetComponent<sw::RectTransform>();
    // Shifted right to clear the badge. On the 720 wide button the badge covers 30 to 180 from the
    // left edge and the caption 190 to 670.
    rect->Place({0.5f, 0.5f}, {480, 140}, {70, 4});
    caption->fontSize = 96;
    caption->outlineWidth = 0.14f;
  }
  // A red video badge with the white camera: "watch an ad".
  UIImage* badge = Shape(body, {0.0f, 0.5f}, {150, 150}, {105, 4}, Color::FromHex(0xE5484D), 40, "VideoBadge");
  badge->borderWidth = 7;
  badge->borderColor = Color::white();
  badge->gradient = 0.3f;
  badge->raycastTarget = false;
  Icon(badge->gameObject(), sw::Icon::Video, {0.5f, 0.5f}, {104, 104}, {});

  auto* label = body->AddComponent<BoostMultiplierLabel>();
  label->slider = slider;
  label->label = caption;
  label->formatKey = text_keys::kClaimBoostedFormat;
  // The English text backs up the key, so the label has a format to show either way.
  label->fallbackFormat = LanguageManager::EnglishText(text_keys::kClaimBoostedFormat);
  return button;
}

// The plain reward: a quiet pill under the big button.
SizeButton* BuildNormalButton(sw::GameObject* column) {
  sw::GameObject* holder = Holder(column, kWinNormalButtonName);
  UIImage* body =
      Shape(holder, {0.5f, 1.0f}, {440, 110}, {0, kPlainY}, Color(0.1f, 0.06f, 0.2f, 0.45f), 55, "NoThanks");
  sw::Text* text = LocalLabel(body->gameObject(), text_keys::kNoThanks, {0.5f, 0.5f}, {380, 76}, {0, 2}, 60);
  text->shadowOffset = {};
  // The text lets the pointer through to the pill behind it, which is the object that carries the
  // button.
  text->raycastTarget = false;
  return ClickButton(body->gameObject());
}

ButtonBase* ButtonUnder(const WinBoostPopUpController& popUp, const char* holderName) {
  // The cast gives null for a missing view as well as for one of another type, and both end in a
  // null result.
  const WinBoostPopUpView* view = dynamic_cast<const WinBoostPopUpView*>(popUp.View());
  if (!view || !view->NormalButton()) return nullptr;
  // Both holders sit side by side in the reward column.
  sw::Transform* column = view->NormalButton()->transform()->parent();
  // NormalButton is the plain button's holder, not the button, so its parent is the column.
  sw::Transform* holder = column ? column->Find(holderName) : nullptr;
  // The true includes inactive objects: the plain button's holder is switched off until the delay
  // has passed, and the button must be found even then.
  return holder ? holder->gameObject()->GetComponentInChildren<ButtonBase>(true) : nullptr;
}

}  // namespace

sw::GameObject* BuildWinScreen(sw::Transform* parent, const PopUpSpec& spec) {
  auto shell = MakePopUpShell<WinBoostPopUpController, WinBoostPopUpModel, WinBoostPopUpView>(parent, spec, WinLook());
  WinBoostPopUpController* controller = shell.controller;
  WinBoostPopUpView* view = shell.view;
  sw::GameObject* content = shell.content;

  sw::GameObject* fit = sw::GameObject::Create("Fit", content->transform());
  // The layout sits on the content object and Fit is its child, so Refresh measures the content's
  // area.
  auto* layout = content->AddComponent<WinScreenLayout>();
  layout->fit = fit->AddComponent<sw::RectTransform>();
  sw::GameObject* column = sw::GameObject::Create("RewardColumn", fit->transform());
  layout->rewardColumn = column->AddComponent<sw::RectTransform>();
  sw::GameObject* board = sw::GameObject::Create("BoardColumn", fit->transform());
  layout->boardColumn = board->AddComponent<sw::RectTransform>();

  // The build order is the drawing order: ribbon ends, then the card over them, then the ribbon
  // over the card's top edge.
  BuildRibbonEnds(column);
  BoostSlider* slider = BuildRewardCard(column, view, layout);
  BuildRibbon(column);
  view->slider = slider;
  // Built after the card, because the caption's multiplier is read from the slider made there.
  SizeButton* boost = BuildBoostButton(column, slider);
  SizeButton* plain = BuildNormalButton(column);
  // Hidden from the start: the view shows it after the delay.
  sw::GameObject* plainHolder = plain->transform()->parent()->gameObject();
  // The holder is switched off rather than the button, and the view is given the same object, so
  // showing it brings back everything inside.
  plainHolder->SetActive(false);
  view->normalButton = plainHolder;
  controller->defaultButton = plain;  // Enter takes the plain reward once it shows

  // The handlers hold a Ref and not the bare pointer, so a press that arrives after the controller
  // is gone does nothing.
  sw::Ref<WinBoostPopUpController> popUp(controller);
  boost->onClick.Subscribe([popUp] {
    if (popUp) popUp->OnBoostButtonClick();
  });
  plain->onClick.Subscribe([popUp] {
    if (popUp) popUp->OnNormalButtonClick();
  });

  // Kept in a named string because the options take only a pointer to its characters; it has to
  // live until the panel is built.
  const std::string boardTitle = LanguageManager::TextOrEnglish(text_keys::kLeaderboard);
  LeaderboardPanelOptions options;
  options.title = boardTitle.c_str();
  view->leaderboard = BuildLeaderboardPanel(board, options);

  // Comes last, when the columns, the coin and the number are all in place, so the screen is
  // returned already arranged.
  layout->Refresh();
  return shell.root;
}

// Returns null when the view, the holder or the button is not there, so callers must check.
ButtonBase* WinScreenBoostButton(const WinBoostPopUpController& popUp) {
  return ButtonUnder(popUp, kWinBoostButtonName);
}

ButtonBase* WinScreenNormalButton(const WinBoostPopUpController& popUp) {
  return ButtonUnder(popUp, kWinNormalButtonName);
}

}  // namespace content
