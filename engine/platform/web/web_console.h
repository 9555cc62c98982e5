// The log in the browser's console: information lines as console.log,
// warnings as console.warn, errors as console.error, colour tags taken out.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace sw {

class WebConsoleSink final : public LogSink {
 public:
  void Write(const LogEntry& entry) override;
  /// `text` without its "<color=...>" and "</color>" tags.
  static std::string WithoutColourTags(std::string_view text);
};

}  // namespace sw
