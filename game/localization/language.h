// The game's languages. Each value is also the column of that language in
// the text files (column 0 holds the key).
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class Language {
  PL = 1,
  EN = 2,
  DE = 3,
  FR = 4,
};

/// "PL", "EN", "DE" or "FR"; the number for a value outside the list.
std::string LanguageName(Language language);

/// The language whose member name is exactly `name` ("EN"); none otherwise
/// (so "en", "2" or " EN" name no language).
std::optional<Language> LanguageFromName(std::string_view name);
