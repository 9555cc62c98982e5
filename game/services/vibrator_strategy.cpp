/*
 * Buzzes through the Android vibrator service reached from the current activity, or logs the
 * request; the strategy's constructor picks one by whether a bridge exists.
 */
#include "game/services/vibrator_strategy.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/os_bridge.h"

void AndroidVibrator::Vibrate(int64_t amplitude) {
  sw::OsBridge* bridge = sw::OsBridge::Current();
  if (!bridge) return;
  sw::OsObject activity = bridge->CurrentActivity();
  if (!activity) return;
  sw::OsObject vibrator = sw::AsObject(bridge->CallMethod(activity, "getSystemService", {std::string("vibrator")}));
  // The value goes to Android's vibrate(long) as a duration in milliseconds, hence the 64-bit
  // type.
  if (vibrator) bridge->CallMethod(vibrator, "vibrate", {amplitude});
}

void DummyVibrator::Vibrate(int64_t amplitude) {
  sw::Log::Info("Cant vibrate at current device!\n amplitude: [" + std::to_string(amplitude) + "]");
}

VibratorStrategy::VibratorStrategy() {
  if (sw::OsBridge::Current())
    CurrentVibrator = std::make_unique<AndroidVibrator>();
  else
    CurrentVibrator = std::make_unique<DummyVibrator>();
}
