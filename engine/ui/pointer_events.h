// Pointer events: what the UI system tells components about the primary
// pointer (the left mouse button or the first touch). A component receives
// an event by deriving from the matching handler interface, next to its
// Component base:
//
//   class ShopTile : public Component, public IPointerClickHandler { ... };
//
// Routing: the event goes to the topmost element under the pointer and, when
// that object has no handler for it, to the nearest ancestor that has one.
//  - enter/exit: as the pointer moves onto or off an element (and its parents);
//  - down/up: press and release; up goes to the object that got the down;
//  - click: released over the same element that was pressed (a press dragged
//    off before release is no click);
//  - move: the pointer moved while over the element;
//  - drag start/drag/drag end: the press moved past the drag threshold; a
//    drag taken by another object (a carousel behind a button) cancels the
//    button's click.
#pragma once

#include "engine/math/vector.h"

namespace sw {

class GameObject;

enum class PointerButton { Left = 0 };

/// Valid during the call only; objects in it may be gone by the next frame.
struct PointerEventData {
  Vector2 position;                            // screen pixels, origin bottom-left
  Vector2 delta;                               // since the previous frame
  Vector2 pressPosition;                       // where the current press began
  PointerButton button = PointerButton::Left;  // touches and the mouse both report the primary button
  GameObject* pointerEnter = nullptr;          // the element under the pointer
  GameObject* pointerPress = nullptr;          // the object that took the down
  GameObject* pointerDrag = nullptr;           // the object that takes the drag
  bool dragging = false;
  bool eligibleForClick = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerMoveHandler {
 public:
  virtual ~IPointerMoveHandler() = default;
  virtual void OnPointerMove(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace sw
