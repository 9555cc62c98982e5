/*
 * Builds the game's styled UI pieces as child objects, each placed by a RectTransform and given an
 * image or text component. Shape is the base step: shadows, rims, button faces, the popup veil and
 * progress bars go through it and then adjust the image it returns. PressButton stacks such pieces
 * and hands the face to ClickButton, which sets the press scaling and adds the click sound.
 * AddPopAnimations builds nothing visible; it attaches a pair of animations to an existing popup
 * root.
 */
#include "game/ui/ui_kit.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/services/ui_audio_trigger.h"
#include "game/ui/ui_animations.h"
#include "game/ui/ui_buttons.h"

namespace ui_kit {

using sw::Color;
using sw::Vector2;

sw::GameObject* MakeCanvas(const std::string& name, int sortOrder) {
  sw::GameObject* go = sw::GameObject::Create(name);
  go->AddComponent<sw::Canvas>()->sortOrder = sortOrder;
  return go;
}

sw::UIImage* Shape(sw::GameObject* parent, Vector2 anchor, Vector2 size, Vector2 offset, Color color, float radius,
                   const std::string& name) {
  sw::GameObject* go = sw::GameObject::Create(name, parent->transform());
  go->AddComponent<sw::RectTransform>()->Place(anchor, size, offset);
  sw::UIImage* image = go->AddComponent<sw::UIImage>(color);
  image->cornerRadius = radius;
  return image;
}

sw::UIImage* DropShadow(sw::GameObject* parent, Vector2 anchor, Vector2 size, Vector2 offset, float radius, float blur,
                        float alpha) {
  // The drop grows with the blur and adds to the caller's offset: the default blur of 24 lowers
  // the shadow by 12 units.
  sw::UIImage* s =
      Shape(parent, anchor, size, offset + Vector2{0, -blur * 0.5f}, Color(0.1f, 0.05f, 0.2f, alpha), radius, "Shadow");
  s->softness = blur;
  s->raycastTarget = false;
  return s;
}

sw::Text* Label(sw::GameObject* parent, const std::string& text, Vector2 anchor, Vector2 size, Vector2 offset,
                float fontSize, Color color, float outline) {
  sw::GameObject* go = sw::GameObject::Create("Label", parent->transform());
  go->AddComponent<sw::RectTransform>()->Place(anchor, size, offset);
  sw::Text* t = go->AddComponent<sw::Text>(text, fontSize);
  t->SetColor(color);
  t->outlineWidth = outline;
  t->outlineColor = palette::kInk;
  t->shadowOffset = {0, -6};
  t->autoSize = true;
  t->minFontSize = 20;
  return t;
}

sw::UIImage* Icon(sw::GameObject* parent, sw::Icon icon, Vector2 anchor, Vector2 size, Vector2 offset) {
  sw::GameObject* go = sw::GameObject::Create(sw::SpriteAtlas::IconName(icon), parent->transform());
  go->AddComponent<sw::RectTransform>()->Place(anchor, size, offset);
  sw::UIImage* image = go->AddComponent<sw::UIImage>(sw::SpriteAtlas::Get().Get(icon));
  // Icons stay out of raycasts, so one laid over a button does not take the press from it.
  image->raycastTarget = false;
  return image;
}

void AddClickSound(ButtonBase* button) {
  auto* sound = button->gameObject()->AddComponent<UIAudioTrigger>();
  sound->label = AudioLabel::UI_BUTTON_CLICK;
  // The handler keeps a Ref and tests it on each click, so a click after the sound component is
  // gone plays nothing.
  sw::Ref<UIAudioTrigger> soundRef(sound);
  button->onClick.Subscribe([soundRef] {
    if (soundRef) soundRef->PlayAudio();
  });
}

SizeButton* ClickButton(sw::GameObject* face, const PressStyle& style) {
  auto* button = face->AddComponent<SizeButton>();
  // The RectTransform is looked up, not added: `face` must already have one, as objects made by
  // Shape do.
  button->rootRect = face->GetComponent<sw::RectTransform>();
  if (style.dimsWhenDisabled) button->rootCanvasGroup = face->AddComponent<sw::CanvasGroup>();
  button->targetScale = {style.pressedScale, style.pressedScale, 1.0f};
  button->inDurationS = style.inDurationS;
  button->outDurationS = style.outDurationS;
  AddClickSound(button);
  return button;
}

SizeButton* PressButton(sw::GameObject* parent, const std::string& text, Vector2 anchor, Vector2 size, Vector2 offset,
                        Color face) {
  // Shadow and rim stay put; the face and its label shrink on a press.
  const float radius = size.y * 0.3f;
  // DropShadow adds its own half-blur drop, so the shadow ends at -14 - 10 = -24, lower than the
  // rim at -12.
  DropShadow(parent, anchor, size, offset + Vector2{0, -14}, radius, 20, 0.35f);
  sw::UIImage* rim =
      Shape(parent, anchor, size, offset + Vector2{0, -12}, Color::Lerp(face, Color::black(), 0.3f), radius, "Rim");
  rim->raycastTarget = false;
  sw::UIImage* body = Shape(parent, anchor, size, offset, face, radius, text);
  body->gradient = 0.25f;
  // Parented to the face rather than to `parent`, so it scales with the press. A face 200 units
  // tall gets a label box 160 tall and a font size of 100.
  sw::Text* label = Label(body->gameObject(), text, {0.5f, 0.5f}, size * 0.8f, {0, 4}, size.y * 0.5f);
  label->shadowOffset = {};
  label->raycastTarget = false;
  return ClickButton(body->gameObject());
}

sw::UIImage* Dim(sw::GameObject* popUpRoot, float alpha) {
  sw::UIImage* dim = Shape(popUpRoot, {0.5f, 0.5f}, {1080, 1920}, {}, Color(0.1f, 0.06f, 0.2f, alpha), 0, "Dim");
  dim->gameObject()->GetComponent<sw::RectTransform>()->Stretch(-40, -40, -40, -40);
  return dim;
}

void AddPopAnimations(sw::GameObject* popUpRoot, sw::RectTransform* content, float inScale, float outScale,
                      float inDurationS, float outDurationS) {
  // Both animations share this group. It is looked up, not created, so the root needs its
  // CanvasGroup before this call for the fades to work.
  auto* group = popUpRoot->GetComponent<sw::CanvasGroup>();
  auto* in = popUpRoot->AddComponent<PopInAnimation>();
  in->rootRect = content;
  in->rootCanvas = group;
  in->startAnimationScale = {inScale, inScale, 1.0f};
  in->alphaStart = 0.0f;
  in->animationDurationS = inDurationS;
  auto* out = popUpRoot->AddComponent<PopOutAnimation>();
  out->rootRect = content;
  out->rootCanvas = group;
  out->endAnimationScale = {outScale, outScale, 1.0f};
  out->alphaEnd = 0.0f;
  out->animationDurationS = outDurationS;
}

sw::UIImage* ProgressBar(sw::GameObject* parent, Vector2 anchor, Vector2 size, Vector2 offset, Color fill) {
  sw::UIImage* track = Shape(parent, anchor, size, offset, palette::kTrack, size.y * 0.5f, "Track");
  track->borderWidth = 6;
  track->borderColor = palette::kInk;
  // Taking 16 off each dimension leaves a margin of 8 units per side, wider than the track's
  // 6-unit border. The radius follows the reduced height to keep the ends round: a 60-unit track
  // has radius 30, its 44-unit fill radius 22. `size.y` must therefore exceed 16.
  sw::UIImage* bar =
      Shape(track->gameObject(), {0.5f, 0.5f}, size - Vector2{16, 16}, {}, fill, (size.y - 16) * 0.5f, "Fill");
  bar->gradient = 0.35f;
  bar->fillMethod = sw::FillMethod::Horizontal;
  // The bar starts empty; the caller moves it through the returned image.
  bar->SetFillAmount(0.0f);
  return bar;
}

}  // namespace ui_kit
