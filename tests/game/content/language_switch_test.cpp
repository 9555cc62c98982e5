// Switching the language in the settings: after every switch between any two
// of the four languages, every label on the screens a player sees (the start
// screen with the HUD behind it, the settings, the shop, the lose and the win
// screen) reads the shipped text of the new language, including the texts
// that read the same as their key (most English ones).
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/log.h"
#include "game/localization/language_manager.h"
#include "game/localization/localized_label.h"
#include "tests/game/content/game_journey_support.h"

namespace {

using journey::GameJourneyTest;

constexpr std::array<Language, 4> kLanguages{Language::PL, Language::EN, Language::DE, Language::FR};

// key -> the texts in the file's column order (PL, EN, DE, FR), as a label shows them.
std::map<std::string, std::array<std::string, 4>> ShippedTexts() {
  std::ifstream in(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets/Localization/Texts.csv");
  std::map<std::string, std::array<std::string, 4>> texts;
  std::string line;
  std::getline(in, line);  // KEY;PL;EN;DE;FR
  auto shown = [](std::string s) {
    for (auto [from, to] : {std::pair<std::string, std::string>{"\\n", "\n"}, {"\\u002C", ","}})
      for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    const size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
  };
  while (std::getline(in, line)) {
    std::stringstream row(line);
    std::string key, cell;
    std::getline(row, key, ';');
    std::array<std::string, 4> cells;
    for (std::string& c : cells) {
      std::getline(row, cell, ';');
      c = shown(cell);
    }
    if (!key.empty()) texts.emplace(shown(key), cells);
  }
  return texts;
}

int Column(Language language) {
  for (int i = 0; i < 4; ++i)
    if (kLanguages[i] == language) return i;
  return -1;
}

class LanguageSwitchTest : public GameJourneyTest {
 protected:
  /// Every visible localized label reads its key's text in `language`; the
  /// number of labels checked.
  int ExpectLabelsIn(Language language, const char* screen) {
    std::vector<LocalizedLabel*> labels;
    sw::FindObjectsOfType(labels);
    int checked = 0;
    for (LocalizedLabel* label : labels) {
      auto row = texts.find(label->localizedKey);
      sw::Text* text = label->label ? label->label.Get() : label->GetComponent<sw::Text>();
      if (row == texts.end() || !text) continue;
      ++checked;
      EXPECT_EQ(text->text(), row->second[Column(language)])
          << screen << ": the label of " << label->localizedKey << " (" << label->gameObject()->name() << ")";
    }
    return checked;
  }
  template <typename Show>
  void OnScreen(const char* screen, Language language, Show show) {
    PopUpController* popUp = show();
    ASSERT_NE(popUp, nullptr) << screen << " did not open";
    Frames(2);
    EXPECT_GT(ExpectLabelsIn(language, screen), 0) << screen << " has localized labels";
    popUp->ClosePopUp();
    Frames(20);
  }
  static PopUpController* AsPopUp(IPopUpRole* role) { return dynamic_cast<PopUpController*>(role); }

  std::map<std::string, std::array<std::string, 4>> texts = ShippedTexts();
};

TEST_F(LanguageSwitchTest, EveryLabelShowsTheNewLanguageAfterEverySwitch) {
  LanguageManager* languages = LanguageManager::Instance();
  ASSERT_NE(languages, nullptr);
  ASSERT_GT(texts.size(), 20u);
  for (Language from : kLanguages)
    for (Language to : kLanguages) {
      if (from == to) continue;
      SCOPED_TRACE(std::string(LanguageName(from)) + " -> " + LanguageName(to));
      languages->SetLanguage(from);
      Frames(1);
      languages->SetLanguage(to);
      Frames(1);
      ASSERT_NE(Start(), nullptr);
      EXPECT_GT(ExpectLabelsIn(to, "start screen"), 3);
      OnScreen("settings", to, [&] { return AsPopUp(Popups()->ShowSettingsPopUp()); });
      OnScreen("shop", to, [&] { return AsPopUp(Popups()->ShowShopPopUp()); });
      OnScreen("lose", to, [&] { return AsPopUp(Popups()->ShowLosePopUp("fail")); });
      OnScreen("win", to, [&] { return AsPopUp(Popups()->ShowWinUIPopUp(0)); });
      if (HasFailure()) return;  // one pair's report is enough to read
    }
}

TEST_F(LanguageSwitchTest, TheMissingVideoToastSpeaksThePlayersLanguage) {
  LanguageManager::Instance()->SetLanguage(Language::DE);
  Wallet().SetCoins(0);  // the upgrade card offers a video instead
  Frames(30);
  sw::ScopedLogCapture log;
  Tap(FindButton(Start()->gameObject(), "LeftUpgrade"));
  EXPECT_TRUE(log.Contains("msg: [" + texts.at("VIDEO_NOT_READY")[Column(Language::DE)] + "]"))
      << "no ad is ready: the toast says so in German";
}

}  // namespace
