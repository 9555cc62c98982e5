/*
 * Checks how UnitsSettings turns its JSON asset into a skin catalogue and what it does when that
 * fails. Some tests hold the shipped asset to content rules, one parses a small literal, and
 * others point the loader at a broken or missing asset in a temporary folder and expect the
 * built-in skins and one log line. The resource root and the cached instance are shared by the
 * whole test program, so tests that move the root or fill the cache put both back; otherwise a
 * later test could read the wrong asset.
 */
#include "game/skins/units_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "tests/support/temp_folder.h"

namespace {

using nlohmann::json;

// Compares field by field so that a failure names the part that differs. Colours and kinds must be
// equal exactly, while the sizes use gtest's float comparison, which allows a few units of
// rounding.
void ExpectSameLook(const sw::HumanoidLook& a, const sw::HumanoidLook& b, const std::string& what) {
  EXPECT_EQ(a.body, b.body) << what;
  EXPECT_EQ(a.head, b.head) << what;
  EXPECT_EQ(a.arms, b.arms) << what;
  EXPECT_EQ(a.legs, b.legs) << what;
  EXPECT_EQ(a.accessory, b.accessory) << what;
  EXPECT_EQ(a.eyes, b.eyes) << what;
  EXPECT_EQ(a.headShape, b.headShape) << what;
  EXPECT_EQ(a.accessoryKind, b.accessoryKind) << what;
  EXPECT_FLOAT_EQ(a.height, b.height) << what;
  EXPECT_FLOAT_EQ(a.bodyWidth, b.bodyWidth) << what;
  EXPECT_FLOAT_EQ(a.headScale, b.headScale) << what;
}

// ---- the shipped catalogue -------------------------------------------------------

class ShippedCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
    settings = UnitsSettings::LoadOrBuiltIn(UnitsSettings::kResourcePath, &loaded);
  }
  // Being a member, the capture starts before SetUp runs, so messages from the load itself are
  // caught.
  sw::ScopedLogCapture log;
  bool loaded = false;
  UnitsSettings settings;
};

TEST_F(ShippedCatalogueTest, LoadsWithoutErrorsAndHasTheRightCounts) {
  ASSERT_TRUE(loaded);
  // The streamed front() is evaluated only when the check fails, and then the list has at least
  // one entry.
  EXPECT_TRUE(log.sink().entries.empty()) << log.sink().entries.front().text;
  int defaults = 0, forSale = 0;
  for (const UnitSkinDefinition& skin : settings.unitSkinsCollection) (skin.IsDefault() ? defaults : forSale)++;
  EXPECT_GE(defaults, 3);
  EXPECT_GE(forSale, 9);
  EXPECT_EQ(settings.specialSkinsCollection.size(), 4u);
}

TEST_F(ShippedCatalogueTest, IdsAreUniqueAndEverySkinIsNamedAndDistinct) {
  std::set<int> skinIds, specialIds;
  std::set<std::string> names;
  // Collects the shop skins and the skins that special records unlock. A special record that named
  // a shop skin would put that skin in the list twice and fail the uniqueness checks, so the
  // shipped asset has to give each special a skin of its own.
  std::vector<const UnitSkinDefinition*> all;
  for (const UnitSkinDefinition& skin : settings.unitSkinsCollection) all.push_back(&skin);
  for (const UnlockSkinData& special : settings.specialSkinsCollection) {
    EXPECT_TRUE(specialIds.insert(special.ID()).second) << "special record " << special.ID();
    ASSERT_NE(special.SkinToUnlock(), nullptr) << "special record " << special.ID();
    EXPECT_GE(special.LvlsToUnlock(), 1);
    EXPECT_FALSE(special.SkinToUnlock()->IsDefault());
    all.push_back(special.SkinToUnlock());
  }
  // Two skins count as alike when body colour, head colour, head shape and accessory kind all
  // match; a difference in arms, legs or size alone is not enough.
  std::set<std::tuple<uint32_t, uint32_t, int, int>> looks;
  for (const UnitSkinDefinition* skin : all) {
    EXPECT_TRUE(skinIds.insert(skin->ID()).second) << "skin " << skin->ID();
    EXPECT_NE(skin->ID(), 0) << skin->Name();
    EXPECT_FALSE(skin->Name().empty()) << skin->ID();
    EXPECT_TRUE(names.insert(skin->Name()).second) << skin->Name();
    const sw::HumanoidLook& look = skin->InGameLook();
    // Packs a colour into 24 bits, one byte per channel, leaving alpha out. Adding 0.5 before the
    // cast rounds to nearest: a channel of 0.5 gives 127.5 + 0.5 = 128.
    auto rgb = [](sw::Color c) {
      return (uint32_t(c.r * 255 + 0.5f) << 16) | (uint32_t(c.g * 255 + 0.5f) << 8) | uint32_t(c.b * 255 + 0.5f);
    };
    EXPECT_TRUE(looks.insert({rgb(look.body), rgb(look.head), int(look.headShape), int(look.accessoryKind)}).second)
        << skin->Name() << " looks like another skin";
  }
}

