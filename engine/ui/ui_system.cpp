/*
 * Walks the canvas trees from bottom to top and uses that one walk both to answer hit tests and to
 * emit triangles. Each frame AfterUpdate settles the layout, then RoutePointer casts one ray and
 * passes its target through hover, press, drag and release, in that order. The objects involved
 * are kept between frames as Ref members and looked up again when an event is sent.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/ui_batch.h"

namespace sw {

namespace {

UiSystem* instance = nullptr;
constexpr int kPointerOrder = 50;  // after the Update hooks, before frame routines and tweens

// What an object inherits from its ancestors. WalkNode takes it by value, so a change made for one
// subtree does not reach its siblings.
struct WalkState {
  RectGeometry geometry;
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  Canvas* guard = nullptr;  // a canvas on the way that was switched on a moment ago
};

// The rectangle is in canvas units and toScreen scales back to pixels: a screen 1920 pixels wide
// at scale factor 2 gives a rectangle 960 wide.
RectGeometry ScreenGeometry(const Canvas& canvas) {
  float sf = canvas.scaleFactor();
  RectGeometry g;
  g.rect = {0, 0, Screen::width() / sf, Screen::height() / sf};
  g.toScreen = Affine2::Scale({sf, sf});
  return g;
}

// Visits every enabled graphic of a canvas tree in draw order.
template <typename Visit>
void WalkNode(GameObject& go, WalkState state, bool root, Visit& visit) {
  if (!go.activeInHierarchy() || go.IsMarkedForDestroy()) return;
  if (!root) {
    if (const Canvas* nested = go.GetComponent<Canvas>(); nested && !nested->enabled()) return;
    if (const RectTransform* rt = go.GetComponent<RectTransform>())
      state.geometry = RectTransform::ChildGeometry(state.geometry, *rt);
  }
  if (Canvas* canvas = go.GetComponent<Canvas>(); canvas && canvas->isGuardingInput()) state.guard = canvas;
  // Groups get their own pass before the graphics, so a CanvasGroup affects graphics on its own
  // object whatever the component order. Alphas multiply (0.5 inside 0.5 gives 0.25), and a flag
  // once false stays false further down.
  for (const auto& c : go.components()) {
    if (c->IsMarkedForDestroy() || !c->enabled()) continue;
    if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
      state.alpha *= group->alpha();
      state.interactable = state.interactable && group->interactable();
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
    }
  }
  for (const auto& c : go.components()) {
    if (c->IsMarkedForDestroy() || !c->enabled()) continue;
    if (auto* graphic = dynamic_cast<Graphic*>(c.get())) visit(*graphic, state);
  }
  // Children follow their parent's graphics and so draw over them; Raycast depends on this order.
  for (Transform* child : go.transform()->children()) WalkNode(*child->gameObject(), state, false, visit);
}

template <typename Visit>
void WalkCanvases(Visit& visit) {
  for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
    WalkState state;
    state.geometry = ScreenGeometry(*canvas);
    WalkNode(*canvas->gameObject(), state, true, visit);
  }
}

bool Inside(const RectGeometry& g, Vector2 screenPoint) {
  if (g.toScreen.IsDegenerate()) return false;
  return g.rect.Contains(g.toScreen.Inverse().Apply(screenPoint));
}

// ---- event dispatch ---------------------------------------------------------

template <typename I>
bool HasHandler(const GameObject& go) {
  for (const auto& c : go.components())
    if (c->isActiveAndEnabled() && !c->IsMarkedForDestroy() && dynamic_cast<I*>(c.get())) return true;
  return false;
}

// The object itself or its nearest ancestor with a handler of type I.
template <typename I>
GameObject* HandlerObject(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (HasHandler<I>(*t->gameObject())) return t->gameObject();
  return nullptr;
}

// Calls every handler of type I on `go`. The component list is copied
// first, since a handler may add components.
template <typename I, typename Call>
void Execute(GameObject* go, Call call) {
  if (!go || !go->activeInHierarchy()) return;
  I* handlers[16];
  int n = 0;
  for (const auto& c : go->components())
    if (c->isActiveAndEnabled() && !c->IsMarkedForDestroy())
      if (I* h = dynamic_cast<I*>(c.get()); h && n < 16) handlers[n++] = h;
  for (int i = 0; i < n; ++i) call(*handlers[i]);
}

}  // namespace

UiSystem::UiSystem() {
  constexpr int kLast = std::numeric_limits<int>::max();
  Engine::Get().AddSubsystem(this, kLast, kPointerOrder, kLast, kLast);
  RenderSystem::AddContributor(this);
  instance = this;
}

UiSystem::~UiSystem() {
  Engine::Get().RemoveSubsystem(this);
  RenderSystem::RemoveContributor(this);
  // Destroying an older system must not clear the pointer to a newer one.
  if (instance == this) instance = nullptr;
}

UiSystem* UiSystem::Instance() { return instance; }

bool UiSystem::IsPointerOverUI() { return instance && instance->OverUiNow(); }

bool UiSystem::IsPressOverUI() {
  // pressOverUi_ keeps its value after the release, so a button that is up is answered here.
  if (!instance || !Input::GetMouseButton(0)) return false;
  // In the frame of the press the routing may not have run yet.
  if (Input::GetMouseButtonDown(0)) return instance->OverUiNow();
  return instance->pressOverUi_;
}

bool UiSystem::OverUiNow() {
  Vector2 pos = Input::mousePosition();
  if (overUiFrame_ != Time::frameCount() || !(overUiPosition_ == pos)) {
    overUiFrame_ = Time::frameCount();
    overUiPosition_ = pos;
    overUi_ = static_cast<bool>(Raycast(pos));
  }
  return overUi_;
}

// Each match overwrites the one before, so the last one drawn wins. A blocked element still wins
// and hides those beneath it. Alpha is not tested, so a fully transparent graphic can take hits.
UiSystem::Hit UiSystem::Raycast(Vector2 screenPoint) const {
  Hit hit;
  auto visit = [&](Graphic& g, const WalkState& s) {
    if (g.raycastTarget && s.blocksRaycasts && Inside(s.geometry, screenPoint)) {
      hit.graphic = &g;  // later in draw order is on top
      hit.blocked = !s.interactable || s.guard;
      hit.guardedBy = s.guard;
    }
  };
  WalkCanvases(visit);
  return hit;
}

void UiSystem::RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& out) const {
  out.clear();
  auto visit = [&](Graphic& g, const WalkState& s) {
    if (g.raycastTarget && s.blocksRaycasts && Inside(s.geometry, screenPoint)) out.push_back(&g);
  };
  WalkCanvases(visit);
  std::reverse(out.begin(), out.end());
}

void UiSystem::Collect(UiDrawData& out) const {
  const SpriteAtlas& atlas = SpriteAtlas::Get();
  out.sprites = &atlas.image();
  out.spritesVersion = atlas.version();
  auto visit = [&](Graphic& g, const WalkState& s) {
    if (s.alpha <= 0) return;
    UiBatch batch(out.vertices, s.geometry);
    g.Populate(batch, s.alpha);
  };
  WalkCanvases(visit);
}

void UiSystem::AfterUpdate() {
  // Layout comes first so the pointer is tested against this frame's rectangles.
  for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) LayoutGroup::ApplySubtree(*canvas->gameObject());
  RoutePointer();
}

// Drops the pointer state without sending exit, up or end-drag events. Frame -1 makes the next
// query cast again, and clearing havePosition_ makes the next delta zero.
void UiSystem::OnEngineReset() {
  hovered_.clear();
  press_ = click_ = drag_ = enter_ = nullptr;
  pressed_ = dragging_ = eligibleForClick_ = pressOverUi_ = havePosition_ = false;
  overUiFrame_ = -1;
}

PointerEventData UiSystem::MakeEventData(GameObject* target) const {
  PointerEventData d;
  d.position = Input::mousePosition();
  d.delta = havePosition_ ? d.position - lastPosition_ : Vector2{};
  d.pressPosition = pressPosition_;
  d.pointerEnter = target;
  d.pointerPress = press_.Get();
  d.pointerDrag = drag_.Get();
  d.dragging = dragging_;
  d.eligibleForClick = eligibleForClick_;
  return d;
}

void UiSystem::RoutePointer() {
  const Vector2 pos = Input::mousePosition();
  Hit hit = Raycast(pos);
  overUiFrame_ = Time::frameCount();
  overUiPosition_ = pos;
  overUi_ = static_cast<bool>(hit);
  // A blocked hit gives no target, so no element gets events, yet overUi_ stays true and game
  // input still sees the pointer as over UI.
  GameObject* target = hit && !hit.blocked ? hit.graphic->gameObject() : nullptr;

  PointerEventData data = MakeEventData(target);
  const bool moved = havePosition_ && !(pos == lastPosition_);
  UpdateHover(target, data);
  if (moved)
    for (const Ref<GameObject>& h : hovered_)
      Execute<IPointerMoveHandler>(h.Get(), [&](IPointerMoveHandler& x) { x.OnPointerMove(data); });

  if (Input::GetMouseButtonDown(0)) {
    pressOverUi_ = overUi_;
    // Quick taps keep a screen that just came up deaf until they stop.
    if (hit.guardedBy) hit.guardedBy->ExtendInputGuard();
    Press(target, data);
  }
  // The distance is measured from the press, not from the last frame. With a threshold of 10, a
  // press at (100, 100) becomes a drag at (106, 108).
  if (pressed_ && drag_ && !dragging_ && Vector2::Distance(pos, pressPosition_) >= dragThreshold) {
    dragging_ = true;
    data.dragging = true;
    Execute<IBeginDragHandler>(drag_.Get(), [&](IBeginDragHandler& x) { x.OnBeginDrag(data); });
    // The drag belongs to another object: the press on this one is over.
    if (press_.Get() != drag_.Get()) {
      // For example, a button inside a draggable list: the button gets its up event now and loses
      // the click, while the list keeps the drag. When one object handles both, the click stays
      // possible.
      Execute<IPointerUpHandler>(press_.Get(), [&](IPointerUpHandler& x) { x.OnPointerUp(data); });
      eligibleForClick_ = false;
      press_ = nullptr;
      click_ = nullptr;
      data.pointerPress = nullptr;
      data.eligibleForClick = false;
    }
  }
  if (dragging_ && moved) Execute<IDragHandler>(drag_.Get(), [&](IDragHandler& x) { x.OnDrag(data); });
  // Runs after the press branch, so a tap that goes down and up within one frame is still
  // completed.
  if (Input::GetMouseButtonUp(0) && pressed_) Release(target, data);

  lastPosition_ = pos;
  havePosition_ = true;
}

void UiSystem::UpdateHover(GameObject* target, PointerEventData& data) {
  // An unchanged target needs no events. If both are null but hovered_ still has entries, the pass
  // goes on so that those objects get their exit.
  if (enter_.Get() == target && (target || hovered_.empty())) return;
  // The chain from the new target up to the root.
  Ref<GameObject> chain[64];
  int n = 0;
  for (Transform* t = target ? target->transform() : nullptr; t && n < 64; t = t->parent())
    chain[n++] = t->gameObject();
  auto inNew = [&](GameObject* go) {
    for (int i = 0; i < n; ++i)
      if (chain[i].Get() == go) return true;
    return false;
  };
  auto inOld = [&](GameObject* go) {
    for (const Ref<GameObject>& h : hovered_)
      if (h.Get() == go) return true;
    return false;
  };
  // Exits are sent before enters, and an ancestor in both chains gets neither: moving between two
  // buttons of one panel leaves the panel hovered. hovered_ is replaced only afterwards, because
  // inOld reads the old chain.
  for (const Ref<GameObject>& h : hovered_)
    if (GameObject* go = h.Get(); go && !inNew(go))
      Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
  for (int i = 0; i < n; ++i)
    if (GameObject* go = chain[i].Get(); go && !inOld(go))
      Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
  hovered_.assign(chain, chain + n);
  enter_ = target;
}

// The down, click and drag handlers are looked up separately and may be three different ancestors.
// Without a target all three are null, so no drag can start. The fields of data are set again
// because it was built before the press.
void UiSystem::Press(GameObject* target, PointerEventData& data) {
  pressed_ = true;
  dragging_ = false;
  eligibleForClick_ = true;
  pressPosition_ = data.position;
  data.pressPosition = data.position;
  press_ = HandlerObject<IPointerDownHandler>(target);
  click_ = HandlerObject<IPointerClickHandler>(target);
  drag_ = HandlerObject<IDragHandler>(target);
  data.pointerPress = press_.Get();
  data.pointerDrag = drag_.Get();
  data.eligibleForClick = true;
  Execute<IPointerDownHandler>(press_.Get(), [&](IPointerDownHandler& x) { x.OnPointerDown(data); });
}

void UiSystem::Release(GameObject* target, PointerEventData& data) {
  Execute<IPointerUpHandler>(press_.Get(), [&](IPointerUpHandler& x) { x.OnPointerUp(data); });
  // The handler is looked up again from where the pointer is now, so sliding from a button's label
  // to its icon still clicks, while releasing on another button does not.
  GameObject* clickNow = HandlerObject<IPointerClickHandler>(target);
  if (eligibleForClick_ && clickNow && clickNow == click_.Get())
    Execute<IPointerClickHandler>(clickNow, [&](IPointerClickHandler& x) { x.OnPointerClick(data); });
  if (dragging_) Execute<IEndDragHandler>(drag_.Get(), [&](IEndDragHandler& x) { x.OnEndDrag(data); });
  pressed_ = dragging_ = eligibleForClick_ = false;
  press_ = click_ = drag_ = nullptr;
}

}  // namespace sw
