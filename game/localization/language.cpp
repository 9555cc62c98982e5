/*
 * Maps languages to names and back, the way back comparing with LanguageName itself; a new
 * language must join both the switch and the list searched below.
 */
#include "game/localization/language.h"

std::string LanguageName(Language language) {
  switch (language) {
    case Language::PL:
      return "PL";
    case Language::EN:
      return "EN";
    case Language::DE:
      return "DE";
    case Language::FR:
      return "FR";
  }
  return std::to_string(static_cast<int>(language));
}

std::optional<Language> LanguageFromName(std::string_view name) {
  for (Language language : {Language::PL, Language::EN, Language::DE, Language::FR})
    if (name == LanguageName(language)) return language;
  return std::nullopt;
}
