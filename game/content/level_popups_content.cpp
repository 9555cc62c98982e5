#include "game/content/level_popups_content.h"

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/screens/simple_level_popups.h"
#include "game/services/ui_audio_trigger.h"
#include "game/ui/ui_animations.h"
#include "game/ui/ui_kit.h"

namespace content {

namespace {

using namespace ui_kit;
using sw::Color;
using sw::UIImage;
using sw::Vector2;
using Prority = PopUpManager::PopUpPrority;

constexpr int kPopUpSortOrder = 100;

// Priorities: each popup displaces the one it is opened from. The start
// screen is the floor; the shop, settings and the reward dialog open over
// it; the wheel opens over the reward dialog; the win screen displaces the
// special-skin screen and the start screen displaces the win screen.
constexpr Prority kStartPrority = PopUpManager::NORMAL;
constexpr Prority kWinPrority = PopUpManager::NORMAL;
constexpr Prority kLosePrority = PopUpManager::NORMAL;
constexpr Prority kSkinPrority = PopUpManager::NORMAL;
constexpr Prority kShopPrority = PopUpManager::MEDIUM;
constexpr Prority kSettingsPrority = PopUpManager::MEDIUM;
constexpr Prority kRewardPrority = PopUpManager::MEDIUM;
constexpr Prority kWheelPrority = PopUpManager::HIGH;

enum class Motion { Fade, Pop };

void Dim(sw::GameObject* parent) {
  UIImage* dim = Shape(parent, {0.5f, 0.5f}, {1080, 1920}, {}, Color(0.1f, 0.06f, 0.2f, 0.45f), 0, "Dim");
  dim->gameObject()->GetComponent<sw::RectTransform>()->Stretch(-40, -40, -40, -40);
}

struct Shell {
  sw::GameObject* root;
  sw::GameObject* content;  // what the animations scale
};

// The popup's root: canvas, canvas group, controller, model, view and its
// enter and exit animations, with a stretched content node under it (over
// the dimmed backdrop, which fades but does not scale).
template <typename T>
Shell MakeShell(sw::Transform* parent, const char* name, Prority prority, Motion motion, bool dim) {
  sw::GameObject* root = MakeCanvas(name, kPopUpSortOrder);
  if (parent) root->transform()->SetParent(parent, false);
  auto* group = root->AddComponent<sw::CanvasGroup>();
  auto* controller = root->AddComponent<T>();
  controller->prority = prority;
  controller->popUpCanvas = root->GetComponent<sw::Canvas>();
  controller->popUpCanvasGroup = group;
  controller->model = root->AddComponent<SimplePopUpModel>();
  controller->view = root->AddComponent<SimplePopUpView>();

  if (dim) Dim(root);
  sw::GameObject* content = sw::GameObject::Create("Content", root->transform());
  auto* rect = content->AddComponent<sw::RectTransform>();
  rect->Stretch(0, 0, 0, 0);

  if (motion == Motion::Fade) {
    auto* in = root->AddComponent<FadeInAnimation>();
    in->rootCanvas = group;
    in->animationDurationS = 0.25f;
    auto* out = root->AddComponent<FadeOutAnimation>();
    out->rootCanvas = group;
    out->animationDurationS = 0.2f;
  } else {
    auto* in = root->AddComponent<PopInAnimation>();
    in->rootRect = rect;
    in->rootCanvas = group;
    in->startAnimationScale = {0.7f, 0.7f, 1.0f};
    in->alphaStart = 0.0f;
    in->animationDurationS = 0.25f;
    auto* out = root->AddComponent<PopOutAnimation>();
    out->rootRect = rect;
    out->rootCanvas = group;
    out->endAnimationScale = {0.8f, 0.8f, 1.0f};
    out->alphaEnd = 0.0f;
    out->animationDurationS = 0.18f;
  }
  return {root, content};
}

sw::GameObject* BuildStart(sw::Transform* parent) {
  Shell shell = MakeShell<SimpleStartPopup>(parent, kStartPopUpName, kStartPrority, Motion::Fade, false);
  auto* popup = shell.root->GetComponent<SimpleStartPopup>();
  // The level caption on a pill at the top; PLAY and a hint at the bottom.
  DropShadow(shell.content, {0.5f, 1.0f}, {560, 150}, {0, -230}, 75);
  UIImage* pill = Shape(shell.content, {0.5f, 1.0f}, {560, 150}, {0, -220}, palette::kPanel, 75, "LevelPill");
  pill->borderWidth = 8;
  pill->borderColor = palette::kInk;
  sw::Text* caption = Label(pill->gameObject(), "LEVEL 1", {0.5f, 0.5f}, {480, 110}, {0, 2}, 86, palette::kInk, 0.0f);
  caption->shadowOffset = {};
  shell.root->GetComponent<SimplePopUpView>()->caption = caption;
  popup->button = PressButton(shell.content, "PLAY", {0.5f, 0.0f}, {520, 190}, {0, 430}, palette::kGreen);
  Label(shell.content, "drag to steer the crowd", {0.5f, 0.0f}, {900, 80}, {0, 280}, 58, Color::white(), 0.12f);
  return shell.root;
}

struct PanelLook {
  const char* title;
  const char* subtitle;
  const char* buttonText;
  Color titleColor;
  Color buttonColor;
  const char* cancelText = nullptr;  // a second button, left of the first
};

template <typename T>
sw::GameObject* BuildPanel(sw::Transform* parent, const char* name, Prority prority, const PanelLook& look) {
  Shell shell = MakeShell<T>(parent, name, prority, Motion::Pop, true);
  auto* popup = shell.root->GetComponent<T>();
  DropShadow(shell.content, {0.5f, 0.5f}, {860, 760}, {0, 40}, 60, 40, 0.4f);
  UIImage* panel = Shape(shell.content, {0.5f, 0.5f}, {860, 760}, {0, 60}, palette::kPanel, 60, "Panel");
  panel->borderWidth = 10;
  panel->borderColor = palette::kInk;
  UIImage* ribbon = Shape(panel->gameObject(), {0.5f, 1.0f}, {760, 170}, {0, -40}, look.titleColor, 50, "Ribbon");
  ribbon->gradient = 0.3f;
  sw::Text* caption =
      Label(ribbon->gameObject(), look.title, {0.5f, 0.5f}, {700, 130}, {0, 4}, 96, Color::white(), 0.13f);
  shell.root->GetComponent<SimplePopUpView>()->caption = caption;
  Label(panel->gameObject(), look.subtitle, {0.5f, 0.5f}, {760, 110}, {0, 40}, 70, palette::kInk, 0.0f)
      ->shadowOffset = {};
  if (look.cancelText) {
    popup->button = PressButton(panel->gameObject(), look.buttonText, {0.5f, 0.0f}, {340, 170}, {190, 150},
                                look.buttonColor);
    popup->cancelButton = PressButton(panel->gameObject(), look.cancelText, {0.5f, 0.0f}, {340, 170}, {-190, 150},
                                      sw::Color::FromHex(0xE5484D));
  } else {
    popup->button =
        PressButton(panel->gameObject(), look.buttonText, {0.5f, 0.0f}, {520, 180}, {0, 150}, look.buttonColor);
  }
  return shell.root;
}

}  // namespace

void RegisterLevelPopUps() {
  sw::Templates::Register(kStartPopUpName, [](sw::Transform* parent) { return BuildStart(parent); });
  sw::Templates::Register(kWinPopUpName, [](sw::Transform* parent) {
    sw::GameObject* root = BuildPanel<SimpleWinPopup>(
        parent, kWinPopUpName, kWinPrority,
        {"LEVEL COMPLETE!", "Your crowd made it!", "NEXT", palette::kOrange, palette::kGreen});
    root->AddComponent<UIOnEnableAudioTrigger>()->label = AudioLabel::WIN;  // the win jingle
    return root;
  });
  sw::Templates::Register(kLosePopUpName, [](sw::Transform* parent) {
    return BuildPanel<SimpleLosePopup>(
        parent, kLosePopUpName, kLosePrority,
        {"CROWD LOST", "Try another way through.", "TRY AGAIN", sw::Color::FromHex(0xE5484D), palette::kBlue});
  });
  sw::Templates::Register(kSettingsPopUpName, [](sw::Transform* parent) {
    return BuildPanel<SimpleSettingsPopup>(parent, kSettingsPopUpName, kSettingsPrority,
                                           {"SETTINGS", "Sound and vibration", "CLOSE", palette::kBlue, palette::kGreen});
  });
  sw::Templates::Register(kShopPopUpName, [](sw::Transform* parent) {
    return BuildPanel<SimpleShopPopup>(parent, kShopPopUpName, kShopPrority,
                                       {"SKINS", "New looks for your crowd", "CLOSE", palette::kOrange, palette::kGreen});
  });
  sw::Templates::Register(kSkinPopUpName, [](sw::Transform* parent) {
    return BuildPanel<SimpleSpecialSkinPopup>(
        parent, kSkinPopUpName, kSkinPrority,
        {"SPECIAL SKIN", "A little closer to your new skin!", "CLOSE", palette::kGold, palette::kGreen});
  });
  sw::Templates::Register(kWheelPopUpName, [](sw::Transform* parent) {
    return BuildPanel<SimpleWheelPopup>(parent, kWheelPopUpName, kWheelPrority,
                                        {"SPIN WHEEL", "Spin for a prize", "CLOSE", palette::kGold, palette::kGreen});
  });
  sw::Templates::Register(kInfoRewardPopUpName, [](sw::Transform* parent) {
    return BuildPanel<SimpleRewardPopup>(
        parent, kInfoRewardPopUpName, kRewardPrority,
        {"REWARD", "Ten levels done: a free spin!", "OK", palette::kGold, palette::kGreen, "CANCEL"});
  });
}

}  // namespace content
