// The board's window around the player: which records are shown, with which
// numbers, in which order, from the real row templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/rewards/game_leaderboard_manager.h"
#include "game/rewards/leaderboard_displayer.h"
#include "game/rewards/leaderboard_row.h"
#include "game/rewards/rewards_content.h"
#include "tests/support/engine_fixture.h"

namespace {

// "#3 YOU 850": one shown row, for readable failures; the player's ends in "*".
// (Built by appending: "#" + ... trips a false -Wrestrict in GCC 12.)
std::string Row(int no, const std::string& name, int score, bool isPlayer = false) {
  std::string text(1, '#');
  text += std::to_string(no);
  text += ' ';
  text += name;
  text += ' ';
  text += std::to_string(score);
  if (isPlayer) text += '*';
  return text;
}

std::string Describe(const LeaderboardRow::LeaderboardRecordData& r) {
  return Row(r.No, r.UserName, r.Score, r.IsPlayer);
}

std::string Name(int n) {
  std::string name(1, 'P');
  name += std::to_string(n);
  return name;
}

// Names follow the position in the list, P1 for the first record. A shown row whose number and
// name disagree therefore reveals a shifted window.
LeaderboardDatabase Database(const std::vector<int>& scores) {
  LeaderboardDatabase db;
  for (size_t i = 0; i < scores.size(); ++i) db.records.emplace_back(scores[i], Name(static_cast<int>(i) + 1));
  return db;
}

// Scores 10000, 9900, ... 100: record N has 100 * (101 - N).
LeaderboardDatabase Hundred() {
  std::vector<int> scores;
  for (int n = 1; n <= 100; ++n) scores.push_back(100 * (101 - n));
  return Database(scores);
}

// Builds a small board by hand: a canvas, a fixed-size board, and a stretched rows parent with a
// layout group. The displayer on the board spawns rows from the registered templates, taking its
// records from the manager in the same scene.
class LeaderboardDisplayerTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Registers the row templates, which the displayer is later given by name; this has to be done
    // before the first Init.
    content::RegisterRewardsContent();
    manager_ = sw::GameObject::Create("GameLeaderboardManager")->AddComponent<GameLeaderboardManager>();
    sw::Screen::SetSize(1080, 1920);
    sw::GameObject* canvas = sw::GameObject::Create("Canvas");
    canvas->AddComponent<sw::Canvas>();
    sw::GameObject* board = sw::GameObject::Create("Board", canvas->transform());
    board->AddComponent<sw::RectTransform>()->Place({0.5f, 0.5f}, {1000, 1400});
    sw::GameObject* rows = sw::GameObject::Create("Rows", board->transform());
    auto* rowsRect = rows->AddComponent<sw::RectTransform>();
    rowsRect->Stretch();
    auto* layout = rows->AddComponent<sw::LayoutGroup>();
    // Lets the layout group set the size of the rows, which the test with a short parent depends
    // on.
    layout->controlChildSize = true;
    layout->spacing = 10;
    displayer_ = board->AddComponent<LeaderboardDisplayer>();
    displayer_->rowTemplate = {content::kLeaderboardRowName};
    displayer_->playerRowTemplate = {content::kLeaderboardPlayerRowName};
    displayer_->rowsParent = rowsRect;
  }

  void Use(const LeaderboardDatabase& db) {
    // The manager is handed a pointer, and callers pass temporaries such as Hundred(), so the
    // records are copied into a member that lasts as long as the fixture.
    db_ = db;
    manager_->SetData(&db_);
  }

  // What the spawned rows show, top to bottom.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    // A ref whose row was destroyed tests false and is shown as "<gone>", so a stale entry fails
    // the comparison instead of crashing.
    for (const auto& row : displayer_->SpawnedRows) out.push_back(row ? Describe(row->Record()) : "<gone>");
    return out;
  }

  // Both ends are included, and from greater than to gives an empty list.
  static std::vector<std::string> Others(int from, int to) {  // records #from..#to of Hundred()
    std::vector<std::string> out;
    for (int n = from; n <= to; ++n) out.push_back(Row(n, Name(n), 100 * (101 - n)));
    return out;
  }

  LeaderboardDatabase db_;
  GameLeaderboardManager* manager_ = nullptr;
  LeaderboardDisplayer* displayer_ = nullptr;
};

struct WindowCase {
  const char* what;
  std::vector<int> scores;
  int player;
  std::vector<std::string> expected;
};

