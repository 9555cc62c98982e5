// Small popup templates for the popup tests: one controller class per role,
// each with a plain model and view, registered under a name with the
// priority, show delay and auto-close time a test asks for.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/pop_up_manager.h"
#include "game/ui/pop_up_roles.h"
#include "game/ui/pop_up_screen.h"
#include "game/ui/ui_animations.h"
#include "tests/support/engine_fixture.h"

namespace popup_test {

/// What happened to the test popups, in order ("Start:enable", ...).
inline std::vector<std::string>& Journal() {
  // The static inside an inline function gives one journal to all source files that include this
  // header. It outlives a single test, so PopUpTest::SetUp empties it.
  static std::vector<std::string> journal;
  return journal;
}

// Entries begin with the object's name, for example "Start:model.init", so the steps of several
// popups can be told apart in one shared journal.
class TestModel : public PopUpModel {
 public:
  void Initialize() override { Journal().push_back(gameObject()->name() + ":model.init"); }
  void ClosePopUp() override { Journal().push_back(gameObject()->name() + ":model.close"); }
};

class TestView : public PopUpView {
 public:
  void Initialize() override { Journal().push_back(gameObject()->name() + ":view.init"); }
  void AttachEvents() override { ++attached; }
  void DettachEvents() override { --attached; }
  void CustomStart() override { ++customStarts; }
  void ClosePopUp() override { Journal().push_back(gameObject()->name() + ":view.close"); }
  // Attaching minus detaching: 1 means attached once, 0 means balanced, and 2 would reveal events
  // attached twice.
  int attached = 0;
  int customStarts = 0;
};

// A real controller with a hook for its first enable. The role classes below derive from it, so
// their popups run the production logic.
class TestPopUp : public PopUpController {
 public:
  /// Runs once in the first enable (what a panel on a screen does).
  std::function<void()> onFirstEnable;

