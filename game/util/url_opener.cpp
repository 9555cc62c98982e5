/*
 * Checks a web address and hands it to the platform. OpenURL runs CheckURL first, then takes the
 * OS bridge when one is current and the program launcher otherwise. Both paths report through one
 * error string, in which empty means the address was handed over.
 */
#include "game/util/url_opener.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/platform/os_bridge.h"
#include "engine/platform/program_launcher.h"

namespace {

#if defined(__APPLE__)
constexpr const char* kDesktopOpener = "open";
#else
constexpr const char* kDesktopOpener = "xdg-open";
#endif

// An address as it can be shown in one log line: control characters escaped, long ones cut.
std::string Shown(const std::string& text) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    // The limit is tested before a character is added, so an escape begun at 119 bytes brings the
    // text to 123 before the dots follow.
    if (out.size() >= 120) return out + "...";
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative char values
  // other than EOF.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// An ACTION_VIEW intent for the address, started by the running activity.
// Empty when it was handed over, else why not.
std::string OpenOnPhone(sw::OsBridge& bridge, const std::string& url) {
  sw::OsObject activity = bridge.CurrentActivity();
  if (!activity) return "no activity is running";
  sw::OsObject uriClass = bridge.GetClass("android.net.Uri");
  sw::OsObject intentClass = bridge.GetClass("android.content.Intent");
  if (!uriClass || !intentClass) return "the phone has no Uri or Intent class";
  sw::OsObject uri = sw::AsObject(bridge.CallStatic(uriClass, "parse", {url}));
  if (!uri) return "the phone cannot parse the address";
  sw::OsObject intent = bridge.NewObject(intentClass, {bridge.GetStaticField(intentClass, "ACTION_VIEW"), uri});
  if (!intent) return "the phone made no intent";
  bridge.CallMethod(activity, "startActivity", {intent});
  return "";
}

}  // namespace

std::string URLOpener::CheckURL(const std::string& url) {
  if (url.empty()) return "no address is set";
  if (url.size() > kMaxLength) return "the address is longer than " + std::to_string(kMaxLength) + " characters";
  size_t colon = url.find("://");
  // Without "://" the scheme becomes an empty string and is refused below, so hostStart is only
  // computed from a colon that was found.
  std::string scheme = Lower(url.substr(0, colon == std::string::npos ? 0 : colon));
  if (scheme != "http" && scheme != "https") return "only http and https addresses are opened";
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return "the address holds a space or a control character";
  size_t hostStart = colon + 3;
  size_t hostEnd = url.find_first_of("/?#", hostStart);
  if ((hostEnd == std::string::npos ? url.size() : hostEnd) == hostStart) return "the address names no host";
  return "";
}

bool URLOpener::OpenURL() {
  if (std::string why = CheckURL(urlToOpen); !why.empty()) {
    sw::Log::Error("URLOpener: not opening '" + Shown(urlToOpen) + "': " + why);
    return false;
  }
  std::string error;
  if (sw::OsBridge* bridge = sw::OsBridge::Current())
    error = OpenOnPhone(*bridge, urlToOpen);
  else if (!sw::ProgramLauncher::Current().Launch({kDesktopOpener, urlToOpen}, &error) && error.empty())
    error = "the opener did not start";
  if (!error.empty()) {
    // The address is logged as it is here, because CheckURL has already refused control characters
    // and bounded the length.
    sw::Log::Error("URLOpener: cannot open " + urlToOpen + ": " + error);
    return false;
  }
  sw::Log::Info("URLOpener: opening " + urlToOpen);
  return true;
}
