/*
 * Checks the account values by shape alone. FindDamage goes through the fields in a fixed order
 * and returns a message for the first one that does not fit, or an empty string when all do. A
 * well-formed value of the wrong account still passes.
 */
#include "game/monetization/orlo_stuff_settings.h"

#include <algorithm>
#include <cctype>

namespace {

bool AllOf(const std::string& text, size_t length, bool (*ok)(char)) {
  return text.size() == length && std::all_of(text.begin(), text.end(), ok);
}
// The cast is needed because isalnum is undefined for negative char values.
bool KeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; }
bool LowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool LowerAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }
// all_of is true for an empty range, so emptiness is ruled out first.
bool Digits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "ca-app-pub-12/34" passes; "ca-app-pub-/34" fails on its empty first part, and
// "ca-app-pub-12/3/4" on the second slash, which is no digit.
bool AppOpenUnitShape(const std::string& id) {
  const std::string prefix = "ca-app-pub-";
  if (id.rfind(prefix, 0) != 0) return false;
  size_t slash = id.find('/', prefix.size());
  return slash != std::string::npos && Digits(id.substr(prefix.size(), slash - prefix.size())) &&
         Digits(id.substr(slash + 1));
}

}  // namespace

// The messages name the field and the shape, never the value.
std::string OrloStuffSettings::FindDamage() const {
  if (!AllOf(sdkKey, 86, KeyChar)) return "sdkKey must be 86 letters, digits or '-'";
  if (!AllOf(adInterstitialUnitId, 16, LowerHex)) return "adInterstitialUnitId must be 16 lower-case hex characters";
  if (!AllOf(adRewardedUnitId, 16, LowerHex)) return "adRewardedUnitId must be 16 lower-case hex characters";
  if (!AllOf(bannerAdUnitId, 16, LowerHex)) return "bannerAdUnitId must be 16 lower-case hex characters";
  if (!AppOpenUnitShape(appOpenUnitId)) return "appOpenUnitId must look like ca-app-pub-<digits>/<digits>";
  // The three tokens share one message, so it does not tell which of them is damaged.
  for (const std::string* token : {&levelStartToken, &levelPassedToken, &levelFailedToken})
    if (!AllOf(*token, 6, LowerAlnum)) return "the level event tokens must be 6 lower-case letters or digits";
  return "";
}
