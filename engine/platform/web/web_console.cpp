/*
 * Strips colour markup from each log entry's text, then passes the line and a numeric level to
 * JavaScript, which picks the console method.
 */
#include "engine/platform/web/web_console.h"

#include <emscripten.h>

namespace sw {

std::string WebConsoleSink::WithoutColourTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("<color=")) {
      // A tag with no '>' is copied as plain text. In "<color=red>Hi", close is 10, so i moves to
      // 11, at the H.
      if (size_t close = rest.find('>'); close != std::string_view::npos) {
        i += close + 1;
        continue;
      }
    }
    if (rest.starts_with("</color>")) {
      i += 8;
      continue;
    }
    out += text[i++];
  }
  return out;
}

void WebConsoleSink::Write(const LogEntry& entry) {
  const std::string line = WithoutColourTags(entry.text);
  const int level = entry.level == LogLevel::Error ? 2 : entry.level == LogLevel::Warning ? 1 : 0;
  // JavaScript inside: laid out by hand.
  // clang-format off
  EM_ASM({
    var text = UTF8ToString($1);
    if ($0 === 2) console.error(text);
    else if ($0 === 1) console.warn(text);
    else console.log(text);
  }, level, line.c_str());
  // clang-format on
}

}  // namespace sw
