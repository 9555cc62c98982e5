// The level progress panel on a test canvas with the real wallet and popup
// manager: which cells are won, current and ahead for a new player and
// along a block of ten, the block after the tenth win, the redraw after a
// progress reset, the ten-level reward offer and what accepting it gives,
// and a picture of the panel (written when SWARMWAY_SCREENSHOT_DIR is set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/matrix.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/core/constants.h"
#include "game/progress/player_wallet.h"
#include "game/rewards/lvl_cell.h"
#include "game/rewards/progress_panel_displayer.h"
#include "game/rewards/spin_wheel_pop_up.h"
#include "game/rewards/wheel_content.h"
#include "game/ui/ui_kit.h"
#include "tests/game/rewards/reward_screens_fixture.h"
#include "tests/support/offscreen_gl.h"

namespace {

using reward_test::RewardScreensTest;

// Each name is used twice, to register a template and to tell the popup manager which one to open.
// Both uses have to agree, or the popup asked for can't be found.
constexpr const char* kRewardName = "TestRewardDialog";
constexpr const char* kWheelName = "SpinWheelPopUp";

/// The reward dialog's role: keeps the callbacks the panel hands over.
class TestRewardDialog : public PopUpController, public IInfoOkCancelPopUp {
 public:
  // Only stores the callbacks. Nothing runs until a test calls accept or cancel, so each test
  // decides the player's answer and when it comes.
  void SetData(std::function<void()> onAccept, std::function<void()> onCancel) override {
    accept = std::move(onAccept);
    cancel = std::move(onCancel);
  }
  // Both are empty until SetData() is called. Calling an empty std::function throws, so the accept
  // test checks it first.
  std::function<void()> accept, cancel;
};

class ProgressPanelTest : public RewardScreensTest {
 protected:
  void SetUp() override {
    RewardScreensTest::SetUp();
    sw::Templates::Register(kRewardName, [](sw::Transform* parent) {
      sw::GameObject* root = sw::GameObject::Create(kRewardName, parent);
      root->AddComponent<sw::Canvas>();
      root->AddComponent<TestRewardDialog>()->prority = PopUpManager::MEDIUM;
      return root;
    });
    sw::Templates::Register(kWheelName, [](sw::Transform* parent) {
      return content::BuildSpinWheelPopUp(parent, {kWheelName, PopUpManager::HIGH});
    });
    popups->infoRewardPopUp = {kRewardName};
    popups->wheelPopUp = {kWheelName};
    // The start screen stands in: a canvas the panel sits on, hidden until shown.
    screen = ui_kit::MakeCanvas("TestStartScreen", 10);
    panel = content::BuildProgressPanel(screen, {0.5f, 1.0f}, {980, 130}, {0, -300});
    screen->SetActive(false);
  }

  /// A won level as the player manager records it, then the next level:
  /// the reward waits from the ninth win of a block on, when the block's
  /// last level (the reward cell) is the one to play.
  void WinLevel() {
    PlayerWallet& w = Wallet();
    w.AddLvlData({-1, 3, 150, 300});
    w.SetPassedLvlsForReward(w.PassedLvlForReward() + 1);
    if (w.PassedLvlForReward() % Constants::REWARD_LVLS_INTERVAL == 9) w.SetIsRewardForLvls(true);
    w.SetCurrentLvlNo(w.CurrentLvlNo() + 1);
  }
  void Show() {
    screen->SetActive(true);
    Frames(1);
  }
  LvlCell* Cell(int i) const { return panel->cells[static_cast<size_t>(i)].Get(); }

  /// "P1 P2 C3 L4 ... R" / "... *R" : passed, current, locked, reward (starred when current).
  std::string Describe() const {
    std::string out;
    for (int i = 0; i < static_cast<int>(panel->cells.size()); ++i) {
      LvlCell* c = Cell(i);
      LvlCellBehaviour* state = c->BehaviorState();
      if (!out.empty()) out += ' ';
      if (dynamic_cast<LvlCurrentRewardCellBehaviour*>(state))
        out += "*R";
      else if (dynamic_cast<LvlLockedRewardCellBehaviour*>(state))
        out += "R";
      else {
        if (dynamic_cast<LvlPassedCellBehaviour*>(state))
          out += 'P';
        else if (dynamic_cast<LvlCurrentCellBehaviour*>(state))
          out += 'C';
        else if (dynamic_cast<LvlLockedCellBehaviour*>(state))
          out += 'L';
        else
          out += '?';
        out += c->LvlText()->text();
      }
    }
    return out;
  }
  /// The drawing agrees with the states: colours, numbers and the one highlight.
  void ExpectDrawnAsStates() const {
    int highlighted = 0;
    for (int i = 0; i < static_cast<int>(panel->cells.size()); ++i) {
      SCOPED_TRACE(i);
      LvlCell* c = Cell(i);
      LvlCellBehaviour* state = c->BehaviorState();
      const bool current =
          dynamic_cast<LvlCurrentCellBehaviour*>(state) || dynamic_cast<LvlCurrentRewardCellBehaviour*>(state);
      EXPECT_EQ(c->HoverObj()->activeSelf(), current);
      highlighted += c->HoverObj()->activeSelf();
      if (!c->BackgroundImg()) continue;  // the reward cell keeps its look
      const bool locked = dynamic_cast<LvlLockedCellBehaviour*>(state) != nullptr;
      const sw::Color expected = locked ? c->LockedColor() : c->UnlockedColor();
      EXPECT_EQ(c->BackgroundImg()->color(), expected);
    }
    EXPECT_EQ(highlighted, 1) << "exactly one cell is highlighted";
  }

