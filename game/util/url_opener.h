// URLOpener: a component that opens one web address (a page, or the store's
// https link) with the platform's opener; meant to be bound to a button.
//
// On a phone it goes through the OS bridge (an ACTION_VIEW intent started by
// the current activity); on the desktop the system's opener (xdg-open) is
// started with the address as its one argument, never through a shell. Only
// http and https addresses are opened: anything else is refused with one line.
#pragma once

#include <string>

#include "engine/core/component.h"

class URLOpener : public sw::Component {
 public:
  std::string urlToOpen;  // set on the template

  /// Hands urlToOpen to the platform's opener. False, with one error line,
  /// when the address is refused or the opener could not be started.
  bool OpenURL();

  /// Empty when `url` may be opened; else why not, in a few words.
  static std::string CheckURL(const std::string& url);
  /// Longest address accepted.
  static constexpr size_t kMaxLength = 2048;
};
