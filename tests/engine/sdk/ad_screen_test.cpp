// The local ads as a player meets them: drawn over the game (off-screen
// picture, checked tolerantly) and taking every press while they are up.
// SWARMWAY_SCREENSHOT_DIR=dir keeps the PNGs for a look.
#include "engine/sdk/ad_screen.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/sdk/outside_services_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "tests/support/offscreen_gl.h"

namespace sw::sdk {
namespace {

// The picture tests measure how far a pixel is from this green to tell whether the game or an ad
// is seen there.
const Color kGame = Color::FromHex(0x33CC55);

// Sets up a game that is one full-screen button, so that any press an ad lets through shows up in
// gameClicks_. The input source points to a member, so TearDown takes it away before the fixture
// goes, and the engine is reset while the UI system still exists.
class AdScreenScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Screen::SetSize(540, 960);
    ui_ = std::make_unique<UiSystem>();
    Input::SetSource(&input_);
    // The game below: one full-screen button.
    GameObject* canvas = GameObject::Create("Game");
    // An ad has to win against a game canvas that already has a high sort order.
    canvas->AddComponent<Canvas>()->sortOrder = 100;
    GameObject* go = GameObject::Create("GameButton", canvas->transform());
    go->AddComponent<RectTransform>()->Stretch();
    go->AddComponent<UIImage>(kGame);
    gameButton_ = go->AddComponent<Button>();
    clicks_ = gameButton_->onClick.Subscribe([this] { ++gameClicks_; });
  }
  void TearDown() override {
    Input::SetSource(nullptr);
    Engine::Get().Reset();
    ui_.reset();
  }
  void Frame(double dt = 1.0 / 60.0) {
    // Input is sampled before the tick, so that the UI sees this frame's press and not the one
    // before.
    Input::Sample();
    Engine::Get().Tick(dt);
  }
  // Move, press and release each get a frame of their own; pressing and releasing between two
  // samples could go unseen.
  void Tap(Vector2 p) {
    input_.MoveTo(p);
    Frame();
    input_.Press(p);
    Frame();
    input_.Release();
    Frame();
  }
  // Centre of the component in screen pixels. The component's object must have a RectTransform.
  static Vector2 Centre(Component* c) { return c->gameObject()->GetComponent<RectTransform>()->screenRect().center(); }

  ScriptedInput input_;
  std::unique_ptr<UiSystem> ui_;
  Button* gameButton_ = nullptr;
  ScopedConnection clicks_;
  int gameClicks_ = 0;
};

TEST_F(AdScreenScene, TheAdTakesEveryPressAndItsCloseButtonClosesIt) {
  AdScreenSpec spec{"INTERSTITIAL", "LocalNet Red", 2.0f, 2.0f, false};
  AdScreen* screen = AdScreen::Open(spec);
  bool closed = false, watched = false;
  screen->onClosed = [&](bool w) {
    closed = true;
    watched = w;
  };
  Frame();
  Tap({270, 480});
  EXPECT_EQ(gameClicks_, 0) << "the game under the ad gets nothing";
  Vector2 close = Centre(screen->closeButton());
  // 150 frames are 2.5 s, past both two-second values in the spec. The ad counts them although it
  // holds the game's time scale at 0.
  for (int i = 0; i < 150; ++i) Frame();
  ASSERT_TRUE(screen->canClose());
  // A real tap at the button's place, so this also checks that the button can be hit and not just
  // that it works when called.
  Tap(close);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(watched);
  Frame();
  Tap({270, 480});
  EXPECT_EQ(gameClicks_, 1) << "with the ad gone the game is reachable again";
}

