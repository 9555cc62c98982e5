/*
 * Plain forwarding: each method passes its arguments on unchanged to a strategy of its own, and
 * the class keeps no state between calls.
 */
#include "game/services/android_utils.h"

#include "game/services/share_strategy.h"
#include "game/services/toast_strategy.h"
#include "game/services/vibrator_strategy.h"

void AndroidUtils::Vibrate(int64_t amplitude) { VibratorStrategy().Vibrate(amplitude); }

void AndroidUtils::ShowToast(const std::string& message) { ToastStrategy().ShowToast(message); }

void AndroidUtils::Share(const std::string& header, const std::string& subject, const std::string& body) {
  ShareStrategy().Share(header, subject, body);
}
