/*
 * These tests play sounds through a live manager, then read the outcome from its child objects,
 * its track slots and the volumes of the voices. The fixture supplies a container of tiny
 * synthesised clips; a test asks for a label or a scene id, steps engine time where a fade or a
 * removal needs it, and checks which copies remain and how loud they are. Three kinds of playback
 * are told apart: a common slot where a new label replaces the old one, a map of exclusive sounds
 * keyed by label, and an ambient track keyed by scene id.
 */
#include "game/services/audio_manager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/services/ui_audio_trigger.h"
#include "tests/support/engine_fixture.h"

namespace {

// The name matters most here, because Copies finds a playing sound by the name of its game object.
// One short note is enough for a clip.
SoundTemplate Tiny(const std::string& name, bool exclusive = false, bool fade = false) {
  SoundTemplate t;
  t.name = name;
  t.isExclusive = exclusive;
  t.isFade = fade;
  SynthNote note;
  note.duration = 0.05f;
  t.clip.notes = {note};
  return t;
}

class AudioManagerTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // PUNCH is left out on purpose: the missing-list test needs a label with no template.
    // WHEEL_CLICK is the exclusive entry and WIN the fading one.
    container.audioCollection = {{AudioLabel::COLLECT, Tiny("TestCoin")},
                                 {AudioLabel::BARRIER, Tiny("TestGate")},
                                 {AudioLabel::WHEEL_CLICK, Tiny("TestTick", true)},
                                 {AudioLabel::WIN, Tiny("TestWin", false, true)}};
    container.sceneAudioCollection = {{"A", 5, Tiny("AmbientA")}, {"B", 6, Tiny("AmbientB")}};
    manager = sw::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    // The manager gets an address, so the container has to outlive its use. AudioFadeTest later
    // swaps the scene list inside this same object and relies on the manager seeing the change.
    manager->SetAudioContainer(&container);
    manager->Initialize();
  }

  /// Live copies under the manager whose name is `name`.
  int Copies(const std::string& name) const {
    int n = 0;
    // The comparison adds 0 or 1 per child. Copies already marked for destruction are skipped, so
    // a replaced sound stops counting before it is really gone.
    for (sw::Transform* child : manager->transform()->children())
      n += child->gameObject()->name() == name && !child->gameObject()->IsMarkedForDestroy();
    return n;
  }
  // Asks the mixer rather than the sound, which proves that a volume change got as far as the
  // playing voice.
  static float VoiceVolume(SoundElement* e) { return sw::Audio::mixer().Volume(e->sound->voice()); }

  AudioContainerSettings container;
  // Owned by its game object, so the fixture never deletes it.
  AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, RepeatedCommonLabelRestartsOneCopyAnotherLabelCutsIt) {
  manager->PlayAudioSoundByLabel(AudioLabel::COLLECT);
  SoundElement* coin = manager->CurrentSoundTrack()->AudioElement();
  ASSERT_NE(coin, nullptr);
  // The handle is copied before the second play. The same element with a different generation then
  // means a restart, not a new copy.
  sw::VoiceHandle first = coin->sound->voice();
  manager->PlayAudioSoundByLabel(AudioLabel::COLLECT);
  EXPECT_EQ(manager->CurrentSoundTrack()->AudioElement(), coin);
  EXPECT_NE(coin->sound->voice().generation, first.generation) << "restarted from the beginning";
  EXPECT_TRUE(coin->sound->isPlaying());
  EXPECT_EQ(Copies("TestCoin"), 1);

  // The Ref turns false once the element is destroyed, whereas the raw coin pointer must not be
  // used after the Step below.
  sw::Ref<SoundElement> coinRef = coin;
  manager->PlayAudioSoundByLabel(AudioLabel::BARRIER);
  Step();
  EXPECT_FALSE(coinRef) << "the coin copy is destroyed";
  EXPECT_EQ(Copies("TestGate"), 1);
  EXPECT_TRUE(manager->CurrentSoundTrack()->IsTrackEqual(AudioLabel::BARRIER));
}

