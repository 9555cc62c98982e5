// The window on SDL's offscreen driver (no display needed): Alt+Enter,
// --fullscreen and the remembered window state, end to end.
#include "engine/platform/sdl/sdl_app.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/input/actions.h"
#include "engine/platform/preferences.h"
#include "engine/platform/window_state.h"
#include "tests/support/temp_folder.h"

namespace sw::test {
namespace {

class SdlAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads these variables when it starts its video and audio, so they must be set before a
    // test opens a window. The final 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Get().Reset();
    Actions::Clear();
  }
  void TearDown() override {
    Engine::Get().Reset();
    Actions::Clear();
  }
  /// Opens a window remembered in `prefs`; false (and the test skips) when
  /// this machine cannot open even an offscreen one.
  bool Open(SdlApp& app, Preferences& prefs, bool fullscreen = false) {
    WindowOptions options;
    options.samples = 0;
    options.f11Fullscreen = false;
    options.fullscreen = fullscreen;
    options.rememberIn = &prefs;
    return app.Open(options, &whyNot);
  }
  static void PushKey(Uint32 type, SDL_Keycode key, Uint16 mod) {
    // Zeroed, so the fields not set below hold no garbage. SDL_PushEvent copies the event into its
    // queue, so a local variable is enough.
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }

  // A new fixture object is made for each test, so each has its own folder and starts without
  // remembered preferences.
  TempFolder temp;
  std::string whyNot;
};

TEST_F(SdlAppTest, AltEnterTogglesFullscreenWithoutReachingTheGameAndIsRemembered) {
  Preferences prefs(temp / "preferences.json");
  WindowState opened;
  {
    SdlApp app;
    if (!Open(app, prefs)) GTEST_SKIP() << whyNot;
    EXPECT_FALSE(app.IsFullscreen());
    // The window as it opened: the default size, fitted to this display.
    SDL_Rect r;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &r), 0) << SDL_GetError();
    // Worked out with the same function as the app is expected to use, so the size comparison
    // further down also holds on a display too small for the default window.
    opened = FitToDisplays(WindowState{}, {DisplayArea{r.x, r.y, r.w, r.h}});
    // Both events wait in the queue until Run handles them.
    PushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    PushKey(SDL_KEYUP, SDLK_RETURN, KMOD_LALT);
    bool submitSeen = false;
    ScopedConnection c = Actions::OnPressed().Subscribe([&](Action) { submitSeen = true; });
    app.Run({2, ""});
    EXPECT_TRUE(app.IsFullscreen());
    EXPECT_FALSE(submitSeen) << "Alt+Enter is the window's, not a Submit";
    EXPECT_FALSE(Input::GetKeyUp(Key::Return));

    PushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE);  // a plain Enter is the game's
    app.Run({1, ""});
    EXPECT_TRUE(submitSeen);
    EXPECT_TRUE(app.IsFullscreen());
    app.Close();
  }
  // A fresh object reads the file again, so this sees what reached the disk and not what prefs
  // held in memory. The test never calls Save: the app has to.
  Preferences reread(temp / "preferences.json");
  const WindowState kept = LoadWindowState(reread, WindowState{});
  EXPECT_TRUE(kept.fullscreen);
  EXPECT_EQ(kept.width, opened.width) << "the window's own size is kept for leaving fullscreen";
  EXPECT_EQ(kept.height, opened.height);

  SdlApp again;
  // ASSERT instead of a skip: a window has already opened on this machine, so a failure now is a
  // real one.
  ASSERT_TRUE(Open(again, reread)) << whyNot;
  EXPECT_TRUE(again.IsFullscreen()) << "restored at the next start";
  again.SetFullscreen(false);
  EXPECT_FALSE(again.IsFullscreen());
  again.Close();
}

TEST_F(SdlAppTest, FullscreenOptionWinsOverTheRememberedWindow) {
  Preferences prefs(temp / "preferences.json");
  WindowState windowed;
  // A remembered window that is not fullscreen, so fullscreen below can come only from the option.
  SaveWindowState(prefs, windowed);
  SdlApp app;
  if (!Open(app, prefs, true)) GTEST_SKIP() << whyNot;
  EXPECT_TRUE(app.IsFullscreen());
  app.Close();
}

}  // namespace
}  // namespace sw::test
