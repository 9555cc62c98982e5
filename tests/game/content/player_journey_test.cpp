// A player's first session, through the screens with a finger only: an
// upgrade bought on the start screen, a level lost on the spikes and tried
// again, the same level won through the middle, the reward taken on the win
// screen, the next level's start screen; then the game quits and starts
// again and the progress is still there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "game/crowd/player_ball.h"
#include "game/rewards/skin_unlock_popup.h"
#include "game/screens/lose_pop_up.h"
#include "game/screens/win_boost_pop_up_controller.h"
#include "game/screens/win_boost_pop_up_model.h"
#include "game/screens/win_screen_content.h"
#include "tests/game/content/game_journey_support.h"

namespace {

using journey::GameJourneyTest;

// The number a label ends with ("LVL 2" -> 2), or -1.
int TrailingNumber(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && !std::isdigit(static_cast<unsigned char>(text[end - 1]))) --end;
  size_t begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1]))) --begin;
  return begin == end ? -1 : std::stoi(text.substr(begin, end - begin));
}

class PlayerJourneyTest : public GameJourneyTest {
 protected:
  void SetUp() override {
    // Spikes on both sides with a safe gap of coins in the middle, then the plain end.
    roadTable = journey::RoadTable(R"("Segment_Spikes_Gap")");
    GameJourneyTest::SetUp();
  }

  /// Holds the finger down and drags it to the right edge and keeps it
  /// there until the level stops: the crowd runs along the right kerb.
  void RunAlongTheRightEdge() {
    sw::Vector2 at{270, 300};
    finger.Press(at);
    Frames(1);
    for (int frame = 0; frame < 60 * 30 && Running(); ++frame) {
      at.x = std::min(525.0f, at.x + 12.0f);
      finger.MoveTo(at);
      Frames(1);
    }
    finger.Release();
    Frames(1);
  }
  /// Leaves the crowd in the middle of the road until the level stops.
  void RunDownTheMiddle() {
    for (int frame = 0; frame < 60 * 30 && Running(); ++frame) Frames(1);
  }
};

