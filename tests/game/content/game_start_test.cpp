// The game's start as a player sees it: the preloader screen fills its bar,
// switches to the game scene, and the start popup is asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/platform/paths.h"
#include "engine/routines/routine.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "game/content/game_content.h"
#include "game/core/game_manager.h"
#include "game/core/path_facade.h"
#include "game/road/road_generator_settings.h"
#include "game/screens/preloader_scene.h"
#include "game/services/toast_strategy.h"
#include "game/ui/pop_up_manager.h"
#include "game/ui/toast_overlay.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// Puts the preloader scene on screen before each test, with the real assets but a data folder of
// its own. Loading the scene runs no frames by itself here: a test moves time on with Step or
// StepSeconds, so one that never steps still looks at the preloader.
class GameStartTest : public sw::test::EngineTest {
 protected:
  // The order matters: paths, routines, the UI system and the registered content are all in place
  // before LoadScene, which asks for the preloader by its index.
  void SetUp() override {
    EngineTest::SetUp();
    sw::Paths::SetDataDir(data.path());
    PathFacade::Reset();
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
    sw::Routines::Install();
    ui = std::make_unique<sw::UiSystem>();
    content::RegisterGameContent();
    sw::SceneManager::LoadScene(content::kPreloaderSceneIndex);
  }
  // The base teardown runs while the UI system still exists. The data path is cleared here, before
  // the folder member itself is destroyed along with the fixture.
  void TearDown() override {
    EngineTest::TearDown();
    ui.reset();
    sw::Paths::SetDataDir({});
    PathFacade::Reset();
  }
  sw::test::TempFolder data;
  std::unique_ptr<sw::UiSystem> ui;
};

TEST_F(GameStartTest, LoadingBarFillsThenTheGameSceneAsksForTheStartPopup) {
  PreloaderSceneView* view = sw::FindObjectOfType<PreloaderSceneView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->loadingBar);
  Step(30);
  float halfSecond = view->loadingBar->fillAmount();
  // Loose bounds on purpose: the bar must have moved visibly after 30 steps yet be less than half
  // full, without tying the test to an exact fill curve.
  EXPECT_GT(halfSecond, 0.15f);
  EXPECT_LT(halfSecond, 0.5f);
  Step(30);
  EXPECT_GT(view->loadingBar->fillAmount(), halfSecond);

  StepSeconds(3.0);
  EXPECT_EQ(sw::SceneManager::GetActiveScene()->name(), "Game");
  EXPECT_EQ(GameManager::Instance()->ActualSetScene(), GAME);
  const auto& requests = PopUpManager::Instance()->Requests();
  // Fatal, because the next lines index the first request; it also fails if the popup was asked
  // for twice.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].popUp, "StartUIPopUp");
  EXPECT_EQ(requests[0].source, "login_game");
  // Searches afresh instead of using view, which must not be dereferenced once its scene is gone.
  EXPECT_EQ(sw::FindObjectOfType<PreloaderSceneView>(), nullptr) << "the preloader screen went with its scene";
}

// The shipped road table names segments and finales of several folders
// (plain roads, gate rows, hazards, barricades, bosses, walls): every one of
// them must be a registered template.
TEST_F(GameStartTest, ShippedRoadTableNamesOnlyRegisteredSegments) {
  sw::Resources::ClearCache();
  const RoadGeneratorSettings* settings = RoadGeneratorSettings::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->IsUsingSegments());
  ASSERT_FALSE(settings->lvlsCollection.empty());
  // Starting at -1 lets the first threshold be 0. The comparison is strict, so 0, 10, 10 fails at
  // the third row.
  int previous = -1;
  for (const RoadLvlData& row : settings->lvlsCollection) {
    EXPECT_GT(row.LvlThreshold(), previous) << "thresholds must ascend";
    previous = row.LvlThreshold();
    for (const sw::Template& t : row.Segments()) EXPECT_TRUE(sw::Templates::Has(t.name)) << t.name;
    // A finale is optional: a row with an empty name is skipped.
    if (!row.endSegment.empty()) EXPECT_TRUE(sw::Templates::Has(row.endSegment)) << row.endSegment;
  }
}

TEST_F(GameStartTest, VersionLabelShowsTheBuildVersion) {
  const BuildVersionSettings* build = BuildVersionSettings::Instance();
  ASSERT_NE(build, nullptr);
  bool found = false;
  std::vector<sw::Text*> texts;
  sw::FindObjectsOfType(texts);
  // One exact match among all labels is enough; a build version of 1.2 needs a label reading "v.
  // 1.2".
  for (sw::Text* t : texts) found |= t->text() == "v. " + build->BuildVersion();
  EXPECT_TRUE(found);
}

TEST_F(GameStartTest, ToastIsShownForTwoSecondsOnScreen) {
  ToastOverlay* overlay = sw::FindObjectOfType<ToastOverlay>();
  ASSERT_NE(overlay, nullptr);
  DummyToast().ShowToast("Saved!");
  Step();
  EXPECT_TRUE(overlay->IsShowing());
  EXPECT_EQ(overlay->CurrentMessage(), "Saved!");
  // Slightly over two seconds, so the check doesn't fall right on the moment the toast ends.
  StepSeconds(2.1);
  EXPECT_FALSE(overlay->IsShowing());
}

}  // namespace
