// The screenshot key: F11 saves a PNG of the screen into the data folder's
// Screenshots/ as "<fileName>_<random text>.png".
#pragma once

#include <string>

#include "engine/core/component.h"

class ScreenshotCapturer : public sw::Component {
 public:
  static constexpr const char* FILE_EXTENSION = ".png";
  int screenshotScale = 1;  // only 1 is supported: the screen's own resolution
  std::string fileName = "screenshot";

  /// The name a screenshot taken now gets: fileName, "_", a GUID in Base64
  /// without "/", "+" and "=", and the extension.
  std::string NextFileName() const;
  /// Full path of the last screenshot asked for (empty before the first).
  const std::string& LastPath() const { return lastPath_; }

 protected:
  void Update() override;

 private:
  std::string lastPath_;
};
