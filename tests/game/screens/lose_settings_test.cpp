// The lose screen, the settings popup and the accept/cancel dialog inside
// the whole game: the retry's source and restart flag, a second failure on
// the same screen, a game reset from the settings (asked first), the sound
// and vibration switches, the dialog's callbacks before its close, and the
// popups' layout at four window shapes.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/localization/language_manager.h"
#include "game/screens/language_picker.h"
#include "game/ui/ui_kit.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/templates.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/screens/info_ok_cancel_popup.h"
#include "game/screens/lose_pop_up.h"
#include "game/screens/popups_content.h"
#include "game/screens/settings_pop_up.h"
#include "game/screens/ui_lvl_displayer.h"
#include "game/services/audio_manager.h"
#include "game/services/haptics_manager.h"
#include "game/ui/ui_kit.h"
#include "tests/game/screens/hud_test_support.h"
#include "tests/support/offscreen_gl.h"
#include "tests/support/ui_screen.h"

namespace {

namespace fs = std::filesystem;
using hud_test::GameScreensTest;

// Opens popups through PopUpManager or by failing a level, presses their buttons or calls their
// handlers, and checks the wallet, the save folder, the sound and vibration managers and the
// current popup. Popups stack: a dialog over the settings becomes the current one, and closing it
// brings the settings back. A closed popup stops being current before its object is gone, so tests
// step frames before they expect a reference to be empty. Newly opened popups likewise get 30
// frames to pop in before they are tapped.
template <typename T>
int CountAlive() {
  std::vector<T*> found;
  // Passing true finds hidden objects too, so a popup lying under another one is counted.
  sw::FindObjectsOfType(found, true);
  int n = 0;
  // An object marked for destruction can still be found until it is really removed, so it adds 0
  // here and only the ones that stay add 1.
  for (T* t : found) n += !t->gameObject()->IsMarkedForDestroy();
  return n;
}

// ---- the lose screen ----------------------------------------------------------------------------

struct RetryCase {
  // What the level is failed with; the other two fields are what the start screen's request must
  // then carry.
  const char* failSource;
  const char* startSource;
  bool restart;
};

class LoseScreenRetry : public GameScreensTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(LoseScreenRetry, ReplaysTheLevelFromTheStartScreenWithTheSourceAndFlag) {
  const RetryCase c = GetParam();
  // Any level but the fresh wallet's 1, so the caption below shows that it reads the wallet.
  Wallet().SetCurrentLvlNo(3);
  StartLevel();
  Frames(10);
  int resets = 0;
  // Subscribed after the level has started, so the count holds only resets caused by the failure
  // or the retry.
  sw::ScopedConnection reset = GamePlayManager::Instance()->OnLvlReset.Subscribe([&] { ++resets; });
  GamePlayManager::Instance()->LvlFailed(c.failSource);
  auto* lose = dynamic_cast<LosePopUpController*>(Popups()->CurrentPopUp());
  ASSERT_NE(lose, nullptr);
  EXPECT_EQ(resets, 0) << "the level waits for the player's retry";
  Frames(30);  // popped in
  auto* caption = sw::FindObjectOfType<UILvlDisplayer>();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->LvlText()->text(), "LEVEL 3");

  // The reference turns empty when the popup is destroyed, which the raw pointer cannot show.
  // After the tap `lose` serves only as an address to compare with.
  sw::Ref<LosePopUpController> loseRef(lose);
  Tap(lose->RetryButton());
  EXPECT_EQ(resets, 1);
  const PopUpRequest start = LastRequest("StartUIPopUp");
  EXPECT_EQ(start.source, c.startSource);
  EXPECT_EQ(start.wasRestart, c.restart);
  // Needed beside the next check: with no popup at all the cast would give null, which also
  // differs from `lose`.
  EXPECT_NE(Popups()->CurrentPopUp(), nullptr);
  EXPECT_NE(dynamic_cast<LosePopUpController*>(Popups()->CurrentPopUp()), lose) << "the start screen took over";
  Frames(30);
  EXPECT_FALSE(loseRef) << "the lose screen went";
  EXPECT_FALSE(PlayerManager::Instance()->IsGameStarted()) << "the start screen starts the run, not the retry";
}

