// Device services behind one static facade: vibration, toasts, sharing.
// Each call builds the platform's strategy (Android where an OS bridge is
// installed, the logging Dummy elsewhere) and forwards to it.
#pragma once

#include <cstdint>
#include <string>

class AndroidUtils {
 public:
  /// Buzzes for `amplitude` milliseconds.
  static void Vibrate(int64_t amplitude);
  static void ShowToast(const std::string& message);
  static void Share(const std::string& header, const std::string& subject, const std::string& body);
};
