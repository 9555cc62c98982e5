// Reading named fields straight from JSON, as settings assets do.
#include "engine/core/fields.h"

#include <gtest/gtest.h>

#include "tests/engine/serialize/test_types.h"

namespace sw::test {
namespace {

using Json = nlohmann::json;

TEST(Fields, JsonRoundTripThroughNlohmann) {
  Memento in = SampleMemento();
  Json json = in;
  Memento out = json.get<Memento>();
  EXPECT_EQ(out.wallet.completedLvls, in.wallet.completedLvls);
  EXPECT_EQ(out.wallet.name, in.wallet.name);
  EXPECT_EQ(out.wallet.skin, Skin::Neon);
}

// Read fills the object it is given: coins is set to 99 beforehand and must survive, because the
// data has no such key.
TEST(Fields, ReadKeepsWhatTheDataLeavesOut) {
  Wallet wallet;
  wallet.coins = 99;
  fields::Read(Json::parse(R"({"name": "x"})"), wallet);
  EXPECT_EQ(wallet.coins, 99);
  EXPECT_EQ(wallet.name, "x");
}

TEST(Fields, NumbersConvertWhenNothingIsLost) {
  struct Case {
    const char* json;
    bool ok;
  };
  // The cases sit on both sides of each limit: 2147483648 is one more than a 32-bit int holds, 256
  // one more than an unsigned byte, and 9223372036854775808 one more than int64_t. A whole number
  // written as 3.0 still fits an int.
  const Case cases[] = {
      {R"({"coins": 3.0})", true},
      {R"({"coins": -2147483648})", true},
      {R"({"coins": 2147483648})", false},
      {R"({"coins": 1e300})", false},
      {R"({"incomeBoost": 2})", true},
      {R"({"freeSpins": 255})", true},
      {R"({"freeSpins": 256})", false},
      {R"({"bigNumber": -9223372036854775808})", true},
      {R"({"bigNumber": 9223372036854775808})", false},
  };
  for (const Case& c : cases) {
    Wallet wallet;
    bool ok = true;
    try {
      fields::Read(Json::parse(c.json), wallet);
    } catch (const fields::FieldError&) { ok = false; }
    EXPECT_EQ(ok, c.ok) << c.json;
  }
}

TEST(Fields, ErrorNamesThePath) {
  Memento memento;
  try {
    // Element 0 is an empty object and reads without complaint, so the error must carry index 1,
    // counted from zero, and the full path down to the field.
    fields::Read(Json::parse(R"({"wallet": {"completedLvls": [{}, {"coinsRaw": [1]}]}})"), memento);
    FAIL() << "no error";
  } catch (const fields::FieldError& e) {
    EXPECT_EQ(e.Path(), "wallet.completedLvls[1].coinsRaw");
    EXPECT_EQ(e.Problem(), "type must be number, but is array");
  }
}

TEST(Fields, AConvertedFieldIsStoredInItsSavedFormUnderItsOwnName) {
  Career in;
  // Rows turn into columns when saved: {1, 0, 0, 10} and {2, 0, 0, 20} become lvlIndex [1, 2] and
  // score [10, 20]. The two middle fields, zero in both rows, get no column.
  in.levels = {{1, 0, 0, 10}, {2, 0, 0, 20}};
  Json json = in;
  EXPECT_EQ(json["levels"], Json::parse(R"({"lvlIndex": [1, 2], "score": [10, 20]})"));
  EXPECT_EQ(json["coins"], 7);

  Career out;
  fields::Read(json, out);
  EXPECT_EQ(out.levels, in.levels);
}

TEST(Fields, ConvertedAndRequiredFieldsWhenTheDataLacksOrSpoilsThem) {
  struct Case {
    const char* json;
    const char* error;  // empty: reads
    // Compared only when error is empty, so the zeros beside the failing cases mean nothing.
    size_t levels;      // levels after a good read
  };
  const Case cases[] = {
      {R"({"wallet": {}})", "", 1},  // a missing converted field keeps its value
      {R"({"wallet": {}, "levels": {"lvlIndex": [], "score": []}})", "", 0},
      {R"({"levels": {"lvlIndex": [], "score": []}})", "wallet: is missing", 0},
      {R"({})", "wallet: is missing", 0},
      {R"({"wallet": {}, "levels": {"lvlIndex": [1], "score": []}})", "levels: columns differ in length", 0},
      {R"({"wallet": {}, "levels": {"score": ["x"]}})", "levels.score[0]: type must be number, but is string", 0},
      {R"({"wallet": 3})", "wallet: type must be object, but is number", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Career career;
    // One level is there beforehand so that the outcomes differ: a missing "levels" leaves 1,
    // while empty columns replace it and leave 0.
    career.levels = {{5, 0, 0, 50}};
    std::string error;
    try {
      fields::Read(Json::parse(c.json), career);
    } catch (const fields::FieldError& e) { error = e.what(); }
    // On success error stays empty and matches the empty string in the table, so one comparison
    // covers both outcomes.
    EXPECT_EQ(error, c.error);
    if (!*c.error) { EXPECT_EQ(career.levels.size(), c.levels); }
  }
}

}  // namespace
}  // namespace sw::test