TEST_F(LeaderboardDisplayerTest, ShortListsShowEveryRecordButTheOneWhosePlaceThePlayerTakes) {
  // The player's number is one more than the count of records with a higher score, and the record
  // at that number is left out. With 850 against 1000, 900, 800 the player is #3 and P3
  // disappears; with 10 there is no fourth record, so nothing is hidden. A tie goes to the player:
  // 900 takes #2 from P2.
  const std::vector<WindowCase> cases = {
      {"between two records", {1000, 900, 800}, 850, {"#1 P1 1000", "#2 P2 900", "#3 YOU 850*"}},
      {"equal to a record", {1000, 900, 800}, 900, {"#1 P1 1000", "#2 YOU 900*", "#3 P3 800"}},
      {"above every record", {1000, 900, 800}, 5000, {"#1 YOU 5000*", "#2 P2 900", "#3 P3 800"}},
      {"below every record", {1000, 900, 800}, 10, {"#1 P1 1000", "#2 P2 900", "#3 P3 800", "#4 YOU 10*"}},
      {"four records, player in the middle",
       {1000, 900, 800, 700},
       850,
       {"#1 P1 1000", "#2 P2 900", "#3 YOU 850*", "#4 P4 700"}},
      {"empty list", {}, 1234, {"#1 YOU 1234*"}},
  };
  for (const WindowCase& c : cases) {
    Use(Database(c.scores));
    // All cases run on one displayer without a frame in between, so SpawnedRows must describe the
    // latest call even while older rows still await destruction.
    displayer_->Init(c.player);
    EXPECT_EQ(Shown(), c.expected) << c.what;
    ASSERT_TRUE(displayer_->SpawnedPlayerRow) << c.what;
    EXPECT_TRUE(displayer_->SpawnedPlayerRow->Record().IsPlayer) << c.what;
    EXPECT_EQ(displayer_->SpawnedPlayerRow->gameObject()->name(), content::kLeaderboardPlayerRowName) << c.what;
  }
}

TEST_F(LeaderboardDisplayerTest, LongListKeepsElevenRowsShiftingAtTheEnds) {
  Use(Hundred());
  // Joins the expected rows from top to bottom; the vectors are taken by value, so above can be
  // extended in place.
  auto with = [](std::vector<std::string> above, const std::string& you, std::vector<std::string> below) {
    above.push_back(you);
    above.insert(above.end(), below.begin(), below.end());
    return above;
  };
  // Above everyone: #1, then #2..#11 (record #1 is hidden).
  displayer_->Init(20000);
  // Eleven rows are the player and ten records. With nothing above, all ten come from below.
  EXPECT_EQ(Shown(), with({}, "#1 YOU 20000*", Others(2, 11)));
  // Second place: one row above, nine below.
  displayer_->Init(9950);
  EXPECT_EQ(Shown(), with(Others(1, 1), "#2 YOU 9950*", Others(3, 11)));
  // In the middle: five above, five below, #51 hidden.
  displayer_->Init(5050);
  // Records #1 to #50 score 5100 or more and beat 5050, so the player is #51 and the record with
  // 5000 gives way.
  EXPECT_EQ(Shown(), with(Others(46, 50), "#51 YOU 5050*", Others(52, 56)));
  // A tie with #51: the player takes #51.
  displayer_->Init(5000);
  EXPECT_EQ(Shown(), with(Others(46, 50), "#51 YOU 5000*", Others(52, 56)));
  // Below everyone: #91..#100 above, the player #101.
  displayer_->Init(50);
  // The number goes one past the list of 100 and no record is hidden, so the ten above include the
  // last one.
  EXPECT_EQ(Shown(), with(Others(91, 100), "#101 YOU 50*", {}));
  // Between the last two: #100 is hidden and nothing is below, so ten above.
  displayer_->Init(150);
  // Record #99 has 200 and #100 has 100, so 150 ranks #100. All ten rows then have to come from
  // above, #90 to #99.
  EXPECT_EQ(Shown(), with(Others(90, 99), "#100 YOU 150*", {}));
}

TEST_F(LeaderboardDisplayerTest, WindowSizesFollowTheFields) {
  Use(Hundred());
  displayer_->recordsDisplayAbove = 2;
  displayer_->recordsDisplayBelow = 3;
  displayer_->Init(5050);
  // The first pass walks recordsDisplayAbove steps both ways (two below, not
  // three); the missing row below is then made up from above.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"#48 P48 5300", "#49 P49 5200", "#50 P50 5100", "#51 YOU 5050*",
                                               "#52 P52 4900", "#53 P53 4800"}));
  displayer_->Init(50);
  // Below everyone the total is still 2 + 3 = 5 records, all taken from above: #96 to #100.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"#96 P96 500", "#97 P97 400", "#98 P98 300", "#99 P99 200",
                                               "#100 P100 100", "#101 YOU 50*"}));
}

