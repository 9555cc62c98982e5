// The game's look, shared by every screen: rounded shapes with soft
// shadows, outlined bold labels, chunky buttons. Sizes are canvas units of
// the 1080x1920 reference.
#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/ui/sprite_atlas.h"

namespace sw {
class GameObject;
class RectTransform;
class UIImage;
class Text;
}  // namespace sw
class ButtonBase;
class SizeButton;

namespace ui_kit {

namespace palette {
inline constexpr sw::Color kInk = sw::Color::FromHex(0x3A2A5C);    // outlines and dark text
inline constexpr sw::Color kPanel = sw::Color::FromHex(0xFFF6E5);  // cream panels
inline constexpr sw::Color kOrange = sw::Color::FromHex(0xFF8A3D);
inline constexpr sw::Color kGreen = sw::Color::FromHex(0x4CD964);
inline constexpr sw::Color kBlue = sw::Color::FromHex(0x3D8BFF);
inline constexpr sw::Color kGold = sw::Color::FromHex(0xFFC23D);
inline constexpr sw::Color kSkyTop = sw::Color::FromHex(0x58C8FF);
inline constexpr sw::Color kSkyBottom = sw::Color::FromHex(0xB8ECFF);
inline constexpr sw::Color kTrack = sw::Color::FromHex(0x5B4A80);
}  // namespace palette

/// A full-screen canvas object with the given sort order (higher draws on top).
sw::GameObject* MakeCanvas(const std::string& name, int sortOrder);
/// A rounded rectangle pinned at `anchor` of `parent`.
sw::UIImage* Shape(sw::GameObject* parent, sw::Vector2 anchor, sw::Vector2 size, sw::Vector2 offset, sw::Color color,
                   float radius, const std::string& name = "Shape");
/// A soft dark copy of a shape, a little lower: its shadow.
sw::UIImage* DropShadow(sw::GameObject* parent, sw::Vector2 anchor, sw::Vector2 size, sw::Vector2 offset, float radius,
                        float blur = 24, float alpha = 0.3f);
/// Bold outlined text that shrinks to fit its box.
sw::Text* Label(sw::GameObject* parent, const std::string& text, sw::Vector2 anchor, sw::Vector2 size,
                sw::Vector2 offset, float fontSize, sw::Color color = sw::Color::white(), float outline = 0.12f);
sw::UIImage* Icon(sw::GameObject* parent, sw::Icon icon, sw::Vector2 anchor, sw::Vector2 size, sw::Vector2 offset);
/// How a click button answers a press (see ClickButton).
struct PressStyle {
  float pressedScale = 0.93f;  // the face's scale while held
  float inDurationS = 0.08f;
  float outDurationS = 0.12f;
  bool dimsWhenDisabled = false;  // a canvas group on the face: it dims while not interactable
};
/// Makes `face` (a UI object) the game's click button: a SizeButton that
/// shrinks it while held, and the click sound on every click.
SizeButton* ClickButton(sw::GameObject* face, const PressStyle& style = {});
/// The click sound on every click of `button`.
void AddClickSound(ButtonBase* button);
/// Shadow, darker rim, gradient face and a label: the game's button, a
/// ClickButton whose face and label shrink on a press.
SizeButton* PressButton(sw::GameObject* parent, const std::string& text, sw::Vector2 anchor, sw::Vector2 size,
                        sw::Vector2 offset, sw::Color face);
/// The dark veil behind a popup, reaching a little past every edge.
sw::UIImage* Dim(sw::GameObject* popUpRoot, float alpha);
/// A popup's pop in and out: `content` grows from `inScale` and shrinks to
/// `outScale` while the root's canvas group fades in and out.
void AddPopAnimations(sw::GameObject* popUpRoot, sw::RectTransform* content, float inScale, float outScale,
                      float inDurationS = 0.25f, float outDurationS = 0.18f);
/// A progress bar: the track and its horizontally filled bar (returned).
sw::UIImage* ProgressBar(sw::GameObject* parent, sw::Vector2 anchor, sw::Vector2 size, sw::Vector2 offset,
                         sw::Color fill = palette::kGold);

}  // namespace ui_kit
