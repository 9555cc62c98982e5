// The three small widgets: the swiped carousel, the letter-by-letter text
// printer and the counter badge.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "game/ui/carousel_view.h"
#include "game/ui/dialog_text_fitter.h"
#include "game/ui/notification_counter.h"
#include "game/ui/ui_kit.h"
#include "tests/support/engine_fixture.h"

namespace {

// ---- carousel ---------------------------------------------------------------------

class NumberElement : public CarouselViewElement<int> {
 public:
  // Recording the item lets a test see which value reached this element; drawn starts at -1, which
  // is in none of the collections used here, so -1 would mean never drawn.
  void DrawElement(const int& source) override { drawn = source; }
  int drawn = -1;
};
using NumberCarousel = CarouselView<NumberElement, int>;

// This function is the carousel's element template: it takes the parent and returns a new object
// that carries the element component. The width of 200 matters to the tests, since ElementWidth()
// must report it and neighbours stand 230 apart, 30 more than the width.
sw::GameObject* BuildNumberElement(sw::Transform* parent) {
  sw::GameObject* go = sw::GameObject::Create("Number", parent);
  auto* rect = go->AddComponent<sw::RectTransform>();
  rect->Place({0.5f, 0.5f}, {200, 300}, {});
  go->AddComponent<NumberElement>()->rootTransform = rect;
  return go;
}

class CarouselTest : public sw::test::EngineTest {
 protected:
  // The order counts. The screen size is set before the canvas exists, and the template is
  // assigned before SetCollection, which needs it to build the three elements.
  void SetUp() override {
    EngineTest::SetUp();
    sw::Screen::SetSize(1080, 1920);  // one screen pixel per canvas unit
    sw::GameObject* canvas = ui_kit::MakeCanvas("Canvas", 0);
    sw::GameObject* go = sw::GameObject::Create("Carousel", canvas->transform());
    go->AddComponent<sw::RectTransform>()->Place({0.5f, 0.5f}, {800, 400}, {});
    carousel = go->AddComponent<NumberCarousel>();
    carousel->elementTemplate = BuildNumberElement;
    // Subscribed before the collection is set, so a swipe reported while filling would be counted
    // too and would break the tests that expect zero.
    swipes = carousel->OnSwiped().Subscribe([this] { ++swiped; });
    carousel->SetCollection({10, 11, 12});
  }

  // The cast gives null if the entry is not a NumberElement, and the index is not checked; X and
  // Scale dereference the result at once, so callers must pass an index inside the collection.
  NumberElement* Element(int i) const { return dynamic_cast<NumberElement*>(carousel->CarouselCollection()[i].Get()); }
  // The position already includes the strip's offset: at rest it is ScreenPosition() + 230 * i, so
  // with the strip at -230 element 1 stands at 0.
  float X(int i) const { return Element(i)->RootTransform()->anchoredPosition().x; }
  float Scale(int i) const { return Element(i)->transform()->localScale().x; }

  // A drag of `pixels` to the right (negative: left), held over a few frames, then released.
  void Drag(float pixels) {
    sw::PointerEventData e;
    e.position = {500, 900};
    carousel->OnBeginDrag(e);
    for (int step = 1; step <= 4; ++step) {
      // The position moves in quarters of the distance: for -200 the x values are 450, 400, 350
      // and 300. The frame stepped after each one lets the carousel update between moves, and the
      // release then carries the last position.
      e.position.x = 500 + pixels * step / 4.0f;
      carousel->OnDrag(e);
      Step(1);
    }
    carousel->OnEndDrag(e);
  }

  NumberCarousel* carousel = nullptr;
  int swiped = 0;
  // Declared after swiped, so it is destroyed before the counter that its callback increments.
  sw::ScopedConnection swipes;
};

TEST_F(CarouselTest, SetCollectionSpawnsOneDrawnElementPerItemInARowAndReplacesTheOldOnes) {
  ASSERT_EQ(carousel->ElementCount(), 3);
  EXPECT_FLOAT_EQ(carousel->ElementWidth(), 200.0f) << "the template's width";
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Element(i)->drawn, 10 + i);
    EXPECT_EQ(Element(i)->transform()->parent(), carousel->transform());
    EXPECT_FLOAT_EQ(X(i), 230.0f * i) << "element " << i;
  }
  // A Ref can be tested after its object is gone, which a raw pointer cannot; it has to be taken
  // before SetCollection replaces the elements.
  sw::Ref<NumberElement> old(Element(0));
  carousel->SetCollection({7});
  Step(1);
  EXPECT_FALSE(old) << "the old elements are destroyed";
  ASSERT_EQ(carousel->ElementCount(), 1);
  EXPECT_EQ(Element(0)->drawn, 7);
}

