// Save-shaped structs shared by the serializer tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/fields.h"

namespace sw::test {

// The numbers leave gaps, so an enumerator's value and its position differ: Neon is third in the
// list but has the value 7.
enum class Skin { Plain = 0, Gold = 3, Neon = 7 };

struct Level {
  int lvlIndex = 0;
  int breakedWalls = 0;
  int coinsRaw = 0;
  int score = 0;
};
SW_FIELDS(Level, lvlIndex, breakedWalls, coinsRaw, score)

struct Wallet {
  int coins = 0;
  int currentLvlNo = 1;
  float incomeBoost = 1.0f;
  double startUnitsBoost = 0.0;
  bool isRewardForLvls = false;
  uint8_t freeSpins = 3;
  int64_t bigNumber = 0;
  Skin skin = Skin::Plain;
  std::string name = "player";
  std::vector<Level> completedLvls;
  std::vector<int> unlockedSkinsIds;
  std::map<std::string, Level> bestByName;
};
SW_FIELDS(Wallet, coins, currentLvlNo, incomeBoost, startUnitsBoost, isRewardForLvls, freeSpins, bigNumber, skin, name,
          completedLvls, unlockedSkinsIds, bestByName)

struct Memento {
  Wallet wallet;
  int schema = 2;
};
SW_FIELDS(Memento, wallet, schema)

// Private members reached through the intrusive form.
class Secret {
 public:
  Secret() = default;
  Secret(int code, std::string label) : code_(code), label_(std::move(label)) {}
  int code() const { return code_; }
  const std::string& label() const { return label_; }

 private:
  int code_ = 42;
  std::string label_ = "none";
  // Stands inside the class because code_ and label_ are private, and code outside could not name
  // them.
  SW_FIELDS_INTRUSIVE(Secret, code_, label_)
};

// A list of levels kept as two columns in the data (a converter entry).
struct LevelColumns {
  std::vector<int> lvlIndex;
  std::vector<int> score;
  // Splits the rows into two parallel columns: {1, 2, 30, 400} and {2, 0, 5, 60} become lvlIndex
  // {1, 2} and score {400, 60}. Walls and coins are dropped.
  static LevelColumns ToSaved(const std::vector<Level>& levels) {
    LevelColumns c;
    for (const Level& l : levels) c.lvlIndex.push_back(l.lvlIndex), c.score.push_back(l.score);
    return c;
  }
  // Rebuilds row i from entry i of both columns, with walls and coins set to 0, so {1, 2, 30, 400}
  // comes back as {1, 0, 0, 400}.
  static void FromSaved(LevelColumns&& c, std::vector<Level>& out) {
    // Comes before clear(), so a mismatch leaves out as it was, and the loop below never indexes
    // past a shorter lvlIndex.
    if (c.lvlIndex.size() != c.score.size()) throw fields::FieldError("", "columns differ in length");
    out.clear();
    for (size_t i = 0; i < c.score.size(); ++i) out.push_back({c.lvlIndex[i], 0, 0, c.score[i]});
  }
};
SW_FIELDS(LevelColumns, lvlIndex, score)

struct Career {
  int coins = 7;
  std::vector<Level> levels;
  Wallet wallet;
};
SW_FIELDS(Career, coins, (levels, LevelColumns), (wallet, fields::Required))

// A filled-in memento whose every field differs from its default.
inline Memento SampleMemento() {
  Memento m;
  m.schema = 5;
  m.wallet.coins = 1234;
  m.wallet.currentLvlNo = 17;
  m.wallet.incomeBoost = 1.25f;
  m.wallet.startUnitsBoost = -0.1;
  m.wallet.isRewardForLvls = true;
  // Fits an unsigned byte but not a signed one.
  m.wallet.freeSpins = 250;
  // Minus 2^40 needs more than 32 bits, so a narrowing to int would change it.
  m.wallet.bigNumber = -(int64_t{1} << 40);
  m.wallet.skin = Skin::Neon;
  m.wallet.name = "Zażółć ÷";
  m.wallet.completedLvls = {{1, 2, 30, 400}, {2, 0, 5, 60}, {3, 9, 1, 2}, {4, 1, 1, 1}};
  m.wallet.unlockedSkinsIds = {0, 3, 7};
  m.wallet.bestByName = {{"first", {1, 1, 1, 1}}, {"second", {2, 2, 2, 2}}};
  return m;
}

// Sits in Level's own namespace, so comparisons of std::vector or std::map holding levels find it
// by argument-dependent lookup.
inline bool operator==(const Level& a, const Level& b) {
  return a.lvlIndex == b.lvlIndex && a.breakedWalls == b.breakedWalls && a.coinsRaw == b.coinsRaw && a.score == b.score;
}

}  // namespace sw::test
