#include "game/progress/player_manager_memento.h"

#include <gtest/gtest.h>

#include "engine/serialize/object_format.h"
#include "game/core/i_manager.h"

namespace {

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
  w.SetCoins(-15);
  w.SetCurrentLvlNo(12);
  w.TrySetMaxLvl();
  w.AddStartUnitsBoost(3);
  w.AddIncomeBoost(25);
  w.AddLvlData(LvlData(-1, 4, 200, 400));
  w.AddLvlData(LvlData(7, 0, 0, 0));
  w.AddUnlockedSkin(3);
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
  EXPECT_EQ(nlohmann::json(loaded.SavedWallet()), nlohmann::json(w.Data()));
}

TEST(PlayerManagerMementoTest, WithoutAWalletOwnerTheMementoKeepsDefaults) {
  PlayerManagerMemento memento;
  memento.CreateMemento(nullptr);
  EXPECT_EQ(memento.SavedWallet().currentLvlNo, 1);
}

TEST(PlayerManagerMementoTest, LevelColumnsOfDifferentLengthsAreRejected) {
  nlohmann::json data = {{"savedWallet",
                          {{"coins", 5},
                           {"completedLvls", {{"lvlIndex", {1, 2}}, {"breakedWalls", {1}}, {"coinsRaw", {1, 2}}, {"score", {1, 2}}}}}}};
  std::vector<uint8_t> bytes = sw::serialize::EncodeDocument("PlayerManagerMemento", data);
  PlayerManagerMemento memento;
  std::string error;
  EXPECT_FALSE(sw::FromBytes(bytes, "PlayerManagerMemento", memento, &error));
  EXPECT_NE(error.find("completedLvls"), std::string::npos) << error;
  EXPECT_EQ(memento.SavedWallet().coins, 0) << "untouched on failure";
}

}  // namespace
