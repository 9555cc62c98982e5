/*
 * Checks that a ScreenshotCapturer makes distinct, file-safe names and that F11 produces a PNG on
 * disk. The second test renders off-screen, feeds a scripted key press through Input and redirects
 * the data folder to a temporary one; it is skipped where no renderer can be created.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/platform/paths.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_system.h"
#include "game/services/screenshot_capturer.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

class ScreenshotCapturerTest : public sw::test::EngineTest {
 protected:
  void TearDown() override {
    // The scripted source is a local of the test body and is gone by now, so the global pointer to
    // it has to be cleared.
    sw::Input::SetSource(nullptr);
    sw::Paths::SetDataDir({});
    EngineTest::TearDown();
  }
  sw::test::TempFolder data;
};

TEST_F(ScreenshotCapturerTest, NamesAreTheFileNameAndAGuidWithoutSlashPlusOrEquals) {
  auto* capturer = sw::GameObject::Create("c")->AddComponent<ScreenshotCapturer>();
  std::string a = capturer->NextFileName();
  std::string b = capturer->NextFileName();
  // Sixteen GUID bytes make 22 Base64 symbols without padding; dropping slashes and pluses can
  // shorten that.
  EXPECT_TRUE(std::regex_match(a, std::regex("screenshot_[A-Za-z0-9]{18,22}\\.png"))) << a;
  EXPECT_NE(a, b);
}

TEST_F(ScreenshotCapturerTest, F11WritesAPngIntoTheDataFolder) {
  std::string error;
  auto renderer = sw::CreateOffscreenRenderer({}, &error);
  if (!renderer) GTEST_SKIP() << "no off-screen GL here: " << error;
  sw::RenderSystem render(std::move(renderer));
  sw::Paths::SetDataDir(data.path());
  sw::ScriptedInput input;
  sw::Input::SetSource(&input);
  auto* capturer = sw::GameObject::Create("c")->AddComponent<ScreenshotCapturer>();
  Step();
  EXPECT_TRUE(capturer->LastPath().empty());
  // The press reaches the component only after Sample and then a Step, in that order.
  input.PressKey(sw::Key::F11);
  sw::Input::Sample();
  Step();
  ASSERT_FALSE(capturer->LastPath().empty());
  EXPECT_TRUE(render.screenshotWritten());
  EXPECT_TRUE(std::filesystem::exists(capturer->LastPath()));
  EXPECT_EQ(std::filesystem::path(capturer->LastPath()).parent_path(), data.path() / "Screenshots");
}

}  // namespace
