// The app-open ad SDK (an ad shown when the player comes back to the app)
// and the notifier that tells the app moved to the foreground or the
// background. Callbacks arrive on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace sw::sdk {

/// Targeting of one request; the game sends the default one.
struct AdRequest {
  std::vector<std::string> Keywords;
  static AdRequest Default() { return {}; }
};

enum class ScreenOrientation { Portrait, Landscape };

struct AdError {
  std::string Message;
};

/// One paid impression, in micros of the currency (1 USD = 1,000,000).
struct AdValue {
  std::string CurrencyCode;
  int64_t Value = 0;
};

/// A loaded app-open ad. It may be shown once; hold it by its shared_ptr.
class AppOpenAd {
 public:
  virtual ~AppOpenAd() = default;
  Event<> OnAdFullScreenContentClosed;
  Event<AdError> OnAdFullScreenContentFailed;
  Event<> OnAdFullScreenContentOpened;
  Event<> OnAdImpressionRecorded;
  Event<AdValue> OnAdPaid;
  virtual void Show() = 0;
};

class AppOpenAdSdk {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;
  virtual ~AppOpenAdSdk() = default;
  /// Exactly one of `ad` and `error` is set in the callback.
  virtual void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                    LoadCallback callback) = 0;
};

enum class AppState { Foreground, Background };
/// "Foreground" or "Background".
const char* AppStateName(AppState state);

class AppStateNotifier {
 public:
  virtual ~AppStateNotifier() = default;
  /// Raised with the new state each time the app moves.
  virtual Event<AppState>& AppStateChanged() = 0;
};

}  // namespace sw::sdk
