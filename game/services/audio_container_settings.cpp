/*
 * Finds sound templates in the settings asset by label or scene ID, and gives labels their text
 * names. Both lookups test listsMissing first, so an unloaded asset logs a warning, while an ID
 * with no entry just returns null.
 */
#include "game/services/audio_container_settings.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/math/color.h"
#include "game/util/utils_format.h"

std::string AudioLabelName(AudioLabel label) {
  switch (label) {
    case AudioLabel::UI_BUTTON_CLICK:
      return "UI_BUTTON_CLICK";
    case AudioLabel::WIN:
      return "WIN";
    case AudioLabel::COLLECT:
      return "COLLECT";
    case AudioLabel::BARRIER:
      return "BARRIER";
    case AudioLabel::WALL_BREAK:
      return "WALL_BREAK";
    case AudioLabel::DEATH:
      return "DEATH";
    case AudioLabel::PUNCH:
      return "PUNCH";
    case AudioLabel::WHEEL_CLICK:
      return "WHEEL_CLICK";
    case AudioLabel::WHEEL_WIN:
      return "WHEEL_WIN";
  }
  // A value outside the enum matches no case: 12 comes back as "12".
  return std::to_string(static_cast<int>(label));
}

const AudioContainerSettings* AudioContainerSettings::Instance() {
  if (const auto* loaded = sw::Resources::Load<AudioContainerSettings>("Settings/AudioContainerSettings"))
    return loaded;
  // Built once, on the first failed load, and kept for the rest of the run, so held pointers stay
  // valid. The load is tried again on each call, so a later success takes over.
  static AudioContainerSettings missing = [] {
    AudioContainerSettings s;
    s.listsMissing = true;
    return s;
  }();
  return &missing;
}

const SoundTemplate* AudioContainerSettings::GetAudioElementByLabel(AudioLabel label) const {
  if (listsMissing) {
    sw::Log::Warning("Brak elementow dzwiekow podpietych!");
    return nullptr;
  }
  for (const SingleAudio& a : audioCollection)
    if (a.label == label) return &a.audio;
  return nullptr;
}

const SoundTemplate* AudioContainerSettings::GetAudioElementBySceneId(int sceneId) const {
  if (listsMissing) {
    sw::Log::Warning(SetColor("Brak elementow dzwiekow podpietych do kolekcji scen", sw::Color(1, 0, 0, 1)));
    return nullptr;
  }
  for (const SingleSceneAudio& a : sceneAudioCollection)
    if (a.sceneId == sceneId) return &a.audio;
  return nullptr;
}
