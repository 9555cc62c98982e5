/*
 * Hands a text to Android's share chooser through the OS bridge, or logs it where there is no
 * bridge. The ShareStrategy constructor picks one of the two by whether a bridge is current at
 * that moment, so the bridge has to be installed first.
 */
#include "game/services/share_strategy.h"

#include "engine/core/log.h"
#include "engine/platform/os_bridge.h"

// Each missing step (bridge, activity, class, intent) ends the call silently, with nothing shown
// or logged.
void AndroidShare::Share(const std::string& header, const std::string& subject, const std::string& body) {
  sw::OsBridge* bridge = sw::OsBridge::Current();
  if (!bridge) return;
  sw::OsObject activity = bridge->CurrentActivity();
  if (!activity) return;
  sw::OsObject intentClass = bridge->GetClass("android.content.Intent");
  if (!intentClass) return;
  sw::OsObject intent = bridge->NewObject(intentClass);
  if (!intent) return;
  bridge->CallMethod(intent, "setAction", {bridge->GetStaticField(intentClass, "ACTION_SEND")});
  bridge->CallMethod(intent, "putExtra", {bridge->GetStaticField(intentClass, "EXTRA_SUBJECT"), subject});
  bridge->CallMethod(intent, "putExtra", {bridge->GetStaticField(intentClass, "EXTRA_TEXT"), body});
  bridge->CallMethod(intent, "setType", {std::string("text/plain")});
  // `header` is only the chooser's title; the receiving app gets subject and body from the
  // intent's extras.
  sw::OsObject chooser = sw::AsObject(bridge->CallStatic(intentClass, "createChooser", {intent, header}));
  if (chooser) bridge->CallMethod(activity, "startActivity", {chooser});
}

void DummyShare::Share(const std::string& header, const std::string& subject, const std::string& body) {
  sw::Log::Info("Cant share at current device!\n header: [" + header + "], subject: [" + subject + "], body: [" + body +
                "]");
}

ShareStrategy::ShareStrategy() {
  if (sw::OsBridge::Current())
    CurrentSharable = std::make_unique<AndroidShare>();
  else
    CurrentSharable = std::make_unique<DummyShare>();
}