TEST_F(ShippedCatalogueTest, BuiltInStandInHasTheShippedDefaultSkins) {
  UnitsSettings builtIn = UnitsSettings::BuiltIn();
  EXPECT_TRUE(builtIn.specialSkinsCollection.empty());
  std::vector<const UnitSkinDefinition*> shippedDefaults;
  for (const UnitSkinDefinition& skin : settings.unitSkinsCollection)
    if (skin.IsDefault()) shippedDefaults.push_back(&skin);
  // The loop below indexes both lists by i, so the sizes must agree first. The order counts too:
  // entry i is compared with the i-th default skin of the asset.
  ASSERT_EQ(builtIn.unitSkinsCollection.size(), shippedDefaults.size());
  for (size_t i = 0; i < shippedDefaults.size(); ++i) {
    const UnitSkinDefinition& fallback = builtIn.unitSkinsCollection[i];
    EXPECT_TRUE(fallback.IsDefault());
    EXPECT_EQ(fallback.ID(), shippedDefaults[i]->ID());
    EXPECT_EQ(fallback.Name(), shippedDefaults[i]->Name());
    ExpectSameLook(fallback.InGameLook(), shippedDefaults[i]->InGameLook(), fallback.Name());
  }
}

// ---- reading -------------------------------------------------------------------------

TEST(UnitsSettingsReadTest, ReadsLooksColoursAndBothFormsOfSpecialSkin) {
  // The literal mixes the colour forms: six hex digits, eight with alpha last, lower case, and
  // arrays of three or four channels. The first special record carries a skin of its own, while
  // the second refers to a shop skin by its ID, -8, which also shows that IDs may be negative.
  json j = json::parse(R"({
    "unitSkinsCollection": [
      {"id": 7, "name": "Plain", "isDefault": true},
      {"id": -8, "name": "Robot", "inGameMesh": {"body": "#FF8000", "head": [0.5, 0.25, 1], "arms": "#10203040",
        "legs": [0, 0, 0, 0.5], "accessory": "#ffffff", "headShape": "Box", "accessoryKind": "Antenna",
        "height": 1.2, "bodyWidth": 0.8, "headScale": 1.5}}],
    "specialSkinsCollection": [
      {"id": 100, "lvlsToUnlock": 4, "skinToUnlock": {"id": 9, "name": "Halo", "inGameMesh": {"accessoryKind": "Halo"}}},
      {"id": 200, "skinToUnlock": -8}]})");
  UnitsSettings s = UnitsSettings::FromJson(j);
  ASSERT_EQ(s.unitSkinsCollection.size(), 2u);
  const UnitSkinDefinition& plain = s.unitSkinsCollection[0];
  EXPECT_TRUE(plain.IsDefault());
  ExpectSameLook(plain.InGameLook(), sw::HumanoidLook{}, "keys left out keep the look's defaults");

  const sw::HumanoidLook& robot = s.unitSkinsCollection[1].InGameLook();
  EXPECT_FALSE(s.unitSkinsCollection[1].IsDefault());
  EXPECT_EQ(robot.body, sw::Color::FromHex(0xFF8000));
  EXPECT_EQ(robot.head, sw::Color(0.5f, 0.25f, 1.0f, 1.0f));
  // The pairs read red, green, blue, alpha, so 0x40 is the alpha: 64 / 255, about 0.25.
  EXPECT_EQ(robot.arms, sw::Color(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f));
  EXPECT_EQ(robot.legs, sw::Color(0, 0, 0, 0.5f));
  EXPECT_EQ(robot.accessory, sw::Color::white());
  EXPECT_EQ(robot.headShape, sw::HeadShape::Box);
  EXPECT_EQ(robot.accessoryKind, sw::Accessory::Antenna);
  EXPECT_FLOAT_EQ(robot.height, 1.2f);
  EXPECT_FLOAT_EQ(robot.bodyWidth, 0.8f);
  EXPECT_FLOAT_EQ(robot.headScale, 1.5f);

  ASSERT_EQ(s.specialSkinsCollection.size(), 2u);
  const UnlockSkinData& own = s.specialSkinsCollection[0];
  EXPECT_EQ(own.LvlsToUnlock(), 4);
  ASSERT_NE(own.SkinToUnlock(), nullptr);
  EXPECT_EQ(own.SkinToUnlock()->Name(), "Halo");
  EXPECT_EQ(own.SkinToUnlock()->InGameLook().accessoryKind, sw::Accessory::Halo);
  EXPECT_EQ(s.GetSkinDefinition(9), own.SkinToUnlock()) << "special-only skins are found by ID";
  const UnlockSkinData& sold = s.specialSkinsCollection[1];
  EXPECT_EQ(sold.LvlsToUnlock(), 1) << "the default";
  EXPECT_EQ(sold.SkinToUnlock(), &s.unitSkinsCollection[1]) << "the shop's own record";

  // Special records point at skins held by the same catalogue, so a move has to keep those
  // addresses good. Moving a std::vector hands over its buffer, so the pointer to the Robot entry
  // still matches; the special-only skin with ID 9 has to pass the same check.
  UnitsSettings moved = std::move(s);
  EXPECT_EQ(moved.specialSkinsCollection[1].SkinToUnlock(), &moved.unitSkinsCollection[1]);
  EXPECT_EQ(moved.specialSkinsCollection[0].SkinToUnlock(), moved.GetSkinDefinition(9));
}

