#include "app/auto_player.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/command_line.h"
#include "engine/core/game_object.h"
#include "engine/sdk/ad_screen.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/button.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/player_ball.h"
#include "engine/math/bounds.h"
#include "engine/physics/collider.h"
#include "game/obstacles/barrier_obstacle.h"
#include "game/obstacles/player_trigger.h"
#include "game/obstacles/bolt_pickup.h"
#include "game/obstacles/coin_pickup.h"
#include "game/obstacles/moving_barrier_obstacle.h"
#include "game/obstacles/road_hole_obstacle.h"
#include "game/obstacles/spikes_obstacle.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/core/save_load_manager.h"
#include "game/levelflow/game_play_manager.h"
#include "game/player/player_manager.h"
#include "game/rewards/skin_unlock_popup.h"
#include "game/rewards/spin_wheel_pop_up.h"
#include "game/screens/lose_pop_up.h"
#include "game/screens/simple_level_popups.h"
#include "game/screens/start_ui_pop_up_controller.h"
#include "game/screens/win_boost_pop_up_controller.h"
#include "game/screens/win_screen_content.h"

std::string AutoPlayer::Validate(const std::string& strategy) {
  if (strategy.empty() || strategy == "choose" || strategy == "weave" || strategy == "center") return "";
  return "swarmway: unknown autoplay strategy '" + swarmway::Shown(strategy) + "' (known: choose, weave, center)";
}

