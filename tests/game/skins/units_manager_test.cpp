/*
 * Checks how UnitsManager combines a skin catalogue with a player's wallet: which skins may be
 * worn, which special skin comes next, and what lookups by ID return. The fixture owns the
 * catalogue and gives the manager a pointer to it, so a test can edit the catalogue after setup
 * and the manager works from the edited data. Tests fill a wallet with bought skins and with
 * claimed or declined specials, then compare the results as IDs. A special record has its own ID,
 * distinct from that of the skin it unlocks.
 */
#include "game/skins/units_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/progress/player_wallet.h"
#include "game/progress/wallet_owner.h"
#include "tests/support/engine_fixture.h"

namespace {

// A small catalogue: two default skins around two shop skins, and three
// special skins, the last of which is also sold in the shop.
struct Catalogue {
  static constexpr int kDefaultA = 11, kShopB = 22, kDefaultC = 33, kShopD = 44;
  static constexpr int kSpecial1 = 101, kSpecial2 = 202, kSpecial3 = 303;

  // Order matters here: the third special record points at the kShopD element of
  // unitSkinsCollection, so that vector must be filled first and must not grow afterwards, or the
  // pointer would dangle. The crown pointer is likewise used after the halo skin is added, so it
  // has to survive that second call.
  Catalogue() {
    settings.unitSkinsCollection = {
        {kDefaultA, "A", true, {}}, {kShopB, "B", false, {}}, {kDefaultC, "C", true, {}}, {kShopD, "D", false, {}}};
    const UnitSkinDefinition* crownSkin = settings.AddSpecialOnlySkin({501, "Crowned", false, {}});
    const UnitSkinDefinition* haloSkin = settings.AddSpecialOnlySkin({502, "Haloed", false, {}});
    settings.specialSkinsCollection = {
        {kSpecial1, 2, crownSkin}, {kSpecial2, 3, haloSkin}, {kSpecial3, 1, &settings.unitSkinsCollection[3]}};
  }
  UnitsSettings settings;
};

std::vector<int> Ids(const std::vector<const UnitSkinDefinition*>& skins) {
  std::vector<int> ids;
  // A null skin becomes -1, so it shows up as a wrong entry in the compared list instead of
  // crashing the test.
  for (const UnitSkinDefinition* skin : skins) ids.push_back(skin ? skin->ID() : -1);
  return ids;
}

int IdOf(const UnlockSkinData* special) { return special ? special->ID() : -1; }

// Puts an IWalletOwner into the scene for the overload that takes no wallet.
class WalletHolder : public sw::Component, public IWalletOwner {
 public:
  PlayerWallet& Wallet() override { return wallet; }
  PlayerWallet wallet;
};

class UnitsManagerTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    units = sw::GameObject::Create("UnitsManager")->AddComponent<UnitsManager>();
    // The settings go in before Initialize, and the fixture keeps them alive for as long as a test
    // uses the manager.
    units->SetSettings(&catalogue.settings);
    units->Initialize();
  }
  Catalogue catalogue;
  UnitsManager* units = nullptr;
  PlayerWallet wallet;
};

TEST_F(UnitsManagerTest, NewPlayerWearsExactlyTheDefaultSkinsInShopOrder) {
  EXPECT_EQ(Ids(units->GetAvailableSkins(wallet)), (std::vector<int>{Catalogue::kDefaultA, Catalogue::kDefaultC}));
  EXPECT_EQ(&units->GetAllSkins(), &catalogue.settings.unitSkinsCollection);
}

TEST_F(UnitsManagerTest, OwnedSkinsFollowShopOrderThenClaimedSpecialsInClaimOrder) {
  wallet.AddUnlockedSkin(Catalogue::kShopD);
  wallet.AddUnlockedSkin(Catalogue::kShopB);
  wallet.AddUnlockedSkin(Catalogue::kShopB);  // the wallet allows duplicates; the shop list does not repeat
  wallet.AddUnlockedSkin(987654);             // a skin since removed from the catalogue
  // Special 202 unlocks skin 502 and special 101 unlocks 501, so claiming 202 first puts 502 ahead
  // of 501, though the catalogue lists them the other way round.
  wallet.AddUnlockedSpecialSkin({Catalogue::kSpecial2, true});
  wallet.AddUnlockedSpecialSkin({Catalogue::kSpecial1, false});  // declined: not worn
  wallet.AddUnlockedSpecialSkin({Catalogue::kSpecial1, true});
  EXPECT_EQ(
      Ids(units->GetAvailableSkins(wallet)),
      (std::vector<int>{Catalogue::kDefaultA, Catalogue::kShopB, Catalogue::kDefaultC, Catalogue::kShopD, 502, 501}));
}

TEST_F(UnitsManagerTest, SpecialSkinEarnedAndBoughtIsListedTwice) {
  wallet.AddUnlockedSkin(Catalogue::kShopD);
  wallet.AddUnlockedSpecialSkin({Catalogue::kSpecial3, true});
  std::vector<const UnitSkinDefinition*> skins = units->GetAvailableSkins(wallet);
  EXPECT_EQ(Ids(skins),
            (std::vector<int>{Catalogue::kDefaultA, Catalogue::kDefaultC, Catalogue::kShopD, Catalogue::kShopD}));
  // Special 303 names the shop's entry for skin 44, so purchase and reward lead to one address.
  EXPECT_EQ(skins[2], skins[3]) << "the same record both times";
}

