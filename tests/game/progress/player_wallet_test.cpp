/*
 * Drives a PlayerWallet through its public calls and checks both the values it ends with and the
 * exact list of events it raised on the way. Most tests prepare the wallet first and attach a
 * WalletEvents recorder afterwards, so that the log holds just the events of the calls under test.
 * Two parameterized suites cover coin arithmetic: one the income boost on gains, the other the
 * clamping at the int limits. The remaining tests cover upgrades, free spins, levels, skins, reset
 * and loading. Whole wallets are compared through the JSON form of their data, which checks all
 * serialized fields at once.
 */
#include "game/progress/player_wallet.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Records every event of a wallet as "Name(arg)", in the order raised.
struct WalletEvents {
  // The handlers capture this, so a recorder has to stay where it was built: a copy or a move
  // would leave them writing to the old object. Calls made on the wallet before this point are not
  // in the log.
  explicit WalletEvents(PlayerWallet& w) {
    auto add = [this](const char* name) {
      return [this, name](int v) { log.push_back(std::string(name) + "(" + std::to_string(v) + ")"); };
    };
    keep.emplace_back(w.OnCoinsChange.Subscribe(add("Coins")));
    keep.emplace_back(w.OnLvlNoChange.Subscribe(add("LvlNo")));
    keep.emplace_back(w.OnStartUnitsChanged.Subscribe(add("StartUnits")));
    keep.emplace_back(w.OnIncomeChanged.Subscribe(add("Income")));
    keep.emplace_back(w.OnMaxLvlChanged.Subscribe(add("MaxLvl")));
    keep.emplace_back(w.OnStartUnitsLvlChanged.Subscribe(add("StartUnitsLvl")));
    keep.emplace_back(w.OnIncomeLvlChanged.Subscribe(add("IncomeLvl")));
    keep.emplace_back(w.OnUnlockedSkinsChanged.Subscribe([this] { log.push_back("Skins"); }));
    keep.emplace_back(w.OnFreeSpinsChanged.Subscribe([this] { log.push_back("FreeSpins"); }));
  }
  std::vector<std::string> log;
  // Declared after log and therefore destroyed before it, so the connections go while the vector
  // their handlers write to still exists.
  std::vector<sw::ScopedConnection> keep;
};

using Log = std::vector<std::string>;

struct IncomeCase {
  int incomeBoost;
  int gain;
  // What the balance moves by: a gain plus its floored percentage, or a payment as given. Boost 15
  // on a gain of 10 adds 1.5, floored to 1, so 11; on a gain of 6 it adds 0.9, floored to 0, so 6.
  int expectedChange;
};

class IncomeRuleTest : public ::testing::TestWithParam<IncomeCase> {};

TEST_P(IncomeRuleTest, GainGrowsByTheFlooredPercentPaymentsPassUnchanged) {
  const IncomeCase c = GetParam();
  PlayerWallet wallet;
  // Skipped for 0 because AddIncomeBoost also raises the income level; those cases run on a wallet
  // whose boost was not touched.
  if (c.incomeBoost) wallet.AddIncomeBoost(c.incomeBoost);
  wallet.SetCoins(1000);
  WalletEvents events(wallet);
  wallet.AddCoins(c.gain);
  EXPECT_EQ(wallet.Coins(), 1000 + c.expectedChange);
  // One event per call, carrying the new balance and not the amount added. The case with a gain of
  // 0 expects it too, although the balance stays at 1000.
  EXPECT_EQ(events.log, Log{"Coins(" + std::to_string(1000 + c.expectedChange) + ")"});
}

// The payments of -30 under boosts of 15 and 90 show that a boost makes nothing cheaper or dearer.
// Boost 33 on a gain of 3 gives 0.99, which must floor to 0 and not round up to 1.
INSTANTIATE_TEST_SUITE_P(Cases, IncomeRuleTest,
                         ::testing::Values(IncomeCase{0, 10, 10}, IncomeCase{15, 10, 11}, IncomeCase{15, 6, 6},
                                           IncomeCase{15, -30, -30}, IncomeCase{90, -30, -30}, IncomeCase{15, 0, 0},
                                           // 20 x 15 = 300; 300 x 0.01f is exactly 3 in single precision
                                           // (a double product with the float factor gives 2.99...)
                                           IncomeCase{15, 20, 23}, IncomeCase{100, 7, 14}, IncomeCase{33, 3, 3}));

TEST(PlayerWalletTest, PaymentsMayTakeTheBalanceBelowZeroSoCallersAskCanAfford) {
  PlayerWallet wallet;
  wallet.SetCoins(30);
  // A price equal to the balance is affordable, so the limit lies between 30 and 31.
  EXPECT_TRUE(wallet.CanAfford(30));
  EXPECT_FALSE(wallet.CanAfford(31));
  // AddCoins does not ask CanAfford: 30 - 50 goes through and leaves -20, with no stop at zero.
  wallet.AddCoins(-50);
  EXPECT_EQ(wallet.Coins(), -20);
}