TEST_F(PlayerJourneyTest, UpgradeLoseRetryWinTakeTheRewardAndFindItAllAfterARestart) {
  ASSERT_EQ(Wallet().CurrentLvlNo(), 1);
  Wallet().SetCoins(100);
  Frames(1);

  // ---- the start screen: the crowd upgrade for coins ----
  StartUIPopUpController* start = Start();
  ASSERT_NE(start, nullptr);
  StartUIPopUpView* view = start->StartView();
  StartUIPopUpModel* model = start->StartModel();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(view->PlayerCoinsText()->text(), "100");
  const int price = model->startUnitsPriceMod;  // the first level's price
  const int unitsStep = model->startUnitsMod;   // members per upgrade (the screen goes with PLAY)
  const std::string lvlBefore = view->LeftLvlText()->text();
  EXPECT_EQ(view->LeftPrice()->text(), StartUIPopUpView::FormatNumber(view->PriceTextFormat(), price));
  EXPECT_EQ(TrailingNumber(lvlBefore), 1);
  const int unitsBefore = Wallet().StartUnitsBoost();
  const int unitsLvlBefore = Wallet().StartUnitsLvl();
  Tap(FindButton(start->gameObject(), "LeftUpgrade"));
  EXPECT_EQ(Wallet().Coins(), 100 - price);
  EXPECT_EQ(Wallet().StartUnitsBoost(), unitsBefore + unitsStep);
  EXPECT_EQ(Wallet().StartUnitsLvl(), unitsLvlBefore + 1);
  EXPECT_EQ(view->PlayerCoinsText()->text(), std::to_string(100 - price));
  EXPECT_EQ(TrailingNumber(view->LeftLvlText()->text()), 2) << view->LeftLvlText()->text();
  EXPECT_EQ(view->LeftPrice()->text(), StartUIPopUpView::FormatNumber(view->PriceTextFormat(), price * 2));
  const int coinsAfterUpgrade = Wallet().Coins();
  const int boostAfterUpgrade = Wallet().StartUnitsBoost();

  // ---- the first try: into the spikes ----
  journey::PickupCounter pickups;
  TapPlay();
  ASSERT_NE(PlayerManager::Instance()->CurrentPlayer(), nullptr);
  EXPECT_EQ(PlayerManager::Instance()->CurrentPlayer()->BallsAmmount(), 3 + unitsStep) << "the upgrade's members run";
  RunAlongTheRightEdge();
  auto* lose = Current<LosePopUpController>();
  ASSERT_NE(lose, nullptr) << "the spikes took the whole crowd";
  EXPECT_EQ(Wallet().CurrentLvlNo(), 1) << "a lost level is not passed";
  EXPECT_TRUE(Wallet().CompletedLvls().empty());
  Frames(30);
  Tap(lose->RetryButton());

  // ---- the start screen again, for a restart ----
  start = Start();
  ASSERT_NE(start, nullptr) << "TRY AGAIN leads to the start screen";
  EXPECT_EQ(start->StartModel()->SourceName(), "restart");
  EXPECT_TRUE(start->StartModel()->WasReset());
  EXPECT_EQ(start->StartView()->PlayerCoinsText()->text(), std::to_string(Wallet().Coins()));
  Frames(30);

  // ---- the second try: down the gap, through the coins, to the end ----
  TapPlay();
  const int pickedBeforeWin = pickups.Total();
  RunDownTheMiddle();
  EXPECT_GT(pickups.Total(), pickedBeforeWin) << "the middle of the road holds coins";
  if (auto* skin = Current<SpecialSkinProgressController>()) {
    ASSERT_TRUE(FramesUntil([&] { return skin->MainButton() && skin->MainButton()->isActiveAndEnabled(); }, 60 * 12));
    Tap(skin->MainButton());
  }
  auto* win = Current<WinBoostPopUpController>();
  ASSERT_NE(win, nullptr) << "the level was won";
  EXPECT_EQ(Wallet().CurrentLvlNo(), 1) << "the next level waits for the reward";
  const int reward = win->GetModel<WinBoostPopUpModel>()->GetBaseReward();
  EXPECT_GT(reward, 0);
  ButtonBase* plain = content::WinScreenNormalButton(*win);
  ASSERT_NE(plain, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return plain->isActiveAndEnabled(); }, 60 * 12)) << "the plain reward shows";
  Frames(30);
  Tap(plain);

  // ---- the next level's start screen ----
  start = Start();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->StartModel()->SourceName(), "next_level");
  EXPECT_EQ(Wallet().CurrentLvlNo(), 2);
  EXPECT_EQ(Wallet().CompletedLvls().size(), 1u);
  const int expectedCoins = coinsAfterUpgrade + pickups.Total() + reward;
  EXPECT_EQ(Wallet().Coins(), expectedCoins)
      << "before " << coinsAfterUpgrade << ", picked up " << pickups.Total() << ", reward " << reward;
  EXPECT_EQ(start->StartView()->PlayerCoinsText()->text(), std::to_string(expectedCoins));
  EXPECT_EQ(Wallet().StartUnitsBoost(), boostAfterUpgrade);

  // ---- the income upgrade with the winnings, just before quitting ----
  const int incomePrice = start->StartModel()->GetSecondUpgradePrice();
  EXPECT_EQ(start->StartView()->RightPrice()->text(),
            StartUIPopUpView::FormatNumber(start->StartView()->PriceTextFormat(), incomePrice));
  ASSERT_GE(Wallet().Coins(), incomePrice) << "the winnings pay for it";
  Frames(30);
  Tap(FindButton(start->gameObject(), "RightUpgrade"));
  const int finalCoins = expectedCoins - incomePrice;
  EXPECT_EQ(Wallet().Coins(), finalCoins);
  const int incomeBoost = Wallet().IncomeBoost();
  EXPECT_EQ(incomeBoost, start->StartModel()->incomeMod);

  // ---- quit and come back ----
  QuitAndRelaunch();
  ASSERT_NE(PlayerManager::Instance(), nullptr);
  EXPECT_EQ(Wallet().Coins(), finalCoins);
  EXPECT_EQ(Wallet().CurrentLvlNo(), 2);
  EXPECT_EQ(Wallet().CompletedLvls().size(), 1u);
  EXPECT_EQ(Wallet().StartUnitsBoost(), boostAfterUpgrade);
  EXPECT_EQ(Wallet().StartUnitsLvl(), unitsLvlBefore + 1);
  EXPECT_EQ(Wallet().IncomeBoost(), incomeBoost);
  start = Start();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->StartView()->PlayerCoinsText()->text(), std::to_string(finalCoins));
  EXPECT_EQ(TrailingNumber(start->StartView()->LeftLvlText()->text()), 2);
}

}  // namespace
