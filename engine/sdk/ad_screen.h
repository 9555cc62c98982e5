// The local ads on screen: a full-screen ad (interstitial, rewarded,
// app-open) and the banner strip. Drawn with the engine's UI toolkit on
// canvases of their own above the game's screens (below the toasts), kept
// across scene loads.
//
// While a full-screen ad is open the game time stands still (time scale 0),
// as on a phone, where the ad covers the app; the scale the game had comes
// back when the last ad closes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/listed.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace sw {
class Button;
class Text;
class UIImage;
class Canvas;
}  // namespace sw

namespace sw::sdk {

struct AdScreenSpec {
  std::string kind;  // "INTERSTITIAL", "REWARDED", "APP OPEN": the card's caption
  std::string network;
  float lengthS = 5.0f;         // the countdown; at its end the ad counts as watched
  float closableAfterS = 5.0f;  // the close button works from here (before lengthS: an early close)
  bool rewarded = false;        // the countdown promises a reward, an early close forfeits it
};

class AdScreen final : public Component, public Listed<AdScreen> {
 public:
  static constexpr int kSortOrder = 850;

  /// Spawns the screen (a root object, kept across scene loads).
  static AdScreen* Open(const AdScreenSpec& spec);
  /// Full-screen ads open now.
  static int OpenCount();

  std::function<void()> onClicked;             ///< the ad card was pressed
  std::function<void()> onWatched;             ///< the countdown reached its end (once)
  std::function<void(bool watched)> onClosed;  ///< close pressed; the screen goes right after

  const AdScreenSpec& spec() const { return spec_; }
  float elapsedS() const { return elapsed_; }
  bool watched() const { return watched_; }
  bool canClose() const { return elapsed_ >= spec_.closableAfterS || watched_; }
  /// What the close button does; ignored while closing is not allowed yet.
  void PressClose();
  void PressAd();
  Button* closeButton() const;
  const Text* countdownText() const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void Refresh();

  AdScreenSpec spec_;
  float elapsed_ = 0.0f;
  bool watched_ = false;
  bool closed_ = false;
  Ref<Button> close_;
  Ref<Text> closeLabel_;
  Ref<Text> countdown_;
  Ref<UIImage> progress_;
};

/// The banner: a strip across the bottom of the screen with the creative
/// in its middle; the background colour fills the rest of the strip.
class BannerView final : public Component {
 public:
  static constexpr int kSortOrder = 840;
  static constexpr float kHeight = 170.0f;  // canvas units of the 1080x1920 reference

  static BannerView* Create(const std::string& adUnitId);
  std::function<void()> onClicked;

  void SetBackgroundColor(Color color);
  void SetCreative(const std::string& network);  // empty: nothing loaded yet
  void SetVisible(bool visible);
  bool visible() const;
  bool hasCreative() const { return hasCreative_; }
  void PressAd();

  /// The banners enabled now (each joins on enable and leaves on disable),
  /// so a layout that keeps clear of them never has to search the scene.
  static const std::vector<BannerView*>& Enabled();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// On a window wider than the reference shape the strip follows the
  /// height, so a landscape window keeps a banner as thin as a phone's.
  void Update() override;

 private:
  Ref<Canvas> canvas_;
  Ref<UIImage> background_;
  Ref<UIImage> creative_;
  Ref<Text> label_;
  bool hasCreative_ = false;
};

}  // namespace sw::sdk
