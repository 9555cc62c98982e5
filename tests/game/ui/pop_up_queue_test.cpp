#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/ui/pop_up_test_support.h"

namespace popup_test {
namespace {

using P = PopUpManager;

class PopUpQueueTest : public PopUpTest {
 protected:
  std::vector<std::string> ClosedNames() const { return closed; }
  // Writes three different events into one list, so a test can check their order relative to each
  // other. Events raised before this call are not recorded.
  void Listen(PopUpManager* m) {
    closedConn = m->OnPopUpClosed.Subscribe([this](PopUpController* c) { closed.push_back(c->gameObject()->name()); });
    openConn = m->OnOverlapPopUpOpen.Subscribe([this] { closed.push_back("overlap-open"); });
    closeConn = m->OnOverlapPopUpClose.Subscribe([this] { closed.push_back("overlap-close"); });
  }
  std::vector<std::string> closed;
  // Declared after `closed`, so the connections are dropped before the list their callbacks write
  // to.
  sw::ScopedConnection closedConn, openConn, closeConn;
};

TEST_F(PopUpQueueTest, TheFirstPopUpBecomesCurrentAndVisibleAndAQueuedOneJoinsTheQueue) {
  PopUpManager* m = MakeManager();
  IStartUIPopUp* start = m->ShowStartUIPopUp("login_game", false);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(m->CurrentPopUp(), C(start));
  EXPECT_TRUE(IsVisible(C(start)));
  ASSERT_EQ(m->PopUpsQueue().size(), 1u);
  EXPECT_TRUE(m->IsPopUpInQueue(C(start)));
  // The query goes by interface type, so the caller does not need to know the concrete popup
  // class.
  EXPECT_TRUE(m->IsPopUpDisplayed<IStartUIPopUp>());
  EXPECT_FALSE(m->IsPopUpDisplayed<IWinUIPopUp>());
  EXPECT_EQ(m->GetPopUpController<StartPopUp>(), C(start));
  EXPECT_EQ(static_cast<StartPopUp*>(C(start))->source, "login_game");
  // The request trace still records every typed show.
  ASSERT_EQ(m->Requests().size(), 1u);
  EXPECT_EQ(m->Requests().back().popUp, "StartUIPopUp");
  // Model and view were initialised once.
  const std::vector<std::string> expected = {"Start:model.init", "Start:view.init"};
  EXPECT_EQ(Journal(), expected);
}

TEST_F(PopUpQueueTest, TwoEqualQueuedRequestsBehindAHigherOneComeBackInTheOrderTheyWereMade) {
  Priorities p;
  p.wheel = P::HIGH;
  p.start = P::NORMAL;
  p.lose = P::NORMAL;
  PopUpManager* m = MakeManager(p);
  // The wheel takes the slot first with the higher priority, so the next two requests are queued
  // without being shown.
  PopUpController* wheel = C(m->ShowWheelPopUp());
  PopUpController* start = C(m->ShowStartUIPopUp("login_game", false));
  PopUpController* lose = C(m->ShowLosePopUp("fail"));
  ASSERT_TRUE(wheel && start && lose);
  EXPECT_EQ(m->CurrentPopUp(), wheel);
  EXPECT_FALSE(IsVisible(start));
  EXPECT_FALSE(IsVisible(lose));

  // Both waiting popups have the same priority, so the order of the requests decides: start was
  // asked for before lose.
  wheel->ClosePopUp();
  EXPECT_EQ(m->CurrentPopUp(), start) << "ties go to the entry queued first";
  EXPECT_TRUE(IsVisible(start));
  EXPECT_FALSE(IsVisible(lose));

  start->ClosePopUp();
  EXPECT_EQ(m->CurrentPopUp(), lose);
  EXPECT_TRUE(IsVisible(lose));
}

// A new request of the current popup's priority is shown; the old popup is
// hidden when it is queued and closed when it is not.
TEST_F(PopUpQueueTest, AnEqualPriorityRequestDisplacesTheCurrentPopUp) {
  struct Case {
    const char* name;
    bool oldQueued;
  };
  for (Case c : {Case{"queued old popup", true}, Case{"unqueued old popup", false}}) {
    SCOPED_TRACE(c.name);
    // Both cases run in one test body, so each starts by clearing the scene and the manager of the
    // case before it.
    sw::Engine::Get().Reset();
    Priorities p;
    p.settings = P::MEDIUM;  // queued
    p.shop = P::MEDIUM;      // not queued
    p.wheel = P::MEDIUM;
    PopUpManager* m = MakeManager(p);
    Listen(m);
    closed.clear();
    // Held by reference, because in the unqueued case the old popup is closed and may be gone when
    // it is checked.
    sw::Ref<PopUpController> old = c.oldQueued ? C(m->ShowSettingsPopUp()) : C(m->ShowShopPopUp());
    ASSERT_TRUE(old);
    PopUpController* wheel = C(m->ShowWheelPopUp());
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(m->CurrentPopUp(), wheel);
    EXPECT_TRUE(IsVisible(wheel));
    if (c.oldQueued) {
      ASSERT_FALSE(Gone(old));
      EXPECT_FALSE(IsVisible(old.Get()));
      EXPECT_TRUE(m->IsPopUpInQueue(old.Get()));
      // Being hidden is not being closed: no closing event may be raised for a popup that will
      // come back.
      EXPECT_TRUE(closed.empty());
      wheel->ClosePopUp();
      EXPECT_EQ(m->CurrentPopUp(), old.Get()) << "the hidden popup comes back";
      EXPECT_TRUE(IsVisible(old.Get()));
    } else {
      EXPECT_TRUE(Gone(old));
      EXPECT_EQ(closed, std::vector<std::string>{"Shop"});
    }
  }
}

TEST_F(PopUpQueueTest, AnUnqueuedRequestBelowTheCurrentPriorityIsDroppedAndClosedAtOnce) {
  Priorities p;
  p.wheel = P::HIGH;
  p.shop = P::MEDIUM;
  PopUpManager* m = MakeManager(p);
  Listen(m);
  PopUpController* wheel = C(m->ShowWheelPopUp());
  // The caller gets null, yet a shop was spawned before it was turned down. It has to be closed
  // properly, which is why its closing event is expected below.
  EXPECT_EQ(m->ShowShopPopUp(), nullptr);
  EXPECT_EQ(m->CurrentPopUp(), wheel);
  EXPECT_TRUE(IsVisible(wheel));
  // The one entry is the wheel; the refused shop was never queued.
  EXPECT_EQ(m->PopUpsQueue().size(), 1u);
  EXPECT_EQ(closed, std::vector<std::string>{"Shop"}) << "the spawned shop raised its closing notifications";
  EXPECT_EQ(sw::FindObjectOfType<ShopPopUp>(true), nullptr);
  EXPECT_EQ(m->RequestCounts().back().popUp, "ShopPopUp") << "the dropped request is still counted";
}

TEST_F(PopUpQueueTest, ARepeatedStartRequestReinitialisesTheExistingStartPopUp) {
  Priorities p;
  p.wheel = P::HIGH;
  PopUpManager* m = MakeManager(p);
  // Both rounds use the same manager, so each has to close what it opened. The second round also
  // covers a start popup that is hidden behind the wheel when the repeated request arrives.
  for (bool startIsCurrent : {true, false}) {
    SCOPED_TRACE(startIsCurrent ? "current" : "queued and hidden");
    StartPopUp* start = static_cast<StartPopUp*>(C(m->ShowStartUIPopUp("login_game", false)));
    ASSERT_NE(start, nullptr);
    PopUpController* wheel = startIsCurrent ? nullptr : C(m->ShowWheelPopUp());
    IStartUIPopUp* again = m->ShowStartUIPopUp("restart", true);
    EXPECT_EQ(C(again), start) << "no second start popup";
    EXPECT_EQ(start->source, "restart");
    EXPECT_TRUE(start->restart);
    // One initialisation for each of the two requests. The count is 2 in the second round as well,
    // since that round begins with a new start popup.
    EXPECT_EQ(start->inits, 2);
    std::vector<StartPopUp*> all;
    for (const auto& e : m->PopUpsQueue())
      if (auto* s = dynamic_cast<StartPopUp*>(e.Get())) all.push_back(s);
    EXPECT_EQ(all.size(), 1u);
    // The wheel is closed first, so that start is current when it closes and the round ends with
    // an empty slot.
    if (wheel) wheel->ClosePopUp();
    start->ClosePopUp();
    EXPECT_EQ(m->CurrentPopUp(), nullptr);
  }
}

TEST_F(PopUpQueueTest, ARepeatedRewardRequestReplacesTheAcceptCallback) {
  PopUpManager* m = MakeManager();
  std::vector<std::string> ran;
  auto* first = static_cast<RewardPopUp*>(C(m->ShowLvlsRewardPopUp([&] { ran.push_back("first"); })));
  // The same popup is returned with its callback replaced, not added to, so accepting runs
  // "second" alone.
  auto* second = static_cast<RewardPopUp*>(C(m->ShowLvlsRewardPopUp([&] { ran.push_back("second"); })));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  first->accept();
  first->cancel();  // does nothing
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST_F(PopUpQueueTest, ASecondOverlapPopUpClosesTheFirstAndLeavesCurrentAndQueueAlone) {
  Priorities p;
  p.settings = P::OVERLAP;
  p.wheel = P::OVERLAP;
  PopUpManager* m = MakeManager(p);
  PopUpController* start = C(m->ShowStartUIPopUp("login_game", false));
  // Subscribed after the start popup is shown, so the list holds just the events of the overlap
  // popups.
  Listen(m);
  sw::Ref<PopUpController> first = C(m->ShowSettingsPopUp());
  ASSERT_TRUE(first);
  EXPECT_EQ(m->OverlapPopUp(), first.Get());
  EXPECT_TRUE(IsVisible(first.Get()));
  PopUpController* second = C(m->ShowWheelPopUp());
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(Gone(first));
  EXPECT_EQ(m->OverlapPopUp(), second);
  EXPECT_TRUE(IsVisible(second));
  // The first popup is closed completely, with its overlap event before its own closing event, and
  // then the second one is announced as open.
  const std::vector<std::string> expected = {"overlap-open", "overlap-close", "Settings", "overlap-open"};
  EXPECT_EQ(closed, expected);
  EXPECT_EQ(m->CurrentPopUp(), start);
  EXPECT_TRUE(IsVisible(start));
  EXPECT_EQ(m->PopUpsQueue().size(), 1u);
  EXPECT_FALSE(m->IsPopUpInQueue(second));
  EXPECT_EQ(m->GetPopUpController<WheelPopUp>(), second) << "look-ups find the overlap popup";

  // The replaced popup closed again must not end the one showing now.
  first->ClosePopUp();
  EXPECT_EQ(m->OverlapPopUp(), second);
}

// Goes through the four positions a popup can be in when it closes, on one manager, so each step
// builds on the queue left by the step before.
TEST_F(PopUpQueueTest, ClosingCurrentQueuedOrNeitherPopUp) {
  Priorities p;
  p.wheel = P::HIGH;
  PopUpManager* m = MakeManager(p);
  Listen(m);

  // Current, queue empty otherwise: nothing current afterwards.
  PopUpController* start = C(m->ShowStartUIPopUp("login_game", false));
  start->ClosePopUp();
  EXPECT_EQ(m->CurrentPopUp(), nullptr);
  EXPECT_TRUE(m->PopUpsQueue().empty());

  // Queued and hidden: leaves the queue, nothing else shows or changes.
  PopUpController* wheel = C(m->ShowWheelPopUp());
  PopUpController* lose = C(m->ShowLosePopUp("fail"));
  // The earlier start popup was closed above, so this request creates a new one and does not
  // revive the old one.
  PopUpController* start2 = C(m->ShowStartUIPopUp("restart", true));
  lose->ClosePopUp();
  EXPECT_EQ(m->CurrentPopUp(), wheel);
  EXPECT_FALSE(IsVisible(start2));
  EXPECT_FALSE(m->IsPopUpInQueue(lose));
  // The wheel and the second start popup remain.
  EXPECT_EQ(m->PopUpsQueue().size(), 2u);

  // Current with others queued: the highest-priority one shows.
  wheel->ClosePopUp();
  EXPECT_EQ(m->CurrentPopUp(), start2);
  EXPECT_TRUE(IsVisible(start2));

  // Neither current nor queued: only OnPopUpClosed.
  closed.clear();
  // RequestPopUp creates the popup without offering it to the slot or the queue, which gives the
  // "neither" case.
  PopUpController* loose = m->RequestPopUp<PopUpController>(m->SettingsPopUp());
  ASSERT_NE(loose, nullptr);
  EXPECT_FALSE(IsVisible(loose)) << "a requested popup starts hidden";
  loose->ClosePopUp();
  EXPECT_EQ(closed, std::vector<std::string>{"Settings"});
  EXPECT_EQ(m->CurrentPopUp(), start2);
  EXPECT_TRUE(IsVisible(start2));
}

// A swap that closes an unqueued current popup must not bring back a queued
// one beside the incoming popup.
TEST_F(PopUpQueueTest, ASwapShowsOnlyTheIncomingPopUp) {
  Priorities p;
  p.start = P::NORMAL;
  p.shop = P::MEDIUM;
  p.win = P::HIGH;
  PopUpManager* m = MakeManager(p);
  PopUpController* start = C(m->ShowStartUIPopUp("login_game", false));
  m->ShowShopPopUp();
  // The shop has already hidden the start popup. The win popup now pushes out the shop, which is
  // not queued and so gets closed. That close must not run the usual step of showing the next
  // queued popup, or start would appear beside win.
  PopUpController* win = C(m->ShowWinUIPopUp(3));
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(m->CurrentPopUp(), win);
  EXPECT_TRUE(IsVisible(win));
  EXPECT_FALSE(IsVisible(start)) << "the start popup stays hidden in the queue";
  win->ClosePopUp();
  // Start comes back and not the shop, because the shop was closed for good when win replaced it.
  EXPECT_EQ(m->CurrentPopUp(), start);
  EXPECT_TRUE(IsVisible(start));
}

TEST_F(PopUpQueueTest, DestroyedQueueEntriesCountAsAbsent) {
  Priorities p;
  p.wheel = P::HIGH;
  PopUpManager* m = MakeManager(p);
  PopUpController* wheel = C(m->ShowWheelPopUp());
  // A reference, since this popup's object is destroyed below while its entry is still in the
  // queue.
  sw::Ref<PopUpController> start = C(m->ShowStartUIPopUp("login_game", false));
  PopUpController* lose = C(m->ShowLosePopUp("fail"));
  sw::Destroy(start->gameObject());  // gone with its scene, say
  // Lets a frame pass so that the destruction takes effect before the look-ups.
  Step();
  EXPECT_EQ(m->GetPopUpController<StartPopUp>(), nullptr);
  EXPECT_FALSE(m->IsPopUpDisplayed<IStartUIPopUp>());
  // Start was queued before lose, so its dead entry would win the tie if it were not skipped.
  wheel->ClosePopUp();
  EXPECT_EQ(m->CurrentPopUp(), lose) << "the live entry shows, not nothing";
  EXPECT_NE(m->ShowStartUIPopUp("restart", true), nullptr) << "a new start popup, not the destroyed one";
  // Lose and the new start popup: the dead entry no longer takes up a place.
  EXPECT_EQ(m->PopUpsQueue().size(), 2u);
}

TEST_F(PopUpQueueTest, ATemplateWithoutTheRequestedControllerShowsNothing) {
  PopUpManager* m = MakeManager();
  m->winUIPopUp = {"Shop"};  // a shop where the win screen should be
  // The template exists but carries no win controller, so the request gives null and the slot
  // stays empty.
  EXPECT_EQ(m->ShowWinUIPopUp(1), nullptr);
  EXPECT_EQ(m->CurrentPopUp(), nullptr);
  m->startUIPopUp = {};
  EXPECT_EQ(m->ShowStartUIPopUp("login_game", false), nullptr);
  // Both requests are in the trace although neither showed anything, so a request is recorded
  // whether or not it succeeds.
  EXPECT_EQ(m->Requests().size(), 2u);
}

// A popup whose enable asks for another popup (the progress panel on the
// start screen asks for the reward dialog): the nested request runs against
// the state of that moment.
TEST_F(PopUpQueueTest, ARequestFromASpawningPopUpRunsInsideTheOuterOne) {
  Priorities p;
  p.start = P::NORMAL;
  p.reward = P::MEDIUM;
  PopUpManager* m = MakeManager(p);
  PopUpSetup withPanel{P::NORMAL};
  // Runs when the popup is first enabled, which happens while the manager is still handling the
  // request for that same popup.
  withPanel.onFirstEnable = [m] { m->ShowLvlsRewardPopUp([] {}); };
  RegisterPopUp<StartPopUp>("StartWithPanel", withPanel);
  m->startUIPopUp = {"StartWithPanel"};
  PopUpController* start = C(m->ShowStartUIPopUp("login_game", false));
  PopUpController* reward = m->GetPopUpController<RewardPopUp>();
  ASSERT_TRUE(start && reward);
  // The reward dialog came first into an empty slot; the start popup, lower,
  // waits hidden behind it.
  EXPECT_EQ(m->CurrentPopUp(), reward);
  EXPECT_FALSE(IsVisible(start));
  ASSERT_EQ(m->PopUpsQueue().size(), 2u);
  // The nested request finished first, so the reward dialog is at the front of the queue even
  // though start was asked for earlier.
  EXPECT_EQ(m->PopUpsQueue()[0].Get(), reward);
  reward->ClosePopUp();
  EXPECT_EQ(m->CurrentPopUp(), start);
}

TEST_F(PopUpQueueTest, AForcedShowHidesTheCurrentPopUpAndTakesTheSlotUnqueued) {
  PopUpManager* m = MakeManager();
  PopUpController* start = C(m->ShowStartUIPopUp("login_game", false));
  // Skips the priority comparison and the queue. The start popup is hidden and keeps its queue
  // entry, so it can still come back.
  ShopPopUp* shop = m->RequestShowPopUpForced<ShopPopUp>(m->ShopPopUp());
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(m->CurrentPopUp(), shop);
  EXPECT_TRUE(IsVisible(shop));
  EXPECT_FALSE(m->IsPopUpInQueue(shop));
  EXPECT_FALSE(IsVisible(start));
  EXPECT_TRUE(m->IsPopUpInQueue(start));
}

// ---- the game's typical sequences ------------------------------------------------

TEST_F(PopUpQueueTest, StartScreenThenShop) {
  // These sequences use the default priorities of the test support instead of setting their own.
  PopUpManager* m = MakeManager();
  PopUpController* start = C(m->ShowStartUIPopUp("login_game", false));
  PopUpController* shop = C(m->ShowShopPopUp());
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(m->CurrentPopUp(), shop);
  EXPECT_FALSE(IsVisible(start));
  shop->ClosePopUp();
  EXPECT_EQ(m->CurrentPopUp(), start);
  EXPECT_TRUE(IsVisible(start));
}

TEST_F(PopUpQueueTest, TenLevelRewardThenWheel) {
  PopUpManager* m = MakeManager();
  PopUpController* start = C(m->ShowStartUIPopUp("login_game", false));
  // The wheel is requested from inside the dialog's accept callback, while the dialog is still
  // current.
  auto* reward = static_cast<RewardPopUp*>(C(m->ShowLvlsRewardPopUp([m] { m->ShowWheelPopUp(); })));
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(m->CurrentPopUp(), reward);
  // The accept button: the callback first, then the dialog closes itself.
  reward->accept();
  PopUpController* wheel = m->GetPopUpController<WheelPopUp>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(m->CurrentPopUp(), wheel);
  EXPECT_FALSE(IsVisible(reward));
  // By now the dialog is hidden in the queue, so closing it must leave the wheel in the slot and
  // on screen.
  reward->ClosePopUp();
  EXPECT_EQ(m->CurrentPopUp(), wheel);
  EXPECT_TRUE(IsVisible(wheel));
  // The start popup and the wheel, with the reward dialog gone.
  EXPECT_EQ(m->PopUpsQueue().size(), 2u);
  wheel->ClosePopUp();
  EXPECT_EQ(m->CurrentPopUp(), start);
  EXPECT_TRUE(IsVisible(start));
}

TEST_F(PopUpQueueTest, WonLevelWithSpecialSkinThenWinThenStart) {
  PopUpManager* m = MakeManager();
  Listen(m);
  PopUpController* skin = C(m->ShowSpecialSkinProgressPopUp());
  EXPECT_EQ(m->CurrentPopUp(), skin);
  // The win popup takes the slot while the special-skin screen is still open, so that screen is
  // hidden and closes later from behind.
  PopUpController* win = C(m->ShowWinUIPopUp(4));
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(m->CurrentPopUp(), win);
  EXPECT_FALSE(IsVisible(skin));
  // Closing a popup that is not current leaves the current one alone, so win stays.
  skin->ClosePopUp();
  EXPECT_EQ(m->CurrentPopUp(), win);
  PopUpController* start = C(m->ShowStartUIPopUp("next_level", false));
  EXPECT_EQ(m->CurrentPopUp(), start);
  EXPECT_TRUE(IsVisible(start));
  // Cleared so that the check below sees just the event of this extra close.
  closed.clear();
  win->ClosePopUp();  // the win screen closes itself once more
  EXPECT_EQ(closed, std::vector<std::string>{"Win"}) << "neither current nor queued: only the notification";
  EXPECT_EQ(m->CurrentPopUp(), start);
  // The start popup is the single entry left at the end of the sequence.
  EXPECT_EQ(m->PopUpsQueue().size(), 1u);
}

}  // namespace
}  // namespace popup_test
