/*
 * Checks the life of a popup from opening to destruction: the order of its closing steps,
 * toggling, delayed showing and automatic closing. Popups are opened through the manager and
 * simulated time is then advanced in small amounts, so that checks fall shortly before and shortly
 * after a deadline. Test views and models count or log their calls, which makes the order and
 * number of callbacks visible. The last part does the same for a screen built by hand, without a
 * popup manager.
 */
#include "game/ui/pop_up_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "game/ui/ui_screen.h"
#include "tests/game/ui/pop_up_test_support.h"

namespace popup_test {
namespace {

using P = PopUpManager;

class PopUpScreenTest : public PopUpTest {};

TEST_F(PopUpScreenTest, ClosePopUpRunsItsStepsInOrder) {
  PopUpManager* m = MakeManager();
  auto* start = static_cast<StartPopUp*>(C(m->ShowStartUIPopUp("login_game", false)));
  std::vector<std::string> order;
  sw::ScopedConnection managerClosed = m->OnPopUpClosed.Subscribe([&](PopUpController* c) {
    // Asks the manager from inside its own event, which shows that the popup is no longer current
    // by the time listeners run.
    order.push_back(std::string("manager:") + (m->CurrentPopUp() == c ? "still current" : "released"));
  });
  sw::ScopedConnection popUpClosed = start->OnPopUpClose.Subscribe([&] {
    order.push_back(std::string("popup:") + (start->PopUpCanvasGroup()->interactable() ? "interactable" : "locked"));
  });
  // Drops the entries written while the popup opened.
  Journal().clear();
  start->ClosePopUp();
  // The journal is a separate list added at the end, so the comparison fixes the order within the
  // callbacks and within the journal, but not between the two.
  order.insert(order.end(), Journal().begin(), Journal().end());
  const std::vector<std::string> expected = {"manager:released", "popup:interactable", "Start:model.close",
                                             "Start:view.close"};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(start->PopUpCanvasGroup()->interactable());
  EXPECT_TRUE(start->gameObject()->IsMarkedForDestroy()) << "no exit animation: destroyed at once";
}

TEST_F(PopUpScreenTest, APopUpClosedTwiceNotifiesTwiceAndIsDestroyedOnce) {
  RegisterPopUp<ShopPopUp>("FadingShop", {P::MEDIUM, 0, 0, true});
  PopUpManager* m = MakeManager();
  m->shopPopUp = {"FadingShop"};
  sw::Ref<PopUpController> shop = C(m->ShowShopPopUp());
  ASSERT_TRUE(shop);
  int closes = 0, managerCloses = 0;
  sw::ScopedConnection a = shop->OnPopUpClose.Subscribe([&] { ++closes; });
  sw::ScopedConnection b = m->OnPopUpClosed.Subscribe([&](PopUpController*) { ++managerCloses; });
  shop->ClosePopUp();
  shop->ClosePopUp();
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(managerCloses, 2);
  EXPECT_FALSE(shop->gameObject()->IsMarkedForDestroy()) << "the fade runs first";
  // At 0.1 s the popup is still fading out; at 0.4 s in total it is gone.
  StepSeconds(0.1);
  EXPECT_TRUE(shop);
  StepSeconds(0.3);
  EXPECT_FALSE(shop) << "gone once both fades ended";
  EXPECT_EQ(m->CurrentPopUp(), nullptr);
}

TEST_F(PopUpScreenTest, TogglingFollowsOnlyTheObjectsActivity) {
  PopUpManager* m = MakeManager();
  PopUpController* start = C(m->ShowStartUIPopUp("login_game", false));
  auto* view = start->GetView<TestView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(IsVisible(start));
  // The value goes from 1 to 0 and back to 1, so each hide undoes one attach and each show adds
  // one.
  EXPECT_EQ(view->attached, 1);
  start->TogglePopUp();  // "show" a visible popup: it hides
  EXPECT_FALSE(IsVisible(start));
  EXPECT_EQ(view->attached, 0) << "events are detached while hidden";
  EXPECT_EQ(m->CurrentPopUp(), start) << "the manager's slots do not change";
  start->TogglePopUp();
  EXPECT_TRUE(IsVisible(start));
  EXPECT_EQ(view->attached, 1);
}

TEST_F(PopUpScreenTest, TypedLookUpsFindTheComponentsOfTheSameObject) {
  PopUpManager* m = MakeManager();
  PopUpController* start = C(m->ShowStartUIPopUp("login_game", false));
  auto* model = start->GetModel<TestModel>();
  auto* view = start->GetView<TestView>();
  ASSERT_TRUE(model && view);
  // A lookup finds the components on the same object by class. A base class matches too, as the
  // PopUpModel check at the end shows, and a class that is absent gives null.
  EXPECT_EQ(model->GetController<StartPopUp>(), start);
  EXPECT_EQ(model->GetView<TestView>(), view);
  EXPECT_EQ(view->GetModel<TestModel>(), model);
  EXPECT_EQ(view->GetController<WinPopUp>(), nullptr) << "another class: none";
  EXPECT_EQ(start->GetModel<PopUpModel>(), start->Model());
}

TEST_F(PopUpScreenTest, AShowDelayKeepsTheCanvasOffThenTheEnterAnimationPlays) {
  RegisterPopUp<SettingsPopUp>("SlowSettings", {P::MEDIUM, 0.5f});
  PopUpManager* m = MakeManager();
  m->settingsPopUp = {"SlowSettings"};
  PopUpController* settings = C(m->ShowSettingsPopUp());
  // Added after the popup was requested and still played, because the enter animation starts only
  // once the 0.5 s delay has passed.
  auto* fade = settings->gameObject()->AddComponent<FadeInAnimation>();
  fade->rootCanvas = settings->PopUpCanvasGroup();
  EXPECT_FALSE(settings->PopUpCanvas()->enabled());
  // 0.3 s is short of the delay and 0.6 s is past it. The check on alpha has to come right then,
  // while the fade is still running.
  StepSeconds(0.3);
  EXPECT_FALSE(settings->PopUpCanvas()->enabled());
  StepSeconds(0.3);
  EXPECT_TRUE(settings->PopUpCanvas()->enabled());
  EXPECT_LT(settings->PopUpCanvasGroup()->alpha(), 1.0f) << "the fade has begun";
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(settings->PopUpCanvasGroup()->alpha(), 1.0f);
}

TEST_F(PopUpScreenTest, TheFirstFrameRunsTheViewsCustomStartOnce) {
  PopUpManager* m = MakeManager();
  PopUpController* start = C(m->ShowStartUIPopUp("login_game", false));
  auto* view = start->GetView<TestView>();
  Step(3);
  // Hides and shows the popup again, so a second start on showing would raise the count to 2.
  start->TogglePopUp();
  start->TogglePopUp();
  Step(3);
  EXPECT_EQ(view->customStarts, 1);
}

TEST_F(PopUpScreenTest, AutoCloseClosesThePopUp) {
  // The third value is in milliseconds, unlike the delay before it, which is in seconds: with 500
  // the popup is open at 0.4 s and gone at 0.6 s.
  RegisterPopUp<SettingsPopUp>("Toast", {P::MEDIUM, 0, 500});
  PopUpManager* m = MakeManager();
  m->settingsPopUp = {"Toast"};
  sw::Ref<PopUpController> toast = C(m->ShowSettingsPopUp());
  ASSERT_TRUE(toast) << "the spawn's own show and hide do not cut the wait short";
  StepSeconds(0.4);
  EXPECT_EQ(m->CurrentPopUp(), toast.Get());
  EXPECT_TRUE(IsVisible(toast.Get()));
  StepSeconds(0.2);
  EXPECT_EQ(m->CurrentPopUp(), nullptr);
  EXPECT_TRUE(Gone(toast));
}

// The overlap popup suspends the auto-close wait of the popup below; once it
// closes, the abandoned wait is skipped and the popup closes at once.
TEST_F(PopUpScreenTest, AnAutoCloseSuspendedByAnOverlapClosesWhenTheOverlapCloses) {
  RegisterPopUp<SettingsPopUp>("Toast", {P::MEDIUM, 0, 500});
  Priorities p;
  // As an overlap, the wheel opens in a slot of its own, and the toast stays the current, visible
  // popup below it.
  p.wheel = P::OVERLAP;
  PopUpManager* m = MakeManager(p);
  m->settingsPopUp = {"Toast"};
  sw::Ref<PopUpController> toast = C(m->ShowSettingsPopUp());
  ASSERT_TRUE(toast);
  StepSeconds(0.2);
  PopUpController* overlap = C(m->ShowWheelPopUp());
  ASSERT_EQ(m->OverlapPopUp(), overlap);
  // Far past the 500 ms, so the toast would be gone by now if its wait were still running.
  StepSeconds(2.0);
  EXPECT_EQ(m->CurrentPopUp(), toast.Get()) << "suspended while the overlap shows";
  EXPECT_TRUE(IsVisible(toast.Get()));
  overlap->ClosePopUp();
  EXPECT_EQ(m->CurrentPopUp(), nullptr) << "closed as soon as the overlap closed";
  EXPECT_TRUE(Gone(toast));
}

TEST_F(PopUpScreenTest, SetClosingTimeClosesAfterTheGivenMilliseconds) {
  PopUpManager* m = MakeManager();
  sw::Ref<PopUpController> start = C(m->ShowStartUIPopUp("login_game", false));
  // Milliseconds again: still there after 0.2 s, gone after 0.4 s.
  start->Model()->SetClosingTime(300);
  EXPECT_FLOAT_EQ(start->Model()->AutoCloseTime(), 300);
  StepSeconds(0.2);
  EXPECT_FALSE(Gone(start));
  StepSeconds(0.2);
  EXPECT_TRUE(Gone(start));
}

// ---- screens that live with their scene ------------------------------------------------

struct ScreenModel : UIModel {
  void Initialize() override { log->push_back("model.init"); }
  void AttachEvents() override { log->push_back("model.attach"); }
  void DettachEvents() override { log->push_back("model.detach"); }
  // Must point at the test's list before the object becomes active, since the methods write
  // through it without a check.
  std::vector<std::string>* log = nullptr;
};
struct ScreenView : UIView {
  void Initialize() override { log->push_back("view.init"); }
  void AttachEvents() override { log->push_back("view.attach"); }
  void DettachEvents() override { log->push_back("view.detach"); }
  std::vector<std::string>* log = nullptr;
};
struct HudScreen : UIController {};

TEST_F(PopUpScreenTest, AScreenAttachesOnEnableDetachesOnDisableAndInitialisesOnItsFirstFrame) {
  std::vector<std::string> log;
  sw::GameObject* go = sw::GameObject::Create("Hud");
  // Kept inactive while the parts are put together, so that attaching does not run before the
  // model, view and log pointers are set.
  go->SetActive(false);
  auto* model = go->AddComponent<ScreenModel>();
  auto* view = go->AddComponent<ScreenView>();
  model->log = view->log = &log;
  auto* screen = go->AddComponent<HudScreen>();
  screen->model = model;
  screen->view = view;
  go->SetActive(true);
  // The first frame runs the two Initialize calls, so they come after the attach calls made on
  // activation.
  Step();
  go->SetActive(false);
  const std::vector<std::string> expected = {"model.attach", "view.attach",  "model.init",
                                             "view.init",    "model.detach", "view.detach"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(screen->GetModel<ScreenModel>(), model);
  EXPECT_EQ(screen->GetView<ScreenView>(), view);
  EXPECT_EQ(view->GetController<HudScreen>(), screen);
  screen->DestroyGUIWindow();
  EXPECT_TRUE(go->IsMarkedForDestroy());
}

}  // namespace
}  // namespace popup_test
