#include "game/localization/localized_label.h"

#include <optional>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/localization/language_manager.h"

sw::Text* LocalizedLabel::Label() const {
  if (sw::Text* text = label.Get()) return text;
  return GetComponent<sw::Text>();
}

void LocalizedLabel::SetLocalizedContentText() {
  const LanguageManager* manager = LanguageManager::Instance();
  if (!manager) return;
  shown_ = true;
  shownKey_ = localizedKey;
  shownVersion_ = manager->TextsVersion();
  // A missing key keeps the authored text; a text that happens to read as
  // its key ("OK", most English texts) is still this language's text.
  std::optional<std::string> text = manager->FindTextByKey(localizedKey);
  if (!text || text->find_first_not_of(" \t\r\n") == std::string::npos) return;
  if (sw::Text* target = Label()) target->SetText(std::move(*text));
}

void LocalizedLabel::SetKey(std::string_view key) {
  const LanguageManager* manager = LanguageManager::Instance();
  if (!manager) return;
  if (sw::Text* target = Label()) target->SetText(manager->GetTextByKey(key));
}

void LocalizedLabel::RefreshIfStale() {
  const LanguageManager* manager = LanguageManager::Instance();
  if (!manager) return;
  if (!shown_ || shownKey_ != localizedKey || shownVersion_ != manager->TextsVersion()) SetLocalizedContentText();
}

void LocalizedLabel::ListenToLanguage() {
  if (languageChange_.Connected()) return;
  if (LanguageManager* manager = LanguageManager::Instance())
    languageChange_ = manager->OnLanguageChange.Subscribe([this] { SetLocalizedContentText(); });
}

// Built by a template the key is already set here; built in code it is set
// after AddComponent, so Start looks again before the first frame is drawn.
void LocalizedLabel::Awake() {
  if (!localizedKey.empty()) RefreshIfStale();
}

void LocalizedLabel::Start() {
  ListenToLanguage();
  RefreshIfStale();
}

// A label hidden during a language change (a closed popup) catches up when shown.
void LocalizedLabel::OnEnable() {
  ListenToLanguage();
  if (shown_) RefreshIfStale();
}

void LocalizedLabel::OnDisable() { languageChange_.Disconnect(); }

LocalizedLabel* Localize(sw::Text* text, std::string key) {
  if (!text) return nullptr;
  if (std::optional<std::string> english = LanguageManager::FindEnglishText(key)) text->SetText(std::move(*english));
  auto* localized = text->gameObject()->AddComponent<LocalizedLabel>();
  localized->label = text;
  localized->localizedKey = std::move(key);
  localized->SetLocalizedContentText();
  return localized;
}
