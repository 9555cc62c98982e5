/*
 * Shows one message at a time in a pill built once in Awake and afterwards only moved, retexted
 * and faded. Show restarts the clock in shownFor_, and Update advances it, sets the opacity from
 * it and places the pill afresh each frame until the time is up. A negative clock means hidden and
 * makes Update return early.
 */
#include "game/ui/toast_overlay.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/services/toast_strategy.h"
#include "game/ui/banner_safe_area.h"
#include "game/ui/ui_buttons.h"
#include "game/ui/ui_kit.h"

namespace {
constexpr float kFadeSeconds = 0.25f;
constexpr sw::Vector2 kPillSize{860, 130};
constexpr float kLowestY = 260.0f;  // the pill's centre above the bottom (or the banner), canvas units
constexpr float kStepY = 30.0f;

// The comparisons are strict, so rectangles that merely share an edge do not overlap and the pill
// may touch a button.
bool Overlap(const sw::Rect& a, const sw::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}
}  // namespace

void ToastOverlay::Awake() {
  gameObject()->AddComponent<sw::Canvas>()->sortOrder = 900;
  sw::GameObject* pill = sw::GameObject::Create("Toast", transform());
  pill_ = pill->AddComponent<sw::RectTransform>();
  pill_->Place({0.5f, 0.0f}, kPillSize, {0, kLowestY});
  group_ = pill->AddComponent<sw::CanvasGroup>();
  group_->SetAlpha(0.0f);
  // Neither the group nor the image takes pointer input, so a tap on the pill reaches the screen
  // below.
  group_->SetBlocksRaycasts(false);
  sw::UIImage* back = pill->AddComponent<sw::UIImage>(sw::Color(0.12f, 0.1f, 0.2f, 0.85f));
  // Half the pill's height of 130, which makes its ends full half circles.
  back->cornerRadius = 65;
  back->raycastTarget = false;
  text_ = ui_kit::Label(pill, "", {0.5f, 0.5f}, {800, 100}, {0, 0}, 52, sw::Color::white(), 0.0f);
}

void ToastOverlay::OnEnable() {
  toasts_ = DummyToast::OnToastShown().Subscribe([this](std::string message) { Show(message); });
}

void ToastOverlay::OnDisable() { toasts_.Disconnect(); }

// There is no queue: a new message replaces the one showing and fades in from the start.
void ToastOverlay::Show(const std::string& message) {
  message_ = message;
  shownFor_ = 0.0f;
  if (text_) text_->SetText(message);
  PlaceClear();
}

void ToastOverlay::PlaceClear() {
  sw::RectTransform* pill = pill_.Get();
  const sw::Canvas* canvas = GetComponent<sw::Canvas>();
  // A canvas without a positive scale cannot turn pixels into units; the division below would
  // fail.
  if (!pill || !canvas || canvas->scaleFactor() <= 0.0f) return;
  std::vector<sw::Rect> keepClear;
  std::vector<ButtonBase*> buttons;
  sw::FindObjectsOfType(buttons);
  for (const ButtonBase* b : buttons) {
    if (!b->IsInteractable() || !b->gameObject()->activeInHierarchy()) continue;
    if (const auto* rect = b->GetComponent<sw::RectTransform>()) keepClear.push_back(rect->screenRect());
  }
  // The banner height comes in pixels, the pill's place in canvas units. At a scale of 1.5, a 150
  // pixel banner takes 100 units and the search starts at 360.
  const float bannerUnits = BannerSafeArea::BannerHeightPx() / canvas->scaleFactor();
  const float top = canvas->size().y - kPillSize.y;
  float y = kLowestY + bannerUnits;
  for (; y <= top; y += kStepY) {
    // The pill is really moved to each candidate height, because its screen rectangle, comparable
    // with those of the buttons, follows from its place. The first clear height is kept.
    pill->Place({0.5f, 0.0f}, kPillSize, {0, y});
    const sw::Rect at = pill->screenRect();
    if (std::none_of(keepClear.begin(), keepClear.end(), [&](const sw::Rect& r) { return Overlap(at, r); })) return;
  }
  // Buttons from bottom to top: the lowest place it was meant for.
  pill->Place({0.5f, 0.0f}, kPillSize, {0, kLowestY + bannerUnits});
}

bool ToastOverlay::IsShowing() const { return shownFor_ >= 0.0f; }

void ToastOverlay::Update() {
  if (shownFor_ < 0.0f || !group_) return;
  // Unscaled time lets the toast run out even while the game's time is stopped.
  shownFor_ += sw::Time::unscaledDeltaTime();
  PlaceClear();  // the screen below may change while the toast shows
  float fadeIn = shownFor_ / kFadeSeconds;
  float fadeOut = (kShowSeconds - shownFor_) / kFadeSeconds;
  // The lower ramp wins: at 0.125 seconds the fade in gives 0.5, at 1.9 seconds the fade out gives
  // 0.4.
  group_->SetAlpha(std::min(fadeIn, fadeOut));
  if (shownFor_ >= kShowSeconds) {
    shownFor_ = -1.0f;
    group_->SetAlpha(0.0f);
  }
}
