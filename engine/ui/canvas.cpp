/*
 * Keeps a registry of the switched-on canvases and works out their scale, size, input wait and
 * draw order. OnEnable registers a canvas with a new serial and time stamp, and OnDisable takes it
 * out again. RootCanvasesInDrawOrder filters and sorts the registry on each call, so a changed
 * sortOrder or parent counts from the next call.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace sw {

namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
uint64_t nextSerial = 0;

// Everything drawn on a canvas (and the routines of its objects) keeps the
// player's time, not the game's.
bool OnCanvas(const Object* object) {
  const GameObject* go = dynamic_cast<const GameObject*>(object);
  if (!go)
    if (const auto* component = dynamic_cast<const Component*>(object)) go = component->gameObject();
  return go && go->GetComponentInParent<Canvas>() != nullptr;
}
}  // namespace

float Canvas::ScaleFactorFor(int screenWidth, int screenHeight) const {
  if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  // Blending the logarithms makes the blend geometric: at twice the reference width, the same
  // height and match 0.5, logW is 1 and logH is 0, so the factor is 2^0.5, about 1.41, not 1.5.
  float logW = std::log2(screenWidth / referenceResolution.x);
  float logH = std::log2(screenHeight / referenceResolution.y);
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logW + (logH - logW) * match);
}

float Canvas::scaleFactor() const { return ScaleFactorFor(Screen::width(), Screen::height()); }

Vector2 Canvas::size() const {
  float sf = scaleFactor();
  return {Screen::width() / sf, Screen::height() / sf};
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

bool Canvas::isGuardingInput() const {
  return inputGuardS > 0.0f && Time::realtimeSinceStartup() < enabledAtS_ + inputGuardS;
}

void Canvas::ExtendInputGuard() { enabledAtS_ = Time::realtimeSinceStartup(); }

void Canvas::OnEnable() {
  Time::SetRealTimeRule(&OnCanvas);
  enabledAtS_ = Time::realtimeSinceStartup();
  enableSerial_ = ++nextSerial;
  auto& list = Registry();
  registryIndex_ = static_cast<int32_t>(list.size());
  list.push_back(this);
}

void Canvas::OnDisable() {
  auto& list = Registry();
  if (registryIndex_ >= 0 && registryIndex_ < static_cast<int32_t>(list.size()) && list[registryIndex_] == this) {
    // The last entry fills the gap, so removal needs no search, but its stored index must move
    // with it.
    list[registryIndex_] = list.back();
    list[registryIndex_]->registryIndex_ = registryIndex_;
    list.pop_back();
  }
  registryIndex_ = -1;
}

const std::vector<Canvas*>& Canvas::RootCanvasesInDrawOrder() {
  static std::vector<Canvas*> ordered;
  ordered.clear();
  for (Canvas* c : Registry())
    if (c->isRootCanvas()) ordered.push_back(c);
  std::sort(ordered.begin(), ordered.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    // Removal by swapping disturbs the registry's order and std::sort is not stable, so the serial
    // has to settle ties.
    return a->enableSerial_ < b->enableSerial_;
  });
  return ordered;
}

}  // namespace sw
