// The menu as the GL renderer draws it over a frame, off-screen: its window
// covers the top left of the picture and the rest keeps the scene's colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/resources.h"
#include "engine/core/templates.h"
#include "engine/render/debug_gui.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "game/cheats/cheats_content.h"
#include "game/cheats/tav_cheats_manager.h"
#include "game/cheats/tav_cheats_settings.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/offscreen_gl.h"

namespace {

class CheatsMenuRenderTest : public sw::test::OffscreenGlSuite<sw::test::EngineTest> {
 protected:
  void TearDown() override {
    FlushDestroys();
    sw::DebugGui::Shutdown();
    sw::Templates::Clear();
    TAVCheatsSettings::ResetInstance();
    OffscreenGlSuite::TearDown();
  }
};

float Brightness(sw::Color c) { return (c.r + c.g + c.b) / 3.0f; }

TEST_F(CheatsMenuRenderTest, TheOpenMenuIsDrawnOverTheFrame) {
  sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
  TAVCheatsSettings::ResetInstance();
  content::RegisterCheatsContent();
  auto* manager = sw::Templates::Spawn(content::kCheatsManagerTemplateName)->GetComponent<TAVCheatsManager>();
  manager->ShowGUI();
  Step(3);  // the menu initialises and builds its window; the render phase ends the GUI frame

  sw::DrawList list;
  list.camera.clearColor = sw::Color(0.9f, 0.9f, 0.9f);
  list.lighting.fogColor = sw::Color(0.9f, 0.9f, 0.9f);
  renderer()->Render(list);  // the GUI frame's draw data, painted over this frame
  sw::Image image;
  ASSERT_TRUE(renderer()->ReadPixels(image));
  if (const char* dir = std::getenv("SWARMWAY_SCREENSHOT_DIR"))
    sw::WritePng(std::string(dir) + "/cheats_menu.png", image, nullptr);
  // The window (dark) near the top left, the light frame at the bottom right.
  EXPECT_LT(Brightness(image.Pixel(image.width / 4, image.height / 4)), 0.35f);
  EXPECT_GT(Brightness(image.Pixel(image.width - 4, image.height - 4)), 0.8f);
  int bright = 0;  // the texts of the window: light pixels inside it
  for (int y = 20; y < image.height / 3; ++y)
    for (int x = 20; x < image.width - 20; ++x) bright += Brightness(image.Pixel(x, y)) > 0.7f ? 1 : 0;
  EXPECT_GT(bright, 200) << "section headers and cheat names are written in the window";

  renderer()->Render(list);
  ASSERT_TRUE(renderer()->ReadPixels(image));
  EXPECT_GT(Brightness(image.Pixel(image.width / 4, image.height / 4)), 0.8f)
      << "a frame without a new GUI frame shows no menu";
}

}  // namespace