void AutoPlayer::Awake() {
  if (strategy.empty()) strategy = "choose";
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
  PopUpManager* popups = PopUpManager::Instance();
  PopUpController* popup = popups ? popups->CurrentPopUp() : nullptr;
  ButtonBase* button = nullptr;
  if (auto* simple = dynamic_cast<SimpleLevelPopup*>(popup)) button = simple->MainButton();
  if (auto* start = dynamic_cast<StartUIPopUpController*>(popup)) button = start->PlayButton();
  if (auto* lose = dynamic_cast<LosePopUpController*>(popup)) button = lose->RetryButton();
  // The special skin: continue, or "no thanks" once it shows; the wheel: the free spin, then close.
  if (auto* skin = dynamic_cast<SpecialSkinProgressController*>(popup)) button = skin->MainButton();
  if (auto* wheel = dynamic_cast<SpinWheelPopUpController*>(popup)) button = wheel->MainButton();
  if (auto* win = dynamic_cast<WinBoostPopUpController*>(popup)) {
    // The plain reward once it appears; before that the boosted one when ads are always there.
    button = content::WinScreenNormalButton(*win);
    if ((!button || !button->isActiveAndEnabled()) && sw::sdk::Sdk::adsMode() == sw::sdk::AdsMode::Ready)
      button = content::WinScreenBoostButton(*win);
  }
  // Any other popup: its Enter button (the ten-level reward's OK).
  if (!button && popup) button = popup->defaultButton.Get();
  if (!button || !button->isActiveAndEnabled()) {
    popupSeenFrames_ = 0;
    return false;
  }
  // Look at the popup for a moment, as a player would, before pressing.
  if (++popupSeenFrames_ < kReadFrames) return false;
  popupSeenFrames_ = 0;
  auto* rect = button->gameObject()->GetComponent<sw::RectTransform>();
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

// An ad covers the game: a player waits for the close button and taps it.
bool AutoPlayer::HandleOpenAd() {
  sw::sdk::AdScreen* ad = sw::FindObjectOfType<sw::sdk::AdScreen>();
  if (!ad) return false;
  if (holding_) {
    input_.Release();
    holding_ = false;
  }
  sw::Button* close = ad->closeButton();
  if (!ad->canClose() || !close || !close->isActiveAndEnabled()) return true;
  auto* rect = close->gameObject()->GetComponent<sw::RectTransform>();
  if (!rect) return true;
  sw::Vector2 corners[4];
  rect->GetWorldCorners(corners);
  sw::Log::Info("[AUTOPLAY] closing the ad");
  input_.Press((corners[0] + corners[2]) * 0.5f);
  input_.Release();
  tapCooldown_ = 30;  // the ad goes at the end of the frame; never a double tap
  return true;
}

void AutoPlayer::Update() {
  Subscribe();
  ++frame_;
  if (tapCooldown_ == 0 && HandleOpenAd()) return;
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
  if (strategy == "choose") {
    if (PlayerBall* ball = players->CurrentPlayer()) SteerTowardGates(ball);
    return;
  }
  // A finger low on the screen sweeping across about 60 % of its width.
  float w = static_cast<float>(sw::Screen::width());
  Hold({w * (0.5f + 0.3f * std::sin(frame_ * 0.04f)), sw::Screen::height() * 0.2f});
}

void AutoPlayer::Hold(sw::Vector2 finger) {
  if (!holding_) {
    input_.Press(finger);
    holding_ = true;
  } else {
    input_.MoveTo(finger);
  }
  finger_ = finger;
}

namespace {

// Where things lie from the crowd's point of view: `ahead` along the run,
// `side` across the road, both in metres from the ball.
struct RoadFrame {
  sw::Vector3 origin, run, side;
  float Ahead(sw::Vector3 p) const { return sw::Vector3::Dot(p - origin, run); }
  float Side(sw::Vector3 p) const { return sw::Vector3::Dot(p - origin, side); }
};

// The side interval an object's trigger covers.
bool SideSpan(const RoadFrame& frame, const sw::Component& object, float& from, float& to, float& ahead) {
  const sw::Collider* collider = object.gameObject()->GetComponentInChildren<sw::Collider>();
  if (!collider) return false;
  const sw::Bounds b = collider->bounds();
  from = 1e9f, to = -1e9f, ahead = 1e9f;
  for (float x : {b.min().x, b.max().x})
    for (float z : {b.min().z, b.max().z}) {
      const sw::Vector3 corner{x, 0.0f, z};
      from = std::min(from, frame.Side(corner));
      to = std::max(to, frame.Side(corner));
      ahead = std::min(ahead, frame.Ahead(corner));
    }
  return true;
}

// Every road object still live, sorted into what the crowd takes (gates),
// avoids (hazards) and picks up (coins and bolts), in one pass over the scene.
struct RoadObjects {
  std::vector<BarrierObstacle*> gates;
  std::vector<const sw::Component*> hazards, coins;
};
RoadObjects FindRoadObjects() {
  std::vector<PlayerTrigger*> triggers;
  sw::FindObjectsOfType(triggers);
  RoadObjects found;
  for (PlayerTrigger* t : triggers) {
    if (auto* gate = dynamic_cast<BarrierObstacle*>(t)) {
      found.gates.push_back(gate);
    } else if (!t->IsInteractable()) {
      continue;
    } else if (dynamic_cast<SpikesObstacle*>(t) || dynamic_cast<RoadHoleObstacle*>(t) ||
               dynamic_cast<MovingBarrierObstacle*>(t)) {
      found.hazards.push_back(t);
    } else if (dynamic_cast<CoinPickup*>(t) || dynamic_cast<BoltPickup*>(t)) {
      found.coins.push_back(t);
    }
  }
  return found;
}

// The side offset the crowd should run at: into the gate of the next row
// that leaves it biggest, around spikes, holes and sliding bars close ahead,
// over coins when nothing else matters.
float PlanSide(const PlayerBall& ball, float crowdSide) {
  const RoadFrame frame{ball.transform()->position(), -ball.ForwardDirection(), ball.SideAxis()};
  const float margin = 0.4f + 0.3f * std::sqrt(static_cast<float>(std::max(ball.BallsAmmount(), 1)));
  const RoadObjects objects = FindRoadObjects();
  const std::vector<BarrierObstacle*>& gates = objects.gates;
  float nearestRow = 60.0f;
  for (const BarrierObstacle* gate : gates)
    if (gate->IsInteractable() && frame.Ahead(gate->transform()->position()) > 0.0f)
      nearestRow = std::min(nearestRow, frame.Ahead(gate->transform()->position()));
  const std::vector<const sw::Component*>& hazards = objects.hazards;
  const std::vector<const sw::Component*>& coins = objects.coins;

  float best = crowdSide, bestScore = -1e30f;
  for (float side = -4.0f; side <= 4.0f; side += 0.25f) {
    float score = -std::fabs(side - crowdSide) * 0.5f;  // no needless swerves
    for (const BarrierObstacle* gate : gates) {
      float from, to, ahead;
      if (!gate->IsInteractable() || !SideSpan(frame, *gate, from, to, ahead)) continue;
      if (ahead < -0.5f || ahead > nearestRow + 2.0f || side < from || side > to) continue;
      score += 100.0f * BarrierObstacle::TargetCount(gate->TypeOfOperation(), gate->Value(), ball.BallsAmmount());
    }
    for (const sw::Component* hazard : hazards) {
      float from, to, ahead;
      if (!SideSpan(frame, *hazard, from, to, ahead) || ahead > 22.0f || ahead < -2.0f) continue;
      if (side > from - margin && side < to + margin) score -= 1e7f;
    }
    for (const sw::Component* coin : coins) {
      float from, to, ahead;
      if (!SideSpan(frame, *coin, from, to, ahead) || ahead > 25.0f || ahead < 0.0f) continue;
      if (side > from - margin && side < to + margin) score += 20.0f;
    }
    if (score > bestScore) bestScore = score, best = side;
  }
  return best;
}

}  // namespace

void AutoPlayer::SteerTowardGates(PlayerBall* ball) {
  const float w = static_cast<float>(sw::Screen::width());
  const float low = sw::Screen::height() * 0.2f;
  sw::Camera* camera = sw::Camera::main();
  NewRadialGroupDisplayer* crowd = ball->GroupDisplayer();
  if (!camera || !crowd || !crowd->Parent()) return Hold({w * 0.5f, low});
  const sw::Vector3 centre = crowd->Parent()->position();
  const float crowdSide = sw::Vector3::Dot(centre - ball->transform()->position(), ball->SideAxis());
  const sw::Vector3 target = ball->transform()->position() + ball->SideAxis() * PlanSide(*ball, crowdSide);
  const float error = camera->WorldToScreenPoint(target).x - camera->WorldToScreenPoint(centre).x;
  // A hand moves a few pixels a frame; at the screen's edge it lifts and starts again.
  const float step = std::clamp(error * 0.1f, -0.01f * w, 0.01f * w);
  sw::Vector2 finger = holding_ ? finger_ : sw::Vector2{w * 0.5f, low};
  finger.x += step;
  if (finger.x < 0.05f * w || finger.x > 0.95f * w) {
    // Lifted for a frame: a release and a press in one frame are no press at all.
    input_.Release();
    holding_ = false;
    return;
  }
  Hold(finger);
}
