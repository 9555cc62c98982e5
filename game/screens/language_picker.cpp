/*
 * Wires the language buttons to the language manager and recolours the row when the language
 * changes. A press only sets the language; the lit face follows from the manager's change event,
 * so a change made elsewhere shows here too.
 */
#include "game/screens/language_picker.h"

#include "engine/ui/ui_image.h"
#include "game/ui/ui_buttons.h"
#include "game/ui/ui_kit.h"

void LanguagePicker::OnEnable() {
  connections_.clear();
  for (Choice& choice : choices) {
    if (!choice.button) continue;
    const Language language = choice.language;
    connections_.emplace_back(choice.button->OnClick().Subscribe([language] {
      if (LanguageManager* languages = LanguageManager::Instance()) languages->SetLanguage(language);
    }));
  }
  if (LanguageManager* languages = LanguageManager::Instance())
    connections_.emplace_back(languages->OnLanguageChange.Subscribe([this] { Refresh(); }));
  // Needed even without an event: the language may have changed while the row was disabled and not
  // listening.
  Refresh();
}

void LanguagePicker::OnDisable() { connections_.clear(); }

void LanguagePicker::Refresh() {
  LanguageManager* languages = LanguageManager::Instance();
  for (Choice& choice : choices) {
    if (!choice.face) continue;
    const bool current = languages && languages->CurrentLanguage() == choice.language;
    choice.face->SetColor(current ? ui_kit::palette::kGold : ui_kit::palette::kBlue);
  }
}