// Both "fail" and "boss" turn into the source "restart" with the flag set, while giving up through
// the refresh button keeps its own source and is not a restart.
INSTANTIATE_TEST_SUITE_P(Sources, LoseScreenRetry,
                         ::testing::Values(RetryCase{"fail", "restart", true},
                                           RetryCase{"refresh_level_button", "refresh_level_button", false},
                                           RetryCase{"boss", "restart", true}));

TEST_F(GameScreensTest, ASecondFailureReusesTheLoseScreenWithTheNewSource) {
  StartLevel();
  GamePlayManager::Instance()->LvlFailed("refresh_level_button");
  auto* lose = dynamic_cast<LosePopUpController*>(Popups()->CurrentPopUp());
  ASSERT_NE(lose, nullptr);
  // Fails again while the lose screen is still up: the manager must hand the new source to the
  // open screen and not stack a second one.
  GamePlayManager::Instance()->LvlFailed("fail");
  Frames(30);
  EXPECT_EQ(CountAlive<LosePopUpController>(), 1);
  EXPECT_EQ(Popups()->CurrentPopUp(), lose);
  EXPECT_EQ(lose->GetModel<LosePopUpModel>()->SourceName, "fail");
  // Run without a tap. The new source "fail" leads to "restart" with the flag set; had the first
  // source stuck, the request would say "refresh_level_button" without it.
  lose->RetryCurrentLvl();
  EXPECT_EQ(LastRequest("StartUIPopUp").source, "restart");
  EXPECT_TRUE(LastRequest("StartUIPopUp").wasRestart);
}

// ---- the settings popup --------------------------------------------------------------------------

class SettingsTest : public GameScreensTest {
 protected:
  // Waits until the popup has popped in, so the caller can tap at once. The cast gives null if
  // another kind of popup was shown.
  SettingsPopUpController* OpenSettings() {
    auto* settings = dynamic_cast<SettingsPopUpController*>(Popups()->ShowSettingsPopUp());
    Frames(30);
    return settings;
  }
  // Gives coins, level and skins values a fresh game does not have, so both a reset and a kept
  // progress can be told from the defaults.
  void PlayALittle() {
    Wallet().AddCoins(500);
    Wallet().SetCurrentLvlNo(4);
    Wallet().AddUnlockedSkin(3);
    GameManager::Instance()->SaveGame();
    // Without a save file on disk the later check for an empty folder would pass even if the reset
    // deleted nothing. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(fs::exists(ProgressFolder() / "PlayerManager.emberNest"));
  }
};

TEST_F(SettingsTest, ResetAsksFirstThenResetsEverythingAndStaysOpen) {
  PlayALittle();
  SettingsPopUpController* settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  // Buttons are found by their object name, which for this one is its English caption.
  Tap(FindButton(settings->gameObject(), "RESET PROGRESS"));
  auto* ask = dynamic_cast<InfoOkCancelPopupController*>(Popups()->CurrentPopUp());
  ASSERT_NE(ask, nullptr) << "a reset is asked first";
  EXPECT_EQ(Wallet().Coins(), 500) << "nothing reset before the answer";
  // The dialog needs its own time to pop in before its buttons are tapped.
  Frames(30);
  Tap(FindButton(ask->gameObject(), "YES"));
  EXPECT_EQ(Wallet().Coins(), 0);
  EXPECT_EQ(Wallet().CurrentLvlNo(), 1);
  EXPECT_TRUE(Wallet().UnlockedSkinsIds().empty());
  // Comes before the emptiness check because is_empty throws on a path that does not exist; the
  // reset has to clear the folder and leave it in place.
  EXPECT_TRUE(fs::is_directory(ProgressFolder()));
  EXPECT_TRUE(fs::is_empty(ProgressFolder())) << "the save files are gone";
  // Compares addresses, so the same popup must have come back, not a newly opened one.
  EXPECT_EQ(Popups()->CurrentPopUp(), settings) << "the settings popup is back";
  EXPECT_TRUE(settings->gameObject()->activeInHierarchy());
}