TEST(PlayerWalletTest, UpgradesRaiseTheAmountAddedThenTheNewLevel) {
  PlayerWallet wallet;
  // These two calls come before the recorder and take both upgrade levels from 1 to 2, which is
  // why the levels logged below are 3.
  wallet.AddStartUnitsBoost(4);
  wallet.AddIncomeBoost(10);
  WalletEvents events(wallet);
  wallet.AddStartUnitsBoost(2);
  wallet.AddIncomeBoost(5);
  // The two upgrades report different things: StartUnits carries the amount just added (2, while
  // the total is 6), Income carries the new total (10 + 5 = 15). A listener must not treat them
  // alike.
  EXPECT_EQ(events.log, (Log{"StartUnits(2)", "StartUnitsLvl(3)", "Income(15)", "IncomeLvl(3)"}));
  EXPECT_EQ(wallet.StartUnitsBoost(), 6);
  EXPECT_EQ(wallet.GetBallParameters().StartUnitsBoost(), 6);
  EXPECT_EQ(wallet.IncomeBoost(), 15);
}

TEST(PlayerWalletTest, FreeSpinsNeverGoNegativeAndAlwaysAnnounceTheChange) {
  PlayerWallet wallet;
  wallet.SetFreeSpins(1);
  WalletEvents events(wallet);
  // 1 - 3 would be -2; the count is held at 0.
  wallet.AddFreeSpin(-3);
  EXPECT_EQ(wallet.FreeSpins(), 0);
  wallet.SetFreeSpins(-5);
  EXPECT_EQ(wallet.FreeSpins(), 0);
  wallet.AddFreeSpin(2);
  EXPECT_EQ(wallet.FreeSpins(), 2);
  // One event for each of the three calls, including SetFreeSpins(-5), which leaves the count at 0
  // as it was. The event has no argument, so a listener has to read the count itself.
  EXPECT_EQ(events.log, (Log{"FreeSpins", "FreeSpins", "FreeSpins"}));
}

TEST(PlayerWalletTest, MaxLevelOnlyRisesAndOnlyThenAnnouncesIt) {
  PlayerWallet wallet;
  // Setting the current level does not touch the maximum; TrySetMaxLvl is the step that compares
  // the two, so the first call below still has a rise to announce.
  wallet.SetCurrentLvlNo(3);
  WalletEvents events(wallet);
  wallet.TrySetMaxLvl();
  wallet.TrySetMaxLvl();  // equal now: nothing
  wallet.SetCurrentLvlNo(2);
  wallet.TrySetMaxLvl();  // lower: nothing
  EXPECT_EQ(wallet.MaxLvlNo(), 3);
  EXPECT_EQ(events.log, (Log{"MaxLvl(3)", "LvlNo(2)"}));
}

TEST(PlayerWalletTest, NextLevelCountsCompletedLevelsNotTheCurrentNumber) {
  PlayerWallet wallet;
  EXPECT_EQ(wallet.NextLvlNo(), 1);
  EXPECT_EQ(wallet.GetTotalScore(), 0);
  wallet.SetCurrentLvlNo(7);
  wallet.AddLvlData(LvlData(-1, 3, 150, 300));
  wallet.AddLvlData(LvlData(-1, 2, 100, 200));
  // Two completed levels make the next one 2 + 1 = 3, whatever the current number 7 says. The
  // total score adds the last argument of each record: 300 + 200 = 500.
  EXPECT_EQ(wallet.NextLvlNo(), 3);
  EXPECT_EQ(wallet.CurrentLvlNo(), 7);
  EXPECT_EQ(wallet.GetTotalScore(), 500);
  EXPECT_EQ(wallet.MaxLvlNo(), 7) << "AddLvlData records the max level";
}

TEST(PlayerWalletTest, SkinsAreAppendedWithoutDuplicateChecks) {
  PlayerWallet wallet;
  WalletEvents events(wallet);
  wallet.AddUnlockedSkin(4);
  wallet.AddUnlockedSkin(4);
  wallet.AddUnlockedSpecialSkin(SpecialSkinData(9, false));
  EXPECT_EQ(wallet.UnlockedSkinsIds(), (std::vector<int>{4, 4}));
  ASSERT_EQ(wallet.SpecialSkinsData().size(), 1u);
  EXPECT_TRUE(wallet.SpecialSkinsData()[0].IDEqual(9));
  EXPECT_FALSE(wallet.SpecialSkinsData()[0].IsUnlocked());
  EXPECT_EQ(events.log, (Log{"Skins", "Skins"})) << "special skins raise nothing";
}