// The stand-in ads are the game's own: neither the mediation's network
// names (built in and shipped) nor the banner's text name a real ad vendor.
TEST_F(AdScreenScene, TheStandInsNameNoRealAdVendor) {
  const char* const vendors[] = {"admob",   "google", "applovin", "mintegral", "unity",      "ironsource", "vungle",
                                 "liftoff", "meta",   "facebook", "inmobi",    "chartboost", "pangle",     "adcolony"};
  auto lower = [](std::string s) {
    // std::tolower is undefined for a negative char, hence the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  // The settings file is read as text besides the built-in defaults, because the two can name
  // different networks.
  std::ifstream shippedFile(std::string(SWARMWAY_SOURCE_DIR) + "/assets/Settings/OutsideServicesSettings.json");
  ASSERT_TRUE(shippedFile.good());
  std::stringstream shipped;
  shipped << shippedFile.rdbuf();
  const OutsideServicesSettings defaults;
  ASSERT_FALSE(defaults.networks.empty());
  BannerView* banner = BannerView::Create("927e31aaaac607ec");
  banner->SetVisible(true);
  for (const std::string& network : defaults.networks) {
    banner->SetCreative(network);
    std::string shown;
    std::vector<Text*> texts;
    banner->gameObject()->GetComponentsInChildren(texts);
    for (const Text* t : texts) shown += t->text();
    // Shows that the banner's text was really found; with an empty text the vendor checks below
    // would pass without proving anything.
    EXPECT_NE(shown.find(network), std::string::npos) << "the banner names its stand-in network";
    for (const char* vendor : vendors) {
      EXPECT_EQ(lower(network).find(vendor), std::string::npos) << network;
      EXPECT_EQ(lower(shown).find(vendor), std::string::npos) << shown;
    }
  }
  for (const char* vendor : vendors) EXPECT_EQ(lower(shipped.str()).find(vendor), std::string::npos) << vendor;
}

TEST_F(AdScreenScene, TheBannerStaysAPhoneBannerThinInALandscapeWindow) {
  BannerView* banner = BannerView::Create("927e31aaaac607ec");
  banner->SetCreative("LocalNet Red");
  banner->SetVisible(true);
  struct Shape {
    int w, h;
  };
  for (Shape shape : {Shape{540, 960}, Shape{1080, 2400}, Shape{768, 1024}, Shape{960, 540}, Shape{1920, 1080}}) {
    Screen::SetSize(shape.w, shape.h);
    // A frame lets the canvas take up the new screen size before its scale factor is read.
    Frame();
    const float heightPx = BannerView::kHeight * banner->GetComponent<Canvas>()->scaleFactor();
    // The limits follow the window's height: 38.4 to 91.2 px at 540x960, but only 21.6 to 51.3 px
    // at 960x540.
    EXPECT_LE(heightPx, 0.095f * shape.h) << shape.w << "x" << shape.h;
    EXPECT_GE(heightPx, 0.04f * shape.h) << shape.w << "x" << shape.h << ": still big enough to read";
  }
}

TEST_F(AdScreenScene, TheGameTimeStandsStillUntilTheLastAdCloses) {
  // A scale other than 1, so that restoring a fixed 1 instead of the game's own value would be
  // noticed.
  Time::SetTimeScale(0.5f);
  AdScreen* first = AdScreen::Open({"APP OPEN", "LocalNet Green", 0.0f, 0.0f, false});
  // The second ad opens when the scale is already 0, so putting back what it found would leave the
  // game frozen.
  AdScreen* second = AdScreen::Open({"INTERSTITIAL", "LocalNet Green", 0.0f, 0.0f, false});
  EXPECT_EQ(Time::timeScale(), 0.0f);
  const float gameTime = Time::time();
  Frame(0.5);
  EXPECT_EQ(Time::time(), gameTime);
  // The ad opened first is closed first: the scale may return only with the last ad, not with the
  // one that stopped the clock.
  first->PressClose();
  Frame();
  EXPECT_EQ(Time::timeScale(), 0.0f) << "one ad is still up";
  second->PressClose();
  Frame();
  EXPECT_EQ(Time::timeScale(), 0.5f) << "the game's own scale comes back";
}

class AdScreenPicture : public test::OffscreenGlSuite<AdScreenScene> {
 protected:
  // Sum of the three channel differences, from 0 for equal colours to 3 for black against white;
  // alpha is left out. The game's green is about 1.33 from black.
  static float Distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }
  Image Render(const char* name) {
    // A frame runs first, so that the UI is laid out before it is collected.
    Frame();
    DrawList list;
    // Only the UI is put into this list, without any meshes; the camera just needs valid matrices.
    list.camera.view = Matrix4x4::identity();
    list.camera.projection = Matrix4x4::Perspective(60, 540.0f / 960.0f, 0.3f, 100);
    ui_->Collect(list.ui);
    renderer()->Render(list);
    Image img;
    EXPECT_TRUE(renderer()->ReadPixels(img));
    if (const char* dir = std::getenv("SWARMWAY_SCREENSHOT_DIR")) {
      std::string error;
      EXPECT_TRUE(WritePng(std::string(dir) + "/" + name, img, &error)) << error;
    }
    return img;
  }
  // Screen point (origin bottom-left) to the image's pixel.
  static Color At(const Image& img, float x, float y) {
    // Image rows count from the top, so in a 960-row image y = 40 is read from row 919.
    return img.Pixel(static_cast<int>(x), img.height - 1 - static_cast<int>(y));
  }
};

TEST_F(AdScreenPicture, AFullScreenAdCoversTheGameWithItsCard) {
  AdScreen::Open({"REWARDED", "LocalNet Blue", 10.0f, 3.0f, true});
  Image img = Render("ad_screen_rewarded.png");
  ASSERT_GT(img.width, 0);
  EXPECT_GT(Distance(At(img, 10, 10), kGame), 0.6f) << "the backdrop hides the game";
  EXPECT_GT(Distance(At(img, 270, 480), kGame), 0.6f) << "the card is in the middle";
  // The white badge with "AD" above the card's middle.
  Color badge = At(img, 270 - 90, 480 + 100);
  // 2.4 of at most 3 is an average of 0.8 per channel, near enough to white whatever the smoothing
  // at the edges.
  EXPECT_GT(badge.r + badge.g + badge.b, 2.4f);
}

TEST_F(AdScreenPicture, TheBannerIsAStripAtTheBottomOnlyWhenShown) {
  BannerView* banner = BannerView::Create("927e31aaaac607ec");
  // With a transparent background, a change of colour in the strip comes from the creative itself.
  banner->SetBackgroundColor(Color(0, 0, 0, 0));
  banner->SetCreative("LocalNet Red");
  // The creative is already set here, so this picture shows that only SetVisible brings the banner
  // up.
  Image hidden = Render("banner_hidden.png");
  EXPECT_LT(Distance(At(hidden, 270, 40), kGame), 0.2f);
  banner->SetVisible(true);
  Image shown = Render("banner_shown.png");
  EXPECT_GT(Distance(At(shown, 270, 40), kGame), 0.4f) << "the creative sits in the bottom strip";
  EXPECT_LT(Distance(At(shown, 270, 480), kGame), 0.2f) << "the rest of the game stays in sight";
  // At this height the strip may take at most about 91 px, so y = 120 lies just above it.
  EXPECT_LT(Distance(At(shown, 270, 120), kGame), 0.2f) << "above the strip is the game";
}

}  // namespace
}  // namespace sw::sdk
