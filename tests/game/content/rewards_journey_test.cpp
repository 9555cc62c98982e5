// The rewards of a long session, through the screens with a finger only:
// levels won one after another until the progress panel's reward cell is
// the current level, the reward taken in its dialog, the free spin spent on
// the wheel, a skin bought in the shop; then the game quits and starts
// again and the wallet still holds all of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "game/localization/language_manager.h"
#include "game/rewards/shop_pop_up_controller.h"
#include "game/rewards/shop_pop_up_model.h"
#include "game/rewards/skin_unlock_popup.h"
#include "game/rewards/spin_wheel_pop_up.h"
#include "game/screens/info_ok_cancel_popup.h"
#include "game/screens/settings_pop_up.h"
#include "game/screens/win_boost_pop_up_controller.h"
#include "game/screens/win_screen_content.h"
#include "tests/game/content/game_journey_support.h"

namespace {

using journey::GameJourneyTest;

class RewardsJourneyTest : public GameJourneyTest {
 protected:
  /// PLAY, a straight road run without steering, the special-skin popup
  /// passed, the plain reward taken: the next level's start screen.
  void WinTheLevel() {
    const int lvl = Wallet().CurrentLvlNo();
    TapPlay();
    ASSERT_TRUE(FramesUntil([] { return !Running(); }, 60 * 30)) << "the run ends";
    if (auto* skin = Current<SpecialSkinProgressController>()) {
      ASSERT_TRUE(FramesUntil([&] { return skin->MainButton() && skin->MainButton()->isActiveAndEnabled(); }, 60 * 12));
      Tap(skin->MainButton());
    }
    auto* win = Current<WinBoostPopUpController>();
    ASSERT_NE(win, nullptr) << "level " << lvl << " was won";
    ButtonBase* plain = content::WinScreenNormalButton(*win);
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return plain->isActiveAndEnabled(); }, 60 * 12));
    Frames(10);
    Tap(plain);
    ASSERT_EQ(Wallet().CurrentLvlNo(), lvl + 1);
  }
};

TEST_F(RewardsJourneyTest, TheLevelRewardsSpinThenASkinBoughtAllOutlastARestart) {
  // ---- the first block of levels: the reward comes when its cell is the current level ----
  constexpr int kWinsBeforeTheRewardCell = 9;
  for (int won = 1; won <= kWinsBeforeTheRewardCell; ++won) {
    SCOPED_TRACE("win " + std::to_string(won));
    WinTheLevel();
    if (HasFatalFailure()) return;
    if (won < kWinsBeforeTheRewardCell) {
      ASSERT_NE(Start(), nullptr) << "no reward yet: the start screen is on top";
      EXPECT_FALSE(Wallet().IsRewardForLvls());
      Frames(30);
    }
  }
  EXPECT_EQ(Wallet().CurrentLvlNo(), kWinsBeforeTheRewardCell + 1);
  EXPECT_TRUE(Wallet().IsRewardForLvls());
  auto* dialog = Current<InfoOkCancelPopupController>();
  ASSERT_NE(dialog, nullptr) << "the progress panel offers the level reward";
  EXPECT_EQ(Wallet().FreeSpins(), 0);
  Frames(30);
  Tap(FindButton(dialog->gameObject(), "OK"));
  EXPECT_FALSE(Wallet().IsRewardForLvls()) << "accepting takes the reward";

  // ---- the wheel with its free spin ----
  auto* wheel = Current<SpinWheelPopUpController>();
  ASSERT_NE(wheel, nullptr) << "accepting opens the wheel";
  EXPECT_EQ(Wallet().FreeSpins(), 1);
  EXPECT_TRUE(wheel->freeSpinButton->gameObject()->activeInHierarchy()) << "the free spin is on offer";
  int prizes = 0, prizeCoins = 0, prizeSkin = 0;
  sw::ScopedConnection paid = wheel->CurrentModel()->OnPrizePaid.Subscribe([&](SpinReward reward, int value) {
    ++prizes;
    if (reward == SpinReward::SKIN)
      prizeSkin = value;
    else
      prizeCoins += value;
  });
  const int coinsBeforeSpin = Wallet().Coins();
  const size_t skinsBeforeSpin = Wallet().UnlockedSkinsIds().size();
  Tap(wheel->freeSpinButton.Get());
  EXPECT_EQ(Wallet().FreeSpins(), 0) << "the spin used the free one";
  ASSERT_TRUE(FramesUntil([&] { return !wheel->CurrentView()->IsSpinning(); }, 60 * 20)) << "the wheel stops";
  EXPECT_EQ(prizes, 1) << "one prize for one spin";
  EXPECT_EQ(Wallet().Coins(), coinsBeforeSpin + prizeCoins);
  EXPECT_EQ(Wallet().UnlockedSkinsIds().size(), skinsBeforeSpin + (prizeSkin != 0 ? 1 : 0));
  EXPECT_FALSE(wheel->freeSpinButton->gameObject()->activeInHierarchy()) << "no free spin is left to offer";
  ButtonBase* close = wheel->closeButton.Get();
  ASSERT_TRUE(FramesUntil([&] { return close->isActiveAndEnabled(); }, 60 * 5));
  Tap(close);
  ASSERT_NE(Start(), nullptr) << "closing the wheel leaves the start screen";
  EXPECT_EQ(Current<InfoOkCancelPopupController>(), nullptr) << "the reward is not offered twice";

  // ---- the shop: a skin for coins ----
  Wallet().SetCoins(Wallet().Coins() + 5000);
  Frames(1);
  const int coinsBeforeShop = Wallet().Coins();
  Tap(FindButton(Start()->gameObject(), "SkinsButton"));
  auto* shop = Current<ShopPopUpController>();
  ASSERT_NE(shop, nullptr) << "SKINS opens the shop";
  Frames(30);
  const int skinPrice = shop->CurrentModel()->GetNextSkinPrice();
  const std::vector<int> skinsBeforeShop = Wallet().UnlockedSkinsIds();
  Tap(shop->BuyButton());
  ASSERT_EQ(Wallet().UnlockedSkinsIds().size(), skinsBeforeShop.size() + 1) << "one skin more";
  const int boughtSkin = Wallet().UnlockedSkinsIds().back();
  EXPECT_EQ(std::count(skinsBeforeShop.begin(), skinsBeforeShop.end(), boughtSkin), 0) << "a skin not owned before";
  EXPECT_EQ(Wallet().Coins(), coinsBeforeShop - skinPrice);
  Tap(shop->CloseButton());
  ASSERT_NE(Start(), nullptr) << "closing the shop leaves the start screen";

  // ---- quit and come back ----
  const int coins = Wallet().Coins();
  const std::vector<int> skins = Wallet().UnlockedSkinsIds();
  QuitAndRelaunch();
  EXPECT_EQ(Wallet().Coins(), coins);
  EXPECT_EQ(Wallet().UnlockedSkinsIds(), skins);
  EXPECT_EQ(std::count(skins.begin(), skins.end(), boughtSkin), 1);
  if (prizeSkin != 0) EXPECT_EQ(std::count(skins.begin(), skins.end(), prizeSkin), 1);
  EXPECT_EQ(Wallet().FreeSpins(), 0);
  EXPECT_FALSE(Wallet().IsRewardForLvls());
  EXPECT_EQ(Wallet().CurrentLvlNo(), kWinsBeforeTheRewardCell + 1);
  EXPECT_EQ(Wallet().PassedLvlForReward(), kWinsBeforeTheRewardCell);
  EXPECT_EQ(Current<InfoOkCancelPopupController>(), nullptr) << "a taken reward is not offered again";
  ASSERT_NE(Start(), nullptr);
}