// A wallet with every field away from its default.
void FillWallet(PlayerWallet& w) {
  w.SetCoins(120);
  // The maximum is recorded at level 9 before the current level drops to 5, so the two differ.
  // AddLvlData further down records the maximum as well, but 5 is below 9 and changes nothing.
  w.SetCurrentLvlNo(9);
  w.TrySetMaxLvl();
  w.SetCurrentLvlNo(5);
  w.AddStartUnitsBoost(3);
  w.AddIncomeBoost(20);
  w.AddLvlData(LvlData(-1, 4, 200, 400));
  w.AddUnlockedSkin(2);
  w.AddUnlockedSpecialSkin(SpecialSkinData(11, true));
  w.SetPassedLvlsForSkin(2);
  w.SetPassedLvlsForReward(6);
  w.SetFreeSpins(3);
  w.SetIsRewardForLvls(true);
}

TEST(PlayerWalletTest, ResetClearsInPlaceKeepsMaxLevelAndRaisesOnlyCoinsAndLevel) {
  PlayerWallet wallet;
  FillWallet(wallet);
  WalletEvents events(wallet);
  wallet.SetDefaultData();
  EXPECT_EQ(events.log, (Log{"Coins(0)", "LvlNo(1)"}));
  EXPECT_EQ(wallet.MaxLvlNo(), 9);
  PlayerWalletData fresh;
  fresh.maxLvlNo = 9;
  // The expected record is a default one with just the maximum level carried over, so a field that
  // the reset forgets shows up as a difference in the JSON.
  EXPECT_EQ(nlohmann::json(wallet.Data()), nlohmann::json(fresh));
}

TEST(PlayerWalletTest, LoadCopiesEveryFieldAndListenersSeeTheRestStillOld) {
  PlayerWallet source;
  FillWallet(source);
  PlayerWallet wallet;
  wallet.AddUnlockedSkin(77);
  std::vector<size_t> skinsSeen;
  std::vector<int> levelSeen;
  auto a = wallet.OnCoinsChange.Subscribe([&](int) {
    skinsSeen.push_back(wallet.UnlockedSkinsIds().size());
    levelSeen.push_back(wallet.CurrentLvlNo());
  });
  auto b = wallet.OnLvlNoChange.Subscribe([&](int) { skinsSeen.push_back(wallet.UnlockedSkinsIds().size()); });
  WalletEvents events(wallet);
  wallet.Load(source);
  EXPECT_EQ(events.log, (Log{"Coins(120)", "LvlNo(5)"}));
  EXPECT_EQ(skinsSeen, (std::vector<size_t>{1, 1})) << "the lists change after both events";
  // During the coins event the level is still the default 1, although the source holds 5. A coins
  // listener that reads other fields gets the values from before the load.
  EXPECT_EQ(levelSeen, (std::vector<int>{1}));
  EXPECT_EQ(nlohmann::json(wallet.Data()), nlohmann::json(source.Data()));
}

TEST(PlayerWalletTest, LoadedListsAreTheWalletsOwnNotTheSources) {
  PlayerWallet source;
  source.AddUnlockedSkin(5);
  source.AddLvlData(LvlData(-1, 2, 100, 200));
  source.AddUnlockedSpecialSkin(SpecialSkinData(40, true));
  PlayerWallet wallet;
  wallet.AddUnlockedSkin(1);
  wallet.AddUnlockedSkin(2);
  wallet.Load(source);
  EXPECT_EQ(wallet.UnlockedSkinsIds(), (std::vector<int>{5})) << "the wallet's old list is replaced";

  // Later changes on either side stay on that side.
  source.AddUnlockedSkin(6);
  source.AddLvlData(LvlData(-1, 1, 50, 100));
  source.AddUnlockedSpecialSkin(SpecialSkinData(41, false));
  wallet.AddUnlockedSkin(7);
  EXPECT_EQ(wallet.UnlockedSkinsIds(), (std::vector<int>{5, 7}));
  // The source has two completed levels by now, the wallet still the one it loaded; lists shared
  // between the two would show 2 here.
  EXPECT_EQ(wallet.CompletedLvls().size(), 1u);
  EXPECT_EQ(wallet.SpecialSkinsData().size(), 1u);
  EXPECT_EQ(source.UnlockedSkinsIds(), (std::vector<int>{5, 6}));

  // Empty source lists empty the wallet's, and loading the wallet's own record changes nothing.
  wallet.Load(PlayerWalletData{});
  EXPECT_TRUE(wallet.UnlockedSkinsIds().empty());
  EXPECT_TRUE(wallet.CompletedLvls().empty());
  EXPECT_TRUE(wallet.SpecialSkinsData().empty());
  wallet.AddUnlockedSkin(9);
  // Source and target hold the same content here. A load that emptied its own list before reading
  // from that same record would lose skin 9.
  wallet.Load(wallet.Data());
  EXPECT_EQ(wallet.UnlockedSkinsIds(), (std::vector<int>{9}));
}