TEST_F(CarouselTest, AShortDragFollowsTheFingerThenSnapsBackWithoutMoving) {
  Step(30);
  sw::PointerEventData e;
  e.position = {500, 900};
  carousel->OnBeginDrag(e);
  e.position.x = 525;  // 25 pixels: under the 30-pixel threshold
  carousel->OnDrag(e);
  Step(1);
  EXPECT_FLOAT_EQ(carousel->ScreenPosition(), 25.0f) << "the strip follows the finger";
  EXPECT_FLOAT_EQ(X(0), 25.0f);
  carousel->OnEndDrag(e);
  // One frame is enough here because a short drag returns at once, unlike the glide after a real
  // swipe, which the tests below give 0.4 seconds.
  Step(1);
  EXPECT_FLOAT_EQ(carousel->ScreenPosition(), 0.0f) << "released, it snaps back";
  EXPECT_EQ(carousel->current_index, 0);
  EXPECT_EQ(swiped, 0);
}

TEST_F(CarouselTest, ALongDragMovesOneElementAndGlidesThere) {
  // Dragging left moves to the next index. 200 pixels is more than six times the threshold, yet
  // the index goes up by one and a single swipe is reported.
  Drag(-200);  // far past the threshold: still one element
  EXPECT_EQ(carousel->current_index, 1);
  EXPECT_EQ(swiped, 1);
  StepSeconds(0.4);
  EXPECT_NEAR(carousel->ScreenPosition(), -230.0f, 1.0f) << "the strip glides to the new element";
  EXPECT_NEAR(X(1), 0.0f, 1.0f) << "the focused element sits in the middle";
  // The scales are read after 0.7 seconds in all, later than the position, so that both the grown
  // and the shrunk elements are within 0.001 of their final size.
  StepSeconds(0.3);
  EXPECT_NEAR(Scale(1), 1.0f, 1e-3f) << "focused at full size";
  EXPECT_NEAR(Scale(0), CarouselViewElementBase::kUnfocusedScale, 1e-3f);
  EXPECT_NEAR(Scale(2), CarouselViewElementBase::kUnfocusedScale, 1e-3f);
}

TEST_F(CarouselTest, SwipesWrapAroundAtBothEnds) {
  struct Case {
    int from;
    float drag;
    int to;
  };
  // A drag to the right goes to the previous index and one to the left to the next: from 0 a step
  // back wraps to 2, and from 2 a step forward wraps to 0. The two cases from 1 show the same
  // directions without a wrap.
  for (Case c : {Case{0, 120, 2}, Case{2, -120, 0}, Case{1, 120, 0}, Case{1, -120, 2}}) {
    SCOPED_TRACE("from " + std::to_string(c.from) + " drag " + std::to_string(c.drag));
    carousel->GoToIndex(c.from);
    StepSeconds(0.4);
    // Read after GoToIndex and the glide, so the check below counts just the swipe made by the
    // drag.
    const int before = swiped;
    Drag(c.drag);
    EXPECT_EQ(carousel->current_index, c.to);
    EXPECT_EQ(swiped, before + 1);
    StepSeconds(0.4);
    EXPECT_NEAR(carousel->ScreenPosition(), -230.0f * c.to, 1.0f);
  }
}

TEST_F(CarouselTest, OnePastTheEndOnlyADragBackSwipes) {
  // With three items the last index is 2, yet GoToIndex accepts 3 as a resting place past the end.
  // From there a left drag must neither wrap to 0 nor report a swipe, while a right drag returns
  // to 2.
  carousel->GoToIndex(3);
  StepSeconds(0.4);
  Drag(-120);
  EXPECT_EQ(carousel->current_index, 3) << "nothing lies further left";
  EXPECT_EQ(swiped, 0);
  Drag(120);
  EXPECT_EQ(carousel->current_index, 2);
  EXPECT_EQ(swiped, 1);
}

