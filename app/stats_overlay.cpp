/*
 * Measures real frame times and shows them, with the crowd size and draw calls, on a canvas that
 * outlives scene changes. Each Update puts the frame's time into a ring buffer, hidden or not, so
 * the history is already there when the overlay opens. The text figures come from the buffer's
 * newest second, while the graph holds a pointer to the same buffer and draws all of it. Create
 * makes the object, Awake builds the panel under it, and SetShown switches the canvas.
 */
#include "app/stats_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_image.h"

namespace {

constexpr int kSortOrder = 10000;             // over every popup and debug tool
constexpr float kTextRefreshSeconds = 0.25f;  // numbers a reader can follow
constexpr float kGraphCeilingMs = 50.0f;      // top of the graph: 20 fps

// One bar per kept frame, green under a 60 fps frame, yellow under 30 fps,
// red above; two lines mark 16.7 and 33.3 ms.
class FrameTimeGraph final : public sw::Graphic {
 public:
  // Borrowed from the StatsOverlay whose panel holds this graph; null draws the guide lines alone.
  const FrameStats* stats = nullptr;

  FrameTimeGraph() { raycastTarget = false; }

  void Populate(sw::UiBatch& batch, float alpha) override {
    const sw::Rect r = batch.geometry().rect;
    auto fill = [&](const sw::Rect& rect, sw::Color c) {
      sw::ShapeStyle style;
      style.topColor = style.bottomColor = c.WithAlpha(c.a * alpha);
      batch.AddShape(rect, rect, style);
    };
    // 16.7 ms lands a third of the way up and 33.3 ms two thirds. These come before the count
    // check, so they show even with no frames.
    for (float ms : {1000.0f / 60.0f, 1000.0f / 30.0f})
      fill({r.x, r.y + r.height * ms / kGraphCeilingMs, r.width, 2.0f}, sw::Color(1, 1, 1, 0.35f));
    if (!stats || stats->Count() == 0) return;
    // Slots are sized for a full buffer, so a part-filled one leaves the left side empty: 60 of
    // 240 frames cover the right quarter.
    const float barWidth = r.width / FrameStats::kCapacity;
    const int n = stats->Count();
    for (int i = 0; i < n; ++i) {
      const float ms = stats->At(i) * 1000.0f;
      // A 25 ms frame fills half the height; anything past 50 ms is cut to the full height.
      const float h = std::clamp(ms / kGraphCeilingMs, 0.0f, 1.0f) * r.height;
      // The limits sit a little above 16.7 and 33.3 ms, so small jitter at a steady 60 or 30 fps
      // does not change the colour.
      const sw::Color c = ms <= 17.5f   ? sw::Color(0.3f, 0.9f, 0.4f, 0.9f)
                          : ms <= 34.0f ? sw::Color(1.0f, 0.8f, 0.2f, 0.9f)
                                        : sw::Color(1.0f, 0.3f, 0.3f, 0.9f);
      const float x = r.x + r.width - (n - i) * barWidth;  // the newest at the right edge
      fill({x, r.y, std::max(barWidth, 1.0f), std::max(h, 1.0f)}, c);
    }
  }
};

}  // namespace

// ---- FrameStats ----

void FrameStats::Add(float seconds) {
  // One NaN or infinity would spoil the sums it entered, so it is stored as zero, as is a negative
  // time.
  samples_[next_] = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  next_ = (next_ + 1) % kCapacity;
  count_ = std::min(count_ + 1, kCapacity);
}

float FrameStats::At(int i) const {
  if (i < 0 || i >= count_) return 0.0f;
  // Once the buffer is full, next_ is the oldest slot: next_ 5, count_ 240 and i 0 give (5 - 240 +
  // 240) % 240 = 5. Adding kCapacity keeps the left side of % from going negative.
  return samples_[(next_ - count_ + i + kCapacity) % kCapacity];
}

// Walks back from the newest frame and counts the one that crosses the second: a single 2 s frame
// gives 1, which FramesPerSecond reports as 0.5.
int FrameStats::RecentCount() const {
  float total = 0.0f;
  int n = 0;
  // A hair short of a second: sixty 1/60 s frames sum to just under one in floats.
  while (n < count_ && total < 0.9999f) total += At(count_ - 1 - n++);
  return n;
}

float FrameStats::FramesPerSecond() const {
  const int n = RecentCount();
  float total = 0.0f;
  for (int i = 0; i < n; ++i) total += At(count_ - 1 - i);
  // Divides by the time the frames took, not by one second, so a few frames are enough: three of
  // 20 ms give 3 / 0.06 = 50.
  return total > 0.0f ? n / total : 0.0f;
}

