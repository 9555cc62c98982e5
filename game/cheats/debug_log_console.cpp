/*
 * Keeps recent log lines and shows them in an ImGui window that a key or a downward swipe from the
 * top edge opens and closes. A sink registered with the log passes entries to Keep, which drops
 * the oldest beyond the capacity. Update reads the gesture and LateUpdate draws the open window.
 * Once registered, the sink stays until OnDestroy, so lines also gather while the window is
 * closed.
 */
#include "game/cheats/debug_log_console.h"

#include <imgui.h>

#include <memory>

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/render/debug_gui.h"

namespace {

bool gestureEnabled = true;

class ConsoleSink final : public sw::LogSink {
 public:
  explicit ConsoleSink(DebugLogConsole* console) : console_(console) {}
  void Write(const sw::LogEntry& entry) override { console_->Keep(entry); }

 private:
  DebugLogConsole* console_;  // removes this sink before it goes
};

}  // namespace

bool DebugLogConsole::IsGestureEnabled() { return gestureEnabled; }
void DebugLogConsole::SetGestureEnabled(bool enabled) { gestureEnabled = enabled; }

void DebugLogConsole::Keep(const sw::LogEntry& entry) {
  lines_.push_back({entry.level, sw::StripColorTags(entry.text)});
  while (lines_.size() > kCapacity) lines_.pop_front();
}

void DebugLogConsole::Awake() {
  // Without sinks the log writes to stderr by itself; a first sink would end
  // that, so then the console listens only once it is opened.
  if (sw::Log::HasSinks()) ListenToLog();
}

void DebugLogConsole::ListenToLog() {
  // Awake and each opening can both get here; the check keeps a second sink from storing every
  // line twice.
  if (!sink_) sink_ = sw::Log::AddSink(std::make_unique<ConsoleSink>(this));
}

void DebugLogConsole::OnDestroy() {
  if (sink_) sw::Log::RemoveSink(sink_);
  sink_ = nullptr;
}

void DebugLogConsole::Update() {
  if (!gestureEnabled) return;
  const float height = static_cast<float>(sw::Screen::height());
  bool gesture = sw::Input::GetKeyDown(sw::Key::Backquote);
  if (sw::Input::GetMouseButtonDown(0)) {
    swipeStartY_ = sw::Input::mousePressPosition().y;
    swipeFromTop_ = swipeStartY_ >= height * (1.0f - kEdgeShare);  // the pointer's origin is the bottom
  }
  // y falls as the pointer moves down, so this difference grows with a downward swipe.
  if (swipeFromTop_ && sw::Input::GetMouseButton(0) &&
      swipeStartY_ - sw::Input::mousePosition().y >= height * kSwipeShare) {
    // Ends the swipe, so holding the button longer cannot toggle the window again on the next
    // frame.
    swipeFromTop_ = false;
    gesture = true;
  }
  if (sw::Input::GetMouseButtonUp(0)) swipeFromTop_ = false;
  if (gesture) {
    open_ = !open_;
    if (open_) ListenToLog();
  }
}

void DebugLogConsole::LateUpdate() {
  if (!open_ || !sw::DebugGui::BeginFrame()) return;
  Draw();
}

void DebugLogConsole::Draw() {
  const float w = static_cast<float>(sw::Screen::width()), h = static_cast<float>(sw::Screen::height());
  ImGui::SetNextWindowPos(ImVec2(8.0f, h * 0.45f), ImGuiCond_Appearing);
  ImGui::SetNextWindowSize(ImVec2(w - 16.0f, h * 0.5f), ImGuiCond_Appearing);
  bool open = true;
  if (ImGui::Begin("Log", &open)) {
    if (ImGui::Button("Clear")) Clear();
    ImGui::SameLine();
    char buffer[128] = {};
    // Copies at most 127 characters, so the zeroed last byte still ends the string.
    filter_.copy(buffer, sizeof(buffer) - 1);
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
    if (ImGui::InputTextWithHint("##filter", "filter", buffer, sizeof(buffer))) filter_ = buffer;
    ImGui::BeginChild("lines", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
    for (const sw::LogEntry& line : lines_) {
      if (!filter_.empty() && line.text.find(filter_) == std::string::npos) continue;
      ImVec4 colour = line.level == sw::LogLevel::Error     ? ImVec4(1.0f, 0.4f, 0.35f, 1.0f)
                      : line.level == sw::LogLevel::Warning ? ImVec4(1.0f, 0.85f, 0.3f, 1.0f)
                                                            : ImVec4(0.9f, 0.9f, 0.9f, 1.0f);
      ImGui::TextColored(colour, "%s", line.text.c_str());
    }
    // Scrolls only when the view is already at the bottom, so a reader who has scrolled up keeps
    // their place.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);  // follow new lines
    ImGui::EndChild();
  }
  // ImGui needs End even when Begin returns false for a collapsed window.
  ImGui::End();
  if (!open) open_ = false;
}