 protected:
  void OnEnable() override {
    // The base goes first, so the hook finds a controller that has already done its own enabling.
    PopUpController::OnEnable();
    // The hook is moved out and the field cleared before the call, so a hook that disables and
    // enables this same popup does not run again. The explicit nullptr is needed because a
    // moved-from std::function is not guaranteed to be empty.
    if (auto fn = std::move(onFirstEnable)) {
      onFirstEnable = nullptr;
      fn();
    }
  }
};

// Adds the role interface to a test controller and records what Init received. The counter shows a
// repeated Init that the stored values alone would hide.
class StartPopUp : public TestPopUp, public IStartUIPopUp {
 public:
  void Init(const std::string& sourceName, bool wasRestart) override {
    source = sourceName;
    restart = wasRestart;
    ++inits;
  }
  std::string source;
  bool restart = false;
  int inits = 0;
};
class WinPopUp : public TestPopUp, public IWinUIPopUp {};
class LosePopUp : public TestPopUp, public ILosePopUp {
 public:
  void Init(const std::string& sourceName) override { source = sourceName; }
  std::string source;
};
class SettingsPopUp : public TestPopUp, public ISettingsPopUp {};
class ShopPopUp : public TestPopUp, public IShopPopUp {};
class SkinPopUp : public TestPopUp, public ISpecialSkinProgressPopUp {};
class WheelPopUp : public TestPopUp, public IWheelPopUp {};
// Keeps the two callbacks instead of calling them, so a test can play the player's choice by
// invoking accept or cancel itself.
class RewardPopUp : public TestPopUp, public IInfoOkCancelPopUp {
 public:
  void SetData(std::function<void()> onAccept, std::function<void()> onCancel) override {
    accept = std::move(onAccept);
    cancel = std::move(onCancel);
  }
  std::function<void()> accept, cancel;
};

// MakeManager fills this by position with a single value, as in {p.start}, so prority has to stay
// the first member. The remaining fields then keep their defaults.
struct PopUpSetup {
  PopUpManager::PopUpPrority prority = PopUpManager::NORMAL;
  float showDelayS = 0.0f;
  float autoCloseTime = 0.0f;  // ms
  bool fadeOut = false;        // an exit animation (fade) instead of destruction at once
  std::function<void()> onFirstEnable;
};

// Stores a builder under the name; the popup itself is built when the template is spawned. T has
// to derive from TestPopUp, because the builder sets onFirstEnable as well as the controller's
// fields.
template <typename T>
void RegisterPopUp(const std::string& name, PopUpSetup setup) {
  // Name and setup are captured by value, since the builder runs after this call has returned and
  // may run more than once.
  sw::Templates::Register(name, [name, setup](sw::Transform* parent) {
    sw::GameObject* root = sw::GameObject::Create(name, parent);
    auto* canvas = root->AddComponent<sw::Canvas>();
    auto* group = root->AddComponent<sw::CanvasGroup>();
    auto* controller = root->AddComponent<T>();
    auto* model = root->AddComponent<TestModel>();
    model->autoCloseTime = setup.autoCloseTime;
    controller->model = model;
    controller->view = root->AddComponent<TestView>();
    controller->prority = setup.prority;
    controller->popUpCanvas = canvas;
    controller->popUpCanvasGroup = group;
    controller->showDelayS = setup.showDelayS;
    // This is set after AddComponent and still has to be seen by the first OnEnable. It works
    // because a template's components are enabled only after the builder has filled their fields.
    controller->onFirstEnable = setup.onFirstEnable;
    if (setup.fadeOut) {
      auto* out = root->AddComponent<FadeOutAnimation>();
      // The fade uses the same group as the controller, so both act on one opacity.
      out->rootCanvas = group;
      out->animationDurationS = 0.2f;
    }
    return root;
  });
}

/// A manager with all eight templates set to test popups of the given priorities.
struct Priorities {
  // The defaults spread over three levels, with only the wheel at HIGH. A test changes just the
  // members it cares about.
  PopUpManager::PopUpPrority start = PopUpManager::NORMAL, win = PopUpManager::NORMAL, lose = PopUpManager::NORMAL,
                             settings = PopUpManager::MEDIUM, shop = PopUpManager::MEDIUM, skin = PopUpManager::NORMAL,
                             wheel = PopUpManager::HIGH, reward = PopUpManager::MEDIUM;
};

class PopUpTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The journal is shared by all tests in the program, so entries left by the previous one have
    // to go first.
    Journal().clear();
  }
  void TearDown() override {
    // Templates are registered globally, so the builders would otherwise still be there for the
    // next test.
    sw::Templates::Clear();
    EngineTest::TearDown();
  }

  // Every name appears twice, once as a registered template and once in the manager's matching
  // field. The two spellings must agree, or the manager would refer to a template that does not
  // exist.
  PopUpManager* MakeManager(const Priorities& p = {}) {
    RegisterPopUp<StartPopUp>("Start", {p.start});
    RegisterPopUp<WinPopUp>("Win", {p.win});
    RegisterPopUp<LosePopUp>("Lose", {p.lose});
    RegisterPopUp<SettingsPopUp>("Settings", {p.settings});
    RegisterPopUp<ShopPopUp>("Shop", {p.shop});
    RegisterPopUp<SkinPopUp>("Skin", {p.skin});
    RegisterPopUp<WheelPopUp>("Wheel", {p.wheel});
    RegisterPopUp<RewardPopUp>("Reward", {p.reward});
    auto* m = sw::GameObject::Create("PopUpManager")->AddComponent<PopUpManager>();
    m->startUIPopUp = {"Start"};
    m->winUIPopUp = {"Win"};
    m->losePopUp = {"Lose"};
    m->settingsPopUp = {"Settings"};
    m->shopPopUp = {"Shop"};
    m->skinPopUp = {"Skin"};
    m->wheelPopUp = {"Wheel"};
    m->infoRewardPopUp = {"Reward"};
    return m;
  }

  template <typename R>
  static PopUpController* C(R* role) {
    // Role interface and controller are separate bases of the popup class, so this casts sideways
    // through the whole object. It needs a polymorphic R and returns null for a null role.
    return dynamic_cast<PopUpController*>(role);
  }
  // A null controller counts as not visible, and so does a popup whose parent is inactive.
  static bool IsVisible(PopUpController* c) { return c && c->gameObject()->activeInHierarchy(); }
  // Destruction may be deferred, so an object that is only marked counts as gone already. The null
  // test comes first because a cleared reference must not be dereferenced.
  static bool Gone(const sw::Ref<PopUpController>& ref) { return !ref || ref->gameObject()->IsMarkedForDestroy(); }
};

}  // namespace popup_test
