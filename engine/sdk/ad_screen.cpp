/*
 * Builds the simulated ads out of UI objects: a full-screen ad with a countdown, and a banner
 * strip with a creative in it. For a full-screen ad, Open copies the spec, builds the widgets and
 * freezes game time; Update then advances the countdown and Refresh writes the state to the
 * widgets. Presses leave through the std::function hooks, which the caller sets on the pointer
 * that Open or Create returns. All full-screen ads share one count and one saved time scale, so
 * overlapping ads freeze and release the clock together.
 */
#include "engine/sdk/ad_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace sw::sdk {

namespace {

constexpr Color kInk = Color::FromHex(0x1E1A38);
// Raised in Open and lowered in OnDestroy, so a closed screen still counts until its object is
// destroyed.
int openScreens = 0;
float scaleBeforeAds = 1.0f;

UIImage* Panel(Transform* parent, const char* name, Vector2 anchor, Vector2 size, Vector2 offset, Color color,
               float radius) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<RectTransform>()->Place(anchor, size, offset);
  UIImage* image = go->AddComponent<UIImage>(color);
  image->cornerRadius = radius;
  return image;
}

Text* Caption(Transform* parent, const std::string& text, Vector2 anchor, Vector2 size, Vector2 offset, float fontSize,
              Color color) {
  GameObject* go = GameObject::Create("Label", parent);
  go->AddComponent<RectTransform>()->Place(anchor, size, offset);
  Text* t = go->AddComponent<Text>(text, fontSize);
  t->SetColor(color);
  // A long network name shrinks to fit its box, down to the minimum size set below.
  t->autoSize = true;
  t->minFontSize = 18;
  return t;
}

// A colour per network, so two ads in a row look like two ads.
Color NetworkColor(const std::string& network) {
  // FNV-1a over the bytes, with unsigned wrap-around: a name gets the same colour in each run,
  // which std::hash does not promise.
  uint32_t h = 2166136261u;
  for (unsigned char c : network) h = (h ^ c) * 16777619u;
  // Only the hue depends on the name: a hash of 725 leaves 5 and gives hue 5/360, about 0.014.
  return Color::HSVToRGB(static_cast<float>(h % 360) / 360.0f, 0.55f, 0.9f);
}

}  // namespace

// ---- full-screen ad --------------------------------------------------------------

AdScreen* AdScreen::Open(const AdScreenSpec& spec) {
  GameObject* go = GameObject::Create("AdScreen");
  DontDestroyOnLoad(go);
  go->AddComponent<Canvas>()->sortOrder = kSortOrder;
  AdScreen* screen = go->AddComponent<AdScreen>();
  screen->spec_ = spec;
  // watched_ allows closing at lengthS anyway. With lengthS 5 and closableAfterS 8, the label
  // would count down from 8 and vanish with 3 s to go, so the time is cut to 5. Rewarded ads need
  // no cut, as their label counts to lengthS.
  if (screen->spec_.closableAfterS > screen->spec_.lengthS && !spec.rewarded)
    screen->spec_.closableAfterS = screen->spec_.lengthS;
  screen->Build();
  // Only the first screen saves the scale. A second one would save the 0 set here, and the game
  // would stay frozen after the last close.
  if (openScreens++ == 0) {
    scaleBeforeAds = Time::timeScale();
    Time::SetTimeScale(0.0f);
  }
  screen->Refresh();
  return screen;
}

int AdScreen::OpenCount() { return openScreens; }