TEST_F(CarouselTest, ADragThroughThePointerReachesTheCarouselBehindItsElements) {
  sw::UiSystem ui;
  sw::ScriptedInput input;
  // The input system is given a pointer to a local object, so the source has to be set back to
  // null before this test returns.
  sw::Input::SetSource(&input);
  // A backing that takes hits, as the game's carousels have.
  carousel->gameObject()->AddComponent<sw::UIImage>(sw::Color(0, 0, 0, 0));
  // Input is sampled before each tick, so a move or press made just before the call is seen by the
  // frame that follows.
  auto frames = [](int n) {
    for (int i = 0; i < n; ++i) {
      sw::Input::Sample();
      sw::Engine::Get().Tick(1.0 / 60.0);
    }
  };
  // This is the middle of the 1080 by 1920 screen, where element 0 stands, so the press lands over
  // an element and the drag must still reach the carousel.
  input.MoveTo({540, 960});
  frames(20);  // a screen just shown takes no presses for a moment
  input.Press({540, 960});
  frames(1);
  // The pointer goes from 540 to 380 in steps of 40, one frame each: 160 pixels to the left, well
  // past the 30-pixel threshold, so index 1 is expected.
  for (int x = 540; x >= 380; x -= 40) {
    input.MoveTo({static_cast<float>(x), 960});
    frames(1);
  }
  input.Release();
  frames(30);
  sw::Input::SetSource(nullptr);
  EXPECT_EQ(carousel->current_index, 1);
  EXPECT_EQ(swiped, 1);
}

// ---- text printer -------------------------------------------------------------------

class TextPrinterTest : public sw::test::EngineTest {
 protected:
  // Two labels share the box: sizer sits on the dialog object itself, and main is a child
  // stretched over it that shows the letters. The fitter needs both before any text is started.
  void SetUp() override {
    EngineTest::SetUp();
    sw::GameObject* canvas = ui_kit::MakeCanvas("Canvas", 0);
    sw::GameObject* go = sw::GameObject::Create("Dialog", canvas->transform());
    go->AddComponent<sw::RectTransform>()->Place({0.5f, 0.5f}, {800, 200}, {});
    sizer = go->AddComponent<sw::Text>();
    sw::GameObject* visible = sw::GameObject::Create("Main", go->transform());
    visible->AddComponent<sw::RectTransform>()->Stretch();
    main = visible->AddComponent<sw::Text>();
    fitter = go->AddComponent<DialogTextFitter>();
    fitter->invisibleTextTemplate = sizer;
    fitter->mainText = main;
    fitter->SetTimeLetterDelay(0.1f);
    // Run advances frame before it steps the engine, so an end event raised during a frame is
    // stored with that frame's number.
    ended = fitter->OnTextEndDiplay.Subscribe([this] { endFrames.push_back(frame); });
  }
  // Steps frames, writing down the frame each new visible count first shows.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++frame;  // the frame being run
      Step(1);
      // Only changes are stored. The empty test comes first because back() on an empty vector is
      // undefined, and it also means the first frame run is always written down.
      if (reveals.empty() || reveals.back().second != main->maxVisibleCharacters)
        reveals.emplace_back(frame, main->maxVisibleCharacters);
    }
  }

  sw::Text* sizer = nullptr;
  sw::Text* main = nullptr;
  DialogTextFitter* fitter = nullptr;
  sw::ScopedConnection ended;
  int frame = 0;
  std::vector<std::pair<int, int>> reveals;  // (frame, visible characters)
  std::vector<int> endFrames;
};

