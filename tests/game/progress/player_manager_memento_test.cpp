/*
 * Checks the trip of the player's wallet into save bytes and back. A memento takes the wallet from
 * its owner, is encoded as a named document, and is read again by the plain decoder, by the
 * save-record decoder that also checks ranges, or from a fixture file. Stored files guard the
 * format against change, and edited copies of one of them show which values are refused and with
 * what message. The last tests fill the wallet to its limits, because whatever the game can write,
 * the reader has to accept.
 */
#include "game/progress/player_manager_memento.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/serialize/object_format.h"
#include "game/core/i_manager.h"
#include "game/core/save_file.h"
#include "game/core/type_name.h"

namespace {

// Built from the source folder given at compile time, so the fixtures are found whatever the
// working directory is.
const std::filesystem::path kFixtures = std::filesystem::path(SWARMWAY_SOURCE_DIR) / "tests/fixtures/game_progress";

// Binary mode keeps the bytes as they are on every platform. A file that can't be opened gives an
// empty vector, on which the CBOR parser then throws.
std::vector<uint8_t> FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The least that CreateMemento needs: a manager that also owns a wallet. The wallet is public so
// that tests can fill it directly; the other overrides only satisfy the interface.
class Owner : public IWalletOwner, public IManager {
 public:
  PlayerWallet wallet;
  PlayerWallet& Wallet() override { return wallet; }
  void LoadContent() override {}
  void UnloadContent() override {}
  bool HasContentOnScene(SceneLabel) override { return true; }
  SceneLabel GetSceneLifeLabel() override { return NO_SET; }
  std::string GetLocalizedKey() override { return {}; }
  void Initialize() override {}
  std::string ManagerTypeName() const override { return "Owner"; }
};

TEST(PlayerManagerMementoTest, EveryWalletFieldSurvivesTheFile) {
  Owner owner;
  PlayerWallet& w = owner.wallet;
  // The plain decoder used here carries a negative amount through, whereas DecodeSaveRecord
  // refuses coins below 0, as the damage table further down shows.
  w.SetCoins(-15);
  w.SetCurrentLvlNo(12);
  // Comes after the level is set, so that the highest level leaves its default too.
  w.TrySetMaxLvl();
  w.AddStartUnitsBoost(3);
  w.AddIncomeBoost(25);
  w.AddLvlData(LvlData(-1, 4, 200, 400));
  w.AddLvlData(LvlData(7, 0, 0, 0));
  w.AddUnlockedSkin(3);
  // Whatever the wallet makes of a repeated id, the loaded list has to match it.
  w.AddUnlockedSkin(3);
  w.AddUnlockedSpecialSkin(SpecialSkinData(40, true));
  w.AddUnlockedSpecialSkin(SpecialSkinData(41, false));
  w.SetPassedLvlsForSkin(2);
  w.SetPassedLvlsForReward(9);
  w.SetFreeSpins(4);
  w.SetIsRewardForLvls(true);

  PlayerManagerMemento saved;
  saved.CreateMemento(&owner);
  std::vector<uint8_t> bytes = sw::ToBytes(saved, "PlayerManagerMemento");
  PlayerManagerMemento loaded;
  std::string error;
  ASSERT_TRUE(sw::FromBytes(bytes, "PlayerManagerMemento", loaded, &error)) << error;
  // Comparing the whole data as JSON covers a new field without another line here, but the field
  // must also be set above to something other than its default, or its loss would go unnoticed.
  EXPECT_EQ(nlohmann::json(loaded.SavedWallet()), nlohmann::json(w.Data()));
}

// A null owner is allowed and leaves the default wallet, whose level is 1 and not 0.
TEST(PlayerManagerMementoTest, WithoutAWalletOwnerTheMementoKeepsDefaults) {
  PlayerManagerMemento memento;
  memento.CreateMemento(nullptr);
  EXPECT_EQ(memento.SavedWallet().currentLvlNo, 1);
}

// Files written by the game before the completed levels became a converter
// entry of the wallet's own field list: one by a three-level autoplay run,
// one with every field away from its default.
struct FixtureCase {
  const char* file;
  PlayerWalletData wallet;
};

// The expected wallets are typed out by hand, not read with the code under test, so a reader and a
// writer that are wrong in the same way can't agree unnoticed.
std::vector<FixtureCase> FixtureCases() {
  PlayerWalletData threeLevels;
  threeLevels.coins = 100;
  threeLevels.currentLvlNo = 3;
  // Each record holds level index, walls, coins and score: 3 walls give 3 * 50 = 150 coins and 3 *
  // 100 = 300 points. Fields not set here must load as their defaults.
  threeLevels.completedLvls = {LvlData(-1, 3, 150, 300), LvlData(-1, 3, 150, 300), LvlData(-1, 3, 150, 300)};
  threeLevels.passedLvlForSkinUnlock = 3;
  threeLevels.passedLvlForReward = 3;
  threeLevels.maxLvlNo = 3;

  PlayerWalletData every;
  every.coins = 4321;
  every.currentLvlNo = 6;
  every.startUnitsBoost = 5;
  every.incomeBoost = 15;
  // The records differ from each other, and one has an index other than -1, so swapped columns or
  // a changed order would show.
  every.completedLvls = {LvlData(-1, 4, 200, 400), LvlData(-1, 0, 0, 0), LvlData(-1, 7, 350, 700),
                         LvlData(2, 12, 600, 1200), LvlData(-1, 1, 50, 100)};
  every.unlockedSkinsIds = {0, 3, 8};
  every.specialSkinsData = {SpecialSkinData(40, true), SpecialSkinData(41, false)};
  every.passedLvlForSkinUnlock = 2;
  every.passedLvlForReward = 5;
  every.maxLvlNo = 6;
  every.startUnitsLvl = 3;
  every.incomeLvl = 2;
  every.freeSpins = 2;
  every.isRewardForLvls = true;
  return {{"PlayerManager-3-levels.emberNest", threeLevels}, {"PlayerManager-every-field.emberNest", every}};
}

// Each file is checked in two directions: its values must reach the wallet's getters, and the
// memento written again must give the same document.
TEST(PlayerManagerMementoTest, SavesOfTheEarlierFormatLoadWithTheSameWalletAndAreWrittenAlike) {
  for (const FixtureCase& c : FixtureCases()) {
    SCOPED_TRACE(c.file);
    PlayerManagerMemento memento;
    SaveReadResult read = ReadSaveFile((kFixtures / c.file).string(), TypeNameOf<PlayerManagerMemento>(), memento);
    ASSERT_EQ(read.outcome, SaveRead::Loaded) << read.problem;

    PlayerWallet wallet;
    wallet.Load(memento.SavedWallet());
    const PlayerWalletData& e = c.wallet;
    EXPECT_EQ(wallet.Coins(), e.coins);
    EXPECT_EQ(wallet.CurrentLvlNo(), e.currentLvlNo);
    EXPECT_EQ(wallet.StartUnitsBoost(), e.startUnitsBoost);
    EXPECT_EQ(wallet.IncomeBoost(), e.incomeBoost);
    EXPECT_EQ(wallet.CompletedLvls(), e.completedLvls);
    EXPECT_EQ(wallet.UnlockedSkinsIds(), e.unlockedSkinsIds);
    EXPECT_EQ(wallet.SpecialSkinsData(), e.specialSkinsData);
    EXPECT_EQ(wallet.PassedLvlForSkinUnlock(), e.passedLvlForSkinUnlock);
    EXPECT_EQ(wallet.PassedLvlForReward(), e.passedLvlForReward);
    EXPECT_EQ(wallet.MaxLvlNo(), e.maxLvlNo);
    EXPECT_EQ(wallet.StartUnitsLvl(), e.startUnitsLvl);
    EXPECT_EQ(wallet.IncomeLvl(), e.incomeLvl);
    EXPECT_EQ(wallet.FreeSpins(), e.freeSpins);
    EXPECT_EQ(wallet.IsRewardForLvls(), e.isRewardForLvls);

    EXPECT_EQ(wallet.UnclaimedWinLvlNo(), 0) << "no unclaimed win in a file from before they were saved";
    // Written again, the file is the old one plus the two unclaimed-win fields.
    nlohmann::json expected = nlohmann::json::from_cbor(FileBytes(kFixtures / c.file));
    // The old files lack these keys, so the assignment inserts them. A further saved field would
    // need its default added here in the same way.
    expected["data"]["savedWallet"]["unclaimedWinLvlNo"] = 0;
    expected["data"]["savedWallet"]["unclaimedWinCoins"] = 0;
    // Both sides are compared as parsed documents, not byte by byte, so the order of keys doesn't
    // count, but a renamed, missing or extra key does.
    EXPECT_EQ(nlohmann::json::from_cbor(sw::ToBytes(memento, TypeNameOf<PlayerManagerMemento>())), expected)
        << "the file format changed";
  }
}

// The saved wallet of a document: the every-field fixture's, changed by `edit`.
std::vector<uint8_t> WalletDocument(const std::function<void(nlohmann::json&)>& edit) {
  // Only the data part is handed to `edit`; encoding it anew under the right type name keeps the
  // document itself valid, so a refusal comes from the edited values.
  nlohmann::json document = nlohmann::json::from_cbor(FileBytes(kFixtures / "PlayerManager-every-field.emberNest"));
  edit(document["data"]);
  return sw::serialize::EncodeDocument("PlayerManagerMemento", document["data"]);
}

TEST(PlayerManagerMementoTest, ValuesTheGameCannotProduceAreDamage) {
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> edit;
    const char* problem;  // empty: the memento loads
  };
  auto set = [](const char* field, nlohmann::json value) {
    // Captures by value, since the returned function runs long after `field` and `value` have gone
    // out of scope.
    return [=](nlohmann::json& data) { data["savedWallet"][field] = value; };
  };
  // A problem names the path, the value and the bound it breaks. Completed levels are stored as
  // one array per field, so `score[1]` in the document is reported as `completedLvls[1].score`. A
  // missing wallet is damage, but an empty one loads, its absent fields taking their defaults.
  const Case cases[] = {
      {"no wallet at all", [](nlohmann::json& data) { data = nlohmann::json::object(); }, "savedWallet: is missing"},
      {"negative coins", set("coins", -1), "savedWallet.coins -1 is below 0"},
      {"level 0", set("currentLvlNo", 0), "savedWallet.currentLvlNo 0 is below 1"},
      {"level -7", set("currentLvlNo", -7), "savedWallet.currentLvlNo -7 is below 1"},
      {"level INT_MAX", set("currentLvlNo", INT_MAX), "savedWallet.currentLvlNo 2147483647 is above 100000000"},
      {"max level -1", set("maxLvlNo", -1), "savedWallet.maxLvlNo -1 is below 0"},
      {"max level INT_MAX", set("maxLvlNo", INT_MAX), "savedWallet.maxLvlNo 2147483647 is above"},
      {"negative start units", set("startUnitsBoost", -3), "savedWallet.startUnitsBoost -3 is below 0"},
      {"negative income", set("incomeBoost", -1), "savedWallet.incomeBoost -1 is below 0"},
      {"upgrade level 0", set("startUnitsLvl", 0), "savedWallet.startUnitsLvl 0 is below 1"},
      {"income level 0", set("incomeLvl", 0), "savedWallet.incomeLvl 0 is below 1"},
      {"negative free spins", set("freeSpins", -2), "savedWallet.freeSpins -2 is below 0"},
      {"negative level counter", set("passedLvlForReward", -1), "savedWallet.passedLvlForReward -1 is below 0"},
      {"negative skin counter", set("passedLvlForSkinUnlock", -4), "savedWallet.passedLvlForSkinUnlock -4 is below 0"},
      {"negative score", [](nlohmann::json& d) { d["savedWallet"]["completedLvls"]["score"][1] = -5; },
       "savedWallet.completedLvls[1].score -5 is below 0"},
      {"negative walls", [](nlohmann::json& d) { d["savedWallet"]["completedLvls"]["breakedWalls"][4] = -1; },
       "savedWallet.completedLvls[4].breakedWalls -1 is below 0"},
      {"level index -2", [](nlohmann::json& d) { d["savedWallet"]["completedLvls"]["lvlIndex"][0] = -2; },
       "savedWallet.completedLvls[0].lvlIndex -2 is below -1"},
      // The edges of what the game writes.
      {"the fixture itself", [](nlohmann::json&) {}, ""},
      {"level 1, no coins",
       [](nlohmann::json& d) {
         d["savedWallet"]["currentLvlNo"] = 1;
         d["savedWallet"]["coins"] = 0;
       },
       ""},
      {"the highest level", set("currentLvlNo", kMaxLvlNo), ""},
      {"a wallet of defaults", [](nlohmann::json& d) { d["savedWallet"] = nlohmann::json::object(); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerManagerMemento memento;
    std::string problem;
    bool loaded = DecodeSaveRecord(WalletDocument(c.edit), "PlayerManagerMemento", memento, problem);
    EXPECT_EQ(loaded, *c.problem == '\0');
    // For rows that should load, the expected text is empty and is found in any string, so the
    // check above decides those alone.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    // The fixture holds 4321 coins, so a memento filled before the bad field was met would not
    // read 0 here.
    if (!loaded) { EXPECT_EQ(memento.SavedWallet().coins, 0) << "untouched"; }
  }
}

// The wallet's own limits and the reader's ranges have to agree; if one is changed without the
// other, the game could write a save that it then refuses as damaged.
TEST(PlayerManagerMementoTest, WhatTheWalletHoldsAtItsLimitsIsASaveTheReaderAccepts) {
  struct Case {
    const char* name;
    std::function<void(PlayerWallet&)> play;
  };
  const Case cases[] = {
      {"a win at the highest level moves on to no higher",
       [](PlayerWallet& w) {
         w.SetCurrentLvlNo(kMaxLvlNo);
         // One above the maximum is held at the maximum, and 0 below is raised to 1, the same two
         // bounds the reader checks.
         w.SetCurrentLvlNo(w.CurrentLvlNo() + 1);
         EXPECT_EQ(w.CurrentLvlNo(), kMaxLvlNo);
         w.SetCurrentLvlNo(0);
         EXPECT_EQ(w.CurrentLvlNo(), 1);
       }},
      {"a career longer than the list, with the largest values",
       [](PlayerWallet& w) {
         // The last five additions force merges of records already at INT_MAX. A sum that wrapped
         // to a negative number would be refused by the reader as below 0.
         for (size_t i = 0; i < kMaxCompletedLvls + 5; ++i) w.AddLvlData(LvlData(INT_MAX, INT_MAX, INT_MAX, INT_MAX));
         EXPECT_EQ(w.CompletedLvls().size(), kMaxCompletedLvls);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Owner owner;
    c.play(owner.wallet);
    PlayerManagerMemento memento;
    memento.CreateMemento(&owner);
    const std::vector<uint8_t> bytes = sw::ToBytes(memento, "PlayerManagerMemento");
    // INT_MAX takes five bytes in CBOR, the most a non-negative int can need, so this full list
    // also tests the size limit.
    EXPECT_LE(bytes.size(), kMaxSaveFileBytes);
    PlayerManagerMemento back;
    std::string problem;
    EXPECT_TRUE(DecodeSaveRecord(bytes, "PlayerManagerMemento", back, problem)) << problem;
  }
}

// The list has a fixed maximum length, and the total score is summed from its records, so dropping
// the oldest would lose points; merging them keeps the sum.
TEST(PlayerManagerMementoTest, AFullListOfWonLevelsMergesItsOldestAndKeepsTheScore) {
  PlayerWallet w;
  for (size_t i = 0; i < kMaxCompletedLvls; ++i) w.AddLvlData(LvlData(-1, 1, 50, 100));
  w.AddLvlData(LvlData(-1, 2, 100, 200));
  w.AddLvlData(LvlData(-1, 3, 150, 300));
  ASSERT_EQ(w.CompletedLvls().size(), kMaxCompletedLvls);
  // The full list gives 100 points a record, and the two later wins add 200 + 300 = 500.
  EXPECT_EQ(w.GetTotalScore(), static_cast<int>(kMaxCompletedLvls) * 100 + 500);
  // The first extra win merges two records into (2, 100, 200); the second adds the next oldest to
  // that, giving (3, 150, 300). The newest record happens to have equal numbers but is a win of
  // its own.
  EXPECT_EQ(w.CompletedLvls().front(), LvlData(-1, 3, 150, 300)) << "the three oldest are one record";
  EXPECT_EQ(w.CompletedLvls().back(), LvlData(-1, 3, 150, 300));
}

// Record i is put together from entry i of each column, so with two indexes but a single wall
// count the second record can't be formed.
TEST(PlayerManagerMementoTest, LevelColumnsOfDifferentLengthsAreRejected) {
  nlohmann::json data = {
      {"savedWallet",
       {{"coins", 5},
        {"completedLvls", {{"lvlIndex", {1, 2}}, {"breakedWalls", {1}}, {"coinsRaw", {1, 2}}, {"score", {1, 2}}}}}}};
  // Encoded straight from JSON, because a memento writes its columns from whole records and they
  // come out equally long.
  std::vector<uint8_t> bytes = sw::serialize::EncodeDocument("PlayerManagerMemento", data);
  PlayerManagerMemento memento;
  std::string error;
  EXPECT_FALSE(sw::FromBytes(bytes, "PlayerManagerMemento", memento, &error));
  EXPECT_NE(error.find("completedLvls"), std::string::npos) << error;
  // The document's 5 coins are valid in themselves, yet must not reach the memento when another
  // field fails.
  EXPECT_EQ(memento.SavedWallet().coins, 0) << "untouched on failure";
}

}  // namespace