void AdScreen::Build() {
  Transform* root = transform();
  // The backdrop takes every press: nothing of the game below is reachable.
  UIImage* backdrop = Panel(root, "Backdrop", {0.5f, 0.5f}, {1080, 1920}, {}, kInk.WithAlpha(0.96f), 0);
  backdrop->gameObject()->GetComponent<RectTransform>()->Stretch(-40, -40, -40, -40);

  UIImage* card = Panel(root, "Card", {0.5f, 0.5f}, {860, 1100}, {0, -40}, NetworkColor(spec_.network), 48);
  card->gradient = 0.35f;
  card->borderWidth = 8;
  card->borderColor = Color::white().WithAlpha(0.8f);
  Button* cardButton = card->gameObject()->AddComponent<Button>();
  cardButton->pressedScale = 0.98f;
  // The handlers hold a Ref and test it, so a press that arrives after the screen has gone does
  // nothing.
  Ref<AdScreen> self(this);
  cardButton->onClick.Subscribe([self] {
    if (self) self->PressAd();
  });
  Transform* cardT = card->transform();
  // Not a raycast target, so a press on the badge goes to the card's button; the same holds for
  // the progress bar.
  Panel(cardT, "Badge", {0.5f, 0.5f}, {420, 300}, {0, 230}, Color::white(), 60)->raycastTarget = false;
  Caption(cardT, "AD", {0.5f, 0.5f}, {400, 280}, {0, 230}, 250, kInk)->outlineWidth = 0;
  Caption(cardT, spec_.kind, {0.5f, 0.5f}, {780, 90}, {0, -10}, 72, Color::white())->outlineWidth = 0.1f;
  Caption(cardT, "Test ad from " + spec_.network, {0.5f, 0.5f}, {780, 70}, {0, -110}, 52, Color::white());
  Caption(cardT, "Tap the card to visit the advertiser", {0.5f, 0.5f}, {780, 56}, {0, -190}, 40,
          Color::white().WithAlpha(0.85f));

  UIImage* track = Panel(cardT, "Progress", {0.5f, 0.0f}, {700, 36}, {0, 90}, kInk.WithAlpha(0.35f), 18);
  track->raycastTarget = false;
  UIImage* fill = Panel(track->transform(), "Fill", {0.5f, 0.5f}, {700, 36}, {}, Color::white(), 18);
  fill->raycastTarget = false;
  fill->fillMethod = FillMethod::Horizontal;
  progress_ = fill;

  countdown_ = Caption(root, "", {0.0f, 1.0f}, {640, 90}, {360, -110}, 56, Color::white());
  countdown_->alignment = TextAlign::Left;

  UIImage* closeFace = Panel(root, "Close", {1.0f, 1.0f}, {300, 110}, {-190, -110}, Color::white(), 55);
  Button* close = closeFace->gameObject()->AddComponent<Button>();
  close->onClick.Subscribe([self] {
    if (self) self->PressClose();
  });
  close_ = close;
  closeLabel_ = Caption(closeFace->transform(), "", {0.5f, 0.5f}, {270, 90}, {}, 48, kInk);
}

void AdScreen::Refresh() {
  const float left = std::max(0.0f, spec_.lengthS - elapsed_);
  // Rounded up, so 4.8 s left reads as 5 and 0 appears only at the end.
  const int seconds = static_cast<int>(std::ceil(left));
  if (countdown_) {
    std::string text;
    // The two kinds count to different ends: a rewarded ad to lengthS, where the reward is earned,
    // the others to closableAfterS, where the button appears.
    if (spec_.rewarded)
      text = watched_ ? "Reward earned!" : "Reward in " + std::to_string(seconds) + " s";
    else
      text = canClose()
                 ? ""
                 : "Close in " + std::to_string(static_cast<int>(std::ceil(spec_.closableAfterS - elapsed_))) + " s";
    countdown_->SetText(text);
  }
  // An ad of zero length shows a full bar instead of dividing by zero.
  if (progress_) progress_->SetFillAmount(spec_.lengthS > 0 ? elapsed_ / spec_.lengthS : 1.0f);
  if (close_) {
    close_->SetInteractable(canClose());
    close_->gameObject()->SetActive(canClose());
  }
  // With closableAfterS 5 and lengthS 15, a rewarded ad offers SKIP from 5 s and CLOSE from 15 s.
  if (closeLabel_) closeLabel_->SetText(spec_.rewarded && !watched_ ? "SKIP" : "CLOSE  X");
}

void AdScreen::Update() {
  if (closed_) return;
  // Unscaled, because Open set the time scale to 0 and a scaled delta would never advance the
  // countdown.
  elapsed_ += Time::unscaledDeltaTime();
  if (!watched_ && elapsed_ >= spec_.lengthS) {
    // Set before the call, so onWatched fires once and its handler already sees the ad as watched.
    watched_ = true;
    if (onWatched) onWatched();
  }
  Refresh();
}

void AdScreen::PressClose() {
  if (closed_ || !canClose()) return;
  // Set first: it drops a second press, even one made from inside the handler, and stops Update.
  closed_ = true;
  // Moved to a local, so the call below does not rely on a member of an object already given to
  // Destroy.
  std::function<void(bool)> closedHandler = std::move(onClosed);
  Destroy(gameObject());
  if (closedHandler) closedHandler(watched_);
}