TEST_F(TextPrinterTest, ALetterASpaceAndALetterPrintInTwoStepsOneDelayApart) {
  fitter->StartDisplayText("a b");
  EXPECT_EQ(main->text(), "a b");
  EXPECT_EQ(sizer->text(), "a b") << "the invisible label holds the whole text at once";
  EXPECT_EQ(main->maxVisibleCharacters, 0) << "nothing shows before the frame ends";
  Run(40);
  ASSERT_EQ(reveals.size(), 2u);
  EXPECT_EQ(reveals[0], std::make_pair(1, 1)) << "the first letter at the end of the first frame";
  EXPECT_EQ(reveals[1].second, 3) << "the space and the second letter together";
  // The length of a delay in frames is measured, not fixed: it must be at least 5, and the gap
  // before the end event must equal it.
  const int delay = reveals[1].first - reveals[0].first;
  EXPECT_GE(delay, 5) << "one letter delay (0.1 s) apart";
  ASSERT_EQ(endFrames.size(), 1u);
  EXPECT_EQ(endFrames[0] - reveals[1].first, delay) << "the end comes one more delay after the last letter";
  EXPECT_FALSE(fitter->IsPrinting());
}

TEST_F(TextPrinterTest, AnEmptyTextEndsAtTheEndOfTheFirstFrame) {
  fitter->StartDisplayText("");
  // The end event is not raised inside StartDisplayText; even with nothing to print it waits for
  // the first frame. The later 20 frames show that it does not repeat.
  EXPECT_TRUE(endFrames.empty());
  Run(1);
  EXPECT_EQ(endFrames, (std::vector<int>{1}));
  Run(20);
  EXPECT_EQ(endFrames.size(), 1u);
}

TEST_F(TextPrinterTest, ANewTextReplacesTheOneBeingPrintedAndResetEmptiesBoth) {
  fitter->StartDisplayText("first text");
  Run(8);
  fitter->StartDisplayText("ok");
  Run(40);
  EXPECT_EQ(main->text(), "ok");
  EXPECT_EQ(main->maxVisibleCharacters, 2);
  EXPECT_EQ(endFrames.size(), 1u) << "only the second text finished";
  // A hide and show of the box does not bring the old print back.
  fitter->gameObject()->SetActive(false);
  fitter->gameObject()->SetActive(true);
  Run(40);
  EXPECT_EQ(main->text(), "ok");
  EXPECT_EQ(endFrames.size(), 1u);

  fitter->StartDisplayText("again");
  // Reset comes before any frame has run, so the print is cancelled before its first letter.
  fitter->ResetText();
  Run(30);
  EXPECT_EQ(main->text(), "");
  EXPECT_EQ(sizer->text(), "");
  EXPECT_EQ(endFrames.size(), 1u) << "a reset print never ends";
}

// ---- badge --------------------------------------------------------------------------

class BadgeTest : public sw::test::EngineTest {};

TEST_F(BadgeTest, RegisteringShowsTheCountAndResettingHidesIt) {
  sw::GameObject* canvas = ui_kit::MakeCanvas("Canvas", 0);
  sw::GameObject* button = sw::GameObject::Create("WheelButton", canvas->transform());
  button->AddComponent<sw::RectTransform>()->Place({0.5f, 0.5f}, {200, 200}, {});
  NotificationIcon* badge = ui_kit::NotificationBadge(button, {1, 1}, {-20, -20});
  ASSERT_NE(badge, nullptr);
  // No frame is stepped in this test, so the label text and the active state have to change inside
  // the badge calls themselves.
  sw::Text* label = badge->notificationCounterText.Get();
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(badge->gameObject()->activeSelf()) << "nothing waits at first";

  badge->RegisterNotification();
  badge->RegisterNotification();
  EXPECT_EQ(badge->NotificationCounter(), 2);
  EXPECT_EQ(label->text(), "2");
  EXPECT_TRUE(badge->gameObject()->activeInHierarchy());

  badge->ResetNotification();
  EXPECT_EQ(badge->NotificationCounter(), 0);
  // The label is rewritten even though the badge is hidden, so no old count remains in it.
  EXPECT_EQ(label->text(), "0");
  EXPECT_FALSE(badge->gameObject()->activeSelf());

  badge->RegisterNotification();
  EXPECT_EQ(label->text(), "1") << "counting starts again from the reset";
  EXPECT_TRUE(badge->gameObject()->activeSelf());
}

}  // namespace
