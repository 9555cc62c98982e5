#include "game/content/level_popups_content.h"

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/screens/simple_level_popups.h"
#include "game/services/ui_audio_trigger.h"
#include "game/ui/ui_kit.h"

namespace content {

namespace {

using namespace ui_kit;
using sw::Color;
using sw::UIImage;
using sw::Vector2;

constexpr int kPopUpSortOrder = 100;

void Dim(sw::GameObject* canvas) {
  UIImage* dim = Shape(canvas, {0.5f, 0.5f}, {1080, 1920}, {}, Color(0.1f, 0.06f, 0.2f, 0.45f), 0, "Dim");
  dim->gameObject()->GetComponent<sw::RectTransform>()->Stretch(-40, -40, -40, -40);
}

template <typename T>
sw::GameObject* BuildStart(sw::Transform* parent) {
  sw::GameObject* root = MakeCanvas(kStartPopUpName, kPopUpSortOrder);
  if (parent) root->transform()->SetParent(parent, false);
  auto* popup = root->AddComponent<T>();
  // The level caption on a pill at the top; PLAY and a hint at the bottom.
  DropShadow(root, {0.5f, 1.0f}, {560, 150}, {0, -230}, 75);
  UIImage* pill = Shape(root, {0.5f, 1.0f}, {560, 150}, {0, -220}, palette::kPanel, 75, "LevelPill");
  pill->borderWidth = 8;
  pill->borderColor = palette::kInk;
  popup->caption = Label(pill->gameObject(), "LEVEL 1", {0.5f, 0.5f}, {480, 110}, {0, 2}, 86, palette::kInk, 0.0f);
  popup->caption->shadowOffset = {};
  popup->button = GameButton(root, "PLAY", {0.5f, 0.0f}, {520, 190}, {0, 430}, palette::kGreen);
  Label(root, "drag to steer the crowd", {0.5f, 0.0f}, {900, 80}, {0, 280}, 58, Color::white(), 0.12f);
  return root;
}

template <typename T>
sw::GameObject* BuildResult(sw::Transform* parent, const char* name, const char* title, const char* subtitle,
                            const char* buttonText, Color titleColor, Color buttonColor) {
  sw::GameObject* root = MakeCanvas(name, kPopUpSortOrder);
  if (parent) root->transform()->SetParent(parent, false);
  auto* popup = root->AddComponent<T>();
  Dim(root);
  DropShadow(root, {0.5f, 0.5f}, {860, 760}, {0, 40}, 60, 40, 0.4f);
  UIImage* panel = Shape(root, {0.5f, 0.5f}, {860, 760}, {0, 60}, palette::kPanel, 60, "Panel");
  panel->borderWidth = 10;
  panel->borderColor = palette::kInk;
  UIImage* ribbon = Shape(panel->gameObject(), {0.5f, 1.0f}, {760, 170}, {0, -40}, titleColor, 50, "Ribbon");
  ribbon->gradient = 0.3f;
  popup->caption = Label(ribbon->gameObject(), title, {0.5f, 0.5f}, {700, 130}, {0, 4}, 96, Color::white(), 0.13f);
  Label(panel->gameObject(), subtitle, {0.5f, 0.5f}, {760, 110}, {0, 40}, 70, palette::kInk, 0.0f)->shadowOffset = {};
  popup->button = GameButton(panel->gameObject(), buttonText, {0.5f, 0.0f}, {520, 180}, {0, 150}, buttonColor);
  return root;
}

}  // namespace

void RegisterLevelPopUps() {
  sw::Templates::Register(kStartPopUpName, [](sw::Transform* parent) { return BuildStart<SimpleStartPopup>(parent); });
  sw::Templates::Register(kWinPopUpName, [](sw::Transform* parent) {
    sw::GameObject* root = BuildResult<SimpleWinPopup>(parent, kWinPopUpName, "LEVEL COMPLETE!", "Your crowd made it!",
                                                       "NEXT", palette::kOrange, palette::kGreen);
    root->AddComponent<UIOnEnableAudioTrigger>()->label = AudioLabel::WIN;  // the win jingle
    return root;
  });
  sw::Templates::Register(kLosePopUpName, [](sw::Transform* parent) {
    return BuildResult<SimpleLosePopup>(parent, kLosePopUpName, "CROWD LOST", "Try another way through.",
                                        "TRY AGAIN", sw::Color::FromHex(0xE5484D), palette::kBlue);
  });
}

}  // namespace content