float FrameStats::MeanMilliseconds() const {
  const int n = RecentCount();
  float total = 0.0f;
  for (int i = 0; i < n; ++i) total += At(count_ - 1 - i);
  return n > 0 ? total * 1000.0f / n : 0.0f;
}

float FrameStats::LongestMilliseconds() const {
  const int n = RecentCount();
  float longest = 0.0f;
  for (int i = 0; i < n; ++i) longest = std::max(longest, At(count_ - 1 - i));
  return longest * 1000.0f;
}

// ---- StatsOverlay ----

StatsOverlay* StatsOverlay::Create(bool shown) {
  sw::GameObject* go = sw::GameObject::Create("StatsOverlay");
  sw::DontDestroyOnLoad(go);
  StatsOverlay* overlay = go->AddComponent<StatsOverlay>();
  overlay->SetShown(shown);
  return overlay;
}

void StatsOverlay::Awake() {
  sw::Canvas* canvas = gameObject()->AddComponent<sw::Canvas>();
  canvas->sortOrder = kSortOrder;
  canvas_ = canvas;

  sw::GameObject* panel = sw::GameObject::Create("StatsPanel", transform());
  panel->AddComponent<sw::RectTransform>()->Place({0.0f, 1.0f}, {560, 400}, {20, -20}, {0.0f, 1.0f});
  auto* back = panel->AddComponent<sw::UIImage>(sw::Color(0.05f, 0.05f, 0.1f, 0.72f));
  back->cornerRadius = 18;
  back->raycastTarget = false;  // an overlay never takes a press from the game

  sw::GameObject* label = sw::GameObject::Create("StatsText", panel->transform());
  label->AddComponent<sw::RectTransform>()->Place({0.0f, 1.0f}, {520, 210}, {20, -14}, {0.0f, 1.0f});
  sw::Text* text = label->AddComponent<sw::Text>("", 40.0f);
  text->alignment = sw::TextAlign::Left;
  text->verticalAlignment = sw::TextVAlign::Top;
  text->wrap = false;
  text->richText = false;
  text->SetColor(sw::Color::white());
  text_ = text;

  sw::GameObject* graph = sw::GameObject::Create("FrameTimeGraph", panel->transform());
  graph->AddComponent<sw::RectTransform>()->Place({0.0f, 0.0f}, {520, 150}, {20, 20}, {0.0f, 0.0f});
  graph->AddComponent<FrameTimeGraph>()->stats = &stats_;
  // SetShown skips a canvas that does not exist yet, so the stored flag is applied here.
  canvas->SetEnabled(shown_);
}

void StatsOverlay::SetShown(bool shown) {
  shown_ = shown;
  sinceText_ = 1e9f;  // fresh numbers the moment it shows
  if (sw::Canvas* canvas = canvas_.Get()) canvas->SetEnabled(shown);
}

std::string StatsOverlay::Summary() const {
  char line[96];
  std::string out;
  std::snprintf(line, sizeof line, "FPS %.0f\n", stats_.FramesPerSecond());
  out += line;
  std::snprintf(line, sizeof line, "frame %.1f ms (max %.1f)\n", stats_.MeanMilliseconds(),
                stats_.LongestMilliseconds());
  out += line;
  // An unset hook drops the line; a negative size keeps it with a dash.
  if (crowdSize) {
    const int crowd = crowdSize();
    out += crowd < 0 ? std::string("crowd -\n") : "crowd " + std::to_string(crowd) + "\n";
  }
  sw::RenderSystem* render = sw::RenderSystem::Instance();
  out += "draw calls " + (render ? std::to_string(render->renderer().LastStats().drawCalls) : std::string("-"));
  return out;
}

void StatsOverlay::Update() {
  // Unscaled time, so a paused or slowed game does not distort the figures.
  stats_.Add(sw::Time::unscaledDeltaTime());
  // SetShown also makes sinceText_ huge, so a press that opens the overlay writes fresh text in
  // this same Update.
  if (toggleWithF3 && sw::Input::GetKeyDown(sw::Key::F3)) SetShown(!shown_);
  if (!shown_) return;
  sinceText_ += sw::Time::unscaledDeltaTime();
  if (sinceText_ < kTextRefreshSeconds) return;
  sinceText_ = 0.0f;
  if (sw::Text* text = text_.Get()) text->SetText(Summary());
}
