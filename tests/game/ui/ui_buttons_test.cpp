/*
 * Drives the click buttons, the on/off switch and the popup enter and exit animations through
 * simulated time and checks the scale, colour and opacity they settle at. Except in the last test,
 * pointer handlers and play methods are called directly. These only start an animation, so a test
 * steps time past its length before reading the result, while flags and callbacks are checked at
 * once. The last test takes the full path instead, from a scripted pointer through the UI system
 * to the button's click event. Callbacks are counted in locals, and scoped connections end each
 * subscription with its test.
 */
#include "game/ui/ui_buttons.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "game/ui/ui_animations.h"
#include "tests/support/engine_fixture.h"

namespace {

using sw::Color;
using sw::Vector3;

class ButtonsTest : public sw::test::EngineTest {
 protected:
  // A null parent makes a root object. Each node already has its RectTransform, so tests fetch
  // that one instead of adding another.
  sw::GameObject* Node(const char* name, sw::GameObject* parent = nullptr) {
    sw::GameObject* go = sw::GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->AddComponent<sw::RectTransform>()->Place({0.5f, 0.5f}, {200, 80}, {});
    return go;
  }
  static sw::PointerEventData Primary() { return {}; }
  // Reading x alone is enough, because the scales set in these tests are the same in x and y.
  static float Scale(sw::Component* c) { return c->transform()->localScale().x; }
  // Compares all four channels, alpha included, with a small tolerance because an animated colour
  // need not land on the exact float.
  static bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
  }
};

// A press and a release over the button, as the pointer delivers them.
template <typename B>
void Tap(B* b) {
  // No time passes between the two calls, so the release arrives while the press animation has
  // barely begun.
  sw::PointerEventData e;
  b->OnPointerDown(e);
  b->OnPointerClick(e);
}

// Runs the same press and click twice, first disabled and then enabled, so the second half proves
// that the button and its subscription work and that the zero clicks before came from the disabled
// state.
TEST_F(ButtonsTest, ANonInteractableButtonDimsAndOnlyResetsOnPressesAndClicks) {
  sw::GameObject* go = Node("Button");
  auto* group = go->AddComponent<sw::CanvasGroup>();
  auto* button = go->AddComponent<SizeButton>();
  button->rootCanvasGroup = group;
  button->rootRect = go->GetComponent<sw::RectTransform>();
  int clicks = 0;
  sw::ScopedConnection c = button->onClick.Subscribe([&] { ++clicks; });

  button->SetInteractable(false);
  EXPECT_FLOAT_EQ(group->alpha(), 0.65f);
  sw::PointerEventData e;
  button->OnPointerDown(e);
  EXPECT_FALSE(button->IsAnimated()) << "reset instead of selected";
  // Leaves time for a wrongly started press animation to show in the scale.
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(Scale(button), 1.0f) << "no press animation";
  button->OnPointerClick(e);
  EXPECT_EQ(clicks, 0);
  EXPECT_FLOAT_EQ(group->alpha(), 0.65f) << "the opacity changes only through SetInteractable";

  button->SetInteractable(true);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  button->OnPointerDown(e);
  EXPECT_TRUE(button->IsAnimated());
  StepSeconds(0.3);
  // Only the shrinking is checked, since this test leaves the target scale at the button's
  // default.
  EXPECT_LT(Scale(button), 1.0f) << "pressed: shrunk to the target scale";
  button->OnPointerClick(e);
  EXPECT_EQ(clicks, 1);
  // The flag drops with the click itself, while the scale still needs the following 0.3 s to
  // return to 1.
  EXPECT_FALSE(button->IsAnimated());
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(Scale(button), 1.0f) << "back to rest after the click";
}

