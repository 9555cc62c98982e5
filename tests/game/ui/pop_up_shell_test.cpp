// The popup shell every popup is built in, the canvas fit and banner safe
// area it uses, and the click button of the UI kit.
#include "game/ui/pop_up_shell.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/sdk/ad_screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/ui/banner_safe_area.h"
#include "game/ui/canvas_expand_fit.h"
#include "game/ui/ui_animations.h"
#include "game/ui/ui_buttons.h"
#include "game/ui/ui_kit.h"
#include "tests/game/ui/pop_up_test_support.h"
#include "tests/support/engine_fixture.h"

namespace {

using popup_test::TestModel;
using popup_test::TestPopUp;
using popup_test::TestView;
using Banner = PopUpShellLook::BannerRoom;
using Entrance = PopUpShellLook::Entrance;

class PopUpShellTest : public sw::test::EngineTest {};

// The four arguments are what the cases vary. The scales and durations stay fixed at four
// different numbers, so a mix-up between fields shows: 0.75 and 0.3 must arrive at the entrance
// animation, 0.85 and 0.2 at the exit.
PopUpShellLook Look(bool fit, float veil, Banner banner, Entrance entrance) {
  PopUpShellLook look;
  look.fitCanvas = fit;
  look.veilAlpha = veil;
  look.bannerRoom = banner;
  look.entrance = entrance;
  look.inScale = 0.75f;
  look.outScale = 0.85f;
  look.inDurationS = 0.3f;
  look.outDurationS = 0.2f;
  return look;
}

// The text goes into SCOPED_TRACE, so a failure inside the shared loop names the look it came
// from.
struct LookCase {
  const char* what;
  PopUpShellLook look;
};

// Builds one shell per look under the same parent and derives the expected parts from the look's
// own fields, so a new case needs only a new table row.
TEST_F(PopUpShellTest, BuildsTheRootItsPartsAndTheLookAskedFor) {
  const LookCase cases[] = {
      {"dialog: veil, safe area round the popping content", Look(true, 0.5f, Banner::AroundContent, Entrance::Pop)},
      {"reward card: no banner room", Look(true, 0.55f, Banner::None, Entrance::Pop)},
      {"start screen: no veil, fading, the content ends at the banner",
       Look(true, 0, Banner::OnContent, Entrance::Fade)},
      {"win screen: no canvas fit", Look(false, 0.4f, Banner::None, Entrance::Pop)},
  };
  sw::GameObject* parent = sw::GameObject::Create("Spawned");
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The table is const and the hook below captures a local of this pass, so each pass works on
    // its own copy.
    PopUpShellLook look = c.look;
    // A child count cannot be -1, so the check for 0 fails both when the hook runs too late and
    // when it does not run at all.
    int childrenWhenAdded = -1;
    look.addToRoot = [&](sw::GameObject* root) { childrenWhenAdded = root->transform()->childCount(); };
    auto shell = MakePopUpShell<TestPopUp, TestModel, TestView>(parent->transform(),
                                                                {"Shelled", PopUpProrities::HIGH, 321}, look);
    sw::GameObject* root = shell.root;
    // Everything below dereferences these pointers, so a missing one has to end the test here.
    ASSERT_TRUE(root && shell.content && shell.controller && shell.model && shell.view);
    EXPECT_EQ(root->name(), "Shelled");
    EXPECT_EQ(root->transform()->parent(), parent->transform());
    EXPECT_EQ(childrenWhenAdded, 0) << "the root's own parts come before the veil and the content";

    // The controller is wired to the root's canvas, group, model and view.
    EXPECT_EQ(shell.controller->Prority(), PopUpProrities::HIGH);
    ASSERT_NE(shell.controller->PopUpCanvas(), nullptr);
    EXPECT_EQ(shell.controller->PopUpCanvas(), root->GetComponent<sw::Canvas>());
    EXPECT_EQ(shell.controller->PopUpCanvas()->sortOrder, 321);
    EXPECT_EQ(shell.controller->PopUpCanvasGroup(), root->GetComponent<sw::CanvasGroup>());
    EXPECT_EQ(shell.controller->Model(), shell.model);
    EXPECT_EQ(shell.controller->View(), shell.view);
    // Comparing presence with the flag tests both directions: the component must be there when
    // asked for and absent otherwise.
    EXPECT_EQ(root->GetComponent<CanvasExpandFit>() != nullptr, look.fitCanvas);

    // An alpha of 0 means no veil object at all, not a transparent one.
    sw::Transform* veil = root->transform()->Find("Dim");
    EXPECT_EQ(veil != nullptr, look.veilAlpha > 0);
    if (veil) EXPECT_FLOAT_EQ(veil->gameObject()->GetComponent<sw::UIImage>()->color().a, look.veilAlpha);

    // The banner modes differ in which object carries the component. AroundContent puts a
    // "SafeArea" object between the root and the content; OnContent leaves the content directly
    // under the root and puts the component on the content itself; None has it in neither place.
    sw::Transform* contentParent = shell.content->transform()->parent();
    const bool around = look.bannerRoom == Banner::AroundContent;
    EXPECT_EQ(contentParent->gameObject()->name(), around ? "SafeArea" : "Shelled");
    EXPECT_EQ(contentParent->gameObject()->GetComponent<BannerSafeArea>() != nullptr, around);
    EXPECT_EQ(shell.content->GetComponent<BannerSafeArea>() != nullptr, look.bannerRoom == Banner::OnContent);

    // All four are looked up first, so each branch can check that its own pair exists and that the
    // other pair does not.
    auto* popIn = root->GetComponent<PopInAnimation>();
    auto* popOut = root->GetComponent<PopOutAnimation>();
    auto* fadeIn = root->GetComponent<FadeInAnimation>();
    auto* fadeOut = root->GetComponent<FadeOutAnimation>();
    if (look.entrance == Entrance::Pop) {
      ASSERT_TRUE(popIn && popOut);
      EXPECT_FALSE(fadeIn || fadeOut);
      // The animation sits on the root but must scale the content's rect, not the root's.
      EXPECT_EQ(popIn->rootRect.Get(), shell.content->GetComponent<sw::RectTransform>()) << "the content pops";
      EXPECT_FLOAT_EQ(popIn->startAnimationScale.x, 0.75f);
      EXPECT_FLOAT_EQ(popOut->endAnimationScale.x, 0.85f);
      EXPECT_FLOAT_EQ(popIn->animationDurationS, 0.3f);
      EXPECT_FLOAT_EQ(popOut->animationDurationS, 0.2f);
    } else {
      ASSERT_TRUE(fadeIn && fadeOut);
      EXPECT_FALSE(popIn || popOut);
      // The fade works on the root's group, the same one the controller holds, and so covers the
      // whole popup.
      EXPECT_EQ(fadeIn->RootCanvas(), root->GetComponent<sw::CanvasGroup>());
      EXPECT_FLOAT_EQ(fadeIn->animationDurationS, 0.3f);
      EXPECT_FLOAT_EQ(fadeOut->animationDurationS, 0.2f);
    }
    // No frame is stepped inside the loop, so a deferred destroy would leave this root under the
    // parent while the next case is built.
    sw::DestroyImmediate(root);
  }
}