TEST_F(AudioManagerTest, ExclusiveLabelKeepsOneNamedCopyAndRestartsIt) {
  for (int i = 0; i < 10; ++i) manager->PlayAudioSoundByLabel(AudioLabel::WHEEL_CLICK);
  // An exclusive copy is named by its label followed by the template name: WHEEL_CLICK plus
  // TestTick.
  EXPECT_EQ(Copies("WHEEL_CLICKTestTick"), 1);
  ASSERT_EQ(manager->CurrentSounds().size(), 1u);
  EXPECT_FALSE(manager->CurrentSoundTrack()) << "exclusive sounds leave the common slot alone";

  manager->PlayAudioSoundByLabel(AudioLabel::COLLECT);
  manager->PlayAudioSoundByLabel(AudioLabel::BARRIER);
  Step();
  EXPECT_EQ(Copies("WHEEL_CLICKTestTick"), 1) << "common sounds never cut an exclusive one";
}

TEST_F(AudioManagerTest, MuteAndVolumeReachEveryLiveSoundAtOnce) {
  manager->PlayAudioSoundByLabel(AudioLabel::COLLECT);
  manager->PlayAudioSoundByLabel(AudioLabel::WHEEL_CLICK);
  SoundElement* common = manager->CurrentSoundTrack()->AudioElement();
  SoundElement* exclusive = manager->CurrentSounds().at(AudioLabel::WHEEL_CLICK).AudioElement();
  EXPECT_FLOAT_EQ(VoiceVolume(common), 1.0f);

  std::vector<float> raised;
  auto c = manager->OnVolumeChanged.Subscribe([&](float v) { raised.push_back(v); });
  manager->ToggleIsAudioMute();
  EXPECT_TRUE(manager->IsAudioMute());
  EXPECT_FLOAT_EQ(VoiceVolume(common), 0.0f);
  EXPECT_FLOAT_EQ(VoiceVolume(exclusive), 0.0f);
  manager->PlayAudioSoundByLabel(AudioLabel::BARRIER);
  EXPECT_FLOAT_EQ(VoiceVolume(manager->CurrentSoundTrack()->AudioElement()), 0.0f) << "new sounds start muted";

  manager->SetAudioMute(false);
  // Only the exclusive sound is read again, since BARRIER has replaced the copy that common points
  // to.
  EXPECT_FLOAT_EQ(VoiceVolume(exclusive), 1.0f);
  // Exactly two events: 0 from the mute and 1 from the unmute. Playing BARRIER in between raises
  // none.
  EXPECT_EQ(raised, (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(AudioManagerTest, VolumeIsClampedToTheUnitRange) {
  struct Case {
    float in, stored;
  };
  // One value above the range, one below and one inside, which must pass through unchanged.
  for (Case c : {Case{1.7f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.35f, 0.35f}}) {
    // Starts outside the unit range, so an event that is never raised cannot pass for a valid
    // volume.
    float raised = -1;
    auto conn = manager->OnVolumeChanged.Subscribe([&](float v) { raised = v; });
    manager->SetVolume(c.in);
    EXPECT_FLOAT_EQ(manager->Volume(), c.stored) << c.in;
    EXPECT_FLOAT_EQ(raised, c.stored) << c.in;
  }
}

TEST_F(AudioManagerTest, FadingSoundRisesFromSilenceToTheVolume) {
  manager->PlayAudioSoundByLabel(AudioLabel::WIN);
  SoundElement* win = manager->CurrentSoundTrack()->AudioElement();
  EXPECT_FLOAT_EQ(win->sound->volume(), 0.0f);
  // Halfway up, the bounds are wide so that the test does not depend on exact frame timing. By 1.1
  // seconds in total the fade must be complete.
  StepSeconds(0.5);
  EXPECT_GT(win->sound->volume(), 0.2f);
  EXPECT_LT(win->sound->volume(), 0.8f);
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(win->sound->volume(), 1.0f);

  sw::Ref<SoundElement> ref = win;
  manager->PlayAudioSoundByLabel(AudioLabel::COLLECT);
  StepSeconds(0.5);
  EXPECT_TRUE(ref) << "a fading copy stays while it fades out";
  StepSeconds(0.6);
  EXPECT_FALSE(ref);
}

TEST_F(AudioManagerTest, AmbientTrackChangesWithTheSceneAndOnlyThen) {
  manager->PlayAmbientSoundBySceneId(5);
  SoundElement* a = manager->CurrentAmbientTrack()->AudioElement();
  sw::VoiceHandle voice = a->sound->voice();
  manager->PlayAmbientSoundBySceneId(5);
  EXPECT_EQ(manager->CurrentAmbientTrack()->AudioElement(), a);
  EXPECT_EQ(a->sound->voice().generation, voice.generation) << "no restart for the same scene";

  manager->PlayAmbientSoundBySceneId(9);  // no entry: the old track plays on
  EXPECT_TRUE(manager->CurrentAmbientTrack()->IsTrackEqual(5));

  manager->PlayAmbientSoundBySceneId(6);
  Step();
  EXPECT_TRUE(manager->CurrentAmbientTrack()->IsTrackEqual(6));
  EXPECT_EQ(Copies("AmbientA"), 0);
  EXPECT_EQ(Copies("AmbientB"), 1);
}

TEST_F(AudioManagerTest, MissingListsAreReportedAndPlayNothing) {
  AudioContainerSettings missing;
  // This flag alone selects the error path; the container holds no entries either.
  missing.listsMissing = true;
  manager->SetAudioContainer(&missing);
  sw::ScopedLogCapture capture;
  manager->PlayAudioSoundByLabel(AudioLabel::COLLECT);
  manager->PlayAmbientSoundBySceneId(5);
  EXPECT_TRUE(capture.Contains("Brak elementow dzwiekow podpietych!"));
  EXPECT_TRUE(capture.Contains("<color=#FF0000>Brak elementow dzwiekow podpietych do kolekcji scen</color>"));
  EXPECT_EQ(manager->transform()->children().size(), 0u);

  // Switches back to the fixture's container, so the manager no longer points at the local one
  // when the test body ends.
  manager->SetAudioContainer(&container);
  manager->PlayAudioSoundByLabel(AudioLabel::PUNCH);  // a label without a template
  EXPECT_EQ(manager->transform()->children().size(), 0u);
}

TEST_F(AudioManagerTest, TriggersPlayOnClickAndOnEnableWhileTheManagerExists) {
  sw::GameObject* button = sw::GameObject::Create("Button");
  auto* click = button->AddComponent<sw::Button>();
  auto* trigger = button->AddComponent<UIButtonAudioTrigger>();
  trigger->label = AudioLabel::COLLECT;
  click->Click();
  EXPECT_EQ(Copies("TestCoin"), 1);
  trigger->SetEnabled(false);
  // Puts a different label in the common slot. If the disabled trigger still reacted, COLLECT
  // would replace it and the check would fail.
  manager->PlayAudioSoundByLabel(AudioLabel::BARRIER);
  click->Click();
  EXPECT_TRUE(manager->CurrentSoundTrack()->IsTrackEqual(AudioLabel::BARRIER)) << "a disabled trigger is deaf";

  sw::GameObject* panel = sw::GameObject::Create("Panel");
  // The panel is inactive while the trigger is added, so the label is already set when the first
  // enable comes.
  panel->SetActive(false);
  panel->AddComponent<UIOnEnableAudioTrigger>()->label = AudioLabel::WHEEL_CLICK;
  panel->SetActive(true);
  ASSERT_EQ(manager->CurrentSounds().size(), 1u);
  SoundElement* tick = manager->CurrentSounds().at(AudioLabel::WHEEL_CLICK).AudioElement();
  ASSERT_NE(tick, nullptr);
  const sw::VoiceHandle firstPlay = tick->sound->voice();
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(Copies("WHEEL_CLICKTestTick"), 1);
  EXPECT_EQ(manager->CurrentSounds().size(), 1u);
  EXPECT_EQ(manager->CurrentSounds().at(AudioLabel::WHEEL_CLICK).AudioElement(), tick);
  EXPECT_NE(tick->sound->voice().generation, firstPlay.generation) << "the second enable plays the sound again";
  EXPECT_TRUE(tick->sound->isPlaying());

  sw::DestroyImmediate(manager->gameObject());
  ASSERT_EQ(AudioManager::Instance(), nullptr);
  // Taken after the manager is gone and used as a baseline, so the check does not assume that the
  // mixer is empty.
  const int voices = sw::Audio::mixer().ActiveVoices();
  // Without this the click would prove nothing, as the trigger was disabled earlier.
  trigger->SetEnabled(true);
  click->Click();  // no manager: nothing plays, nothing is made
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(AudioManager::Instance(), nullptr);
  EXPECT_EQ(sw::FindObjectOfType<SoundElement>(true), nullptr);
  EXPECT_EQ(sw::Audio::mixer().ActiveVoices(), voices);
}

// A fade runs toward the volume of the moment: a mute while a sound fades in
// silences it at once and for good, an unmute lets the fade bring it up, a
// lower volume is where the fade ends. For a common sound and the ambient
// track alike (the ambient loop fades in on entering a scene).
struct FadeCase {
  const char* name;
  bool startMuted;
  enum Action { Mute, Unmute, HalfVolume } action;
  // Inclusive bounds, read 0.4 seconds into the fade with no step after the action, so the new
  // volume must apply at once.
  float lowAfterAction, highAfterAction;  // the volume just after the action
  float end;                              // and once every fade is over
};
// GoogleTest finds this overload by argument type and prints the case name instead of raw bytes.
void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class AudioFadeTest : public AudioManagerTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(AudioFadeTest, FadeInRunsTowardTheCurrentVolume) {
  const FadeCase& c = GetParam();
  // The fixture's own scenes do not fade, so a fading one takes their place.
  container.sceneAudioCollection = {{"Fading", 7, Tiny("AmbientFade", false, true)}};
  for (bool ambient : {false, true}) {
    SCOPED_TRACE(ambient ? "ambient track" : "common sound");
    // Both rounds share one manager. Without this reset the mute case would begin its second round
    // already muted.
    manager->SetAudioMute(c.startMuted);
    SoundElement* element = nullptr;
    if (ambient) {
      manager->PlayAmbientSoundBySceneId(7);
      element = manager->CurrentAmbientTrack()->AudioElement();
    } else {
      manager->PlayAudioSoundByLabel(AudioLabel::WIN);
      element = manager->CurrentSoundTrack()->AudioElement();
    }
    ASSERT_NE(element, nullptr);
    EXPECT_FLOAT_EQ(element->sound->volume(), 0.0f) << "a fade starts from silence";
    StepSeconds(0.4);
    switch (c.action) {
      case FadeCase::Mute:
        manager->SetAudioMute(true);
        break;
      case FadeCase::Unmute:
        manager->SetAudioMute(false);
        break;
      case FadeCase::HalfVolume:
        manager->SetVolume(0.5f);
        break;
    }
    EXPECT_GE(element->sound->volume(), c.lowAfterAction);
    EXPECT_LE(element->sound->volume(), c.highAfterAction);
    StepSeconds(0.3);
    // At 0.7 seconds the fade is still running, and its progress must not lift a muted sound.
    if (c.end == 0.0f) { EXPECT_FLOAT_EQ(element->sound->volume(), 0.0f) << "still silent while the fade goes on"; }
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(element->sound->volume(), c.end);
    // The fade level is separate from the volume: it reaches 1 even in the muted case, where the
    // audible result stays 0.
    EXPECT_FLOAT_EQ(element->FadeLevel(), 1.0f) << "the fade itself has ended";
  }
}

INSTANTIATE_TEST_SUITE_P(Switches, AudioFadeTest,
                         ::testing::Values(FadeCase{"MuteMidFade", false, FadeCase::Mute, 0.0f, 0.0f, 0.0f},
                                           FadeCase{"UnmuteMidFade", true, FadeCase::Unmute, 0.3f, 0.5f, 1.0f},
                                           FadeCase{"HalfVolumeMidFade", false, FadeCase::HalfVolume, 0.15f, 0.25f,
                                                    0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A fade-out ends silent whatever the volume does meanwhile, and a mute
// during it stays a mute when the sound plays again.
TEST_F(AudioManagerTest, FadeOutEndsSilentAndMuteWinsOverTheNextFadeIn) {
  manager->PlayAudioSoundByLabel(AudioLabel::WIN);
  SoundElement* win = manager->CurrentSoundTrack()->AudioElement();
  StepSeconds(1.1);
  ASSERT_FLOAT_EQ(win->sound->volume(), 1.0f);
  // Stopped directly rather than by playing another label, so the element stays usable and can be
  // played again below.
  win->StopAudio();
  StepSeconds(0.1);
  manager->SetVolume(1.0f);  // raised while it fades out: the fade-out still wins
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(win->sound->volume(), 0.0f);

  manager->SetAudioMute(true);
  win->PlayOneShotAudio();
  // Longer than the 1.1 seconds that was enough for the first fade-in, so silence here comes from
  // the mute and not from an unfinished fade.
  StepSeconds(1.2);
  EXPECT_FLOAT_EQ(win->sound->volume(), 0.0f);
}

}  // namespace
