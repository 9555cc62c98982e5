/*
 * Writes the version into the label once, on Awake; without build settings it reads "v. ?".
 */
#include "game/services/app_version_displayer.h"

#include "engine/ui/text.h"
#include "game/core/managers_content_setup.h"

void AppVersionDisplayer::Awake() {
  const BuildVersionSettings* build = BuildVersionSettings::Instance();
  if (versionText) versionText->SetText("v. " + (build ? build->BuildVersion() : std::string("?")));
}