TEST_F(SettingsTest, AnsweringNoKeepsTheProgress) {
  PlayALittle();
  SettingsPopUpController* settings = OpenSettings();
  Tap(FindButton(settings->gameObject(), "RESET PROGRESS"));
  auto* ask = dynamic_cast<InfoOkCancelPopupController*>(Popups()->CurrentPopUp());
  ASSERT_NE(ask, nullptr);
  Frames(30);
  // Both answers close the dialog, so the wallet, the save file and the settings popup underneath
  // are what tell a refusal from a reset.
  Tap(FindButton(ask->gameObject(), "NO"));
  EXPECT_EQ(Wallet().Coins(), 500);
  EXPECT_EQ(Wallet().CurrentLvlNo(), 4);
  EXPECT_TRUE(fs::exists(ProgressFolder() / "PlayerManager.emberNest"));
  EXPECT_EQ(Popups()->CurrentPopUp(), settings);
}

TEST_F(SettingsTest, TheResetOperationResetsAtOnceAndThePopupStaysOpen) {
  PlayALittle();
  SettingsPopUpController* settings = OpenSettings();
  // Resets without asking, unlike OnResetRequested, which opens the dialog; the wallet is
  // therefore checked with no frame in between.
  settings->OnResetButtonClick();
  EXPECT_EQ(Wallet().Coins(), 0);
  EXPECT_EQ(Wallet().CurrentLvlNo(), 1);
  EXPECT_TRUE(fs::is_empty(ProgressFolder()));
  // Gives a delayed close the time to happen, so staying open is really tested.
  Frames(30);
  EXPECT_EQ(Popups()->CurrentPopUp(), settings);
  EXPECT_TRUE(settings->gameObject()->activeInHierarchy());
}

TEST_F(SettingsTest, TheSwitchesShowAndChangeSoundAndVibration) {
  // Muted before the popup opens, so the switch has to read the state while opening. The two are
  // opposites: mute on means switch off.
  AudioManager::Instance()->SetAudioMute(true);
  SettingsPopUpController* settings = OpenSettings();
  auto* view = settings->GetView<SettingsPopUpView>();
  ASSERT_TRUE(view->SoundSwitch() && view->VibrationSwitch());
  EXPECT_FALSE(view->SoundSwitch()->IsOn()) << "muted sound shows off";
  EXPECT_TRUE(view->VibrationSwitch()->IsOn());

  Tap(view->SoundSwitch());
  EXPECT_FALSE(AudioManager::Instance()->IsAudioMute());
  EXPECT_TRUE(view->SoundSwitch()->IsOn());
  // Tapped twice, off and on again, which also leaves vibration on, so that the outside change
  // below has something to change.
  Tap(view->VibrationSwitch());
  EXPECT_FALSE(HapticsManager::Instance()->IsVibrationEnabled());
  Tap(view->VibrationSwitch());
  EXPECT_TRUE(HapticsManager::Instance()->IsVibrationEnabled());

  // The popup made no change itself here, so its switch has to follow the manager, and within the
  // same call since no frame is stepped.
  HapticsManager::Instance()->SetVibrationState(false);  // as from the start screen's switch
  EXPECT_FALSE(view->VibrationSwitch()->IsOn());
}

TEST_F(SettingsTest, TheCloseButtonClosesIt) {
  SettingsPopUpController* settings = OpenSettings();
  sw::Ref<SettingsPopUpController> ref(settings);
  Tap(FindButton(settings->gameObject(), "CloseButton"));
  Frames(30);
  EXPECT_FALSE(ref);
  // The reference covers the popup that was opened; the count also rules out a second one left
  // behind or opened by the close.
  EXPECT_EQ(CountAlive<SettingsPopUpController>(), 0);
}

TEST_F(SettingsTest, TheLanguageRowSwitchesEveryLabelAndLightsTheChoice) {
  SettingsPopUpController* settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  auto* picker = settings->gameObject()->GetComponentInChildren<LanguagePicker>();
  ASSERT_NE(picker, nullptr);
  // A language counts as chosen when its button's face is gold. A language without a button gives
  // false too, so the first check that EN is lit also proves its button exists before EN is later
  // expected to be dark.
  auto lit = [&](Language language) {
    for (const LanguagePicker::Choice& c : picker->choices)
      if (c.language == language) return c.face->color() == ui_kit::palette::kGold;
    return false;
  };
  EXPECT_TRUE(lit(Language::EN));
  Tap(FindButton(settings->gameObject(), "LanguageDE"));
  Frames(5);
  EXPECT_EQ(LanguageManager::Instance()->CurrentLanguage(), Language::DE);
  EXPECT_TRUE(lit(Language::DE));
  EXPECT_FALSE(lit(Language::EN));
  bool titleSwitched = false;
  std::vector<sw::Text*> texts;
  settings->gameObject()->GetComponentsInChildren(texts);
  // One label with the German title is enough; the loop goes over the popup's texts because the
  // title has no accessor used here.
  for (sw::Text* t : texts) titleSwitched |= t->text() == "EINSTELLUNGEN";
  EXPECT_TRUE(titleSwitched) << "the popup's own labels follow at once";
  // Found by object name while the popup is in German, so these names must not be translated along
  // with the labels.
  Tap(FindButton(settings->gameObject(), "LanguageEN"));
  Frames(5);
  EXPECT_EQ(LanguageManager::Instance()->CurrentLanguage(), Language::EN);
}

