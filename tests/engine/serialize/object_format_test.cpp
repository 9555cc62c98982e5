/*
 * Checks that objects survive a trip through the binary save format and that damaged or foreign
 * bytes are refused with a readable message. A document is a CBOR map with a type name, a format
 * version and the data, and reading can fail at any of these layers before a field is reached. The
 * tests go from good round trips to hand-built bad documents, then to cut and randomly altered
 * bytes. In the failing cases FromBytes must return false and fill in the error text.
 */
#include "engine/serialize/object_format.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/engine/serialize/test_types.h"

namespace sw::test {
namespace {

using Json = nlohmann::json;

// Builds the outer map by hand, so a test can spoil the type name, the version or the data on its
// own. The defaults match what a Memento is saved with.
std::vector<uint8_t> Document(const Json& data, std::string_view type = "Memento", int version = 1) {
  return Json::to_cbor(Json{{"type", type}, {"v", version}, {"data", data}});
}

TEST(ObjectFormat, RoundTripKeepsEveryField) {
  Memento in = SampleMemento();
  std::vector<uint8_t> bytes = ToBytes(in);
  Memento out;
  std::string error;
  ASSERT_TRUE(FromBytes(bytes, out, &error)) << error;

  EXPECT_EQ(out.schema, 5);
  const Wallet& w = out.wallet;
  EXPECT_EQ(w.coins, 1234);
  EXPECT_EQ(w.currentLvlNo, 17);
  // The values are picked to show up lossy storage: -0.1 has no exact binary form and is compared
  // exactly, so it must keep full double precision, 250 does not fit a signed byte, and -(1 << 40)
  // does not fit 32 bits.
  EXPECT_EQ(w.incomeBoost, 1.25f);
  EXPECT_EQ(w.startUnitsBoost, -0.1);
  EXPECT_TRUE(w.isRewardForLvls);
  EXPECT_EQ(w.freeSpins, 250);
  EXPECT_EQ(w.bigNumber, -(int64_t{1} << 40));
  EXPECT_EQ(w.skin, Skin::Neon);
  EXPECT_EQ(w.name, "Zażółć ÷");
  EXPECT_EQ(w.completedLvls, in.wallet.completedLvls);
  EXPECT_EQ(w.unlockedSkinsIds, (std::vector<int>{0, 3, 7}));
  EXPECT_EQ(w.bestByName, in.wallet.bestByName);
}

TEST(ObjectFormat, EnumsAreStoredAsIntegers) {
  // Decoded with the plain CBOR reader rather than FromBytes, so the stored layout itself is
  // checked; a matching mistake in writer and reader would pass a round trip.
  Json document = Json::from_cbor(ToBytes(SampleMemento()));
  EXPECT_EQ(document["data"]["wallet"]["skin"], 7);
  EXPECT_EQ(document["type"], "Memento");
  EXPECT_EQ(document["v"], 1);
}

TEST(ObjectFormat, MissingFieldsKeepInitialisersAndUnknownKeysAreIgnored) {
  Json data = {{"wallet", {{"coins", 5}, {"completedLvls", {{{"score", 9}}}}, {"someday", "a new field"}}}};
  Memento out = SampleMemento();  // reading starts from T{}, not from what `out` held
  ASSERT_TRUE(FromBytes(Document(data), out));
  EXPECT_EQ(out.wallet.coins, 5);
  // The sample held 17 here; 1 is the initialiser's value, which shows that the old contents of
  // out were not kept.
  EXPECT_EQ(out.wallet.currentLvlNo, 1);
  EXPECT_EQ(out.wallet.name, "player");
  EXPECT_EQ(out.wallet.freeSpins, 3);
  EXPECT_EQ(out.schema, 2);
  ASSERT_EQ(out.wallet.completedLvls.size(), 1u);
  // Defaults apply inside list items too: only score was given, so the other three numbers are 0.
  EXPECT_EQ(out.wallet.completedLvls[0], (Level{0, 0, 0, 9}));
}

TEST(ObjectFormat, IntrusiveFieldsAndCustomTypeNames) {
  Secret in(7, "seven");
  Secret out;
  ASSERT_TRUE(FromBytes(ToBytes(in), out));
  EXPECT_EQ(out.code(), 7);
  EXPECT_EQ(out.label(), "seven");

  // The name given when writing is stored in the document and must match on reading. By default
  // the reader expects Secret and refuses this one; passing the same custom name makes the same
  // bytes readable.
  std::vector<uint8_t> bytes = ToBytes(in, "PlayerManagerMemento");
  std::string error;
  EXPECT_FALSE(FromBytes(bytes, out, &error));
  EXPECT_EQ(error, "holds a PlayerManagerMemento, not a Secret");
  EXPECT_TRUE(FromBytes(bytes, "PlayerManagerMemento", out));
}

struct BadInput {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* errorFragment;
};

// The cases run from bytes that are not a document at all, through a wrong outer map, to single
// fields of the wrong type or range. Field errors must give the whole path: a bad score in the
// fourth level is reported at completedLvls[3], and a map entry by its quoted key.
std::vector<BadInput> BadInputs() {
  std::vector<uint8_t> deep(1 << 20, 0x81);  // a million nested one-element arrays
  // The innermost value completes the nesting, so the bytes are well formed and only their depth
  // is wrong. The limit of 64 has to stop the reader long before the end.
  deep.push_back(0x01);
  return {
      {"empty", {}, "empty"},
      {"one byte", {0xa3}, "corrupt"},
      {"text instead of cbor", {'h', 'e', 'l', 'l', 'o'}, "corrupt"},
      {"trailing bytes",
       [] {
         // A good document with one byte too many: the input must be used up exactly, not just
         // begin well.
         auto b = ToBytes(Memento{});
         b.push_back(0);
         return b;
       }(),
       "corrupt"},
      {"huge declared array", {0x9b, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, "corrupt"},
      {"huge declared string", {0x7b, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, "corrupt"},
      {"deep nesting", deep, "nested deeper than 64"},
      {"integer root", Json::to_cbor(Json(5)), "the data is a number"},
      {"array root", Json::to_cbor(Json::array({1, 2})), "the data is a array"},
      {"map without type", Json::to_cbor(Json{{"data", Json::object()}}), "no type name"},
      {"type not a string", Json::to_cbor(Json{{"type", 3}, {"v", 1}, {"data", Json::object()}}), "no type name"},
      {"other type", Document(Json::object(), "UserSettingsManagerMemmento"),
       "holds a UserSettingsManagerMemmento, not a Memento"},
      {"future version", Document(Json::object(), "Memento", 2), "unsupported format version 2"},
      {"no data", Json::to_cbor(Json{{"type", "Memento"}, {"v", 1}}), "no data"},
      {"data not a map", Document(Json::array()), "type must be object, but is array"},
      {"struct field not a map", Document({{"wallet", 3}}), "wallet: type must be object, but is number"},
      {"wrong field type deep",
       Document(
           {{"wallet", {{"completedLvls", {Json::object(), Json::object(), Json::object(), {{"score", "high"}}}}}}}),
       "wallet.completedLvls[3].score: type must be number, but is string"},
      {"wrong type in map", Document({{"wallet", {{"bestByName", {{"second", {{"score", true}}}}}}}}),
       "wallet.bestByName[\"second\"].score: type must be number, but is boolean"},
      {"bool from number", Document({{"wallet", {{"isRewardForLvls", 1}}}}),
       "wallet.isRewardForLvls: type must be boolean, but is number"},
      {"string from number", Document({{"wallet", {{"name", 1}}}}), "wallet.name: type must be string, but is number"},
      {"list from map", Document({{"wallet", {{"unlockedSkinsIds", Json::object()}}}}),
       "wallet.unlockedSkinsIds: type must be array"},
      {"list item of wrong type", Document({{"wallet", {{"unlockedSkinsIds", {1, "x"}}}}}),
       "wallet.unlockedSkinsIds[1]: type must be number"},
      {"byte out of range", Document({{"wallet", {{"freeSpins", 300}}}}),
       "wallet.freeSpins: value 300 is out of range"},
      {"negative into unsigned", Document({{"wallet", {{"freeSpins", -1}}}}),
       "wallet.freeSpins: value -1 is out of range"},
      {"int beyond int range", Document({{"wallet", {{"coins", int64_t{1} << 33}}}}),
       "wallet.coins: value 8589934592 is out of range"},
      {"fraction into int", Document({{"wallet", {{"coins", 2.5}}}}), "wallet.coins: value 2.5 is not a whole number"},
      {"null into int", Document({{"wallet", {{"coins", nullptr}}}}), "wallet.coins: type must be number, but is null"},
      {"enum from string", Document({{"wallet", {{"skin", "Neon"}}}}),
       "wallet.skin: type must be number, but is string"},
  };
}

TEST(ObjectFormat, BadInputFailsCleanlyAndLeavesTheTargetAlone) {
  for (const BadInput& input : BadInputs()) {
    SCOPED_TRACE(input.name);
    // Starts from the sample rather than an empty object, so that a failed read that cleared or
    // partly filled the target would show in the checks on coins and levels.
    Memento out = SampleMemento();
    std::string error;
    EXPECT_FALSE(FromBytes(input.bytes, out, &error));
    EXPECT_NE(error.find(input.errorFragment), std::string::npos) << "error was: " << error;
    EXPECT_EQ(out.wallet.coins, 1234);
    EXPECT_EQ(out.wallet.completedLvls.size(), 4u);
  }
}

TEST(ObjectFormat, EveryTruncationOfAGoodFileFails) {
  std::vector<uint8_t> bytes = ToBytes(SampleMemento());
  // Makes sure the loop below has a real file to cut, since with no bytes it would pass without
  // testing anything.
  ASSERT_GT(bytes.size(), 100u);
  // Covers each proper prefix from 0 bytes to one short of the whole; the full length is left out
  // because that read succeeds.
  for (size_t length = 0; length < bytes.size(); ++length) {
    Memento out;
    std::string error;
    EXPECT_FALSE(FromBytes(std::span(bytes.data(), length), out, &error)) << "length " << length;
    EXPECT_FALSE(error.empty()) << "length " << length;
  }
}

TEST(ObjectFormat, RandomAndFlippedBytesNeverCrash) {
  // The fixed seed gives the same numbers on every run, so a failing round can be repeated.
  std::mt19937 random(12345);
  std::vector<uint8_t> good = ToBytes(SampleMemento());
  int accepted = 0;
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bytes;
    // Even rounds use 0 to 199 bytes of pure noise, and odd rounds a good file with 1 to 4 bit
    // flips, which gets much further into the reader.
    if (round % 2 == 0) {
      bytes.resize(random() % 200);
      for (auto& b : bytes) b = static_cast<uint8_t>(random());
    } else {
      bytes = good;
      // Two flips can hit the same bit and cancel out, which leaves the good file unchanged; that
      // is one more way a round may be accepted.
      for (int flips = 1 + random() % 4; flips > 0; --flips) bytes[random() % bytes.size()] ^= 1 << (random() % 8);
    }
    Memento out;
    std::string error;
    if (FromBytes(bytes, out, &error))
      ++accepted;  // a flip inside a number can still be a valid save
    else
      EXPECT_FALSE(error.empty());
  }
  // Half of the 2000 rounds start from a good file, so this bound fails if as many inputs are
  // accepted as there are flipped files.
  EXPECT_LT(accepted, 1000);
}

}  // namespace
}  // namespace sw::test
