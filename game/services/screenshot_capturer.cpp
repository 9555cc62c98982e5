/*
 * Waits for the F11 key, builds a fresh file name from random bytes and asks the render system for
 * a screenshot at that path. Update drives it all, and lastPath_ changes only when a request is
 * really made, so a run without a render system keeps the earlier value.
 */
#include "game/services/screenshot_capturer.h"

#include <cstdint>
#include <filesystem>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/platform/paths.h"
#include "engine/render/render_system.h"

namespace {
// Every 3 bytes become 4 characters; a short last group is padded with "=". The 16 bytes used here
// give 24 characters, the last two being "==".
std::string Base64(const uint8_t* data, size_t size) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < size; i += 3) {
    uint32_t n = static_cast<uint32_t>(data[i]) << 16;
    if (i + 1 < size) n |= static_cast<uint32_t>(data[i + 1]) << 8;
    if (i + 2 < size) n |= data[i + 2];
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < size ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < size ? kAlphabet[n & 63] : '=';
  }
  return out;
}
}  // namespace

std::string ScreenshotCapturer::NextFileName() const {
  uint8_t guid[16];
  for (int i = 0; i < 4; ++i) {
    uint32_t h = static_cast<uint32_t>(sw::GuidSource::Get().NewGuidHash());
    for (int b = 0; b < 4; ++b) guid[i * 4 + b] = static_cast<uint8_t>(h >> (8 * b));
  }
  std::string text;
  // Dropping "/" keeps the text from being read as a folder separator. At most 22 characters
  // remain, fewer when "+" or "/" came up.
  for (char c : Base64(guid, sizeof guid))
    if (c != '/' && c != '+' && c != '=') text += c;
  return fileName + "_" + text + FILE_EXTENSION;
}

void ScreenshotCapturer::Update() {
  if (!sw::Input::GetKeyDown(sw::Key::F11)) return;
  sw::RenderSystem* render = sw::RenderSystem::Instance();
  if (!render) {
    sw::Log::Warning("Screenshot: nothing is rendered in this run");
    return;
  }
  std::filesystem::path folder = sw::Paths::DataDir() / "Screenshots";
  std::error_code ec;
  // Passing ec makes a failure here not throw; the request below is still made.
  std::filesystem::create_directories(folder, ec);
  lastPath_ = (folder / NextFileName()).string();
  render->RequestScreenshot(lastPath_);
  sw::Log::Info("Screenshot: " + lastPath_);
}