// ---- the accept/cancel dialog ---------------------------------------------------------------------

class DialogOrder : public GameScreensTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DialogOrder, TheCallbackRunsWhileTheDialogIsCurrentThenItCloses) {
  const bool accept = GetParam();
  auto* dialog = Popups()->ShowPopUp<InfoOkCancelPopupController>(sw::Template{content::kResetConfirmPopUpName}, false);
  ASSERT_NE(dialog, nullptr);
  // Both callbacks and the close event write here, so one list shows what ran, how often and in
  // which order.
  std::vector<std::string> journal;
  sw::ScopedConnection closing = dialog->OnPopUpClose.Subscribe([&] { journal.push_back("close"); });
  // Replaced by the next SetData before anything is tapped. If callbacks were added up instead, a
  // "first" entry would appear in the journal.
  dialog->SetData([&] { journal.push_back("first accept"); }, [&] { journal.push_back("first cancel"); });
  // Each callback notes whether the dialog is still the current popup, since a callback that opens
  // another popup depends on what is current when it runs.
  dialog->SetData(
      [&] { journal.push_back(Popups()->CurrentPopUp() == dialog ? "accept while current" : "accept elsewhere"); },
      [&] { journal.push_back(Popups()->CurrentPopUp() == dialog ? "cancel while current" : "cancel elsewhere"); });
  sw::Ref<InfoOkCancelPopupController> ref(dialog);
  Frames(30);
  Tap(FindButton(dialog->gameObject(), accept ? "YES" : "NO"));
  // Comparing the whole list demands exactly two entries, the callback and then the close, so a
  // repeated, missing or swapped call fails.
  EXPECT_EQ(journal, (std::vector<std::string>{accept ? "accept while current" : "cancel while current", "close"}));
  Frames(30);
  EXPECT_FALSE(ref);
}

