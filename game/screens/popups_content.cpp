/*
 * Builds four popups as trees of UI objects: the lose screen, the settings, the level reward and
 * the reset confirmation. Each starts from a shell that holds its controller, model and view, gets
 * a panel with a title ribbon from the shared helpers, and hands back the shell's root. The last
 * two share BuildDialog and differ in texts, colours and what Enter may do. Clicks go to the
 * controller and switch changes to the model, through Refs that are tested first, so a handler
 * does nothing once its target is gone.
 */
#include "game/screens/popups_content.h"

#include "game/screens/language_picker.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/core/constants.h"
#include "game/localization/language_manager.h"
#include "game/localization/localized_label.h"
#include "game/localization/text_keys.h"
#include "game/player/player_manager.h"
#include "game/screens/info_ok_cancel_popup.h"
#include "game/screens/lose_pop_up.h"
#include "game/screens/settings_pop_up.h"
#include "game/screens/ui_lvl_displayer.h"
#include "game/ui/pop_up_manager.h"
#include "game/ui/pop_up_shell.h"
#include "game/ui/ui_buttons.h"
#include "game/ui/ui_kit.h"

namespace content {

namespace {

using namespace ui_kit;
using sw::Color;
using sw::UIImage;
using sw::Vector2;
using namespace text_keys;

const Color kRed = Color::FromHex(0xE5484D);

sw::Text* Localized(sw::Text* label, const char* key) {
  Localize(label, key);
  return label;
}

// A cream panel with an ink rim and a coloured title ribbon over its top
// edge. Returns the panel; `titleLabel` gets the ribbon's label.
UIImage* Panel(sw::GameObject* content, Vector2 size, Color ribbonColor, sw::Text** titleLabel, float ribbonWidth = 0) {
  // Zero or less means no width was given: the ribbon is then 60 narrower than the panel, so a
  // panel of 920 gets 860.
  if (ribbonWidth <= 0) ribbonWidth = size.x - 60;
  DropShadow(content, {0.5f, 0.5f}, size, {0, -20}, 60, 40, 0.4f);
  UIImage* panel = Shape(content, {0.5f, 0.5f}, size, {}, palette::kPanel, 60, "Panel");
  panel->borderWidth = 10;
  panel->borderColor = palette::kInk;
  DropShadow(panel->gameObject(), {0.5f, 1.0f}, {ribbonWidth, 170}, {0, -6}, 50, 20, 0.3f);
  UIImage* ribbon = Shape(panel->gameObject(), {0.5f, 1.0f}, {ribbonWidth, 170}, {0, 10}, ribbonColor, 50, "Ribbon");
  ribbon->gradient = 0.3f;
  ribbon->borderWidth = 8;
  ribbon->borderColor = palette::kInk;
  // Decoration takes no pointer hits, so it cannot catch a tap meant for a button.
  ribbon->raycastTarget = false;
  sw::Text* label =
      Label(ribbon->gameObject(), "", {0.5f, 0.5f}, {ribbonWidth - 100, 120}, {0, 4}, 92, Color::white(), 0.13f);
  label->raycastTarget = false;
  if (titleLabel) *titleLabel = label;
  return panel;
}

// A null key leaves the text empty, for callers that write it themselves, as the lose screen does
// with its level, or that set the alignment before they bind a key.
sw::Text* InkText(sw::GameObject* parent, const char* key, Vector2 anchor, Vector2 size, Vector2 offset,
                  float fontSize) {
  sw::Text* label = Label(parent, "", anchor, size, offset, fontSize, palette::kInk, 0.0f);
  label->shadowOffset = {};
  label->raycastTarget = false;
  if (key) Localize(label, key);
  return label;
}

SizeButton* Button(sw::GameObject* parent, const char* key, Vector2 anchor, Vector2 size, Vector2 offset, Color face) {
  // The button is created with the English text and its label is then bound to the key; if no
  // label is found, that step is skipped.
  SizeButton* button = PressButton(parent, LanguageManager::EnglishText(key), anchor, size, offset, face);
  if (sw::Text* label = button->gameObject()->GetComponentInChildren<sw::Text>()) {
    label->wrap = false;  // one line, shrunk to fit
    Localize(label, key);
  }
  return button;
}

// The round close button on the panel's top right corner.
SizeButton* CloseButton(sw::GameObject* panel, PopUpController* popUp) {
  const Vector2 size{110, 110};
  const Vector2 at{-20, -20};
  DropShadow(panel, {1.0f, 1.0f}, size, at + Vector2{0, -8}, 55, 16, 0.35f);
  UIImage* face = Shape(panel, {1.0f, 1.0f}, size, at, kRed, 55, "CloseButton");
  face->gradient = 0.25f;
  face->borderWidth = 6;
  face->borderColor = palette::kInk;
  Icon(face->gameObject(), sw::Icon::Close, {0.5f, 0.5f}, {62, 62}, {});
  SizeButton* button = ClickButton(face->gameObject(), {0.9f, 0.1f, 0.1f});
  sw::Ref<PopUpController> popUpRef(popUp);
  button->onClick.Subscribe([popUpRef] {
    if (popUpRef) popUpRef->ClosePopUp();
  });
  return button;
}

// A switch row: the icon, the name, and an on/off switch at the right whose
// knob sits right when on (the track is mirrored: UISwitch puts "on" at the
// start of its track).
UISwitch* SwitchRow(sw::GameObject* panel, sw::Icon icon, const char* nameKey, float y) {
  const Vector2 mid{0.5f, 0.5f};
  UIImage* row = Shape(panel, mid, {720, 140}, {0, y}, palette::kInk.WithAlpha(0.08f), 40, "Row");
  row->raycastTarget = false;
  sw::GameObject* rowObject = row->gameObject();
  UIImage* badge = Shape(rowObject, {0.0f, 0.5f}, {104, 104}, {74, 0}, palette::kBlue, 52, "IconBadge");
  badge->borderWidth = 5;
  badge->borderColor = palette::kInk;
  badge->raycastTarget = false;
  Icon(badge->gameObject(), icon, mid, {66, 66}, {});
  sw::Text* label = InkText(rowObject, nullptr, {0.0f, 0.5f}, {330, 90}, {310, 0}, 62);
  label->alignment = sw::TextAlign::Left;
  Localized(label, nameKey);

  const Vector2 track{180, 88};
  const Vector2 trackAt{-120, 0};
  UIImage* trackImage = Shape(rowObject, {1.0f, 0.5f}, track, trackAt, palette::kTrack, track.y * 0.5f, "Switch");
  trackImage->borderWidth = 6;
  trackImage->borderColor = palette::kInk;
  trackImage->gameObject()->transform()->SetLocalScale({-1.0f, 1.0f, 1.0f});
  sw::GameObject* indicator = sw::GameObject::Create("Indicator", trackImage->gameObject()->transform());
  auto* indicatorRect = indicator->AddComponent<sw::RectTransform>();
  // An inset of 10 on each side turns the 180 by 88 track into an area of 160 by 68. The knob of
  // 68 fills its height and has 92 left to travel.
  indicatorRect->Stretch(10, 10, 10, 10);
  sw::GameObject* handle = sw::GameObject::Create("Handle", indicator->transform());
  auto* handleRect = handle->AddComponent<sw::RectTransform>();
  // Anchor and pivot at the left middle put the knob flush with the start of the track. The
  // track's scale of -1 flips its children too, so on screen that start is at the right.
  handleRect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  handleRect->SetPivot({0.0f, 0.5f});
  handleRect->SetSizeDelta({68, 68});
  auto* knob = handle->AddComponent<UIImage>(Color::white());
  knob->cornerRadius = 34;
  knob->gradient = -0.15f;
  // Hits pass through the knob to the track, which carries the UISwitch.
  knob->raycastTarget = false;
  // The labels are not mirrored: they sit over the track, on the free side.
  sw::Text* onText =
      Label(rowObject, "", {1.0f, 0.5f}, {76, 60}, trackAt + Vector2{-42, 2}, 44, palette::kGreen, 0.12f);
  onText->raycastTarget = false;
  Localized(onText, kOn);
  // The labels sit 42 to either side of the track's centre at -120: ON at -162 and OFF at -78 from
  // the row's right edge, each on the side the knob leaves free in that state.
  sw::Text* offText =
      Label(rowObject, "", {1.0f, 0.5f}, {76, 60}, trackAt + Vector2{42, 2}, 44, Color::FromHex(0xC9C2DA), 0.12f);
  offText->raycastTarget = false;
  Localized(offText, kOff);

  auto* toggle = trackImage->gameObject()->AddComponent<UISwitch>();
  toggle->indicator = indicatorRect;
  toggle->handle = handleRect;
  toggle->onText = onText;
  toggle->offText = offText;
  AddClickSound(toggle);
  return toggle;
}

// The accept/cancel dialog: CANCEL left, OK right. A title given as a
// format shows `title` as it is, else the title key's text.
struct DialogTexts {
  // Read only when formattedTitle is empty. A formatted title is set as plain text, with no key
  // bound to the label.
  const char* titleKey;
  std::string formattedTitle;  // empty: the title key's text
  const char* textKey;
  const char* acceptKey;
  Color acceptColor;
  const char* cancelKey;
  Color cancelColor;
};

// The buttons get no callbacks here: a click reaches the controller, which runs what SetData has
// stored in the model by then. The caller that shows the dialog must therefore hand over its
// callbacks before the player answers, or the answer only closes it.
sw::GameObject* BuildDialog(sw::Transform* parent, const PopUpSpec& spec, Color ribbon, const DialogTexts& texts,
                            bool enterAccepts) {
  auto shell = MakePopUpShell<InfoOkCancelPopupController, InfoOkCancelPopupModel, InfoOkCancelPopupView>(parent, spec);
  auto* dialog = shell.controller;
  dialog->closeOnBack = true;  // Esc answers CANCEL
  sw::Text* titleLabel = nullptr;
  // Wide enough for ABBRECHEN and POZIOM 10 OSIĄGNIĘTY! at their size.
  UIImage* panel = Panel(shell.content, {920, 640}, ribbon, &titleLabel);
  if (texts.formattedTitle.empty())
    Localized(titleLabel, texts.titleKey);
  else
    titleLabel->SetText(texts.formattedTitle);
  InkText(panel->gameObject(), texts.textKey, {0.5f, 0.5f}, {700, 220}, {0, 40}, 66);

  // The two offsets are 430 apart and the buttons 400 wide, which leaves a gap of 30.
  SizeButton* no =
      Button(panel->gameObject(), texts.cancelKey, {0.5f, 0.0f}, {400, 160}, {-215, 130}, texts.cancelColor);
  SizeButton* yes =
      Button(panel->gameObject(), texts.acceptKey, {0.5f, 0.0f}, {400, 160}, {215, 130}, texts.acceptColor);
  // Enter accepts only where saying yes loses nothing (not a reset).
  if (enterAccepts) dialog->defaultButton = yes;
  sw::Ref<InfoOkCancelPopupController> ref(dialog);
  yes->onClick.Subscribe([ref] {
    if (ref) ref->OnAcceptClicked();
  });
  no->onClick.Subscribe([ref] {
    if (ref) ref->onCancelClicked();
  });
  return shell.root;
}

}  // namespace

sw::GameObject* BuildLosePopUp(sw::Transform* parent, const PopUpSpec& spec) {
  auto shell = MakePopUpShell<LosePopUpController, LosePopUpModel, LosePopUpView>(parent, spec);
  auto* lose = shell.controller;
  sw::Text* title = nullptr;
  UIImage* panel = Panel(shell.content, {860, 760}, kRed, &title);
  Localized(title, kLevelFailed);
  sw::GameObject* panelObject = panel->gameObject();

  // The level that was lost, in big numbers, and a hint.
  sw::Text* level = InkText(panelObject, nullptr, {0.5f, 1.0f}, {700, 130}, {0, -220}, 110);
  level->SetText("LEVEL 1");
  auto* displayer = level->gameObject()->AddComponent<UILvlDisplayer>();
  displayer->lvlText = level;
  // The displayer gets the format itself and not a key, since a number has to go into it. It is
  // looked up once, while the popup is built.
  displayer->lvlTextFormat = LanguageManager::TextOrEnglish(kLevelFormat);
  UIImage* badge = Shape(panelObject, {0.5f, 0.5f}, {120, 120}, {0, 25}, palette::kBlue, 60, "RetryBadge");
  badge->borderWidth = 6;
  badge->borderColor = palette::kInk;
  badge->raycastTarget = false;
  Icon(badge->gameObject(), sw::Icon::Refresh, {0.5f, 0.5f}, {78, 78}, {});
  InkText(panelObject, kLoseSubtitle, {0.5f, 0.0f}, {740, 90}, {0, 290}, 56);

  SizeButton* retry = Button(panelObject, kTryAgain, {0.5f, 0.0f}, {560, 180}, {0, 140}, palette::kGreen);
  lose->retryButton = retry;
  // Lets a Submit press retry the level, like a tap on the button.
  lose->defaultButton = retry;
  sw::Ref<LosePopUpController> ref(lose);
  retry->onClick.Subscribe([ref] {
    if (ref) ref->RetryCurrentLvl();
  });
  return shell.root;
}

// The language row: a label and one button per language, the current one lit.
static void LanguageRow(sw::GameObject* panel, float y) {
  const Vector2 mid{0.5f, 0.5f};
  UIImage* row = Shape(panel, mid, {720, 140}, {0, y}, palette::kInk.WithAlpha(0.08f), 40, "LanguageRow");
  row->raycastTarget = false;
  sw::GameObject* rowObject = row->gameObject();
  // The label ends well before the first button (PL).
  sw::Text* label = InkText(rowObject, nullptr, {0.0f, 0.5f}, {210, 90}, {135, 0}, 56);
  label->alignment = sw::TextAlign::Left;
  Localized(label, kLanguage);
  auto* picker = rowObject->AddComponent<LanguagePicker>();
  // Table order is button order from left to right. The loop counts by choices.size() and indexes
  // both arrays with i, so this table needs at least as many entries as the picker has choices.
  const std::pair<Language, const char*> languages[] = {
      {Language::PL, "PL"}, {Language::EN, "EN"}, {Language::DE, "DE"}, {Language::FR, "FR"}};
  for (size_t i = 0; i < picker->choices.size(); ++i) {
    // Counts back from the right edge: with four choices x runs -410, -298, -186, -74. The last
    // button keeps its place if the number changes, and a step of 112 leaves 12 between buttons
    // 100 wide.
    const float x = -74.0f - 112.0f * static_cast<float>(picker->choices.size() - 1 - i);
    // The codes are plain text, not keys, so they read the same in each language.
    SizeButton* button = PressButton(rowObject, languages[i].second, {1.0f, 0.5f}, {100, 96}, {x, 0}, palette::kBlue);
    button->gameObject()->SetName(std::string("Language") + languages[i].second);
    picker->choices[i] = {languages[i].first, button, button->gameObject()->GetComponent<UIImage>()};
  }
}

sw::GameObject* BuildSettingsPopUp(sw::Transform* parent, const PopUpSpec& spec) {
  auto shell = MakePopUpShell<SettingsPopUpController, SettingsPopUpModel, SettingsPopUpView>(parent, spec);
  auto* settings = shell.controller;
  // The reset is not done from this popup directly: the controller is given the name of the
  // confirmation popup to ask with.
  settings->confirmResetPopUp = {kResetConfirmPopUpName};
  auto* model = shell.model;
  auto* view = shell.view;
  sw::Text* title = nullptr;
  // A shorter ribbon leaves the corner to the close button.
  UIImage* panel = Panel(shell.content, {860, 980}, palette::kBlue, &title, 600);
  Localized(title, kSettings);
  sw::GameObject* panelObject = panel->gameObject();
  CloseButton(panelObject, settings);
  settings->closeOnBack = true;

  // Row centres at 250, 90 and -70 are 160 apart; rows 140 high leave 20 between them.
  UISwitch* sound = SwitchRow(panelObject, sw::Icon::SoundOn, kSound, 250);
  UISwitch* vibration = SwitchRow(panelObject, sw::Icon::VibrationOn, kVibration, 90);
  LanguageRow(panelObject, -70);
  view->soundSwitch = sound;
  view->vibrationSwitch = vibration;
  sw::Ref<SettingsPopUpModel> modelRef(model);
  sound->onStateChanged.Subscribe([modelRef](bool isOn) {
    if (modelRef) modelRef->SetSoundOn(isOn);
  });
  vibration->onStateChanged.Subscribe([modelRef](bool isOn) {
    if (modelRef) modelRef->SetVibrationOn(isOn);
  });

  SizeButton* reset = Button(panelObject, kResetProgress, {0.5f, 0.0f}, {620, 160}, {0, 130}, kRed);
  sw::Ref<SettingsPopUpController> ref(settings);
  reset->onClick.Subscribe([ref] {
    if (ref) ref->OnResetRequested();
  });
  return shell.root;
}

// The reward is offered once the level at the end of a block of ten is
// reached (after its ninth win): the title names the level the player is on.
static int ReachedLvlNo() {
  PlayerManager* players = PlayerManager::Instance();
  // Without a player manager the interval itself stands in, the level that ends the first block.
  return players ? players->Wallet().CurrentLvlNo() : Constants::REWARD_LVLS_INTERVAL;
}

sw::GameObject* BuildLvlsRewardPopUp(sw::Transform* parent, const PopUpSpec& spec) {
  // Level number and language are fixed here, when the popup is built; a later change of either
  // does not rewrite this title.
  const std::string title =
      UILvlDisplayer::FormatNumber(LanguageManager::TextOrEnglish(kLvlsRewardTitleFormat), ReachedLvlNo());
  return BuildDialog(parent, spec, palette::kGold,
                     {kLvlsRewardTitleFormat, title, kLvlsRewardText, kOk, palette::kGreen, kCancel, kRed}, true);
}

// The empty formatted title selects the title key. The colours warn: YES is red and NO green, the
// reverse of the reward dialog, and the final false keeps YES from becoming the default button, so
// Enter cannot wipe the progress by accident.
sw::GameObject* BuildResetConfirmPopUp(sw::Transform* parent, const PopUpSpec& spec) {
  return BuildDialog(parent, spec, kRed, {kConfirmTitle, "", kResetProgressInfo, kYes, kRed, kNo, palette::kGreen},
                     false);
}

}  // namespace content
