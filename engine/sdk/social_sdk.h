// The social SDK: initialised once, then told each time the app starts.
#pragma once

#include <functional>

namespace sw::sdk {

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual bool IsInitialized() const = 0;
  /// `onComplete` runs on the main thread when the start-up ended (well or
  /// not: ask IsInitialized). `onHideUnity(isGameShown)` runs when the SDK
  /// covers the game with its own screen (false) and when it leaves (true).
  virtual void Init(std::function<void()> onComplete, std::function<void(bool isGameShown)> onHideUnity) = 0;
  virtual void ActivateApp() = 0;
};

}  // namespace sw::sdk
