// The game's popup templates on the real manager: the typical flows of the
// level cycle, and a tap through the pointer as a player makes it.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/content/level_popups_content.h"
#include "game/monetization/event_trackers.h"
#include "game/rewards/shop_pop_up_controller.h"
#include "game/rewards/skin_unlock_popup.h"
#include "game/rewards/spin_wheel_pop_up.h"
#include "game/screens/info_ok_cancel_popup.h"
#include "game/screens/lose_pop_up.h"
#include "game/screens/simple_level_popups.h"
#include "game/screens/start_ui_pop_up_controller.h"
#include "game/screens/start_ui_pop_up_model.h"
#include "game/screens/start_ui_pop_up_view.h"
#include "game/screens/win_boost_pop_up_controller.h"
#include "game/ui/pop_up_manager.h"
#include "tests/support/ui_screen.h"

namespace {

// Runs the manager against the templates that the game registers, on a 540 by 960 screen with
// scripted input, so tests can call controllers directly or tap a button through the UI system.
class LevelPopUps : public ::testing::Test {
 protected:
  // The engine is reset first so that a test does not inherit the scene of an earlier one. The
  // templates must be registered before a popup is shown, because the manager's slots below are
  // given only their names.
  void SetUp() override {
    sw::Engine::Get().Reset();
    sw::Screen::SetSize(540, 960);
    ui = std::make_unique<sw::UiSystem>();
    sw::Input::SetSource(&input);
    content::RegisterLevelPopUps();
    m = sw::GameObject::Create("PopUpManager")->AddComponent<PopUpManager>();
    m->startUIPopUp = {content::kStartPopUpName};
    m->winUIPopUp = {content::kWinPopUpName};
    m->settingsPopUp = {content::kSettingsPopUpName};
    m->losePopUp = {content::kLosePopUpName};
    m->shopPopUp = {content::kShopPopUpName};
    m->skinPopUp = {content::kSkinPopUpName};
    m->wheelPopUp = {content::kWheelPopUpName};
    m->infoRewardPopUp = {content::kInfoRewardPopUpName};
  }
  void TearDown() override {
    // Input is detached while the scripted source still exists, the engine is reset next, and the
    // UI system goes last. The template registry is shared, so it is emptied for the next test.
    sw::Input::SetSource(nullptr);
    sw::Engine::Get().Reset();
    sw::Templates::Clear();
    ui.reset();
  }
  static void Frames(int n) { sw::test::Frames(n); }
  /// Presses and releases the pointer over a button, as a finger would.
  void Tap(ButtonBase* button) { sw::test::Tap(input, button); }
  static SimpleLevelPopup* Current(PopUpManager* m) { return dynamic_cast<SimpleLevelPopup*>(m->CurrentPopUp()); }
  // True only while the object and its parents are active; a null controller counts as not
  // visible.
  static bool Visible(PopUpController* c) { return c && c->gameObject()->activeInHierarchy(); }

  sw::ScriptedInput input;
  std::unique_ptr<sw::UiSystem> ui;
  PopUpManager* m = nullptr;
};

TEST_F(LevelPopUps, TheStartPopUpShowsTheLevelAndKeepsItsSource) {
  auto* start = dynamic_cast<StartUIPopUpController*>(m->ShowStartUIPopUp("login_game", false));
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->StartModel()->SourceName(), "login_game");
  auto* view = start->StartView();
  ASSERT_TRUE(view && view->lvlCaptionText);
  EXPECT_EQ(view->lvlCaptionText->text(), "LEVEL 1");
  // Asking again while the start popup shows reuses it: the pointer from the first call sees the
  // new source and the reset flag.
  m->ShowStartUIPopUp("restart", true);
  EXPECT_EQ(start->StartModel()->SourceName(), "restart");
  EXPECT_TRUE(start->StartModel()->WasReset());
}

TEST_F(LevelPopUps, StartScreenThenShopThroughThePointer) {
  PopUpController* start = dynamic_cast<PopUpController*>(m->ShowStartUIPopUp("login_game", false));
  Frames(30);
  ASSERT_NE(m->ShowShopPopUp(), nullptr) << "the shop opens over the start screen";
  auto* shop = dynamic_cast<ShopPopUpController*>(m->CurrentPopUp());
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->Prority(), PopUpManager::MEDIUM);
  // The covered popup is hidden, not destroyed, so closing the shop can show the same object
  // again.
  EXPECT_FALSE(Visible(start));
  Frames(30);  // let it pop in
  Tap(shop->CloseButton());
  // The start screen is already current after the tap; the shop object gets 30 more frames to play
  // its exit and disappear.
  EXPECT_EQ(m->CurrentPopUp(), start) << "the close button brought the start screen back";
  EXPECT_TRUE(Visible(start));
  Frames(30);
  EXPECT_EQ(sw::FindObjectOfType<ShopPopUpController>(true), nullptr) << "the shop popped out and went";
}