// The arguments are the reference size and then the window size. The result is 0 when the width is
// the tighter side and 1 when the height is. For 768x1024 the ratios are 768/1080 = 0.71 and
// 1024/1920 = 0.53, so the height decides and gives 1. For 1080x2400 they are 1.0 and 1.25, so the
// width decides and gives 0. Equal ratios, as with 540x960, give 0.
TEST(CanvasExpandFit, MatchesTheTighterSide) {
  EXPECT_EQ(CanvasExpandFit::MatchFor(1080, 1920, 540, 960), 0.0f);
  EXPECT_EQ(CanvasExpandFit::MatchFor(1080, 1920, 1080, 2400), 0.0f);
  EXPECT_EQ(CanvasExpandFit::MatchFor(1080, 1920, 768, 1024), 1.0f);
  EXPECT_EQ(CanvasExpandFit::MatchFor(1080, 1920, 960, 540), 1.0f);
  // A window without width must still yield a plain 0.
  EXPECT_EQ(CanvasExpandFit::MatchFor(1080, 1920, 0, 540), 0.0f);
}

// The safe area reads the banners that enabled themselves; a banner that is
// hidden, switched off or destroyed takes no room.
TEST_F(PopUpShellTest, TheSafeAreaReadsTheEnabledBanners) {
  using sw::sdk::BannerView;
  // This is half of 1080x1920 on both sides, which is where the factor 0.5 in the expected height
  // comes from.
  sw::Screen::SetSize(540, 960);
  EXPECT_EQ(BannerSafeArea::BannerHeightPx(), 0.0f);
  BannerView* banner = BannerView::Create("banner");
  ASSERT_EQ(BannerView::Enabled().size(), 1u);
  EXPECT_EQ(BannerView::Enabled()[0], banner);
  // Being on the enabled list is not enough to take room. The banner is listed as soon as it is
  // created, but counts only once it is visible.
  EXPECT_EQ(BannerSafeArea::BannerHeightPx(), 0.0f) << "created hidden";
  banner->SetVisible(true);
  Step();
  const float shown = BannerSafeArea::BannerHeightPx();
  EXPECT_FLOAT_EQ(shown, BannerView::kHeight * 0.5f) << "half the reference's pixels on a 540x960 window";

  // No frame runs between the switch and the checks, so the list has to change at once. Visibility
  // survives the round trip: after reactivation the old height is back without another SetVisible.
  banner->gameObject()->SetActive(false);
  EXPECT_TRUE(BannerView::Enabled().empty());
  EXPECT_EQ(BannerSafeArea::BannerHeightPx(), 0.0f);
  banner->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(BannerSafeArea::BannerHeightPx(), shown);

  // A second banner, taller on no window: the room is the taller of the two.
  BannerView* second = BannerView::Create("second");
  // Both banners have the same height, so a sum would give twice the shown value. Getting the
  // shown value again proves that the larger one is taken.
  second->SetVisible(true);
  EXPECT_EQ(BannerView::Enabled().size(), 2u);
  EXPECT_FLOAT_EQ(BannerSafeArea::BannerHeightPx(), shown);

  // Destroying a banner has to take it off the list too, or Enabled() would go on returning
  // pointers to dead objects.
  sw::DestroyImmediate(banner->gameObject());
  sw::DestroyImmediate(second->gameObject());
  EXPECT_TRUE(BannerView::Enabled().empty());
  EXPECT_EQ(BannerSafeArea::BannerHeightPx(), 0.0f);
}