TEST_F(ButtonsTest, APressDraggedOffResetsWithoutAClick) {
  sw::GameObject* go = Node("Button");
  auto* button = go->AddComponent<SizeButton>();
  button->rootRect = go->GetComponent<sw::RectTransform>();
  int clicks = 0;
  sw::ScopedConnection c = button->onClick.Subscribe([&] { ++clicks; });
  sw::PointerEventData e;
  button->OnPointerDown(e);
  StepSeconds(0.3);
  // Leaving takes the place of the click: it ends the press look just as a click does, but must
  // not raise onClick.
  button->OnPointerExit(e);
  EXPECT_FALSE(button->IsAnimated());
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(Scale(button), 1.0f);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonsTest, SizeColorButtonSpringsBackToItsFirstFrameLook) {
  sw::GameObject* go = Node("Button");
  auto* image = go->AddComponent<sw::UIImage>(Color(0.2f, 0.4f, 0.6f, 1));
  // The rest look is deliberately neither white nor scale 1. Returning to 1.1 and to the image's
  // own colour shows that the button remembers its look instead of resetting to fixed values.
  go->transform()->SetLocalScale({1.1f, 1.1f, 1.0f});
  auto* button = go->AddComponent<SizeColorButton>();
  button->rootRect = go->GetComponent<sw::RectTransform>();
  button->rootImage = image;
  button->selectedColor = Color(1, 0, 0, 1);
  Step();  // first frame: the rest look is taken
  sw::PointerEventData e;
  button->OnPointerDown(e);
  StepSeconds(0.3);
  EXPECT_TRUE(Near(image->color(), Color(1, 0, 0, 1)));
  button->OnPointerClick(e);
  StepSeconds(0.3);
  EXPECT_TRUE(Near(image->color(), Color(0.2f, 0.4f, 0.6f, 1)));
  EXPECT_NEAR(Scale(button), 1.1f, 1e-4f);
}

// For this button the interactable flag holds back only the callbacks. The press colour and the
// 0.95 scale still appear, unlike SizeButton, which ignores the press when disabled.
TEST_F(ButtonsTest, LabelColorButtonShowsItsPressLookEvenWhenNotInteractable) {
  sw::GameObject* go = Node("Button");
  auto* text = go->AddComponent<sw::Text>("GO", 40.0f);
  auto* button = go->AddComponent<LabelColorButton>();
  button->buttonText = text;
  button->selectColor = Color(0, 1, 0, 1);
  button->SetInteractable(false);
  int clicks = 0;
  sw::ScopedConnection c = button->onClick.Subscribe([&] { ++clicks; });
  sw::PointerEventData e;
  button->OnPointerDown(e);
  StepSeconds(0.3);
  EXPECT_TRUE(Near(text->color(), Color(0, 1, 0, 1)));
  EXPECT_NEAR(Scale(button), 0.95f, 1e-4f);
  button->OnPointerClick(e);  // the release resets it, no callbacks
  StepSeconds(0.3);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(Near(text->color(), Color::white()));
  EXPECT_NEAR(Scale(button), 1.0f, 1e-4f);
}

// A tap quicker than the press animation: the press look must not land
// after the reset.
TEST_F(ButtonsTest, LabelColorButtonEndsAtRestAfterAQuickTap) {
  sw::GameObject* go = Node("Button");
  auto* text = go->AddComponent<sw::Text>("GO", 40.0f);
  auto* button = go->AddComponent<LabelColorButton>();
  button->buttonText = text;
  button->selectColor = Color(0, 1, 0, 1);
  // The reset starts while the press animation is still running. If that animation were left
  // alive, it could finish later and leave the label green and the scale at 0.95.
  Tap(button);
  // Long enough for a leftover press animation to have landed, so the values read below are final.
  StepSeconds(0.5);
  EXPECT_TRUE(Near(text->color(), Color::white()));
  EXPECT_NEAR(Scale(button), 1.0f, 1e-4f);
}

