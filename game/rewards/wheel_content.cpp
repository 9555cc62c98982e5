/*
 * Builds the object trees of the spin-wheel popup, the special-skin popup and the level progress
 * panel in code, and keeps a free-spin badge in step with the wallet. Small helpers make placed
 * nodes, cards and buttons. The builders combine them and store the results in public fields of
 * the controllers, views and cells, which work through those references afterwards. Creation order
 * matters throughout, as later siblings are drawn over earlier ones. The wheel's wedges, spokes
 * and prizes are laid out with the same clockwise angles that SpinWheel uses to find the winning
 * segment.
 */
#include "game/rewards/wheel_content.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/localization/localized_label.h"
#include "game/localization/text_keys.h"
#include "game/player/player_manager.h"
#include "game/progress/player_wallet.h"
#include "game/rewards/lvl_cell.h"
#include "game/rewards/progress_panel_displayer.h"
#include "game/rewards/skin_unlock_popup.h"
#include "game/rewards/spin_wheel.h"
#include "game/rewards/spin_wheel_pop_up.h"
#include "game/ui/notification_counter.h"
#include "game/ui/pop_up_shell.h"
#include "game/ui/ui_animations.h"
#include "game/ui/ui_buttons.h"
#include "game/ui/ui_kit.h"

// ---- the free-spin badge -------------------------------------------------------------

void FreeSpinBadge::OnEnable() {
  // Subscribed only while enabled. The refresh below catches up on changes missed while disabled.
  // If there is no player manager at this moment, the badge shows none and follows nothing until
  // it is enabled again.
  if (PlayerManager* player = PlayerManager::Instance())
    changed_ = player->Wallet().OnFreeSpinsChanged.Subscribe([this] { Refresh(); });
  Refresh();
}

void FreeSpinBadge::OnDisable() { changed_.Disconnect(); }

void FreeSpinBadge::Refresh() {
  NotificationIcon* icon = badge.Get();
  // AttachFreeSpinBadge sets `badge` only after adding the component, so an enable that comes
  // before that finds no icon yet.
  if (!icon) return;
  PlayerManager* player = PlayerManager::Instance();
  const int spins = player ? player->Wallet().FreeSpins() : 0;
  // The count is rebuilt from nothing rather than adjusted: for 3 spins the icon is reset and then
  // notified three times. Without the reset, each refresh would add to the previous count.
  icon->ResetNotification();
  for (int i = 0; i < spins; ++i) icon->RegisterNotification();
}

