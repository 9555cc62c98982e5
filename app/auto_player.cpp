#include "app/auto_player.h"

#include <cmath>

#include "app/command_line.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/core/save_load_manager.h"
#include "game/levelflow/game_play_manager.h"
#include "game/player/player_manager.h"
#include "game/screens/simple_level_popups.h"

std::string AutoPlayer::Validate(const std::string& strategy) {
  if (strategy.empty() || strategy == "weave" || strategy == "center") return "";
  return "swarmway: unknown autoplay strategy '" + swarmway::Shown(strategy) + "' (known: weave, center)";
}

void AutoPlayer::Awake() {
  if (strategy.empty()) strategy = "weave";
  sw::Input::SetSource(&input_);
}

void AutoPlayer::OnEnable() { Subscribe(); }

void AutoPlayer::OnDisable() {
  success_.Disconnect();
  failed_.Disconnect();
  saved_.Disconnect();
  subscribed_ = false;
  if (sw::Input::source() == &input_) sw::Input::SetSource(nullptr);
}

std::string AutoPlayer::WalletSummary() {
  PlayerManager* player = PlayerManager::Instance();
  if (!player) return "no wallet";
  const PlayerWallet& wallet = player->Wallet();
  return "completed=" + std::to_string(wallet.CompletedLvls().size()) + " level=" +
         std::to_string(wallet.CurrentLvlNo()) + " coins=" + std::to_string(wallet.Coins());
}

void AutoPlayer::Subscribe() {
  if (subscribed_) return;
  GamePlayManager* flow = GamePlayManager::Instance();
  SaveLoadManager* saves = SaveLoadManager::Instance();
  if (!flow || !saves) return;
  saved_ = saves->OnSaveCompleted.Subscribe([] { sw::Log::Info("[AUTOPLAY] saved: " + WalletSummary()); });
  success_ = flow->OnLvlSuccess.Subscribe([this](int) {
    ++won_;
    Finished();
  });
  failed_ = flow->OnLvlFailed.Subscribe([this] {
    ++lost_;
    Finished();
  });
  subscribed_ = true;
}

void AutoPlayer::Finished() {
  sw::Log::Info("[AUTOPLAY] level finished: " + std::to_string(won_) + " won, " + std::to_string(lost_) + " lost");
  if (levelsToPlay > 0 && won_ + lost_ >= levelsToPlay) sw::Application::Quit();
}

// Presses the button of an open level popup, as a finger would.
bool AutoPlayer::TapOpenPopup() {
  SimpleLevelPopup* popup = sw::FindObjectOfType<SimpleLevelPopup>();
  if (!popup || !popup->button) {
    popupSeenFrames_ = 0;
    return false;
  }
  // Look at the popup for a moment, as a player would, before pressing.
  if (++popupSeenFrames_ < kReadFrames) return false;
  popupSeenFrames_ = 0;
  auto* rect = popup->button->gameObject()->GetComponent<sw::RectTransform>();
  if (!rect) return false;
  sw::Vector2 corners[4];
  rect->GetWorldCorners(corners);
  sw::Vector2 centre = (corners[0] + corners[2]) * 0.5f;
  sw::Log::Info("[AUTOPLAY] pressing the button of " + popup->gameObject()->name());
  input_.Press(centre);
  input_.Release();
  tapCooldown_ = 30;  // half a second: let the popup close and the next one appear
  return true;
}

void AutoPlayer::Update() {
  Subscribe();
  ++frame_;
  if (PlayerManager* player = PlayerManager::Instance(); !loadReported_ && player && player->IsLoaded()) {
    loadReported_ = true;
    sw::Log::Info("[AUTOPLAY] loaded: " + WalletSummary());
  }
  if (tapCooldown_ > 0) {
    --tapCooldown_;
    return;
  }
  PlayerManager* players = PlayerManager::Instance();
  bool running = players && players->IsGameStarted();
  if (!running) {
    if (holding_) {
      input_.Release();
      holding_ = false;
    }
    TapOpenPopup();
    return;
  }
  if (strategy == "center") return;
  // A finger low on the screen sweeping across about 60 % of its width.
  float w = static_cast<float>(sw::Screen::width());
  sw::Vector2 finger{w * (0.5f + 0.3f * std::sin(frame_ * 0.04f)), sw::Screen::height() * 0.2f};
  if (!holding_) {
    input_.Press(finger);
    holding_ = true;
  } else {
    input_.MoveTo(finger);
  }
}