TEST_F(UnitsManagerTest, ClaimedSpecialsWithoutARecordOrASkinAreSkipped) {
  catalogue.settings.specialSkinsCollection.push_back({404, 1, nullptr});
  wallet.AddUnlockedSpecialSkin({999, true});  // no record has this ID
  wallet.AddUnlockedSpecialSkin({404, true});  // the record names no skin
  wallet.AddUnlockedSpecialSkin({Catalogue::kSpecial1, true});
  EXPECT_EQ(Ids(units->GetAvailableSkins(wallet)), (std::vector<int>{Catalogue::kDefaultA, Catalogue::kDefaultC, 501}));
}

TEST_F(UnitsManagerTest, NextSpecialSkinFollowsTheLastSettledOne) {
  struct Case {
    const char* name;
    std::vector<int> settled;
    int next;  // -1: none
  };
  // In the case OnlyTheLastIdCounts the list is {303, 101}: the search starts from 101, the last
  // entry, and gives 202, even though 303 is settled too. An ID found in no record, such as 12345,
  // leads back to the first record.
  const std::vector<Case> cases = {
      {"NoneSettledGivesTheFirst", {}, Catalogue::kSpecial1},
      {"AfterTheFirst", {Catalogue::kSpecial1}, Catalogue::kSpecial2},
      {"AfterTheFirstTwoComesTheThird", {Catalogue::kSpecial1, Catalogue::kSpecial2}, Catalogue::kSpecial3},
      {"AllSettledGivesNone", {Catalogue::kSpecial1, Catalogue::kSpecial2, Catalogue::kSpecial3}, -1},
      {"OnlyTheLastIdCounts", {Catalogue::kSpecial3, Catalogue::kSpecial1}, Catalogue::kSpecial2},
      {"UnknownLastIdGivesTheFirst", {Catalogue::kSpecial1, 12345}, Catalogue::kSpecial1},
  };
  for (const Case& c : cases) EXPECT_EQ(IdOf(units->GetNextSpecialSkinData(c.settled)), c.next) << c.name;
}

TEST_F(UnitsManagerTest, EmptySpecialListOffersNothing) {
  catalogue.settings.specialSkinsCollection.clear();
  // With nothing settled the answer is normally the first record, so an empty list needs its own
  // null result.
  EXPECT_EQ(units->GetNextSpecialSkinData({}), nullptr);
  EXPECT_EQ(units->GetNextSpecialSkinData({Catalogue::kSpecial1}), nullptr);
  EXPECT_FALSE(units->IsAnySpecialSkinToUnlock(wallet));
}

TEST_F(UnitsManagerTest, AnySpecialToUnlockCountsDeclinedSkinsAsSettled) {
  EXPECT_TRUE(units->IsAnySpecialSkinToUnlock(wallet));
  wallet.AddUnlockedSpecialSkin({Catalogue::kSpecial1, true});
  // 101 is claimed and 202 declined, so only 303 is still open; declining it too leaves nothing to
  // offer.
  wallet.AddUnlockedSpecialSkin({Catalogue::kSpecial2, false});
  EXPECT_TRUE(units->IsAnySpecialSkinToUnlock(wallet));
  wallet.AddUnlockedSpecialSkin({Catalogue::kSpecial3, false});
  EXPECT_FALSE(units->IsAnySpecialSkinToUnlock(wallet));
}

TEST_F(UnitsManagerTest, AnySpecialToUnlockWithoutArgumentsReadsTheWalletOwner) {
  EXPECT_FALSE(units->IsAnySpecialSkinToUnlock()) << "no wallet owner in the scene";
  // The new holder's wallet is empty, so the first special is still open. The fixture's own wallet
  // plays no part in this test.
  auto* holder = sw::GameObject::Create("PlayerManager")->AddComponent<WalletHolder>();
  EXPECT_TRUE(units->IsAnySpecialSkinToUnlock());
  for (int id : {Catalogue::kSpecial1, Catalogue::kSpecial2, Catalogue::kSpecial3})
    holder->wallet.AddUnlockedSpecialSkin({id, true});
  EXPECT_FALSE(units->IsAnySpecialSkinToUnlock());
}

TEST_F(UnitsManagerTest, LookupsByIdFindShopSkinsSpecialOnlySkinsAndRecords) {
  ASSERT_NE(units->GetSkinDefinition(Catalogue::kShopB), nullptr);
  EXPECT_EQ(units->GetSkinDefinition(Catalogue::kShopB)->Name(), "B");
  ASSERT_NE(units->GetSkinDefinition(502), nullptr);
  EXPECT_EQ(units->GetSkinDefinition(502)->Name(), "Haloed");
  EXPECT_EQ(units->GetSkinDefinition(Catalogue::kSpecial1), nullptr) << "record IDs are not skin IDs";
  ASSERT_NE(units->GetSpecialSkinData(Catalogue::kSpecial2), nullptr);
  EXPECT_EQ(units->GetSpecialSkinData(Catalogue::kSpecial2)->LvlsToUnlock(), 3);
  EXPECT_EQ(units->GetSpecialSkinData(Catalogue::kShopB), nullptr);
}

TEST_F(UnitsManagerTest, ManagerIsFoundAsTheInstance) {
  EXPECT_EQ(UnitsManager::Instance(), units);
  EXPECT_EQ(units->ManagerTypeName(), "UnitsManager");
}

}  // namespace
