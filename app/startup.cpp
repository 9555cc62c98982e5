#include "app/startup.h"

#include "app/game_report.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "app/auto_player.h"
#include "app/replay.h"
#include "app/startup_cheats.h"
#include "app/stats_overlay.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/desktop_input.h"
#include "engine/math/random.h"
#include "engine/routines/routine.h"
#include "engine/sdk/sdk.h"
#include "engine/showcase/demo_scene.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_system.h"
#include "game/content/game_content.h"
#include "game/crowd/player_ball.h"
#include "game/localization/language_manager.h"
#include "game/player/player_manager.h"

namespace swarmway {

namespace {

bool MakeParentFolder(const std::string& flag, const std::string& file) {
  if (file.empty()) return true;
  // Only a regular file (or none yet) is written: a link, a device or a
  // pipe named there is refused before the run starts.
  if (std::string why; !IsWritableOutputPath(file, &why)) {
    std::fprintf(stderr, "swarmway: %s %s: %s\n", flag.c_str(), Shown(file).c_str(), why.c_str());
    return false;
  }
  std::filesystem::path parent = std::filesystem::path(file).parent_path();
  if (parent.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(parent, ec);
  if (!ec && std::filesystem::is_directory(parent, ec)) return true;
  std::fprintf(stderr, "swarmway: %s %s: its folder cannot be made: %s\n", flag.c_str(), Shown(file).c_str(),
               ec ? ec.message().c_str() : "a file of that name is in the way");
  return false;
}

StatsOverlay* AddStatsOverlay(const Options& options, RunMode mode) {
#if defined(SWARMWAY_DEBUG)
  const bool available = true;
#else
  // The page has no command line: there it is always there, behind F3 or a
  // long press in a corner.
  const bool available = options.stats || mode == RunMode::Browser;
#endif
  if (!available) return nullptr;
  StatsOverlay* overlay = StatsOverlay::Create(options.stats);
  overlay->crowdSize = [] {
    PlayerManager* players = PlayerManager::Instance();
    PlayerBall* ball = players ? players->CurrentPlayer() : nullptr;
    return ball ? ball->BallsAmmount() : -1;
  };
  return overlay;
}

}  // namespace

ParseResult ReadCommandLine(const std::vector<std::string>& args) {
  ParseResult parsed = ParseCommandLine(args);
  if (parsed.error.empty() && !parsed.options.help) parsed.error = CheckFlags(parsed.options);
  return parsed;
}

std::string CheckFlags(const Options& o) {
  if (Given(o, "--autoplay-input") && !o.autoplay) return "swarmway: --autoplay-input only works with --autoplay";
  if (o.check && o.replay.empty()) return "swarmway: --check only works with --replay";
  if (!o.replay.empty())
    for (const std::string& flag : o.given)
      if (ARecordingHolds(flag)) return "swarmway: " + flag + " cannot be given with --replay: the recording holds it";
  if (!o.record.empty() && o.demo) return "swarmway: --record records the game, not --demo";
  if (o.autoplay)
    if (std::string bad = AutoPlayer::Validate(o.autoplayStrategy); !bad.empty()) return bad;
  if (o.levels > 0 && !o.autoplay) return "swarmway: --levels only works with --autoplay";
  // A recording holds no crowd size: its replay would play another game.
  if (o.crowd > 0 && (!o.record.empty() || !o.replay.empty()))
    return "swarmway: --crowd cannot be given with --record or --replay";
  return ValidateCheats(o.cheats);
}

bool MakeOutputFolders(const Options& options) {
  return MakeParentFolder("--report", options.report) && MakeParentFolder("--screenshot", options.screenshot) &&
         MakeParentFolder("--record", options.record);
}

uint64_t SystemSeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

uint64_t GameSeed(const Options& options) { return options.seedGiven ? options.seed : SystemSeed(); }

uint64_t GuidSeed(RunMode mode, const Options& options, const RunSession* session) {
  // A replay draws the recording's GUIDs, or its members wear other skins
  // than the recorded run's and its checkpoints differ.
  if (session && session->replaying()) return session->guidSeed();
  switch (mode) {
    case RunMode::Window:
    case RunMode::Browser:
      return SystemSeed();
    case RunMode::NoDisplay:
    case RunMode::Headless:
      break;
  }
  // Headless runs are made to be replayed: with --seed both streams follow it.
  return GameSeed(options);
}

uint64_t StartEngine(const Options& options) {
  sw::EngineConfig config;
  config.headless = true;  // a window or a page's canvas sets up its own once it is open
  config.seed = GameSeed(options);
  sw::Engine::Get().Reset(config);
  sw::Routines::Install();
  sw::Tweens::Install();
  if (sw::sdk::AdsMode mode; sw::sdk::ParseAdsMode(options.ads, mode)) sw::sdk::Sdk::SetAdsMode(mode);
  return config.seed;
}

uint64_t SeedGuidStream(RunMode mode, const Options& options, const RunSession* session) {
  const uint64_t seed = GuidSeed(mode, options, session);
  sw::GuidSource::Get().SetSeed(seed);
  return seed;
}

void AnnounceSeed(RunMode mode, uint64_t seed) {
  const std::string text = std::to_string(seed);
  switch (mode) {
    case RunMode::Window:
      sw::Log::Info("[APP] seed " + text + " (the same roads again: --seed " + text + ")");
      break;
    case RunMode::Browser:
      sw::Log::Info("[APP] seed " + text);
      break;
    case RunMode::NoDisplay:
    case RunMode::Headless:
      break;  // the report line says it
  }
}

void KeepSteeringOffTheUI(sw::DesktopInput& input) {
  input.SetPressAllowedQuery([](sw::Vector2 point) {
    sw::UiSystem* ui = sw::UiSystem::Instance();
    return !ui || !ui->Raycast(point);
  });
}

StatsOverlay* StartScene(const Options& options, RunMode mode, const AutoplayHands& hands) {
  StatsOverlay* overlay = AddStatsOverlay(options, mode);
  if (options.demo) {
    sw::BuildDemoScene();
    return overlay;
  }
  // --lang is for this run only: the language manager uses it instead of the saved one.
  if (!options.lang.empty()) LanguageManager::SetLaunchLanguage(LanguageFromName(options.lang));
  content::RegisterGameContent();
  if (options.crowd > 0) HoldDevelopmentCrowd(options.crowd);
  sw::SceneManager::LoadScene(options.scene == "game" ? content::kGameSceneIndex : content::kPreloaderSceneIndex);
  ScheduleStartupCheats(options.cheats);
  if (!options.autoplay) return overlay;
  sw::GameObject* go = sw::GameObject::Create("AutoPlayer");
  sw::DontDestroyOnLoad(go);
  auto* player = go->AddComponent<AutoPlayer>();
  player->strategy = AutoPlayer::Canonical(options.autoplayStrategy);
  player->levelsToPlay = options.levels;
  player->seed = sw::Random::Get().Seed();
  if (options.autoplayInput == "keys") {
    player->hands = AutoPlayer::Hands::Keys;
    if (hands) hands(*player);
  }
  return overlay;
}

}  // namespace swarmway