TEST_F(LeaderboardDisplayerTest, RowsShowPositionNameAndCompactScore) {
  LeaderboardDatabase db;
  db.records = {{1234567, "CosmicOtter"}, {12345, "LuckyLlama"}};
  Use(db);
  // Both records are above 9999, so the player comes third and no record is hidden.
  displayer_->Init(9999);
  ASSERT_EQ(displayer_->SpawnedRows.size(), 3u);
  auto texts = [](const LeaderboardRow& row) {
    return row.positionText->text() + " | " + row.nameText->text() + " | " + row.scoreText->text();
  };
  // Large scores are shortened to two decimals with a suffix: 1234567 becomes 1.23M and 12345
  // becomes 12.35k. The 9999 of the player is written out with a thousands separator.
  EXPECT_EQ(texts(*displayer_->SpawnedRows[0]), "#1 | CosmicOtter | 1.23M");
  EXPECT_EQ(texts(*displayer_->SpawnedRows[1]), "#2 | LuckyLlama | 12.35k");
  EXPECT_EQ(texts(*displayer_->SpawnedRows[2]), "#3 | YOU | 9,999");
  // Rows are active children of rowsParent, in the order shown.
  sw::Transform* parent = displayer_->rowsParent->transform();
  ASSERT_EQ(parent->childCount(), 3);
  for (int i = 0; i < 3; ++i) {
    // The sibling order counts here because the layout group places the rows by it; the right
    // order in SpawnedRows alone would not show on screen.
    EXPECT_EQ(parent->GetChild(i)->gameObject(), displayer_->SpawnedRows[i]->gameObject());
    EXPECT_TRUE(parent->GetChild(i)->gameObject()->activeSelf());
  }
}

TEST_F(LeaderboardDisplayerTest, SecondInitReplacesTheRowsOfTheFirst) {
  Use(Hundred());
  displayer_->Init(5050);
  // A copy of the refs, taken because the second Init replaces SpawnedRows; each ref turns false
  // once its row is destroyed.
  std::vector<sw::Ref<LeaderboardRow>> first = displayer_->SpawnedRows;
  ASSERT_EQ(first.size(), 11u);
  displayer_->Init(50);
  Step();  // destroyed objects go at the end of the frame
  for (const auto& row : first) EXPECT_FALSE(row) << "a row of the first call survived";
  EXPECT_EQ(displayer_->SpawnedRows.size(), 11u);
  // Counts the actual children as well, since rows dropped from the list but left in the scene
  // would still be drawn.
  EXPECT_EQ(displayer_->rowsParent->transform()->childCount(), 11);
  int players = 0;
  // Adds up booleans, so the sum is the number of rows marked as the player's.
  for (const auto& row : displayer_->SpawnedRows) players += row->Record().IsPlayer;
  EXPECT_EQ(players, 1);
  EXPECT_EQ(displayer_->SpawnedPlayerRow->Record().No, 101);
}

TEST_F(LeaderboardDisplayerTest, WithoutDatabaseOrManagerTheBoardStaysEmptyAndSaysWhy) {
  sw::ScopedLogCapture log;
  // Use has not been called yet, so the manager exists but has no database. The second half of the
  // test covers the other case, where the manager itself is gone.
  displayer_->Init(500);  // the manager has no data
  EXPECT_TRUE(displayer_->SpawnedRows.empty());
  EXPECT_FALSE(displayer_->SpawnedPlayerRow);
  EXPECT_TRUE(log.Contains("leaderboard database did not load"));

  Use(Hundred());
  displayer_->Init(500);
  ASSERT_EQ(displayer_->SpawnedRows.size(), 11u);
  // The manager is destroyed at the end of the frame, so a step is needed before Init can find it
  // missing.
  sw::Destroy(manager_->gameObject());
  Step();
  displayer_->Init(500);
  Step();
  EXPECT_TRUE(displayer_->SpawnedRows.empty()) << "the old rows are cleared even when no new ones can be built";
  EXPECT_EQ(displayer_->rowsParent->transform()->childCount(), 0);
  EXPECT_TRUE(log.Contains("No GameLeaderboardManager"));
}

TEST_F(LeaderboardDisplayerTest, RowsShrinkToFitAShortRowsParent) {
  Use(Hundred());
  // Eleven rows have ten gaps of 10 between them, which leaves at most 450 of the 550 units, or
  // about 41 for each row.
  displayer_->gameObject()->GetComponent<sw::RectTransform>()->SetSizeDelta({1000, 550});
  displayer_->Init(5050);
  ASSERT_EQ(displayer_->SpawnedRows.size(), 11u);
  const sw::Rect box = displayer_->rowsParent->screenRect();
  // Screen y grows upwards, so the walk starts at the top edge of the parent and each row must end
  // at or below the bottom of the one before.
  float previousBottom = box.yMax();
  for (const auto& row : displayer_->SpawnedRows) {
    const sw::Rect r = row->gameObject()->GetComponent<sw::RectTransform>()->screenRect();
    // Half a pixel of tolerance absorbs rounding in the layout. The height check further down is
    // needed too, as rows squeezed to nothing would pass both position checks.
    EXPECT_GE(r.yMin(), box.yMin() - 0.5f) << Describe(row->Record());
    EXPECT_LE(r.yMax(), previousBottom + 0.5f) << Describe(row->Record()) << " overlaps the row above";
    EXPECT_GT(r.height, 0.0f);
    previousBottom = r.yMin();
  }
}

}  // namespace
