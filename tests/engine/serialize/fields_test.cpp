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
  const Case cases[] = {
      {R"({"coins": 3.0})", true},       {R"({"coins": -2147483648})", true}, {R"({"coins": 2147483648})", false},
      {R"({"coins": 1e300})", false},    {R"({"incomeBoost": 2})", true},     {R"({"freeSpins": 255})", true},
      {R"({"freeSpins": 256})", false},  {R"({"bigNumber": -9223372036854775808})", true},
      {R"({"bigNumber": 9223372036854775808})", false},
  };
  for (const Case& c : cases) {
    Wallet wallet;
    bool ok = true;
    try {
      fields::Read(Json::parse(c.json), wallet);
    } catch (const fields::FieldError&) {
      ok = false;
    }
    EXPECT_EQ(ok, c.ok) << c.json;
  }
}

TEST(Fields, ErrorNamesThePath) {
  Memento memento;
  try {
    fields::Read(Json::parse(R"({"wallet": {"completedLvls": [{}, {"coinsRaw": [1]}]}})"), memento);
    FAIL() << "no error";
  } catch (const fields::FieldError& e) {
    EXPECT_EQ(e.Path(), "wallet.completedLvls[1].coinsRaw");
    EXPECT_EQ(e.Problem(), "type must be number, but is array");
  }
}

}  // namespace
}  // namespace sw::test