void AdScreen::PressAd() {
  if (!closed_ && onClicked) onClicked();
}

Button* AdScreen::closeButton() const { return close_.Get(); }
const Text* AdScreen::countdownText() const { return countdown_.Get(); }

void AdScreen::OnDestroy() {
  // Runs for a pressed close and for a teardown by the owner alike. The scale comes back only if
  // it is still 0, so a value set by other code in the meantime is kept.
  if (openScreens > 0 && --openScreens == 0 && Time::timeScale() == 0.0f) Time::SetTimeScale(scaleBeforeAds);
}

// ---- banner ---------------------------------------------------------------------

BannerView* BannerView::Create(const std::string& adUnitId) {
  GameObject* go = GameObject::Create("Banner " + adUnitId);
  DontDestroyOnLoad(go);
  return go->AddComponent<BannerView>();
}

void BannerView::Awake() {
  Canvas* canvas = gameObject()->AddComponent<Canvas>();
  canvas->sortOrder = kSortOrder;
  canvas_ = canvas;
  UIImage* strip = Panel(transform(), "Strip", {0.5f, 0.0f}, {1080, kHeight}, {0, kHeight * 0.5f}, Color::clear(), 0);
  RectTransform* rt = strip->gameObject()->GetComponent<RectTransform>();
  // Panel gave the strip a fixed width; anchors at both edges with no extra width make it span the
  // canvas.
  rt->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  rt->SetSizeDelta({0, kHeight});
  strip->raycastTarget = false;
  background_ = strip;
  // The creative: 320x50 of a phone banner, scaled to the reference width.
  UIImage* creative = Panel(strip->transform(), "Creative", {0.5f, 0.5f}, {960, 150}, {}, Color::white(), 12);
  creative->gradient = 0.25f;
  creative_ = creative;
  Button* button = creative->gameObject()->AddComponent<Button>();
  button->pressedScale = 1.0f;
  Ref<BannerView> self(this);
  button->onClick.Subscribe([self] {
    if (self) self->PressAd();
  });
  label_ = Caption(creative->transform(), "", {0.5f, 0.5f}, {900, 110}, {}, 56, Color::white());
  SetCreative("");
  SetVisible(false);
  Update();  // the right thickness from the first frame
}

namespace {
// Holds raw pointers, so OnDisable must take a banner out before it dies. The local static is
// built on first use, whatever the order of static initialisation.
std::vector<BannerView*>& EnabledBanners() {
  static std::vector<BannerView*> banners;
  return banners;
}
}  // namespace

const std::vector<BannerView*>& BannerView::Enabled() { return EnabledBanners(); }

void BannerView::OnEnable() { EnabledBanners().push_back(this); }

void BannerView::OnDisable() {
  std::vector<BannerView*>& banners = EnabledBanners();
  banners.erase(std::remove(banners.begin(), banners.end(), this), banners.end());
}

void BannerView::Update() {
  if (!canvas_) return;
  const Vector2 reference = canvas_->referenceResolution;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Compares the shapes by cross-multiplying. Against 1080x1920, a 1920x1080 window gives 3686400
  // > 1166400 and follows the height (1); a 1080x2400 phone gives 2073600 < 2592000 and follows
  // the width (0).
  canvas_->matchWidthOrHeight = (h > 0 && w * reference.y > h * reference.x) ? 1.0f : 0.0f;
}

void BannerView::SetBackgroundColor(Color color) {
  if (background_) background_->SetColor(color);
}

void BannerView::SetCreative(const std::string& network) {
  // An empty name hides the creative but not the strip, whose background stays.
  hasCreative_ = !network.empty();
  if (creative_) {
    creative_->gameObject()->SetActive(hasCreative_);
    creative_->SetColor(Color::Lerp(NetworkColor(network), kInk, 0.25f));
  }
  if (label_) label_->SetText(hasCreative_ ? "AD  |  Test ad, " + network : "");
}

void BannerView::SetVisible(bool visible) {
  // Switches the canvas, not the object: a hidden banner keeps updating and stays in Enabled(), so
  // readers of that list must also ask visible().
  if (canvas_) canvas_->SetEnabled(visible);
}

bool BannerView::visible() const { return canvas_ && canvas_->enabled(); }

void BannerView::PressAd() {
  if (hasCreative_ && onClicked) onClicked();
}

}  // namespace sw::sdk