// Names the two runs Accept and Cancel in the test output in place of plain indices.
INSTANTIATE_TEST_SUITE_P(Buttons, DialogOrder, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Accept" : "Cancel"; });

TEST_F(GameScreensTest, TheModelRunsItsCallbacksWithoutClosing) {
  auto* dialog = Popups()->ShowPopUp<InfoOkCancelPopupController>(sw::Template{content::kResetConfirmPopUpName}, false);
  ASSERT_NE(dialog, nullptr);
  int accepted = 0, cancelled = 0;
  dialog->SetData([&] { ++accepted; }, [&] { ++cancelled; });
  auto* model = dialog->GetModel<InfoOkCancelPopupModel>();
  // The model only runs callbacks and closing is left to the controller, so the same callback can
  // run again: accept twice and cancel once give 2 and 1.
  model->OnAccept();
  model->onCancel();
  model->OnAccept();
  EXPECT_EQ(accepted, 2);
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(Popups()->CurrentPopUp(), dialog);
  // Clears both callbacks. The model must then do nothing when called, while the controller's
  // click below still has to close the dialog.
  dialog->SetData(nullptr, nullptr);
  model->OnAccept();  // no callback: nothing to run
  dialog->OnAcceptClicked();
  EXPECT_NE(Popups()->CurrentPopUp(), dialog) << "closed even without a callback";
}

TEST_F(GameScreensTest, TheTenLevelRewardAcceptsOrOnlyCloses) {
  int accepted = 0;
  // The offer comes after the ninth win of a block: level 10 is reached, ten levels are not done.
  Wallet().SetPassedLvlsForReward(9);
  // Chosen to differ from the 9 passed levels, so the title shows which of the two numbers it
  // uses: "LEVEL 10 REACHED!" takes the current level.
  Wallet().SetCurrentLvlNo(10);
  auto* reward = dynamic_cast<InfoOkCancelPopupController*>(Popups()->ShowLvlsRewardPopUp([&] { ++accepted; }));
  ASSERT_NE(reward, nullptr);
  std::vector<sw::Text*> texts;
  reward->gameObject()->GetComponentsInChildren(texts);
  bool titled = false;
  for (sw::Text* t : texts) titled |= t->text() == "LEVEL 10 REACHED!";
  EXPECT_TRUE(titled) << "the title names the level reached";
  Frames(30);
  Tap(FindButton(reward->gameObject(), "CANCEL"));
  EXPECT_EQ(accepted, 0);
  // Cancelling changed neither the level nor the count of passed levels, so the offer can be
  // opened a second time. The pointer is taken afresh, as the first popup was closed.
  reward = dynamic_cast<InfoOkCancelPopupController*>(Popups()->ShowLvlsRewardPopUp([&] { ++accepted; }));
  ASSERT_NE(reward, nullptr);
  Frames(30);
  Tap(FindButton(reward->gameObject(), "OK"));
  // The total over both offers, so the cancelled one must have added nothing.
  EXPECT_EQ(accepted, 1);
}

// ---- layout at four window shapes ------------------------------------------------------------------

using sw::test::Overlap;
using sw::test::Within;

// Every button and text of the popup inside the window, the buttons apart
// from each other, and every text either inside a button or apart from all.
void ExpectTidy(sw::GameObject* root, int width, int height) {
  const sw::Rect window{0, 0, float(width), float(height)};
  std::vector<ButtonBase*> buttons;
  // Called without the true that FindButton passes, so hidden children are left out; this is why
  // the caller switches a popup on before measuring it.
  root->GetComponentsInChildren(buttons);
  std::vector<sw::Text*> texts;
  root->GetComponentsInChildren(texts);
  // A popup without buttons would skip the loop below and pass unmeasured.
  ASSERT_FALSE(buttons.empty());
  for (size_t i = 0; i < buttons.size(); ++i) {
    const sw::Rect a = buttons[i]->GetComponent<sw::RectTransform>()->screenRect();
    EXPECT_TRUE(Within(a, window)) << buttons[i]->gameObject()->name() << " leaves the window";
    for (size_t j = i + 1; j < buttons.size(); ++j)
      EXPECT_FALSE(Overlap(a, buttons[j]->GetComponent<sw::RectTransform>()->screenRect()))
          << buttons[i]->gameObject()->name() << " overlaps " << buttons[j]->gameObject()->name();
  }
  // Measures each label's rectangle, not its letters, so an oversized label box counts as an
  // overlap even where the drawn words are apart.
  for (size_t i = 0; i < texts.size(); ++i) {
    const sw::Rect a = texts[i]->GetComponent<sw::RectTransform>()->screenRect();
    EXPECT_TRUE(Within(a, window)) << "'" << texts[i]->text() << "' leaves the window";
    for (size_t j = i + 1; j < texts.size(); ++j) {
      const sw::Rect b = texts[j]->GetComponent<sw::RectTransform>()->screenRect();
      EXPECT_FALSE(Overlap(a, b)) << "'" << texts[i]->text() << "' overlaps '" << texts[j]->text() << "'";
    }
  }
}

TEST_F(GameScreensTest, ThePopupsFitEveryWindowShape) {
  // Builds a stack of three popups, the lose screen, the settings and the dialog, and keeps it
  // open while the window changes shape, so each one is laid out anew and not freshly opened at
  // that size.
  StartLevel();
  GamePlayManager::Instance()->LvlFailed("fail");
  auto* lose = dynamic_cast<PopUpController*>(Popups()->CurrentPopUp());
  ASSERT_NE(lose, nullptr);
  auto* settings = dynamic_cast<PopUpController*>(Popups()->ShowSettingsPopUp());
  ASSERT_NE(settings, nullptr);
  auto* dialog = Popups()->ShowPopUp<InfoOkCancelPopupController>(sw::Template{content::kResetConfirmPopUpName}, false);
  ASSERT_NE(dialog, nullptr);
  Frames(30);
  for (const sw::test::WindowShape& shape : sw::test::kWindowShapes) {
    SCOPED_TRACE(shape.name);
    sw::Screen::SetSize(shape.width, shape.height);
    Frames(1);
    // A braced list needs one element type, so the dialog's more specific pointer is cast to the
    // common base.
    for (PopUpController* popUp :
         {lose, static_cast<PopUpController*>(settings), static_cast<PopUpController*>(dialog)}) {
      SCOPED_TRACE(popUp->gameObject()->name());
      // Hidden popups lay out all the same.
      const bool wasActive = popUp->gameObject()->activeSelf();
      popUp->gameObject()->SetActive(true);
      ExpectTidy(popUp->gameObject(), shape.width, shape.height);
      // Put back as it was, so measuring one popup does not change what the next one is measured
      // with.
      popUp->gameObject()->SetActive(wasActive);
    }
  }
  sw::Screen::SetSize(540, 960);
}

// Drawn off-screen at the four shapes, one popup over the other
// (SWARMWAY_SCREENSHOT_DIR=dir keeps popup_<name>_WxH.png): each popup's
// main button shows its face colour where it was laid out, on top.
class PopUpScreenshot : public sw::test::OffscreenGlSuite<GameScreensTest> {
 protected:
  // Restoring the size here and not at the end of the test also covers a test that a failed ASSERT
  // has left early.
  void TearDown() override {
    sw::Screen::SetSize(540, 960);
    if (sw::Renderer* r = renderer()) r->Resize(540, 960);
    GameScreensTest::TearDown();
  }
  // Takes the button while its popup is on top, then resizes the window under it and samples one
  // pixel per shape. The caller must have let the popup finish popping in.
  void ExpectDrawn(const std::string& name, ButtonBase* button, sw::Color face) {
    ASSERT_NE(button, nullptr);
    for (const sw::test::WindowShape& shape : sw::test::kWindowShapes) {
      const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
      SCOPED_TRACE(name + " " + size);
      sw::Screen::SetSize(shape.width, shape.height);
      // Layout and picture must have the same size, or the button's rect would point at the wrong
      // pixel.
      renderer()->Resize(shape.width, shape.height);
      Frames(2);
      sw::Image img;
      ASSERT_TRUE(sw::test::RenderUi(*renderer(), *ui, shape.width, shape.height, "popup_" + name + "_" + size, img));
      const sw::Rect r = button->GetComponent<sw::RectTransform>()->screenRect();
      // Samples the middle of the width a tenth of the height above the lower edge, below the
      // caption in the centre. A button from y = 100 with height 80 is sampled at y = 108, which
      // in a picture 960 high is row 851, since image rows count from the top.
      const sw::Color c = img.Pixel(int(r.center().x), img.height - 1 - int(r.yMin() + r.height * 0.1f));
      // The three channel differences together may reach 0.45, which leaves room for shading on
      // the face but not for a clearly different colour drawn over it.
      EXPECT_LT(std::fabs(c.r - face.r) + std::fabs(c.g - face.g) + std::fabs(c.b - face.b), 0.45f);
    }
  }
};

TEST_F(PopUpScreenshot, EachPopupDrawsItsMainButtonOnTop) {
  StartLevel();
  GamePlayManager::Instance()->LvlFailed("fail");
  auto* lose = dynamic_cast<LosePopUpController*>(Popups()->CurrentPopUp());
  ASSERT_NE(lose, nullptr);
  Frames(30);
  ExpectDrawn("lose", lose->RetryButton(), ui_kit::palette::kGreen);
  auto* settings = dynamic_cast<SettingsPopUpController*>(Popups()->ShowSettingsPopUp());
  ASSERT_NE(settings, nullptr);
  Frames(30);
  ExpectDrawn("settings", FindButton(settings->gameObject(), "RESET PROGRESS"), sw::Color::FromHex(0xE5484D));
  // Opens the question without answering it, so nothing is reset and the dialog lies over both the
  // settings and the lose screen.
  settings->OnResetRequested();
  auto* ask = dynamic_cast<InfoOkCancelPopupController*>(Popups()->CurrentPopUp());
  ASSERT_NE(ask, nullptr);
  Frames(30);
  // The main button of this dialog is NO, the answer that keeps the progress, so green is expected
  // there and not on YES.
  ExpectDrawn("confirm", FindButton(ask->gameObject(), "NO"), ui_kit::palette::kGreen);
}

}  // namespace
