/*
 * Shows a message as an Android toast, or logs it and raises an event for the game's own UI; the
 * constructor of ToastStrategy decides which, once.
 */
#include "game/services/toast_strategy.h"

#include "engine/core/log.h"
#include "engine/platform/os_bridge.h"

void AndroidToast::ShowToast(const std::string& message) {
  sw::OsBridge* bridge = sw::OsBridge::Current();
  if (!bridge) return;
  sw::OsObject activity = bridge->CurrentActivity();
  if (!activity) return;
  sw::OsObject toastClass = bridge->GetClass("android.widget.Toast");
  if (!toastClass) return;
  // A toast must be made on the OS's UI thread; this call returns at once.
  bridge->RunOnUiThread(activity, [bridge, activity, toastClass, message] {
    // May run after ShowToast has returned, so everything is captured by value. The duration is
    // 32-bit to match the Java int that makeText takes.
    sw::OsObject toast =
        sw::AsObject(bridge->CallStatic(toastClass, "makeText", {activity, message, int32_t{LENGTH_SHORT}}));
    if (toast) bridge->CallMethod(toast, "show");
  });
}

sw::Event<std::string>& DummyToast::OnToastShown() {
  // One event shared by all DummyToast objects, so a listener can subscribe before any exists.
  static sw::Event<std::string> event;
  return event;
}

void DummyToast::ShowToast(const std::string& message) {
  sw::Log::Info("Cant show toast at current device!\n msg: [" + message + "]");
  OnToastShown().Raise(message);
}

ToastStrategy::ToastStrategy() {
  if (sw::OsBridge::Current())
    CurrentToast = std::make_unique<AndroidToast>();
  else
    CurrentToast = std::make_unique<DummyToast>();
}
