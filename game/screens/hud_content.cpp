#include "game/screens/hud_content.h"

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/effects/effects_content.h"
#include "game/localization/localized_label.h"
#include "game/localization/text_keys.h"
#include "game/screens/game_hud.h"
#include "game/ui/banner_safe_area.h"
#include "game/ui/canvas_expand_fit.h"
#include "game/ui/ui_buttons.h"
#include "game/ui/ui_kit.h"

namespace content {

namespace {

using namespace ui_kit;
using sw::Color;
using sw::UIImage;
using sw::Vector2;

constexpr int kHudSortOrder = 5;  // over the world, under every popup
const Color kFreezeBlue = Color::FromHex(0x3DB8FF);
const Color kRefreshFace = Color::FromHex(0x7A5CC8);

// Everything in one table, so the HUD's look is read in one place. Canvas
// units of the 1080x1920 reference, measured from the anchor named.
struct HudLayout {
  // Top left: the coin pill.
  Vector2 coinPill{300, 110}, coinPillAt{190, -100};
  Vector2 coinIcon{96, 96}, coinIconAt{100, -100};
  Vector2 coinLabel{180, 96}, coinLabelAt{240, -100};
  // Top right: the refresh button.
  Vector2 refresh{120, 120}, refreshAt{-100, -100};
  // Top centre, below: current level, bar, next level.
  float progressY = -250;
  Vector2 bar{500, 46};
  float circle = 112;
  float circleX = 316;
  // Bottom centre: the freeze offer.
  Vector2 freeze{460, 160}, freezeAt{0, 330};  // above a banner ad: the content ends there
} constexpr kLayout;

// A round button with an icon: shadow, rim and face, the face shrinking on a
// press, the click sound on every click.
SizeButton* RoundIconButton(sw::GameObject* parent, sw::Icon icon, Vector2 anchor, Vector2 size, Vector2 offset,
                            Color face, const char* name) {
  const float radius = size.y * 0.5f;
  DropShadow(parent, anchor, size, offset + Vector2{0, -10}, radius, 18, 0.35f);
  UIImage* rim =
      Shape(parent, anchor, size, offset + Vector2{0, -8}, Color::Lerp(face, Color::black(), 0.3f), radius, "Rim");
  rim->raycastTarget = false;
  UIImage* body = Shape(parent, anchor, size, offset, face, radius, name);
  body->gradient = 0.25f;
  body->borderWidth = 5;
  body->borderColor = palette::kInk;
  Icon(body->gameObject(), icon, {0.5f, 0.5f}, size * 0.62f, {0, 2});
  return ClickButton(body->gameObject(), {0.9f});
}

// A level number in a ringed disc at one end of the progress bar.
sw::Text* LevelCircle(sw::GameObject* parent, float x, Color face, Color ink, const char* name) {
  const Vector2 anchor{0.5f, 1.0f};
  const Vector2 size{kLayout.circle, kLayout.circle};
  const Vector2 at{x, kLayout.progressY};
  DropShadow(parent, anchor, size, at + Vector2{0, -6}, kLayout.circle * 0.5f, 16, 0.3f);
  UIImage* disc = Shape(parent, anchor, size, at, face, kLayout.circle * 0.5f, name);
  disc->borderWidth = 8;
  disc->borderColor = palette::kInk;
  disc->gradient = 0.2f;
  disc->raycastTarget = false;
  sw::Text* label = Label(disc->gameObject(), "1", {0.5f, 0.5f}, size * 0.72f, {0, 2}, 64, ink, 0.0f);
  label->shadowOffset = {};
  label->raycastTarget = false;
  return label;
}

// The coin count on a dark pill, the coin icon carrying the coin flights' target.
sw::Text* CoinPill(sw::GameObject* parent) {
  const Vector2 anchor{0.0f, 1.0f};
  DropShadow(parent, anchor, kLayout.coinPill, kLayout.coinPillAt, kLayout.coinPill.y * 0.5f)->raycastTarget = false;
  UIImage* pill = Shape(parent, anchor, kLayout.coinPill, kLayout.coinPillAt, palette::kInk.WithAlpha(0.6f),
                        kLayout.coinPill.y * 0.5f, "CoinPill");
  pill->raycastTarget = false;
  UIImage* icon = Icon(parent, sw::Icon::Coin, anchor, kLayout.coinIcon, kLayout.coinIconAt);
  sw::Text* coins = Label(parent, "0", anchor, kLayout.coinLabel, kLayout.coinLabelAt, 64, Color::white(), 0.12f);
  coins->raycastTarget = false;
  BuildUIParticleDisplayer(icon->gameObject()->transform(), {0.5f, 0.5f}, kLayout.coinIcon, {0, 0});
  return coins;
}

// The freeze offer: a wide icy button with a snowflake, FREEZE and the video
// badge of a rewarded ad. Returns its root.
sw::GameObject* FreezeButton(sw::GameObject* parent, GameHudController* controller) {
  sw::GameObject* root = sw::GameObject::Create("FreezEnemyButton", parent->transform());
  root->AddComponent<sw::RectTransform>()->Place({0.5f, 0.0f}, kLayout.freeze, kLayout.freezeAt);
  const Vector2 size = kLayout.freeze;
  const Vector2 mid{0.5f, 0.5f};
  const float radius = size.y * 0.5f;
  DropShadow(root, mid, size, {0, -14}, radius, 22, 0.35f);
  UIImage* rim = Shape(root, mid, size, {0, -12}, Color::Lerp(kFreezeBlue, Color::black(), 0.3f), radius, "Rim");
  rim->raycastTarget = false;
  UIImage* body = Shape(root, mid, size, {}, kFreezeBlue, radius, "Face");
  body->gradient = 0.3f;
  body->borderWidth = 6;
  body->borderColor = palette::kInk;
  Icon(body->gameObject(), sw::Icon::Snowflake, {0.0f, 0.5f}, {110, 110}, {80, 2});
  sw::Text* label = Label(body->gameObject(), "", mid, {250, 100}, {30, 4}, 70, Color::white(), 0.13f);
  label->shadowOffset = {};
  label->raycastTarget = false;
  Localize(label, text_keys::kHudFreeze);
  // The video badge on the top right corner: the button shows a rewarded ad.
  UIImage* badge = Shape(body->gameObject(), {1.0f, 1.0f}, {96, 72}, {-40, -6}, palette::kGold, 22, "VideoBadge");
  badge->borderWidth = 5;
  badge->borderColor = palette::kInk;
  badge->raycastTarget = false;
  Icon(badge->gameObject(), sw::Icon::Video, mid, {60, 60}, {});

  SizeButton* button = ClickButton(body->gameObject());
  sw::Ref<GameHudController> hud(controller);
  button->onClick.Subscribe([hud] {
    if (hud) hud->OnFreezEnemyClicked();
  });
  root->SetActive(false);  // offered only by the boss fight
  return root;
}

}  // namespace

sw::GameObject* BuildGameHud(sw::Transform* parent) {
  sw::GameObject* canvas = MakeCanvas(kGameHudName, kHudSortOrder);
  if (parent) canvas->transform()->SetParent(parent, false);
  canvas->AddComponent<CanvasExpandFit>();
  auto* controller = canvas->AddComponent<GameHudController>();
  auto* model = canvas->AddComponent<GameHudModel>();
  auto* view = canvas->AddComponent<GameHudView>();
  controller->model = model;
  controller->view = view;

  // Everything sits on a node that ends at the top of a banner ad.
  sw::GameObject* content = sw::GameObject::Create("Content", canvas->transform());
  content->AddComponent<sw::RectTransform>()->Stretch(0, 0, 0, 0);
  content->AddComponent<BannerSafeArea>();

  view->coinsText = CoinPill(content);

  SizeButton* refresh = RoundIconButton(content, sw::Icon::Refresh, {1.0f, 1.0f}, kLayout.refresh, kLayout.refreshAt,
                                        kRefreshFace, "RefreshButton");
  sw::Ref<GameHudController> hud(controller);
  refresh->onClick.Subscribe([hud] {
    if (hud) hud->ResetLvl();
  });

  // The bar between the two level discs; the discs overlap its rounded ends.
  UIImage* fill = ProgressBar(content, {0.5f, 1.0f}, kLayout.bar, {0, kLayout.progressY});
  fill->raycastTarget = false;
  view->fillProgressBar = fill;
  view->currentLvlText = LevelCircle(content, -kLayout.circleX, palette::kGold, palette::kInk, "CurrentLevel");
  view->nextLvlText = LevelCircle(content, kLayout.circleX, palette::kPanel, palette::kInk, "NextLevel");

  view->freezEnemyButton = FreezeButton(content, controller);
  return canvas;
}

void RegisterHudContent() {
  sw::Templates::Register(kGameHudName, [](sw::Transform* parent) { return BuildGameHud(parent); });
}

}  // namespace content
