/*
 * Shows one toast at a time in a pill whose opacity follows a timer. Awake builds the pill hidden,
 * OnEnable routes toast events into Show, and Update advances shownFor_, where a negative value
 * means nothing is showing.
 */
#include "game/ui/toast_overlay.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/services/toast_strategy.h"
#include "game/ui/ui_kit.h"

namespace {
constexpr float kFadeSeconds = 0.25f;
}

void ToastOverlay::Awake() {
  gameObject()->AddComponent<sw::Canvas>()->sortOrder = 900;
  sw::GameObject* pill = sw::GameObject::Create("Toast", transform());
  pill->AddComponent<sw::RectTransform>()->Place({0.5f, 0.0f}, {860, 130}, {0, 260});
  group_ = pill->AddComponent<sw::CanvasGroup>();
  group_->SetAlpha(0.0f);
  // The pill lies over other screens and must not catch touches meant for them.
  group_->SetBlocksRaycasts(false);
  sw::UIImage* back = pill->AddComponent<sw::UIImage>(sw::Color(0.12f, 0.1f, 0.2f, 0.85f));
  back->cornerRadius = 65;
  back->raycastTarget = false;
  text_ = ui_kit::Label(pill, "", {0.5f, 0.5f}, {800, 100}, {0, 0}, 52, sw::Color::white(), 0.0f);
}

void ToastOverlay::OnEnable() {
  toasts_ = DummyToast::OnToastShown().Subscribe([this](std::string message) { Show(message); });
}

void ToastOverlay::OnDisable() { toasts_.Disconnect(); }

// A message that arrives while another is up replaces it and restarts the timer, fade-in included;
// nothing is queued.
void ToastOverlay::Show(const std::string& message) {
  message_ = message;
  shownFor_ = 0.0f;
  if (text_) text_->SetText(message);
}

bool ToastOverlay::IsShowing() const { return shownFor_ >= 0.0f; }

void ToastOverlay::Update() {
  if (shownFor_ < 0.0f || !group_) return;
  shownFor_ += sw::Time::unscaledDeltaTime();
  float fadeIn = shownFor_ / kFadeSeconds;
  float fadeOut = (kShowSeconds - shownFor_) / kFadeSeconds;
  // The lower ramp wins: 0.125 s after showing and 0.125 s before the end both give 0.5.
  group_->SetAlpha(std::min(fadeIn, fadeOut));
  if (shownFor_ >= kShowSeconds) {
    shownFor_ = -1.0f;
    group_->SetAlpha(0.0f);
  }
}