TEST_F(ButtonsTest, LabelColorTintButtonPulsesWhileIdle) {
  sw::GameObject* go = Node("Button");
  auto* text = go->AddComponent<sw::Text>("TAP", 40.0f);
  // The object is inactive while the component is added, so the label and the idle time are set
  // before the first enable starts the pulse.
  go->SetActive(false);
  auto* button = go->AddComponent<LabelColorTintButton>();
  button->buttonText = text;
  button->idleDurationS = 0.5f;
  go->SetActive(true);
  EXPECT_TRUE(Near(text->color(), Color(1, 1, 1, 1)));
  // One idle duration is one direction of the pulse: alpha is near 0 after 0.5 s and near 1 again
  // after 1.0 s. The bounds 0.05 and 0.95 allow for the time not falling exactly on the turning
  // point.
  StepSeconds(0.5);
  EXPECT_LT(text->color().a, 0.05f) << "faded to the idle target";
  StepSeconds(0.5);
  EXPECT_GT(text->color().a, 0.95f) << "and back: it loops";
  sw::PointerEventData e;
  button->OnPointerDown(e);
  StepSeconds(0.3);
  // The press has to take the colour over from the pulse, or the loop would keep changing it.
  EXPECT_TRUE(Near(text->color(), button->selectedColor));
  go->SetActive(false);
  // The idle pulse loops and has no end of its own, so disabling the button must stop it.
  EXPECT_FALSE(sw::Tweens::IsTweening(text)) << "its animations stop when disabled";
}

// Builds a switch with a 200 wide track, an 80 wide knob and two labels. It starts in the on
// state.
class SwitchTest : public ButtonsTest {
 protected:
  void SetUp() override {
    ButtonsTest::SetUp();
    sw::GameObject* go = Node("Switch");
    go->GetComponent<sw::RectTransform>()->Place({0.5f, 0.5f}, {200, 80}, {});
    sw::GameObject* knob = Node("Knob", go);
    // Anchored to the track's left edge, so the knob's x is 0 at the on end and grows towards the
    // off end.
    knob->GetComponent<sw::RectTransform>()->Place({0, 0.5f}, {80, 80}, {});
    sw::GameObject* on = Node("On", go);
    sw::GameObject* off = Node("Off", go);
    toggle = go->AddComponent<UISwitch>();
    toggle->indicator = go->GetComponent<sw::RectTransform>();
    toggle->handle = knob->GetComponent<sw::RectTransform>();
    toggle->onText = on->AddComponent<sw::Text>("ON", 30.0f);
    toggle->offText = off->AddComponent<sw::Text>("OFF", 30.0f);
    toggle->animationTimeS = 0.1f;
    Step(2);  // the knob is placed once the layout is known
  }
  float Knob() const { return toggle->Handle()->anchoredPosition().x; }
  UISwitch* toggle = nullptr;
};

TEST_F(SwitchTest, AClickRunsTheCallbacksThenTurnsOffThenReportsFalse) {
  ASSERT_TRUE(toggle->IsOn());
  EXPECT_NEAR(Knob(), 0.0f, 1e-3f);
  std::vector<std::string> order;
  sw::ScopedConnection a =
      toggle->onClick.Subscribe([&] { order.push_back(toggle->IsOn() ? "click:on" : "click:off"); });
  sw::ScopedConnection b =
      toggle->onStateChanged.Subscribe([&](bool isOn) { order.push_back(isOn ? "state:true" : "state:false"); });
  Tap(toggle);
  // Checked before any time passes: both callbacks run within the tap. The click callback still
  // sees the old state, and the new one is reported after it.
  EXPECT_EQ(order, (std::vector<std::string>{"click:on", "state:false"}));
  EXPECT_FALSE(toggle->IsOn());
  StepSeconds(0.3);
  // The knob travels the track's width less its own, 200 - 80 = 120.
  EXPECT_NEAR(Knob(), 200.0f - 80.0f, 1e-2f) << "the knob moved to the off end";
  EXPECT_NEAR(toggle->OffText()->color().a, 1.0f, 1e-3f);
  EXPECT_NEAR(toggle->OnText()->color().a, 0.0f, 1e-3f);
}