struct SaturationCase {
  // Also becomes the suffix of the test's name, so it must be unique and made of letters and
  // digits, without spaces.
  const char* name;
  int startCoins;
  int incomeBoost;
  int change;
  int expectedCoins;
};

class CoinSaturationTest : public ::testing::TestWithParam<SaturationCase> {};

TEST_P(CoinSaturationTest, TheBalanceStopsAtTheIntegerLimits) {
  const SaturationCase c = GetParam();
  PlayerWallet wallet;
  if (c.incomeBoost) wallet.AddIncomeBoost(c.incomeBoost);
  wallet.SetCoins(c.startCoins);
  WalletEvents events(wallet);
  wallet.AddCoins(c.change);
  EXPECT_EQ(wallet.Coins(), c.expectedCoins);
  // The event carries the clamped balance, the same number that Coins() returns.
  EXPECT_EQ(events.log, Log{"Coins(" + std::to_string(c.expectedCoins) + ")"});
}

// A gain of 100 with boost 50 becomes 150: it overshoots a room of 120, though the bare 100 would
// fit, and fills a room of 150 exactly. The last case must not clamp, since INT_MAX + INT_MIN is
// -1 and fits an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoinSaturationTest,
    ::testing::Values(SaturationCase{"GainPastTheTop", INT_MAX - 5, 0, 10, INT_MAX},
                      SaturationCase{"GainToTheTopExactly", INT_MAX - 10, 0, 10, INT_MAX},
                      SaturationCase{"BoostTakesAGainPastTheTop", INT_MAX - 120, 50, 100, INT_MAX},
                      SaturationCase{"BoostedGainToTheTopExactly", INT_MAX - 150, 50, 100, INT_MAX},
                      SaturationCase{"HugeGainWithAHugeBoost", 0, INT_MAX, INT_MAX, INT_MAX},
                      SaturationCase{"PaymentPastTheBottom", INT_MIN + 5, 0, -10, INT_MIN},
                      SaturationCase{"TheSmallestPayment", -1, 30, INT_MIN, INT_MIN},
                      SaturationCase{"PaymentFromTheTop", INT_MAX, 0, INT_MIN, -1}),
    [](const ::testing::TestParamInfo<SaturationCase>& info) { return std::string(info.param.name); });

TEST(PlayerWalletTest, EveryOtherSumSaturatesToo) {
  PlayerWallet wallet;
  wallet.SetCoins(0);
  EXPECT_TRUE(wallet.CanAfford(INT_MIN)) << "0 - INT_MIN is positive";
  wallet.SetCoins(INT_MIN);
  // The true difference is -4294967295, which wraps to 1 in 32 bits and would make the price look
  // affordable. INT_MIN - 1 in the next check would likewise wrap to INT_MAX.
  EXPECT_FALSE(wallet.CanAfford(INT_MAX));
  EXPECT_FALSE(wallet.CanAfford(1));

  wallet.AddLvlData(LvlData(-1, 1, 50, INT_MAX));
  wallet.AddLvlData(LvlData(-1, 1, 50, INT_MAX));
  EXPECT_EQ(wallet.GetTotalScore(), INT_MAX);

  WalletEvents events(wallet);
  wallet.AddStartUnitsBoost(INT_MAX);
  wallet.AddStartUnitsBoost(INT_MAX);
  EXPECT_EQ(wallet.StartUnitsBoost(), INT_MAX);
  wallet.AddIncomeBoost(INT_MAX);
  wallet.AddIncomeBoost(INT_MAX);
  EXPECT_EQ(wallet.IncomeBoost(), INT_MAX);
  // The second upgrade of each kind finds its total already at the limit, yet both of its events
  // are raised and the level still goes up.
  EXPECT_EQ(events.log, (Log{"StartUnits(2147483647)", "StartUnitsLvl(2)", "StartUnits(2147483647)", "StartUnitsLvl(3)",
                             "Income(2147483647)", "IncomeLvl(2)", "Income(2147483647)", "IncomeLvl(3)"}));

  wallet.AddFreeSpin(INT_MAX);
  wallet.AddFreeSpin(INT_MAX);
  EXPECT_EQ(wallet.FreeSpins(), INT_MAX);
  // INT_MAX + INT_MIN is -1, so the lower limit of 0 applies here and not the integer one.
  wallet.AddFreeSpin(INT_MIN);
  EXPECT_EQ(wallet.FreeSpins(), 0);
}

}  // namespace
