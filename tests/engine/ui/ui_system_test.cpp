/*
 * Drives a headless UI with a scripted pointer and checks which element gets each event. The tests
 * build canvases and images through UiScene, change the scripted input, then call Frame, which
 * samples that input and ticks the engine by 1/60 s. Where EventLog and DragLog are used together
 * they append to one list, so the expected list fixes the order of events across objects. Points
 * are screen pixels; sizes are canvas units, half a pixel each on the 540 by 960 screen.
 */
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace sw {
namespace {

using test::DragLog;
using test::EventLog;
using test::UiScene;
using Log = std::vector<std::string>;

class PointerRouting : public UiScene {};

TEST_F(PointerRouting, TopmostElementWinsBySiblingOrderThenCanvasOrder) {
  GameObject* popup = MakeCanvas(10, "Popup");  // made first, but sorted above the HUD
  GameObject* hud = MakeCanvas(0, "Hud");
  UIImage* back = MakeImage(hud, {0.5f, 0.5f}, {800, 800}, {}, "back");
  UIImage* front = MakeImage(hud, {0.5f, 0.5f}, {400, 400}, {}, "front");
  UIImage* dialog = MakeImage(popup, {0.5f, 0.5f}, {200, 200}, {}, "dialog");
  UIImage* label = MakeImage(popup, {0.5f, 0.5f}, {100, 100}, {}, "label");
  label->raycastTarget = false;  // decoration lets the pointer through

  // From the centre the dialog reaches 50 pixels to each side, the front image 100 and the back
  // one 200, so the steps of 75 and 150 leave one image behind each time.
  const Vector2 centre{270, 480}, nearCentre{270 + 75, 480}, nearEdge{270 + 150, 480}, outside{10, 10};
  struct Case {
    const char* what;
    Vector2 point;
    Graphic* expected;
  } cases[] = {
      {"popup over both hud images", centre, dialog},
      {"later sibling over earlier", nearCentre, front},
      {"only the back image there", nearEdge, back},
      {"nothing there", outside, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(ui_->Raycast(c.point).graphic, c.expected) << c.what;

  std::vector<Graphic*> all;
  ui_->RaycastAll(centre, all);
  // Hits come topmost first: dialog, front, back. The label also lies under the point but is
  // missing because its raycastTarget is off.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], dialog);
  EXPECT_EQ(all[2], back);

  popup->GetComponent<Canvas>()->SetEnabled(false);  // switched off: draws nothing, takes no hits
  EXPECT_EQ(ui_->Raycast(centre).graphic, front);
  EXPECT_TRUE(dialog->gameObject()->activeInHierarchy());
  popup->GetComponent<Canvas>()->SetEnabled(true);
  // 20 now beats the popup's 10, so the HUD wins although the popup is enabled again. The new
  // order counts at the next raycast, with no frame between.
  hud->GetComponent<Canvas>()->sortOrder = 20;
  EXPECT_EQ(ui_->Raycast(centre).graphic, front);
}

TEST_F(PointerRouting, ClickNeedsTheReleaseOverThePressedElement) {
  GameObject* canvas = MakeCanvas();
  UIImage* button = MakeImage(canvas, {0.5f, 0.5f}, {200, 200}, {}, "button");
  Log log;
  button->gameObject()->AddComponent<EventLog>(&log);
  const Vector2 on{270, 480}, off{270, 700};

  Tap(on);
  EXPECT_EQ(log, (Log{"button:enter", "button:down", "button:up", "button:click"}));

  log.clear();
  // The tap left the pointer on the button, so no second enter is expected. The release happens
  // elsewhere, yet the up event still goes to the pressed element.
  input_.Press(on);
  Frame();
  input_.MoveTo(off);
  Frame();
  input_.Release();
  Frame();
  EXPECT_EQ(log, (Log{"button:down", "button:exit", "button:up"})) << "dragged off: no click";

  log.clear();
  input_.MoveTo(on);
  Frame();
  input_.Press(on);
  Frame();
  input_.MoveTo(off);
  Frame();
  input_.MoveTo(on);
  Frame();
  input_.Release();
  Frame();
  EXPECT_EQ(log, (Log{"button:enter", "button:down", "button:exit", "button:enter", "button:up", "button:click"}))
      << "back over the button before the release: a click";
}

TEST_F(PointerRouting, AScreenJustShownSwallowsPressesForItsGuardTimeThenAnswers) {
  GameObject* below = MakeCanvas(0, "below");
  Button* under = MakeImage(below, {0.5f, 0.5f}, {600, 600})->gameObject()->AddComponent<Button>();
  GameObject* screen = MakeCanvas(1, "screen");
  Canvas* canvas = screen->GetComponent<Canvas>();
  canvas->inputGuardS = 0.3f;
  // Hidden first, so that the guard time starts when the screen is shown below.
  screen->SetActive(false);
  Button* button = MakeImage(screen, {0.5f, 0.5f}, {200, 200})->gameObject()->AddComponent<Button>();
  int clicks = 0, underClicks = 0;
  ScopedConnection c = button->onClick.Subscribe([&] { ++clicks; });
  ScopedConnection u = under->onClick.Subscribe([&] { ++underClicks; });

  screen->SetActive(true);  // shown: a tap at once is swallowed
  Tap({270, 480});
  EXPECT_EQ(clicks, 0) << "the tap came before the screen could be seen";
  EXPECT_EQ(underClicks, 0) << "and did not fall through to the screen below";
  EXPECT_TRUE(UiSystem::IsPointerOverUI());

  // A press held down across the end of the guard still belongs to no button.
  input_.MoveTo({270, 480});
  input_.Press({270, 480});
  Frame();
  // The tap took 3 frames and this press falls in the fourth, about 0.07 s after showing and
  // inside the 0.3 s guard (18 frames). Twenty more frames put the release past the guard, so the
  // moment of the press decides, not that of the release.
  for (int i = 0; i < 20; ++i) Frame();
  input_.Release();
  Frame();
  EXPECT_EQ(clicks, 0) << "a press that began during the guard clicks nothing";

  Tap({270, 480});
  EXPECT_EQ(clicks, 1) << "after the guard the screen answers";
  EXPECT_EQ(underClicks, 0);
}

TEST_F(PointerRouting, ANonInteractableGroupSwallowsPressesWithoutDeliveringThem) {
  GameObject* canvas = MakeCanvas();
  UIImage* below = MakeImage(canvas, {0.5f, 0.5f}, {600, 600}, {}, "below");
  RectTransform* panel = MakeRect(canvas, {0.5f, 0.5f}, {300, 300}, {}, "panel");
  CanvasGroup* group = panel->gameObject()->AddComponent<CanvasGroup>();
  UIImage* inside = MakeImage(panel->gameObject(), {0.5f, 0.5f}, {200, 200}, {}, "inside");
  Log log;
  below->gameObject()->AddComponent<EventLog>(&log);
  Button* button = inside->gameObject()->AddComponent<Button>();
  int clicks = 0;
  ScopedConnection c = button->onClick.Subscribe([&] { ++clicks; });

  Tap({270, 480});
  EXPECT_EQ(clicks, 1);

  group->SetInteractable(false);
  log.clear();
  Tap({270, 480});
  EXPECT_EQ(clicks, 1) << "the group blocks the click";
  for (const std::string& e : log) EXPECT_EQ(e.find("below:click"), std::string::npos) << "nor does it fall through";
  EXPECT_TRUE(UiSystem::IsPointerOverUI());

  // A group that does not block raycasts lets the press reach what is below.
  group->SetBlocksRaycasts(false);
  // The group is still not interactable, so its button stays silent while the hit goes to the next
  // image down.
  log.clear();
  Tap({270, 480});
  EXPECT_EQ(log.back(), "below:click");
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, DragTakenByAParentCancelsTheChildsClick) {
  GameObject* canvas = MakeCanvas();
  UIImage* strip = MakeImage(canvas, {0.5f, 0.5f}, {1000, 400}, {}, "strip");
  UIImage* tile = MakeImage(strip->gameObject(), {0.5f, 0.5f}, {300, 300}, {}, "tile");
  Log log;
  strip->gameObject()->AddComponent<DragLog>(&log);
  tile->gameObject()->AddComponent<EventLog>(&log);

  input_.MoveTo({270, 480});
  Frame();
  input_.Press({270, 480});
  Frame();
  input_.MoveTo({274, 480});  // under the threshold: still a press
  Frame();
  input_.MoveTo({330, 480});
  Frame();
  input_.Release();
  Frame();
  // The strip takes the drag because the tile handles none. The move past the threshold brings the
  // strip's begin, the tile's up and the first drag in one frame; the tile has lost the press by
  // then, so the release gives just the strip's end.
  EXPECT_EQ(log, (Log{"tile:enter", "tile:down", "strip:begin", "tile:up", "strip:drag", "strip:end"}));
  // Measured from the pointer's place in the previous frame, 330 - 274 = 56, not from the press,
  // which would give 60.
  EXPECT_EQ(strip->gameObject()->GetComponent<DragLog>()->lastDelta, (Vector2{56, 0}));
}

// Records, in its Update (before the UI routing of the frame), whether the
// game would see the pointer over UI at the press.
class DragInputProbe : public Component {
 public:
  std::vector<bool> overUiAtPress;
  std::vector<bool> pressOverUiWhileHeld;

 protected:
  void Update() override {
    // The press frame goes to the first list, later held frames to the second, the release frame
    // to neither. A press, move and release of one frame each thus add one entry to each list.
    if (Input::GetMouseButtonDown(0))
      overUiAtPress.push_back(UiSystem::IsPointerOverUI());
    else if (Input::GetMouseButton(0))
      pressOverUiWhileHeld.push_back(UiSystem::IsPressOverUI());
  }
};

TEST_F(PointerRouting, GameInputCanTellAPressOnUiFromADragOnTheRoad) {
  GameObject* canvas = MakeCanvas();
  MakeImage(canvas, {0.5f, 0}, {400, 200}, {0, 200}, "button");  // near the bottom
  auto* probe = GameObject::Create("input")->AddComponent<DragInputProbe>();

  input_.Press({270, 100});  // on the button, with no hover before (a touch)
  Frame();
  input_.MoveTo({270, 600});  // dragged up over the road
  Frame();
  input_.Release();
  Frame();
  input_.Press({270, 600});  // on the road
  Frame();
  input_.MoveTo({300, 600});
  Frame();
  input_.Release();
  Frame();
  EXPECT_EQ(probe->overUiAtPress, (std::vector<bool>{true, false}));
  // By its second frame the first gesture is at y 600, off the button; true shows that the answer
  // follows where the press began.
  EXPECT_EQ(probe->pressOverUiWhileHeld, (std::vector<bool>{true, false}));
}

TEST_F(PointerRouting, ButtonRunsListenersAddedInCodeOnlyWhileInteractable) {
  GameObject* canvas = MakeCanvas();
  UIImage* image = MakeImage(canvas, {0.5f, 0.5f}, {300, 120}, {}, "play");
  image->gameObject()->AddComponent<CanvasGroup>();
  Button* button = image->gameObject()->AddComponent<Button>();
  std::vector<int> calls;
  ScopedConnection a = button->onClick.Subscribe([&] { calls.push_back(1); });
  ScopedConnection b = button->onClick.Subscribe([&] { calls.push_back(2); });

  input_.Press({270, 480});
  Frame();
  EXPECT_TRUE(button->isPressed());
  // The scale changes over several frames, so the test waits before looking: 10 frames for the
  // shrink, 20 for the return.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_LT(button->transform()->localScale().x, 0.99f) << "pressed buttons shrink";
  input_.Release();
  Frame();
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_NEAR(button->transform()->localScale().x, 1.0f, 1e-4f) << "and spring back";

  button->SetInteractable(false);
  // The button dims through the CanvasGroup on its own object, at once and without a frame
  // between.
  EXPECT_NEAR(image->gameObject()->GetComponent<CanvasGroup>()->alpha(), 0.65f, 1e-6f);
  Tap({270, 480});
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_NEAR(button->transform()->localScale().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace sw
