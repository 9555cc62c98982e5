// UiSystem: the engine subsystem behind every canvas. Once per frame, after
// the Update hooks, it applies layout groups and routes the primary pointer
// to the UI elements (see pointer_events.h); when the render system gathers
// a frame, it adds every switched-on canvas's triangles to the draw list.
//
// Create one at start-up (the app does; tests make their own). Game input
// asks IsPointerOverUI() so a press on a button is not also a drag on the
// road.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/render_system.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace sw {

class Canvas;
class Graphic;

class UiSystem final : public Subsystem, public DrawContributor {
 public:
  /// Registers with the engine and the render system (whenever it exists).
  UiSystem();
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  /// The live UI system, or null.
  static UiSystem* Instance();

  /// The pointer is over a UI element that takes hits (false without a UI system).
  static bool IsPointerOverUI();
  /// The current press began over UI: a drag that started on a button stays
  /// the button's even after the finger leaves it. False when not pressed.
  static bool IsPressOverUI();

  /// Screen pixels the pointer must travel from the press before a drag starts.
  float dragThreshold = 10.0f;

  struct Hit {
    Graphic* graphic = nullptr;   // topmost element under the point, or null
    bool blocked = false;         // it lies in a non-interactable group: no events
    Canvas* guardedBy = nullptr;  // the canvas, just switched on, that swallows presses here
    explicit operator bool() const { return graphic != nullptr; }
  };
  /// The topmost element under a screen point (pixels, origin bottom-left).
  Hit Raycast(Vector2 screenPoint) const;
  /// Every element under the point, topmost first.
  void RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& out) const;

  /// Appends every switched-on canvas's triangles, bottom canvas first.
  void Collect(UiDrawData& out) const;
  void Contribute(DrawList& list) override { Collect(list.ui); }

  void AfterUpdate() override;
  void OnEngineReset() override;

 private:
  void RoutePointer();
  void UpdateHover(GameObject* target, PointerEventData& data);
  void Press(GameObject* target, PointerEventData& data);
  void Release(GameObject* target, PointerEventData& data);
  PointerEventData MakeEventData(GameObject* target) const;
  bool OverUiNow();

  std::vector<Ref<GameObject>> hovered_;  // the element under the pointer and its parents
  Ref<GameObject> press_, click_, drag_, enter_;
  Vector2 pressPosition_, lastPosition_;
  bool pressed_ = false, dragging_ = false, eligibleForClick_ = false, pressOverUi_ = false;
  bool havePosition_ = false;
  // IsPointerOverUI answers from a raycast made in this frame at this position.
  int64_t overUiFrame_ = -1;
  Vector2 overUiPosition_;
  bool overUi_ = false;
  mutable std::vector<Graphic*> scratch_;
};

}  // namespace sw
