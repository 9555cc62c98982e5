// A small headless UI scene for the tests: a fresh engine, a UI system, a
// scripted pointer, and helpers to build canvases and rectangles.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace sw::test {

class UiScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Screen::SetSize(540, 960);
    ui_ = std::make_unique<UiSystem>();
    Input::SetSource(&input_);
  }
  void TearDown() override {
    Input::SetSource(nullptr);
    Engine::Get().Reset();
    ui_.reset();
  }

  GameObject* MakeCanvas(int sortOrder = 0, const char* name = "Canvas") {
    GameObject* go = GameObject::Create(name);
    Canvas* canvas = go->AddComponent<Canvas>();
    canvas->sortOrder = sortOrder;
    canvas->inputGuardS = 0.0f;  // the routing tests press at once; the guard has a test of its own
    return go;
  }
  /// A rectangle pinned at `anchor` of its parent, `size` big, `offset` from the anchor.
  static RectTransform* MakeRect(GameObject* parent, Vector2 anchor, Vector2 size, Vector2 offset = {},
                                 const char* name = "Rect") {
    GameObject* go = GameObject::Create(name, parent->transform());
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->Place(anchor, size, offset);
    return rt;
  }
  static UIImage* MakeImage(GameObject* parent, Vector2 anchor, Vector2 size, Vector2 offset = {},
                            const char* name = "Image") {
    RectTransform* rt = MakeRect(parent, anchor, size, offset, name);
    return rt->gameObject()->AddComponent<UIImage>(Color::white());
  }

  /// Samples the scripted input and runs one frame.
  void Frame() {
    Input::Sample();
    Engine::Get().Tick(1.0 / 60.0);
  }
  void Tap(Vector2 p) {
    input_.MoveTo(p);
    Frame();
    input_.Press(p);
    Frame();
    input_.Release();
    Frame();
  }

  ScriptedInput input_;
  std::unique_ptr<UiSystem> ui_;
};

/// Writes every pointer event it gets as "name:event".
class EventLog : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
 public:
  explicit EventLog(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }

 private:
  void Add(const char* what) { log_->push_back(gameObject()->name() + ":" + what); }
  std::vector<std::string>* log_;
};

/// Takes drags and writes them as "name:begin", "name:drag", "name:end".
class DragLog : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  explicit DragLog(std::vector<std::string>* log) : log_(log) {}
  void OnBeginDrag(PointerEventData&) override { log_->push_back(gameObject()->name() + ":begin"); }
  void OnDrag(PointerEventData& e) override {
    log_->push_back(gameObject()->name() + ":drag");
    lastDelta = e.delta;
  }
  void OnEndDrag(PointerEventData&) override { log_->push_back(gameObject()->name() + ":end"); }
  Vector2 lastDelta;

 private:
  std::vector<std::string>* log_;
};

}  // namespace sw::test