TEST_F(SwitchTest, SetIsOnWithoutNotifyMovesTheKnobAndRunsNoCallbacks) {
  int calls = 0;
  sw::ScopedConnection a = toggle->onStateChanged.Subscribe([&](bool) { ++calls; });
  // The silent setter skips the callback but not the animation: knob and labels still have to
  // reach the off look.
  toggle->SetIsOnWithoutNotify(false);
  StepSeconds(0.3);
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_NEAR(Knob(), 120.0f, 1e-2f);
  EXPECT_NEAR(toggle->OnText()->color().a, 0.0f, 1e-3f);
  EXPECT_EQ(calls, 0);
  // The ordinary setter does notify. This also proves that the subscription was live, so the zero
  // above was not an accident.
  toggle->SetIsOn(true);
  EXPECT_EQ(calls, 1);
}

// ---- animations -----------------------------------------------------------------------

class AnimationsTest : public ButtonsTest {};

TEST_F(AnimationsTest, EnterAnimationsSetTheirStartOnCreationAndPlayToFullView) {
  // Fields are template data: set them the way a template does, before creation.
  sw::Templates::Register("PopIn", [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create("PopIn", parent);
    auto* r = go->AddComponent<sw::RectTransform>();
    auto* g = go->AddComponent<sw::CanvasGroup>();
    auto* in = go->AddComponent<PopInAnimation>();
    in->rootRect = r;
    in->rootCanvas = g;
    in->startAnimationScale = {0.5f, 0.5f, 1};
    in->alphaStart = 0.2f;
    in->animationDurationS = 0.2f;
    return go;
  });
  // Spawning alone must put the start values in place, before any frame and before PlayAnimation.
  // Otherwise the popup could be seen once at full size and opacity.
  sw::GameObject* spawned = sw::Templates::Spawn("PopIn");
  auto* g = spawned->GetComponent<sw::CanvasGroup>();
  EXPECT_FLOAT_EQ(g->alpha(), 0.2f);
  EXPECT_FLOAT_EQ(spawned->transform()->localScale().x, 0.5f);
  int done = 0;
  spawned->GetComponent<PopInAnimation>()->PlayAnimation([&] { ++done; });
  StepSeconds(0.4);
  EXPECT_FLOAT_EQ(g->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(spawned->transform()->localScale().x, 1.0f);
  EXPECT_EQ(done, 0) << "the pop-in never calls back";
  // The registry is global and would keep this builder after the test.
  sw::Templates::Clear();
}

TEST_F(AnimationsTest, FadeInReplaysFromZeroOnEveryPlay) {
  sw::GameObject* root = Node("Popup");
  auto* group = root->AddComponent<sw::CanvasGroup>();
  auto* fade = root->AddComponent<FadeInAnimation>();
  fade->rootCanvas = group;
  fade->animationDurationS = 0.2f;
  fade->PlayAnimation(nullptr);
  StepSeconds(0.4);
  ASSERT_FLOAT_EQ(group->alpha(), 1.0f);
  // The group is at 1 from the first run, so the second play has to set it back to 0 at once.
  // After 0.1 s of the 0.2 s it must then lie strictly between the two ends.
  fade->PlayAnimation(nullptr);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  StepSeconds(0.1);
  EXPECT_GT(group->alpha(), 0.0f);
  EXPECT_LT(group->alpha(), 1.0f);
}

// Each exit animation reaches its end values; those given a handler call it
// at the end, and a missing handler is no obstacle.
TEST_F(AnimationsTest, ExitAnimationsRunToTheirEnd) {
  // Three kinds of animation, each with and without a handler, make six runs on fresh objects.
  for (int kind = 0; kind < 3; ++kind) {
    for (bool withHandler : {true, false}) {
      SCOPED_TRACE(std::to_string(kind) + (withHandler ? " with handler" : " without handler"));
      sw::GameObject* root = Node("Popup");
      auto* group = root->AddComponent<sw::CanvasGroup>();
      auto* rect = root->GetComponent<sw::RectTransform>();
      // Kinds differ only in their end values. Duration and playback go through the common base,
      // so the checks below serve all three.
      OutAnimation* out = nullptr;
      // The defaults are the fade's expectations: it ends at opacity 0 and leaves the scale at 1.
      // The other two branches replace what they change.
      float alphaEnd = 0.0f, scaleEnd = 1.0f;
      if (kind == 0) {
        auto* a = root->AddComponent<FadeOutAnimation>();
        a->rootCanvas = group;
        out = a;
      } else if (kind == 1) {
        auto* a = root->AddComponent<FlyOutAnimation>();
        a->rootCanvas = group;
        a->rootRect = rect;
        // One assignment sets both the animation's field and the expected value. An end of 0.1
        // instead of 0 shows that the field is really used.
        a->opacityEnd = alphaEnd = 0.1f;
        a->endAnimationScale = {1.3f, 1.3f, 1};
        scaleEnd = 1.3f;
        out = a;
      } else {
        auto* a = root->AddComponent<PopOutAnimation>();
        a->rootCanvas = group;
        a->rootRect = rect;
        a->alphaEnd = alphaEnd = 0.0f;
        a->endAnimationScale = {0.4f, 0.4f, 1};
        scaleEnd = 0.4f;
        out = a;
      }
      out->animationDurationS = 0.2f;
      int done = 0;
      // Without a handler the nullptr becomes an empty std::function, and calling one of those
      // would throw, so the animation has to test it first.
      out->PlayAnimation(withHandler ? std::function<void()>([&] { ++done; }) : nullptr);
      // Halfway through the 0.2 s, where the handler must not have run yet. The next 0.3 s carry
      // the time well past the end.
      StepSeconds(0.1);
      EXPECT_EQ(done, 0);
      StepSeconds(0.3);
      EXPECT_NEAR(group->alpha(), alphaEnd, 1e-4f);
      EXPECT_NEAR(root->transform()->localScale().x, scaleEnd, 1e-4f);
      EXPECT_EQ(done, withHandler ? 1 : 0);
      // Destroy is deferred, so the frame after it removes this popup before the next run builds
      // its own.
      sw::Destroy(root);
      Step();
    }
  }
}

// ---- through the pointer ------------------------------------------------------------------

TEST(ButtonsThroughThePointer, ATapOnTheScreenClicksTheButton) {
  // There is no engine fixture here, so the test resets the engine itself at both ends.
  sw::Engine::Get().Reset();
  sw::Screen::SetSize(540, 960);
  auto ui = std::make_unique<sw::UiSystem>();
  sw::ScriptedInput input;
  // The input system keeps a pointer to a local object, so the source has to be cleared again
  // before the test returns.
  sw::Input::SetSource(&input);
  sw::GameObject* canvas = sw::GameObject::Create("Canvas");
  canvas->AddComponent<sw::Canvas>();
  sw::GameObject* go = sw::GameObject::Create("Button", canvas->transform());
  go->AddComponent<sw::RectTransform>()->Place({0.5f, 0.5f}, {400, 200}, {});
  go->AddComponent<sw::UIImage>(Color::white());
  auto* button = go->AddComponent<SizeButton>();
  int clicks = 0;
  sw::ScopedConnection c = button->onClick.Subscribe([&] { ++clicks; });
  auto frame = [] {
    // Sampling comes first, so the tick that follows handles the pointer state the test has just
    // set.
    sw::Input::Sample();
    sw::Engine::Get().Tick(1.0 / 60.0);
  };
  const sw::Vector2 centre{270, 480};
  input.MoveTo(centre);
  // Twenty frames at 1/60 s are about 0.33 s, enough to get past that pause.
  for (int i = 0; i < 20; ++i) frame();  // a screen just shown takes no presses for a moment
  // Press and release each get their own frame. With both set before a single sample, the press
  // would not be seen.
  input.Press(centre);
  frame();
  input.Release();
  frame();
  EXPECT_EQ(clicks, 1);
  // Even at one canvas unit per pixel the 400x200 button would reach only from 70 to 470 across
  // and from 380 to 580 in height, so (10, 10) misses it and the count stays at 1.
  input.Press({10, 10});  // off the button
  frame();
  input.Release();
  frame();
  EXPECT_EQ(clicks, 1);
  sw::Input::SetSource(nullptr);
  sw::Engine::Get().Reset();
}

}  // namespace