struct BadAsset {
  const char* name;
  std::string text;   // the whole file
  std::string field;  // the field the error line must name ("" for none)
};

// Returns an object whose skin array is closed but whose outer brace is still open, so the caller
// appends either "}" or a specialSkinsCollection and then "}". Extra text starts with a comma and
// becomes entry 2, after the skins with IDs 1 and 2, which is why the expected paths say
// unitSkinsCollection[2].
std::string Skins(const std::string& extra) {
  return R"({"unitSkinsCollection": [{"id": 1, "name": "A", "isDefault": true}, {"id": 2, "name": "B"})" + extra + "]";
}

const std::vector<BadAsset>& BadAssets() {
  static const std::vector<BadAsset> cases = {
      {"NotJson", R"({"unitSkinsCollection": [)", ""},
      {"NotAnObject", "[1, 2]", ""},
      {"WrongType", Skins(R"(, {"id": 3, "isDefault": "yes"})") + "}", "unitSkinsCollection[2].isDefault"},
      {"MissingId", Skins(R"(, {"name": "C"})") + "}", "unitSkinsCollection[2].id"},
      {"BadHexColour", Skins(R"(, {"id": 3, "inGameMesh": {"body": "#12"}})") + "}",
       "unitSkinsCollection[2].inGameMesh.body"},
      {"ColourChannelOutOfRange", Skins(R"(, {"id": 3, "inGameMesh": {"legs": [0, 2, 0]}})") + "}",
       "unitSkinsCollection[2].inGameMesh.legs[1]"},
      {"UnknownHeadShape", Skins(R"(, {"id": 3, "inGameMesh": {"headShape": "Cone"}})") + "}",
       "unitSkinsCollection[2].inGameMesh.headShape"},
      {"ZeroHeight", Skins(R"(, {"id": 3, "inGameMesh": {"height": 0}})") + "}",
       "unitSkinsCollection[2].inGameMesh.height"},
      {"DuplicateSkinId", Skins(R"(, {"id": 1, "name": "C"})") + "}", "unitSkinsCollection[2].id"},
      {"NoDefaultSkin", R"({"unitSkinsCollection": [{"id": 1}]})", "unitSkinsCollection"},
      {"SpecialSkinIdTakenByShopSkin",
       Skins("") + R"(, "specialSkinsCollection": [{"id": 50, "skinToUnlock": {"id": 2}}]})",
       "specialSkinsCollection[0].skinToUnlock.id"},
      {"SpecialNamesUnknownShopSkin", Skins("") + R"(, "specialSkinsCollection": [{"id": 50, "skinToUnlock": 77}]})",
       "specialSkinsCollection[0].skinToUnlock"},
      {"SpecialWithoutSkin", Skins("") + R"(, "specialSkinsCollection": [{"id": 50}]})",
       "specialSkinsCollection[0].skinToUnlock"},
      {"DuplicateSpecialId",
       Skins("") + R"(, "specialSkinsCollection": [{"id": 50, "skinToUnlock": 2}, {"id": 50, "skinToUnlock": 1}]})",
       "specialSkinsCollection[1].id"},
  };
  return cases;
}

class BadAssetTest : public ::testing::TestWithParam<BadAsset> {
 protected:
  void SetUp() override {
    sw::Resources::SetRoot(folder_.path());
    // The reset makes the next Instance() read from the temporary folder instead of returning a
    // catalogue cached by an earlier test.
    UnitsSettings::ResetCache();
  }
  void TearDown() override {
    UnitsSettings::ResetCache();
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
  }
  sw::test::TempFolder folder_;
};

TEST_P(BadAssetTest, GivesTheBuiltInSkinsAndOneLineNamingFileAndField) {
  const BadAsset& bad = GetParam();
  const std::filesystem::path file = folder_ / "Settings/UnitsSettings.json";
  sw::test::WriteText(file, bad.text);
  sw::ScopedLogCapture log;
  const UnitsSettings* settings = UnitsSettings::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(UnitsSettings::Instance(), settings) << "the stand-in is cached: no second read, no second line";

  // Counted after both Instance() calls, so a second read would show up as a second entry.
  ASSERT_EQ(log.sink().entries.size(), 1u);
  const sw::LogEntry& line = log.sink().entries[0];
  EXPECT_EQ(line.level, sw::LogLevel::Error);
  EXPECT_NE(line.text.find(file.string()), std::string::npos) << line.text;
  if (!bad.field.empty()) { EXPECT_NE(line.text.find("field '" + bad.field + "'"), std::string::npos) << line.text; }
  EXPECT_NE(line.text.find("using the built-in skins"), std::string::npos) << line.text;

  UnitsSettings builtIn = UnitsSettings::BuiltIn();
  ASSERT_EQ(settings->unitSkinsCollection.size(), builtIn.unitSkinsCollection.size());
  for (size_t i = 0; i < builtIn.unitSkinsCollection.size(); ++i)
    EXPECT_EQ(settings->unitSkinsCollection[i].ID(), builtIn.unitSkinsCollection[i].ID());
  EXPECT_TRUE(settings->specialSkinsCollection.empty());
}

// The case name becomes part of the test name, where gtest needs it to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, BadAssetTest, ::testing::ValuesIn(BadAssets()),
                         [](const ::testing::TestParamInfo<BadAsset>& info) { return std::string(info.param.name); });

