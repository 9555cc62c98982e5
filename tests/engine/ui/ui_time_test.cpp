// The screens keep the player's time: with the game paused (time scale 0) a
// tween of an element on a canvas still plays, while the same tween of an
// object in the world stands still.
#include <gtest/gtest.h>

#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace sw::test {
namespace {

class UiTimeTest : public UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    Tweens::Install();
    Time::SetTimeScale(0.0f);
  }
  void TearDown() override {
    Time::SetTimeScale(1.0f);
    UiScene::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
};

TEST_F(UiTimeTest, TweensOfACanvasPlayWhilePausedThoseOfTheWorldWait) {
  GameObject* canvas = MakeCanvas();
  RectTransform* panel = MakeRect(canvas, {0.5f, 0.5f}, {100, 100});
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  group->SetAlpha(0.0f);
  GameObject* world = GameObject::Create("Crate");

  DOFade(group, 1.0f, 0.25f);
  DOScale(panel, 2.0f, 0.25f);  // through the transform of a UI element
  DOScale(world->transform(), 2.0f, 0.25f);
  Frames(30);

  EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "the popup faded in on the player's time";
  EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 2.0f);
  EXPECT_FLOAT_EQ(world->transform()->localScale().x, 1.0f) << "the world stands still";

  Time::SetTimeScale(1.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(world->transform()->localScale().x, 2.0f) << "and goes on when the game does";
}

}  // namespace
}  // namespace sw::test