TEST_F(PopUpShellTest, AClickButtonShrinksOnAPressAndDimsOnlyWhenAsked) {
  sw::GameObject* canvas = ui_kit::MakeCanvas("Canvas", 0);
  // Each button gets a face of its own, since the press look and the dimming act on components of
  // that face.
  auto face = [&](const char* name) {
    return ui_kit::Shape(canvas, {0.5f, 0.5f}, {200, 100}, {}, sw::Color::white(), 10, name)->gameObject();
  };
  SizeButton* plain = ui_kit::ClickButton(face("Plain"));
  // The checks below find the first number as the pressed scale, the third as the out duration,
  // and the flag as what turns dimming on.
  SizeButton* dimming = ui_kit::ClickButton(face("Dimming"), {0.9f, 0.1f, 0.2f, true});
  EXPECT_EQ(plain->rootRect.Get(), plain->GetComponent<sw::RectTransform>());
  EXPECT_FLOAT_EQ(plain->targetScale.x, 0.93f);
  EXPECT_FLOAT_EQ(dimming->targetScale.x, 0.9f);
  EXPECT_FLOAT_EQ(dimming->outDurationS, 0.2f);

  plain->SetInteractable(false);
  dimming->SetInteractable(false);
  // Dimming works through a CanvasGroup, so its absence shows that a plain button has nothing to
  // dim with.
  EXPECT_EQ(plain->GetComponent<sw::CanvasGroup>(), nullptr) << "a plain face does not dim";
  ASSERT_NE(dimming->GetComponent<sw::CanvasGroup>(), nullptr);
  EXPECT_FLOAT_EQ(dimming->GetComponent<sw::CanvasGroup>()->alpha(), 0.65f);
  dimming->SetInteractable(true);
  EXPECT_FLOAT_EQ(dimming->GetComponent<sw::CanvasGroup>()->alpha(), 1.0f);

  // Raising the event directly leaves the pointer out, so this covers only the subscriber list: a
  // callback added after ClickButton has to run exactly once.
  int clicks = 0;
  plain->onClick.Subscribe([&] { ++clicks; });
  plain->SetInteractable(true);
  plain->onClick.Raise();
  EXPECT_EQ(clicks, 1) << "the click sound does not stand in the way of the button's own callbacks";
}

}  // namespace