  sw::GameObject* screen = nullptr;
  ProgressPanelDisplayer* panel = nullptr;
};

// How many levels are won before the panel is shown, and the cells expected in the notation of
// Describe().
struct BlockCase {
  const char* name;
  int won;
  const char* cells;
};

class ProgressPanelBlockTest : public ProgressPanelTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(ProgressPanelBlockTest, CellsShowTheBlockOfTenWithTheCurrentLevelHighlighted) {
  const BlockCase& c = GetParam();
  // Level 1 is current at the start, so after c.won wins the current level is c.won + 1.
  for (int i = 0; i < c.won; ++i) WinLevel();
  // Ten or more wins leave the reward flag set. It has to be cleared before Show(), which would
  // otherwise open the offer over the panel.
  Wallet().SetIsRewardForLvls(false);  // the offer has its own test
  Show();
  EXPECT_EQ(Describe(), c.cells);
  ExpectDrawnAsStates();
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressPanelBlockTest,
                         ::testing::Values(BlockCase{"NewPlayer", 0, "C1 L2 L3 L4 L5 L6 L7 L8 L9 R"},
                                           BlockCase{"ThreeWon", 3, "P1 P2 P3 C4 L5 L6 L7 L8 L9 R"},
                                           BlockCase{"NineWon", 9, "P1 P2 P3 P4 P5 P6 P7 P8 P9 *R"},
                                           BlockCase{"TenWon", 10, "C11 L12 L13 L14 L15 L16 L17 L18 L19 R"},
                                           BlockCase{"TwentyThreeWon", 23, "P21 P22 P23 C24 L25 L26 L27 L28 L29 R"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressPanelTest, AProgressResetWhileThePanelIsVisibleRedrawsItForLevelsOneToTen) {
  for (int i = 0; i < 13; ++i) WinLevel();
  Wallet().SetIsRewardForLvls(false);
  Show();
  EXPECT_EQ(Describe(), "P11 P12 P13 C14 L15 L16 L17 L18 L19 R");
  // Changes the wallet's data; the event raised next is what tells the visible panel about the
  // reset. No frame runs before the check, so the redraw has to happen while the event is being
  // raised.
  Wallet().SetDefaultData();
  saves->OnResetCompleted.Raise();
  EXPECT_EQ(Describe(), "C1 L2 L3 L4 L5 L6 L7 L8 L9 R");
  ExpectDrawnAsStates();
}

TEST_F(ProgressPanelTest, NoOfferWhileNoRewardWaits) {
  for (int i = 0; i < 8; ++i) WinLevel();
  ASSERT_FALSE(Wallet().IsRewardForLvls());
  Show();
  EXPECT_EQ(popups->GetPopUpController<TestRewardDialog>(), nullptr);
}

TEST_F(ProgressPanelTest, AcceptingTheTenLevelRewardGivesOneFreeSpinAndOpensTheWheelWithTheFreeSpin) {
  for (int i = 0; i < 9; ++i) WinLevel();
  ASSERT_TRUE(Wallet().IsRewardForLvls());
  Show();
  auto* dialog = popups->GetPopUpController<TestRewardDialog>();
  ASSERT_NE(dialog, nullptr) << "the offer opens when the panel is shown";
  ASSERT_TRUE(dialog->accept);
  dialog->accept();
  EXPECT_FALSE(Wallet().IsRewardForLvls());
  EXPECT_EQ(Wallet().FreeSpins(), 1);
  auto* wheel = popups->GetPopUpController<SpinWheelPopUpController>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(popups->CurrentPopUp(), wheel);
  EXPECT_TRUE(wheel->CurrentView()->freeSpinButtons->activeSelf());
  EXPECT_FALSE(wheel->CurrentView()->adSpinButtons->activeSelf());
}

TEST_F(ProgressPanelTest, ADeclineStandsUntilTheNextStartScreenThatOneOffersAgain) {
  for (int i = 0; i < 9; ++i) WinLevel();
  Show();
  auto* dialog = popups->GetPopUpController<TestRewardDialog>();
  ASSERT_NE(dialog, nullptr);
  dialog->cancel();
  dialog->ClosePopUp();
  Frames(2);
  EXPECT_TRUE(Wallet().IsRewardForLvls());
  EXPECT_EQ(Wallet().FreeSpins(), 0);
  // Hidden and shown again (the settings or the shop opened over it): no new offer.
  screen->SetActive(false);
  Frames(1);
  Show();
  EXPECT_EQ(popups->GetPopUpController<TestRewardDialog>(), nullptr) << "the decline stands on this start screen";
  // The next start screen (its own panel) offers it again.
  sw::Destroy(screen);
  Frames(1);
  screen = ui_kit::MakeCanvas("TestStartScreen", 10);
  panel = content::BuildProgressPanel(screen, {0.5f, 1.0f}, {980, 130}, {0, -300});
  Frames(1);
  EXPECT_NE(popups->GetPopUpController<TestRewardDialog>(), nullptr) << "offered again on the next start screen";
}

TEST_F(ProgressPanelTest, TheFreeSpinBadgeFollowsTheWallet) {
  Show();
  sw::GameObject* button = ui_kit::Shape(screen, {0.5f, 0.5f}, {200, 200}, {}, sw::Color::white(), 40)->gameObject();
  NotificationIcon* badge = content::AttachFreeSpinBadge(button);
  ASSERT_NE(badge, nullptr);
  // With no free spins in the wallet the badge is hidden from the moment it is attached.
  EXPECT_FALSE(badge->gameObject()->activeSelf());
  // The checks follow without a frame in between, so the badge has to react to the wallet's change
  // itself.
  Wallet().AddFreeSpin(2);
  EXPECT_TRUE(badge->gameObject()->activeSelf());
  EXPECT_EQ(badge->NotificationCounter(), 2);
  EXPECT_EQ(badge->notificationCounterText->text(), "2");
  // A negative amount takes spins away: 2 - 2 leaves 0 and the badge hides again.
  Wallet().AddFreeSpin(-2);
  EXPECT_FALSE(badge->gameObject()->activeSelf());
}

// Runs the same wallet, popup and panel setup on top of the off-screen renderer, so the cells can
// be checked as pixels.
class ProgressPanelPictureTest : public sw::test::OffscreenGlSuite<ProgressPanelTest> {};

TEST_F(ProgressPanelPictureTest, ThePanelDrawsWonCurrentAndLockedCells) {
  for (int i = 0; i < 3; ++i) WinLevel();
  Show();
  const int shapes[][2] = {{540, 960}, {1080, 2400}, {768, 1024}, {960, 540}};
  for (const auto& s : shapes) {
    const int w = s[0], h = s[1];
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    sw::Screen::SetSize(w, h);
    renderer()->Resize(w, h);
    Frames(1);
    sw::DrawList list;
    list.camera.view = sw::Matrix4x4::identity();
    list.camera.projection = sw::Matrix4x4::Perspective(60, static_cast<float>(w) / h, 0.3f, 100);
    list.camera.clearColor = sw::Color::FromHex(0x58C8FF);
    ui->Collect(list.ui);
    renderer()->Render(list);
    sw::Image img;
    ASSERT_TRUE(renderer()->ReadPixels(img));
    if (const char* dir = std::getenv("SWARMWAY_SCREENSHOT_DIR")) {
      std::string error;
      EXPECT_TRUE(sw::WritePng(
          std::string(dir) + "/progress_panel_" + std::to_string(w) + "x" + std::to_string(h) + ".png", img, &error))
          << error;
    }
    // Inside the window, and a won cell drawn green where it stands.
    const sw::Rect whole = panel->GetComponent<sw::RectTransform>()->screenRect();
    EXPECT_GE(whole.xMin(), 0.0f);
    EXPECT_LE(whole.xMax(), static_cast<float>(w));
    const sw::Rect won = Cell(0)->GetComponent<sw::RectTransform>()->screenRect();
    const sw::Color c = img.Pixel(static_cast<int>(won.xMin() + won.width * 0.2f),
                                  img.height - 1 - static_cast<int>(won.yMin() + won.height * 0.5f));
    EXPECT_GT(c.g, c.r + 0.2f);
  }
}

}  // namespace