TEST_F(RewardsJourneyTest, DecliningTheLevelRewardLeavesOneWorkingStartScreenUntilTheNextStartScreen) {
  // Eight levels of the block already won: the next win reaches its last level.
  Wallet().SetPassedLvlsForReward(8);
  Wallet().SetCurrentLvlNo(9);
  WinTheLevel();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Wallet().IsRewardForLvls());
  auto* dialog = Current<InfoOkCancelPopupController>();
  ASSERT_NE(dialog, nullptr) << "the progress panel offers the level reward";
  // The title says what is true now: level 10 is reached (nine levels are won).
  const std::array<std::pair<Language, const char*>, 4> titles{{{Language::PL, "POZIOM 10 OSIĄGNIĘTY!"},
                                                                {Language::EN, "LEVEL 10 REACHED!"},
                                                                {Language::DE, "LEVEL 10 ERREICHT!"},
                                                                {Language::FR, "NIVEAU 10 ATTEINT\u00a0!"}}};
  std::string title;
  for (auto [language, text] : titles)
    if (LanguageManager::Instance()->CurrentLanguage() == language) title = text;
  EXPECT_NE(FindButton(dialog->gameObject(), "CANCEL"), nullptr);
  std::vector<sw::Text*> texts;
  dialog->gameObject()->GetComponentsInChildren(texts);
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](sw::Text* t) { return t->text() == title; }))
      << "the title reads " << title;
  Frames(30);

  Tap(FindButton(dialog->gameObject(), "CANCEL"));
  Frames(30);
  StartUIPopUpController* start = Start();
  ASSERT_NE(start, nullptr) << "the start screen is back on top";
  EXPECT_TRUE(start->gameObject()->activeInHierarchy());
  EXPECT_EQ(Popups()->GetPopUpController<InfoOkCancelPopupController>(), nullptr) << "the offer did not come back";
  EXPECT_TRUE(Wallet().IsRewardForLvls()) << "a decline keeps the reward for later";

  // The settings opened and closed over it do not bring the offer back either.
  Tap(FindButton(start->gameObject(), "OptionsButton"));
  auto* settings = Current<SettingsPopUpController>();
  ASSERT_NE(settings, nullptr);
  Frames(20);
  Press(sw::Action::Back);
  Frames(30);
  EXPECT_EQ(Start(), start);
  EXPECT_EQ(Popups()->GetPopUpController<InfoOkCancelPopupController>(), nullptr);

  // The start screen still works: PLAY starts the level, and the next start screen offers again.
  WinTheLevel();
  if (HasFatalFailure()) return;
  EXPECT_NE(Current<InfoOkCancelPopupController>(), nullptr) << "the next start screen offers the reward again";
}

}  // namespace
