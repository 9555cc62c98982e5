#include "game/screens/start_screen_content.h"

#include "game/rewards/wheel_content.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/localization/language_manager.h"
#include "game/localization/localized_label.h"
#include "game/localization/text_keys.h"
#include "game/screens/keep_clear_of_crowd.h"
#include "game/screens/start_shop_button.h"
#include "game/screens/start_ui_pop_up_controller.h"
#include "game/screens/start_ui_pop_up_model.h"
#include "game/screens/start_ui_pop_up_view.h"
#include "game/ui/pop_up_shell.h"
#include "game/ui/ui_buttons.h"
#include "game/ui/ui_kit.h"

namespace content {

namespace {

using namespace ui_kit;
using sw::Color;
using sw::UIImage;
using sw::Vector2;

// The upgrade economy. An early level pays some 60 to 250 coins (15 to 25
// on the road and a win reward that grows with the crowd left), so the first
// level buys the cheaper upgrade, and with the prices growing by their base
// per level an upgrade stays within reach every level or two early on (the
// automatic player buys 8 to 10 in the first ten levels); the bigger crowd
// and the income they buy make later levels pay more.
struct Economy {
  int startUnitsMod = 2;        // units per start-units upgrade (3 at the start: +2 shows)
  int incomeMod = 10;           // percent per income upgrade
  int startUnitsPriceMod = 50;  // 50, 100, 150, ...
  int incomePriceMod = 60;      // 60, 120, 180, ...
};
constexpr Economy kEconomy;

const Color kCardAd = Color::FromHex(0x8FC3FF);  // an upgrade offered for an ad
const Color kCardAdRim = Color::FromHex(0x2F5FB3);
const Color kRoundFace = Color::FromHex(0x3D8BFF);
const Color kDarkGlass = Color(0.1f, 0.06f, 0.2f, 0.55f);

constexpr Vector2 kCardSize{300, 340};
constexpr float kCardsY = 770;    // card centres above the bottom edge; the crowd waits below them
constexpr float kCardsGap = 340;  // between card centres
// The right column's round buttons (skins, wheel, settings) and the foot of
// the last one's caption, below the content's top.
constexpr float kColumnX = -140;  // far enough in for a caption as long as EINSTELLUNGEN
constexpr float kColumnDiameter = 136;
constexpr float kColumnY[] = {-420, -625, -830};  // each caption clear of the next button
constexpr float kCaptionGap = 32;                 // caption's middle below the button's foot
constexpr float kColumnFoot = -kColumnY[2] + kColumnDiameter * 0.5f + kCaptionGap + 24;

using Action = void (StartUIPopUpController::*)();

void Bind(ButtonBase* button, StartUIPopUpController* controller, Action action) {
  sw::Ref<StartUIPopUpController> target(controller);
  button->onClick.Subscribe([target, action] {
    if (target) (target.Get()->*action)();
  });
}

// A pressable face: shrinks while held, dims (through its canvas group) when not interactable.
SizeButton* MakePressable(UIImage* face) { return ClickButton(face->gameObject(), {0.92f, 0.08f, 0.12f, true}); }

sw::Text* InkLabel(sw::GameObject* parent, const std::string& text, Vector2 anchor, Vector2 size, Vector2 offset,
                   float fontSize) {
  sw::Text* t = Label(parent, text, anchor, size, offset, fontSize, palette::kInk, 0.0f);
  t->shadowOffset = {};
  t->raycastTarget = false;
  return t;
}

sw::Text* WhiteLabel(sw::GameObject* parent, const std::string& text, Vector2 anchor, Vector2 size, Vector2 offset,
                     float fontSize) {
  sw::Text* t = Label(parent, text, anchor, size, offset, fontSize, Color::white(), 0.14f);
  t->raycastTarget = false;
  return t;
}

struct RoundButton {
  SizeButton* button;
  UIImage* icon;
};

// A round icon button with its caption below (none when `key` is null),
// the caption wider than the button for the longer languages.
RoundButton MakeRoundButton(sw::GameObject* parent, Vector2 anchor, Vector2 offset, float diameter, Color face,
                            sw::Icon icon, const char* key, const char* name) {
  DropShadow(parent, anchor, {diameter, diameter}, offset + Vector2{0, -8}, diameter * 0.5f, 16, 0.35f);
  UIImage* body = Shape(parent, anchor, {diameter, diameter}, offset, face, diameter * 0.5f, name);
  body->gradient = 0.3f;
  body->borderWidth = 7;
  body->borderColor = palette::kInk;
  UIImage* picture = ui_kit::Icon(body->gameObject(), icon, {0.5f, 0.5f}, {diameter * 0.62f, diameter * 0.62f}, {});
  if (key) {
    // On the button, so it is part of it (it shrinks with the press too).
    sw::Text* caption = WhiteLabel(body->gameObject(), "", {0.5f, 0.0f}, {diameter + 90, 48}, {0, -kCaptionGap}, 40);
    Localize(caption, key);
  }
  return {MakePressable(body), picture};
}

struct Card {
  UIImage* body;
  SizeButton* button;
};

Card MakeCard(sw::GameObject* parent, float x, Color face, const char* name) {
  DropShadow(parent, {0.5f, 0.0f}, kCardSize, {x, kCardsY - 12}, 44, 24, 0.35f);
  UIImage* body = Shape(parent, {0.5f, 0.0f}, kCardSize, {x, kCardsY}, face, 44, name);
  body->borderWidth = 8;
  body->borderColor = palette::kInk;
  body->gradient = 0.15f;
  return {body, MakePressable(body)};
}

// The "watch an ad" badge at the foot of a card: a video icon and FREE.
sw::GameObject* MakeAdBadge(sw::GameObject* card) {
  UIImage* badge = Shape(card, {0.5f, 0.0f}, {252, 78}, {0, 58}, palette::kOrange, 39, "AdBadge");
  badge->gradient = 0.3f;
  badge->borderWidth = 5;
  badge->borderColor = palette::kInk;
  badge->raycastTarget = false;
  ui_kit::Icon(badge->gameObject(), sw::Icon::Video, {0.0f, 0.5f}, {52, 52}, {42, 0});
  // Room for ZA DARMO and GRATUIT beside the icon.
  Localize(WhiteLabel(badge->gameObject(), "", {0.5f, 0.5f}, {166, 58}, {39, 2}, 46), text_keys::kFree);
  return badge->gameObject();
}

struct UpgradeParts {
  StartShopButton* shop;
  SizeButton* button;
  sw::Text* price;
  sw::Text* lvl;
};

UpgradeParts MakeUpgradeCard(sw::GameObject* parent, float x, sw::Icon icon, Color iconTint, const char* key,
                             const char* name) {
  Card card = MakeCard(parent, x, palette::kPanel, name);
  sw::GameObject* go = card.body->gameObject();
  sw::Text* titleText = InkLabel(go, "", {0.5f, 1.0f}, {260, 64}, {0, -50}, 56);
  Localize(titleText, key);
  ui_kit::Icon(go, icon, {0.5f, 0.5f}, {110, 110}, {0, 38})->SetColor(iconTint);
  sw::Text* lvl = InkLabel(go, "Lvl 1", {0.5f, 0.5f}, {240, 52}, {0, -38}, 46);

  // The price on a green pill with a coin; the ad badge takes its place.
  UIImage* pill = Shape(go, {0.5f, 0.0f}, {236, 78}, {0, 58}, palette::kGreen, 39, "PricePill");
  pill->gradient = 0.3f;
  pill->borderWidth = 5;
  pill->borderColor = palette::kInk;
  pill->raycastTarget = false;
  ui_kit::Icon(pill->gameObject(), sw::Icon::Coin, {0.0f, 0.5f}, {60, 60}, {46, 0});
  sw::Text* price = WhiteLabel(pill->gameObject(), "0", {0.5f, 0.5f}, {140, 60}, {28, 2}, 50);

  auto* shop = go->AddComponent<StartShopButton>();
  shop->backgroundImg = card.body;
  shop->normalBackgournSprite = {sw::Sprite(), palette::kPanel, palette::kInk};
  shop->adBackgroundSprite = {sw::Sprite(), kCardAd, kCardAdRim};
  shop->titleText = titleText;
  shop->priceText = price;
  shop->pricePanel = pill->gameObject();
  shop->adBadge = MakeAdBadge(go);
  return {shop, card.button, price, lvl};
}

// The start screen's shell: the whole 1080x1920 layout in view at any window
// shape, no veil over the road, a plain fade in and out, and the content
// (PLAY at its foot) ending above a banner ad.
PopUpShellLook StartLook() {
  PopUpShellLook look;
  look.veilAlpha = 0;
  look.bannerRoom = PopUpShellLook::BannerRoom::OnContent;
  look.entrance = PopUpShellLook::Entrance::Fade;
  look.inDurationS = 0.25f;
  look.outDurationS = 0.2f;
  return look;
}

}  // namespace

sw::GameObject* BuildStartUIPopUp(sw::Transform* parent, const PopUpSpec& spec) {
  auto shell = MakePopUpShell<StartUIPopUpController, StartUIPopUpModel, StartUIPopUpView>(parent, spec, StartLook());
  shell.model->startUnitsMod = kEconomy.startUnitsMod;
  shell.model->incomeMod = kEconomy.incomeMod;
  shell.model->startUnitsPriceMod = kEconomy.startUnitsPriceMod;
  shell.model->incomePriceMod = kEconomy.incomePriceMod;
  StartUIPopUpController* controller = shell.controller;
  StartUIPopUpView* view = shell.view;
  sw::GameObject* content = shell.content;

  // Top left: the vibration and sound switches.
  RoundButton vibration = MakeRoundButton(content, {0.0f, 1.0f}, {100, -100}, 116, kRoundFace, sw::Icon::VibrationOn,
                                          nullptr, "VibrationButton");
  Bind(vibration.button, controller, &StartUIPopUpController::ToggleVibrationState);
  RoundButton audio =
      MakeRoundButton(content, {0.0f, 1.0f}, {236, -100}, 116, kRoundFace, sw::Icon::SoundOn, nullptr, "AudioButton");
  Bind(audio.button, controller, &StartUIPopUpController::ToggleAudioState);
  view->vibrationButton = vibration.icon;
  view->vibrationOnTex = sw::SpriteAtlas::Get().Get(sw::Icon::VibrationOn);
  view->vibrationOffTex = sw::SpriteAtlas::Get().Get(sw::Icon::VibrationOff);
  view->audioButton = audio.icon;
  view->audioOnTex = sw::SpriteAtlas::Get().Get(sw::Icon::SoundOn);
  view->audioOffTex = sw::SpriteAtlas::Get().Get(sw::Icon::SoundOff);

  // Top right: the player's coins.
  UIImage* coins = Shape(content, {1.0f, 1.0f}, {340, 110}, {-205, -100}, kDarkGlass, 55, "Coins");
  coins->raycastTarget = false;
  ui_kit::Icon(coins->gameObject(), sw::Icon::Coin, {0.0f, 0.5f}, {92, 92}, {58, 0});
  view->playerCoinsText = WhiteLabel(coins->gameObject(), "0", {1.0f, 0.5f}, {220, 84}, {-126, 2}, 72);

  // The level caption, under the top row.
  DropShadow(content, {0.5f, 1.0f}, {470, 124}, {0, -262}, 62);
  UIImage* caption = Shape(content, {0.5f, 1.0f}, {470, 124}, {0, -252}, palette::kPanel, 62, "LevelPill");
  caption->borderWidth = 8;
  caption->borderColor = palette::kInk;
  caption->raycastTarget = false;
  view->lvlCaptionText = InkLabel(caption->gameObject(), "LEVEL 1", {0.5f, 0.5f}, {410, 96}, {0, 2}, 78);

  // The block of ten levels under the caption, clear of the right column; its
  // last cell is the reward, offered when the panel shows.
  content::BuildProgressPanel(content, {0.5f, 1.0f}, {690, 104}, {-40, -384});

  // The right column: skins, wheel, settings.
  RoundButton skins = MakeRoundButton(content, {1.0f, 1.0f}, {kColumnX, kColumnY[0]}, kColumnDiameter, palette::kOrange,
                                      sw::Icon::SkinCrown, text_keys::kSkins, "SkinsButton");
  Bind(skins.button, controller, &StartUIPopUpController::OnSkinsButtonClick);
  RoundButton wheel = MakeRoundButton(content, {1.0f, 1.0f}, {kColumnX, kColumnY[1]}, kColumnDiameter, palette::kGold,
                                      sw::Icon::Wheel, text_keys::kWheel, "WheelButton");
  Bind(wheel.button, controller, &StartUIPopUpController::OnWheelButtonClick);
  content::AttachFreeSpinBadge(wheel.button->gameObject());  // a free spin is waiting
  RoundButton options = MakeRoundButton(content, {1.0f, 1.0f}, {kColumnX, kColumnY[2]}, kColumnDiameter, kRoundFace,
                                        sw::Icon::Settings, text_keys::kSettings, "OptionsButton");
  Bind(options.button, controller, &StartUIPopUpController::OnOptionButtonClick);

  // The cards: start units, the one-run units boost, income; in a row that
  // rises above the crowd waiting on the road, up to the right column's foot.
  sw::GameObject* cards = sw::GameObject::Create("Cards", content->transform());
  cards->AddComponent<sw::RectTransform>()->Stretch(0, 0, 0, 0);
  auto* clear = cards->AddComponent<KeepClearOfCrowd>();
  clear->rowBottom = kCardsY - kCardSize.y * 0.5f - 12;  // the drop shadow's foot
  clear->rowTop = kCardsY + kCardSize.y * 0.5f;
  clear->topClearance = kColumnFoot + 20;
  UpgradeParts left = MakeUpgradeCard(cards, -kCardsGap, sw::Icon::SkinBasic, palette::kOrange,
                                      text_keys::kUpgradeUnits, "LeftUpgrade");
  Bind(left.button, controller, &StartUIPopUpController::BuyLeftUpgrade);
  view->leftButton = left.shop;
  view->leftPrice = left.price;
  view->leftLvlText = left.lvl;
  view->leftBuyButton = left.button;

  Card boost = MakeCard(cards, 0, palette::kGreen, "UnitsBoost");
  Bind(boost.button, controller, &StartUIPopUpController::OnOneRunUnitsBoostClick);
  sw::GameObject* boostGo = boost.body->gameObject();
  view->unitsBoostText = WhiteLabel(boostGo, "+5 UNITS", {0.5f, 1.0f}, {270, 66}, {0, -50}, 56);
  for (float dx : {-52.0f, 52.0f}) ui_kit::Icon(boostGo, sw::Icon::SkinBasic, {0.5f, 0.5f}, {92, 92}, {dx, 18});
  ui_kit::Icon(boostGo, sw::Icon::SkinBasic, {0.5f, 0.5f}, {112, 112}, {0, 6});
  MakeAdBadge(boostGo);
  view->unitsBoostButton = boost.button;

  UpgradeParts right =
      MakeUpgradeCard(cards, kCardsGap, sw::Icon::Coin, Color::white(), text_keys::kUpgradeIncome, "RightUpgrade");
  Bind(right.button, controller, &StartUIPopUpController::BuyRightUpgrade);
  view->rightButton = right.shop;
  view->rightPrice = right.price;
  view->rightLvlText = right.lvl;
  view->rightBuyButton = right.button;

  // PLAY at the bottom.
  SizeButton* play = PressButton(content, LanguageManager::EnglishText(text_keys::kPlay), {0.5f, 0.0f}, {540, 170},
                                 {0, 215}, palette::kGreen);
  play->gameObject()->SetName("PlayButton");
  if (sw::Text* label = play->gameObject()->GetComponentInChildren<sw::Text>()) Localize(label, text_keys::kPlay);
  Bind(play, controller, &StartUIPopUpController::OnGameStart);
  controller->playButton = play;
  controller->defaultButton = play;  // Enter, Space, pad A

  return shell.root;
}

}  // namespace content