// Walks from start to reward to wheel and back to start. The accept callback opens the wheel while
// the reward dialog is still handling its click, so the manager has to cope with a request made in
// the middle of that. Afterwards the reward must be out of the queue, or closing the wheel could
// bring it back instead of the start screen.
TEST_F(LevelPopUps, TenLevelRewardThenWheel) {
  PopUpController* start = dynamic_cast<PopUpController*>(m->ShowStartUIPopUp("login_game", false));
  int accepted = 0;
  auto* reward = dynamic_cast<InfoOkCancelPopupController*>(m->ShowLvlsRewardPopUp([&] {
    ++accepted;
    m->ShowWheelPopUp();
  }));
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(m->CurrentPopUp(), reward) << "the reward dialog opens over the start screen";
  reward->OnAcceptClicked();
  EXPECT_EQ(accepted, 1);
  auto* wheel = m->GetPopUpController<SpinWheelPopUpController>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(m->CurrentPopUp(), wheel);
  EXPECT_FALSE(m->IsPopUpInQueue(reward));
  wheel->OnCloseClick();
  EXPECT_EQ(m->CurrentPopUp(), start);
  EXPECT_TRUE(Visible(start));
}

TEST_F(LevelPopUps, TheRewardDialogsCancelRunsTheCancelCallbackOnly) {
  int accepted = 0;
  auto* reward = dynamic_cast<InfoOkCancelPopupController*>(m->ShowLvlsRewardPopUp([&] { ++accepted; }));
  ASSERT_NE(reward, nullptr);
  // No start screen was shown beforehand, so once the dialog is cancelled there is nothing to
  // return to and the current popup is null.
  reward->onCancelClicked();
  EXPECT_EQ(accepted, 0);
  EXPECT_EQ(m->CurrentPopUp(), nullptr);
}

// Follows the chain after a win: the special-skin screen opens the win screen, whose normal button
// opens the start screen with the source next_level.
TEST_F(LevelPopUps, WonLevelWithSpecialSkinThenWinThenStart) {
  auto* skin = dynamic_cast<SpecialSkinProgressController*>(m->ShowSpecialSkinProgressPopUp());
  ASSERT_NE(skin, nullptr);
  skin->ShowNextScreen();
  auto* win = m->GetPopUpController<WinBoostPopUpController>();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(m->CurrentPopUp(), win);
  EXPECT_TRUE(m->PopUpsQueue().empty()) << "the special-skin screen left the queue";
  // A Ref turns empty when its object is destroyed, whereas the raw win pointer would dangle; the
  // last check relies on that.
  sw::Ref<WinBoostPopUpController> winRef(win);
  win->OnNormalButtonClick();
  auto* start = m->GetPopUpController<StartUIPopUpController>();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(m->CurrentPopUp(), start);
  EXPECT_EQ(start->StartModel()->SourceName(), "next_level");
  Frames(30);
  EXPECT_FALSE(winRef) << "the win screen went";
}

TEST_F(LevelPopUps, TheLosePopUpRetriesThroughTheStartPopUp) {
  auto* lose = dynamic_cast<LosePopUpController*>(m->ShowLosePopUp("fail"));
  ASSERT_NE(lose, nullptr);
  // A retry asks for the start popup with the source restart and the reset flag set, unlike the
  // win path, which gives next_level.
  lose->RetryCurrentLvl();
  auto* start = m->GetPopUpController<StartUIPopUpController>();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(m->CurrentPopUp(), start);
  EXPECT_EQ(start->StartModel()->SourceName(), "restart");
  EXPECT_TRUE(start->StartModel()->WasReset());
  EXPECT_EQ(m->PopUpsQueue().size(), 1u);
}

// The table is the one place that names a popup's priority, sort order and
// analytics name: what a spawned template carries must be that row.
TEST_F(LevelPopUps, EveryRowOfThePopUpTableSpawnsItsPopUpAsTheRowSays) {
  // Needed before the loop, which expects a UIAppearEventTracker on each spawned root.
  content::AddScreenTrackers();
  std::set<std::string> names, screens;
  for (const content::PopUpEntry& row : content::PopUps()) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(names.insert(row.name).second) << "a template named twice";
    EXPECT_TRUE(screens.insert(row.analyticsName).second) << "two popups report under one name";
    // Compares addresses, so the lookup must return the table's own row; the loop binds rows by
    // reference for the same reason.
    EXPECT_EQ(content::FindPopUp(row.name), &row);
    // Spawned straight from the template, without the manager, so the values checked are those the
    // template carries.
    sw::GameObject* root = sw::Templates::Spawn(row.name);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), row.name);
    auto* controller = root->GetComponent<PopUpController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Prority(), row.prority);
    ASSERT_NE(controller->PopUpCanvas(), nullptr);
    EXPECT_EQ(controller->PopUpCanvas()->sortOrder, row.sortOrder);
    EXPECT_NE(controller->PopUpCanvasGroup(), nullptr);
    EXPECT_NE(controller->Model(), nullptr);
    EXPECT_NE(controller->View(), nullptr);
    auto* appear = root->GetComponent<UIAppearEventTracker>();
    ASSERT_NE(appear, nullptr);
    EXPECT_EQ(appear->screenName, row.analyticsName);
    // Removes the popup at once, so that the next row spawns into a scene without it.
    sw::DestroyImmediate(root);
  }
  EXPECT_EQ(content::FindPopUp("NoSuchPopUp"), nullptr);
  // Every template the manager shows is a row of the table.
  for (const sw::Template& shown : {m->startUIPopUp, m->winUIPopUp, m->settingsPopUp, m->losePopUp, m->shopPopUp,
                                    m->skinPopUp, m->wheelPopUp, m->infoRewardPopUp})
    EXPECT_NE(content::FindPopUp(shown.name.c_str()), nullptr) << shown.name;
}

}  // namespace