namespace content {

namespace {

using namespace ui_kit;
using sw::Color;
using sw::UIImage;
using sw::Vector2;

const Color kRed = Color::FromHex(0xE5484D);
const Color kPurple = Color::FromHex(0xA45CFF);

// The wheel and the special skin: a darker veil, a livelier pop, the whole
// card in view (the buttons sit well above a banner's strip).
PopUpShellLook RewardLook() {
  PopUpShellLook look;
  look.veilAlpha = 0.55f;
  look.bannerRoom = PopUpShellLook::BannerRoom::None;
  look.inScale = 0.75f;
  look.outScale = 0.85f;
  return look;
}

// The wheel, clockwise from the pointer.
const std::vector<SpinReward> kSegments{SpinReward::SMALL_MONEY, SpinReward::MONEY,       SpinReward::SMALL_MONEY,
                                        SpinReward::SKIN,        SpinReward::SMALL_MONEY, SpinReward::BIG_MONEY,
                                        SpinReward::SMALL_MONEY, SpinReward::MONEY};
// The other wheel measures, such as rim, spokes and prize distances, are derived from this in
// BuildWheel, but the hub, pegs, pointer and icons have fixed sizes and would need changing by
// hand.
constexpr float kWheelDiameter = 800.0f;

Color SegmentColor(SpinReward reward) {
  switch (reward) {
    case SpinReward::SKIN:
      return kPurple;
    case SpinReward::SMALL_MONEY:
      return palette::kBlue;
    case SpinReward::MONEY:
      return palette::kGreen;
    case SpinReward::BIG_MONEY:
      return palette::kOrange;
  }
  // The switch covers the four prizes. This return serves a value outside the enum, which would
  // otherwise run off the end of the function.
  return palette::kBlue;
}

// `anchor` is a fraction of the parent's rectangle, with {0.5, 0.5} its centre and {1, 1} its top
// right corner, and `offset` shifts the node from there.
sw::GameObject* Node(sw::GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                     Vector2 offset = {}) {
  sw::GameObject* go = sw::GameObject::Create(name, parent->transform());
  go->AddComponent<sw::RectTransform>()->Place(anchor, size, offset);
  return go;
}

// Uses the same sign as SpinWheel::ApplyRotation, clockwise being negative z, so angles here and
// the wheel's own angle can be compared directly.
void Turn(sw::GameObject* go, float clockwiseDegrees) {
  go->transform()->SetLocalEulerAngles({0, 0, -clockwiseDegrees});
}

sw::Text* InkLabel(sw::GameObject* parent, const std::string& text, Vector2 anchor, Vector2 size, Vector2 offset,
                   float fontSize) {
  sw::Text* t = Label(parent, text, anchor, size, offset, fontSize, palette::kInk, 0.0f);
  t->shadowOffset = {};
  return t;
}

// A cream card with an ink border and a title ribbon across its top.
sw::GameObject* Card(sw::GameObject* content, Vector2 size, Vector2 offset, const char* titleKey, Color ribbonColor) {
  // Built back to front: shadow, face, then ribbon. What callers add to the returned card later
  // lies over all three.
  sw::GameObject* card = Node(content, "Card", {0.5f, 0.5f}, size, offset);
  DropShadow(card, {0.5f, 0.5f}, size, {0, -16}, 64, 40, 0.4f);
  UIImage* face = Shape(card, {0.5f, 0.5f}, size, {}, palette::kPanel, 64, "Face");
  face->borderWidth = 10;
  face->borderColor = palette::kInk;
  UIImage* ribbon = Shape(card, {0.5f, 1.0f}, {size.x - 120, 160}, {0, 0}, ribbonColor, 50, "Ribbon");
  ribbon->gradient = 0.3f;
  ribbon->borderWidth = 8;
  ribbon->borderColor = palette::kInk;
  ribbon->raycastTarget = false;
  // The title keeps clear of the close button on the card's corner.
  Localize(Label(ribbon->gameObject(), "", {0.5f, 0.5f}, {size.x - 300, 120}, {0, 4}, 96, Color::white(), 0.13f),
           titleKey);
  return card;
}

// A big button with an optional icon left of its caption; `group` is shown
// and hidden as a whole.
SizeButton* BigButton(sw::GameObject* group, const char* key, Vector2 size, Vector2 offset, Color face,
                      bool videoIcon) {
  SizeButton* button = PressButton(group, "", {0.5f, 0.5f}, size, offset, face);
  sw::GameObject* body = button->gameObject();
  // Traced for a 620 x 190 button with an icon: the icon is 110.2 wide and centred at x = -210.8,
  // so it ends near -156. The caption moves right by 60.6 and loses twice that in width, 496 down
  // to 374.8. It therefore starts near -127, clear of the icon, and still ends at 248 as it would
  // without one.
  const float iconSize = size.y * 0.58f;
  const float textShift = videoIcon ? iconSize * 0.55f : 0.0f;
  if (videoIcon) Icon(body, sw::Icon::Video, {0.5f, 0.5f}, {iconSize, iconSize}, {-size.x * 0.5f + iconSize * 0.9f, 2});
  sw::Text* caption = Label(body, "", {0.5f, 0.5f}, {size.x * 0.8f - textShift * 2, size.y * 0.7f}, {textShift, 4},
                            size.y * 0.48f, Color::white(), 0.12f);
  caption->shadowOffset = {};
  Localize(caption, key);
  return button;
}

void BuildWheel(sw::GameObject* parent, Vector2 offset, SpinWheelPopUpView* view, const SpinWheelPopUpModel& model) {
  const float d = kWheelDiameter;
  // This root stands still. Only the disc below it turns, so whatever must not rotate (rim, hub,
  // pointer) is parented here.
  sw::GameObject* wheelRoot = Node(parent, "Wheel", {0.5f, 0.5f}, {d + 80, d + 80}, offset);
  DropShadow(wheelRoot, {0.5f, 0.5f}, {d + 60, d + 60}, {0, -14}, (d + 60) * 0.5f, 40, 0.45f);
  // Stacked discs make the rim: 860 ink, 836 gold and the 800 wheel on top leave an ink ring 12
  // wide and a gold one 18 wide.
  UIImage* rim = Shape(wheelRoot, {0.5f, 0.5f}, {d + 60, d + 60}, {}, palette::kInk, (d + 60) * 0.5f, "Rim");
  rim->raycastTarget = false;
  UIImage* rimGlow = Shape(wheelRoot, {0.5f, 0.5f}, {d + 36, d + 36}, {}, palette::kGold, (d + 36) * 0.5f, "RimGold");
  rimGlow->gradient = 0.35f;
  rimGlow->raycastTarget = false;

  // The disc that turns: one wedge per segment, its prize on it.
  sw::GameObject* disc = Node(wheelRoot, "Disc", {0.5f, 0.5f}, {d, d});
  auto* wheel = disc->AddComponent<SpinWheel>();
  // The disc turns itself, carrying its wedges, spokes, pegs and prizes along as children.
  wheel->wheelRect = disc->GetComponent<sw::RectTransform>();
  // The list that colours and labels the wedges below is also the one that pays, so picture and
  // prize agree. Changing one without the other would show a prize the player does not get.
  wheel->segments = kSegments;
  // At the popup's spin speed of 10 this makes 540 degrees per second, one and a half turns, or 12
  // segment clicks a second with eight segments.
  wheel->degreesPerSecond = 54.0f;
  // The wheel's model is not set here: the view's Initialize passes it on through this reference.
  view->wheelAnimator = wheel;

  const int n = static_cast<int>(kSegments.size());
  const float step = 360.0f / n;
  for (int i = 0; i < n; ++i) {
    // Each wedge is a whole disc of which only 1/n is filled, clockwise from the top, so it needs
    // only turning into place.
    UIImage* wedge =
        Shape(disc, {0.5f, 0.5f}, {d, d}, {}, SegmentColor(kSegments[i]), d * 0.5f, "Segment" + std::to_string(i));
    wedge->fillMethod = sw::FillMethod::Radial360;
    wedge->fillOrigin = sw::FillOrigin::Top;
    wedge->fillClockwise = true;
    wedge->SetFillAmount(1.0f / n);
    wedge->gradient = (i % 2 == 0) ? 0.12f : -0.05f;
    wedge->raycastTarget = false;
    // Turned back by half a step so that the wedge is centred on its angle, as SegmentAt expects.
    // With eight segments wedge 0 spans -22.5 to 22.5 degrees and wedge 3 spans 112.5 to 157.5.
    Turn(wedge->gameObject(), i * step - step * 0.5f);
  }
  // A second loop, so that spokes and prizes come after all the wedges. In a single loop the next
  // wedge would cover half of the spoke just drawn.
  for (int i = 0; i < n; ++i) {
    // A white spoke on each boundary and a peg on the rim.
    sw::GameObject* spoke = Node(disc, "Spoke" + std::to_string(i), {0.5f, 0.5f}, {d, d});
    // The boundary after segment i: 22.5 degrees for the first spoke, 337.5 for the eighth.
    Turn(spoke, i * step + step * 0.5f);
    // The line is 400 long and centred 200 above the middle, so it runs from the centre to the
    // edge. Turning its full-size parent swings it about the wheel's centre.
    Shape(spoke, {0.5f, 0.5f}, {10, d * 0.5f}, {0, d * 0.25f}, Color::white().WithAlpha(0.9f), 5, "Line")
        ->raycastTarget = false;
    UIImage* peg = Shape(spoke, {0.5f, 0.5f}, {34, 34}, {0, d * 0.5f + 4}, Color::white(), 17, "Peg");
    peg->borderWidth = 5;
    peg->borderColor = palette::kInk;
    peg->raycastTarget = false;

    // The prize, upright when its segment is under the pointer.
    sw::GameObject* prize = Node(disc, "Prize" + std::to_string(i), {0.5f, 0.5f}, {d, d});
    // Prize 3 sits at 135 degrees and comes upright at the top after the wheel turns 225.
    // SegmentAt(225) gives -202.5, wrapped to 157.5, and 157.5 / 45 floors to 3, the same segment.
    Turn(prize, i * step);
    const SpinReward reward = kSegments[i];
    if (reward == SpinReward::SKIN) {
      UIImage* badge = Shape(prize, {0.5f, 0.5f}, {150, 150}, {0, d * 0.33f}, Color::white(), 75, "SkinDisc");
      badge->borderWidth = 6;
      badge->borderColor = palette::kInk;
      badge->raycastTarget = false;
      Icon(badge->gameObject(), sw::Icon::SkinCrown, {0.5f, 0.5f}, {118, 118}, {0, 2})->SetColor(kPurple);
    } else {
      // The amounts are read once, while building. Rewards changed on the model afterwards would
      // be paid but not shown on the wheel.
      const int coins = reward == SpinReward::SMALL_MONEY ? model.smallMoneyReward
                        : reward == SpinReward::MONEY     ? model.normalMoneyReward
                                                          : model.bigMoneyReward;
      const float iconSize = reward == SpinReward::BIG_MONEY ? 120.0f : reward == SpinReward::MONEY ? 104.0f : 90.0f;
      Icon(prize, sw::Icon::Coin, {0.5f, 0.5f}, {iconSize, iconSize}, {0, d * 0.37f});
      Label(prize, std::to_string(coins), {0.5f, 0.5f}, {170, 76}, {0, d * 0.24f}, 68, Color::white(), 0.14f);
    }
  }

  // The hub and the pointer stay put.
  UIImage* hub = Shape(wheelRoot, {0.5f, 0.5f}, {150, 150}, {}, palette::kGold, 75, "Hub");
  hub->borderWidth = 10;
  hub->borderColor = palette::kInk;
  hub->gradient = 0.4f;
  hub->raycastTarget = false;
  Icon(hub->gameObject(), sw::Icon::Star, {0.5f, 0.5f}, {80, 80}, {0, 2});

  // Created after the disc, so it lies over the rim, and anchored to the root's top, where
  // SpinWheel takes its zero angle.
  sw::GameObject* pointer = Node(wheelRoot, "Pointer", {0.5f, 1.0f}, {120, 150}, {0, -34});
  UIImage* tipShadow = Shape(pointer, {0.5f, 0.5f}, {86, 86}, {0, -22}, palette::kInk, 12, "TipRim");
  // A square turned by 45 degrees stands on its corner, which forms the point. This larger ink
  // square outlines the red one in front, and the knob covers their upper part.
  Turn(tipShadow->gameObject(), 45);
  tipShadow->raycastTarget = false;
  UIImage* tip = Shape(pointer, {0.5f, 0.5f}, {66, 66}, {0, -18}, kRed, 8, "Tip");
  Turn(tip->gameObject(), 45);
  tip->raycastTarget = false;
  UIImage* knob = Shape(pointer, {0.5f, 0.5f}, {96, 96}, {0, 22}, kRed, 48, "Knob");
  knob->borderWidth = 9;
  knob->borderColor = palette::kInk;
  knob->gradient = 0.35f;
  knob->raycastTarget = false;
  // GetParticlesWorldPosition starts from this rectangle, so the view's particle position is at
  // the pointer.
  view->particlesSource = pointer->GetComponent<sw::RectTransform>();
}

SizeButton* CloseButton(sw::GameObject* card, Vector2 cardSize) {
  sw::GameObject* close = Node(card, "Close", {1.0f, 1.0f}, {130, 130}, {-36, 10});
  SizeButton* button = PressButton(close, "", {0.5f, 0.5f}, {120, 120}, {}, kRed);
  // Half of the button's 120, which makes it a circle.
  button->gameObject()->GetComponent<UIImage>()->cornerRadius = 60;
  Icon(button->gameObject(), sw::Icon::Close, {0.5f, 0.5f}, {70, 70}, {0, 2});
  (void)cardSize;
  return button;
}

}  // namespace

sw::GameObject* BuildSpinWheelPopUp(sw::Transform* parent, const PopUpSpec& spec) {
  auto shell =
      MakePopUpShell<SpinWheelPopUpController, SpinWheelPopUpModel, SpinWheelPopUpView>(parent, spec, RewardLook());
  auto* controller = shell.controller;
  auto* model = shell.model;
  auto* view = shell.view;
  // A few seconds of turning, most of it the slow run-out past the pointer.
  view->spinSpeed = 10.0f;
  // With the routine's fixed 0.25 s, full speed lasts 0.85 to 1.65 s, or 459 to 891 degrees. The
  // slow-down averages half speed and adds about 702 to 972, so a spin makes roughly 3 to 5 turns.
  view->spinTimeSMinMax = {0.6f, 1.4f};
  view->spinStopTimeSMinMax = {2.6f, 3.6f};

  const Vector2 cardSize{1000, 1560};
  sw::GameObject* card = Card(shell.content, cardSize, {0, -20}, text_keys::kWheelTitle, palette::kOrange);
  BuildWheel(card, {0, 150}, view, *model);

  sw::GameObject* closeRoot = Node(card, "CloseRoot", {0.5f, 0.5f}, cardSize);
  // Stretched over the card so that the close button, anchored to this node's top right corner,
  // lands on the card's corner. The view hides this node as a whole.
  closeRoot->GetComponent<sw::RectTransform>()->Stretch();
  controller->closeButton = CloseButton(closeRoot, cardSize);
  // A back press during a spin is still refused, by the controller's OnCloseClick.
  controller->closeOnBack = true;
  view->closeButtonRoot = closeRoot;

  sw::Text* prize = Label(card, "", {0.5f, 0.0f}, {700, 120}, {0, 380}, 110, palette::kGold, 0.16f);
  view->prizeText = prize;

  // Both button groups take the same place and size. The view's RefreshPanels shows exactly one of
  // them.
  sw::GameObject* freeGroup = Node(card, "FreeSpinButtons", {0.5f, 0.0f}, {620, 190}, {0, 180});
  controller->freeSpinButton = BigButton(freeGroup, text_keys::kFreeSpin, {620, 190}, {}, palette::kGreen, false);
  view->freeSpinButtons = freeGroup;
  sw::GameObject* adGroup = Node(card, "AdSpinButtons", {0.5f, 0.0f}, {620, 190}, {0, 180});
  controller->adSpinButton = BigButton(adGroup, text_keys::kSpin, {620, 190}, {}, palette::kBlue, true);
  view->adSpinButtons = adGroup;
  return shell.root;
}

sw::GameObject* BuildSpecialSkinPopUp(sw::Transform* parent, const PopUpSpec& spec) {
  auto shell = MakePopUpShell<SpecialSkinProgressController, SpecialSkinProgressModel, SpecialSkinProgressView>(
      parent, spec, RewardLook());
  auto* controller = shell.controller;
  auto* view = shell.view;

  const Vector2 cardSize{940, 1500};
  sw::GameObject* card = Card(shell.content, cardSize, {0, 0}, text_keys::kSpecialSkinTitle, kPurple);

  // The figure: a soft spotlight, the dark silhouette, the colour rising
  // from the feet up, and the outline over both.
  sw::GameObject* figure = Node(card, "Figure", {0.5f, 1.0f}, {700, 700}, {0, -540});
  UIImage* glow = Shape(figure, {0.5f, 0.5f}, {680, 680}, {}, Color::FromHex(0xFFE7A8), 340, "Spotlight");
  glow->softness = 40;
  glow->raycastTarget = false;
  // The three layers share one size and centre and keep their aspect, so pictures of equal
  // proportions line up. They must be made in the order shadow, colour, outline to cover each
  // other correctly.
  auto picture = [&](const char* part) {
    UIImage* image = Shape(figure, {0.5f, 0.5f}, {700, 700}, {}, Color::white(), 0, part);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
  };
  view->shadowSkinImg = picture("Shadow");
  UIImage* colored = picture("Colored");
  colored->fillMethod = sw::FillMethod::Vertical;
  colored->fillOrigin = sw::FillOrigin::Bottom;
  // Starts empty, in line with the 0% in the text below. Raising the fill uncovers the coloured
  // picture from the bottom.
  colored->SetFillAmount(0.0f);
  view->coloredSkinImg = colored;
  view->outlineSkinImg = picture("Outline");

  sw::Text* progress = InkLabel(card, "Progress 0%", {0.5f, 1.0f}, {800, 110}, {0, -975}, 92);
  view->progressText = progress;

  // Incomplete: continue. Complete: claim for an ad, or (after a while) no thanks.
  sw::GameObject* next = Node(card, "NextButtons", {0.5f, 0.0f}, {620, 190}, {0, 250});
  controller->continueButton = BigButton(next, text_keys::kContinue, {620, 190}, {}, palette::kGreen, false);
  view->nextButtonsSection = next;

  sw::GameObject* claim = Node(card, "ClaimButtons", {0.5f, 0.0f}, {700, 360}, {0, 200});
  controller->claimButton = BigButton(claim, text_keys::kClaim, {620, 190}, {0, 80}, palette::kGreen, true);
  // The decline button has a node of its own, so it can be hidden while the claim button beside it
  // stays.
  sw::GameObject* plain = Node(claim, "NoThanks", {0.5f, 0.5f}, {440, 110}, {0, -120});
  SizeButton* decline = PressButton(plain, "", {0.5f, 0.5f}, {440, 110}, {}, Color::FromHex(0xB9B2C9));
  sw::Text* declineText = InkLabel(decline->gameObject(), "", {0.5f, 0.5f}, {380, 80}, {0, 2}, 56);
  // InkLabel is used for its plain, shadowless lettering, and only its ink colour is replaced.
  declineText->SetColor(Color::white());
  Localize(declineText, text_keys::kNoThanks);
  controller->declineButton = decline;
  view->normalButton = plain;
  view->claimButtonsSection = claim;
  return shell.root;
}

ProgressPanelDisplayer* BuildProgressPanel(sw::GameObject* parent, Vector2 anchor, Vector2 size, Vector2 offset) {
  sw::GameObject* root = Node(parent, "LvlProgressPanel", anchor, size, offset);
  UIImage* back = Shape(root, {0.5f, 0.5f}, size, {}, palette::kInk.WithAlpha(0.55f), size.y * 0.5f, "Back");
  back->raycastTarget = false;
  auto* displayer = root->AddComponent<ProgressPanelDisplayer>();

  constexpr int kCells = 10;
  const float pad = size.y * 0.14f;
  const float gap = std::max(4.0f, size.x * 0.012f);
  // The cells are square, limited by the height or by the width shared among ten, whichever is
  // smaller. For a 900 x 100 panel, pad is 14 and gap 10.8; height allows 72 and width 77.48, so
  // the side is 72. The row is then 817.2 wide, with cell centres from -372.6 to 372.6.
  const float cellSide = std::min(size.y - 2 * pad, (size.x - 2 * pad - gap * (kCells - 1)) / kCells);
  const float rowWidth = cellSide * kCells + gap * (kCells - 1);
  const float radius = cellSide * 0.28f;
  for (int i = 0; i < kCells; ++i) {
    const bool reward = i == kCells - 1;
    const float x = -rowWidth * 0.5f + cellSide * 0.5f + i * (cellSide + gap);
    sw::GameObject* cellGo = Node(root, "LvlCell" + std::to_string(i + 1), {0.5f, 0.5f}, {cellSide, cellSide}, {x, 0});
    // The last cell gets the reward type, held through the LvlCell base pointer so that the shared
    // fields below are set alike for both.
    LvlCell* cell = reward ? cellGo->AddComponent<LvlCellReward>() : cellGo->AddComponent<LvlCell>();
    cell->orderIndex = i;
    cell->lockedColor = Color::FromHex(0x8E82AD);
    cell->unlockedColor = palette::kGreen;

    // The highlight: a gold ring round the cell, drawn behind it.
    sw::GameObject* hover = Node(cellGo, "Current", {0.5f, 0.5f}, {cellSide, cellSide});
    UIImage* ring =
        Shape(hover, {0.5f, 0.5f}, Vector2{cellSide, cellSide} * 1.22f, {}, palette::kGold, radius * 1.25f, "Ring");
    ring->gradient = 0.3f;
    ring->raycastTarget = false;
    cell->hoverObj = hover;

    UIImage* face = Shape(cellGo, {0.5f, 0.5f}, {cellSide, cellSide}, {}, reward ? palette::kGold : cell->lockedColor,
                          radius, "Face");
    face->borderWidth = std::max(2.0f, cellSide * 0.06f);
    face->borderColor = palette::kInk;
    face->gradient = 0.2f;
    face->raycastTarget = false;
    if (reward) {
      Icon(cellGo, sw::Icon::Wheel, {0.5f, 0.5f}, Vector2{cellSide, cellSide} * 0.72f, {});
    } else {
      // Set for numbered cells only. The reward cell leaves both the background and the level text
      // empty, so code that walks the cells must allow for that.
      cell->backgroundImg = face;
      sw::Text* number = Label(cellGo, "", {0.5f, 0.5f}, Vector2{cellSide, cellSide} * 0.82f, {0, cellSide * 0.02f},
                               cellSide * 0.52f, Color::white(), 0.12f);
      number->shadowOffset = {};
      number->minFontSize = 8;
      cell->lvlText = number;
    }
    displayer->cells.push_back(cell);
  }
  // Refresh once now: a panel built on an already active screen is drawn at once.
  displayer->RefreshCells();
  return displayer;
}

NotificationIcon* AttachFreeSpinBadge(sw::GameObject* button) {
  if (!button) return nullptr;
  NotificationIcon* icon = ui_kit::NotificationBadge(button, {1.0f, 1.0f}, {-18, -18}, 76.0f);
  auto* follower = button->AddComponent<FreeSpinBadge>();
  follower->badge = icon;
  // The icon was not yet known while the component was being added, so the count is filled in here
  // rather than left for the next wallet change.
  follower->Refresh();
  return icon;
}

}  // namespace content