TEST(UnitsSettingsLoadTest, MissingFileGivesTheBuiltInSkinsAndOneLine) {
  sw::test::TempFolder empty;
  sw::Resources::SetRoot(empty.path());
  sw::ScopedLogCapture log;
  // Starts as true so that the check below proves the call wrote false.
  bool loaded = true;
  UnitsSettings settings = UnitsSettings::LoadOrBuiltIn(UnitsSettings::kResourcePath, &loaded);
  // Restored before the checks, since a failing ASSERT leaves the test at once and would skip it.
  sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
  EXPECT_FALSE(loaded);
  EXPECT_EQ(settings.unitSkinsCollection.size(), UnitsSettings::BuiltIn().unitSkinsCollection.size());
  ASSERT_EQ(log.sink().entries.size(), 1u);
  EXPECT_NE(log.sink().entries[0].text.find("not found"), std::string::npos);
  EXPECT_NE(log.sink().entries[0].text.find((empty / "Settings/UnitsSettings.json").string()), std::string::npos);
}

TEST(UnitsSettingsLoadTest, InstanceIsReadOnceAndReadAgainAfterAReset) {
  sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
  UnitsSettings::ResetCache();
  const UnitsSettings* first = UnitsSettings::Instance();
  EXPECT_EQ(UnitsSettings::Instance(), first);
  EXPECT_GT(first->unitSkinsCollection.size(), 3u) << "the shipped asset, not the stand-in";

  sw::test::TempFolder folder;
  sw::test::WriteText(folder / "Settings/UnitsSettings.json",
                      R"({"unitSkinsCollection": [{"id": 5, "name": "Only", "isDefault": true}]})");
  sw::Resources::SetRoot(folder.path());
  // The root has already moved, yet the cached catalogue is returned. After the reset that
  // follows, first is no longer used, since the catalogue it pointed to may be gone.
  EXPECT_EQ(UnitsSettings::Instance()->unitSkinsCollection.size(), first->unitSkinsCollection.size())
      << "cached for the run";
  UnitsSettings::ResetCache();
  const UnitsSettings* reread = UnitsSettings::Instance();
  ASSERT_EQ(reread->unitSkinsCollection.size(), 1u);
  EXPECT_EQ(reread->unitSkinsCollection[0].Name(), "Only");
  // Drops the one-skin catalogue, so that the next Instance() call reads the asset under the
  // restored root.
  UnitsSettings::ResetCache();
  sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
}

}  // namespace
