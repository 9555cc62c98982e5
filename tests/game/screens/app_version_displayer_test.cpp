/*
 * Checks the version label against the build settings found under the current resource root. Each
 * test points the root at a folder, then spawns a displayer and reads the text it wrote, so the
 * root must be set before the label is made.
 */
#include "game/services/app_version_displayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/templates.h"
#include "engine/ui/text.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

class AppVersionDisplayerTest : public sw::test::EngineTest {
 protected:
  // The tests move the resource root and register a template, both shared by the whole program, so
  // they are put back for the tests that follow.
  void TearDown() override {
    EngineTest::TearDown();
    sw::Templates::Clear();
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
  }
  /// The label as a freshly made version displayer writes it.
  static std::string Label() {
    sw::Templates::Register("Version", [](sw::Transform* parent) {
      sw::GameObject* go = sw::GameObject::Create("Version", parent);
      auto* displayer = go->AddComponent<AppVersionDisplayer>();
      displayer->versionText = go->AddComponent<sw::Text>("");
      return go;
    });
    // No frame is run between spawning and reading, so the displayer must have written its text by
    // then.
    sw::GameObject* go = sw::Templates::Spawn("Version");
    return go->GetComponent<sw::Text>()->text();
  }
};

TEST_F(AppVersionDisplayerTest, ShowsTheBuildVersionOfTheSettings) {
  sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "tests/fixtures/game_core/release");
  EXPECT_EQ(Label(), "v. 1.1");

  const sw::test::TempFolder assets;
  sw::test::WriteText(
      assets.path() / "Settings" / "BuildVersionSettings.json",
      R"({"isDebugBuild": false, "buildVersion": "1.0.3", "lastBuildDate": "3", "todayBuildsCounter": 3})");
  // The second label must follow the new root, so a version kept from the first would show up
  // here.
  sw::Resources::SetRoot(assets.path());
  EXPECT_EQ(Label(), "v. 1.0.3");
}

TEST_F(AppVersionDisplayerTest, WithoutTheSettingsTheVersionIsUnknown) {
  // The folder has no settings file, so the label falls back to a question mark after the usual
  // prefix.
  const sw::test::TempFolder empty;
  sw::Resources::SetRoot(empty.path());
  EXPECT_EQ(Label(), "v. ?");
}

}  // namespace
