#include "app/auto_player.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/command_line.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/sdk/ad_screen.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/core/save_load_manager.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/new_radial_group_object.h"
#include "game/crowd/player_ball.h"
#include "game/finales/boss_end_segment.h"
#include "game/finales/wall_end_segment.h"
#include "game/levelflow/game_play_manager.h"
#include "game/obstacles/barricade_obstacle.h"
#include "game/obstacles/barrier_obstacle.h"
#include "game/obstacles/bolt_pickup.h"
#include "game/obstacles/button_obstacle.h"
#include "game/obstacles/coin_pickup.h"
#include "game/obstacles/moving_barrier_obstacle.h"
#include "game/obstacles/player_trigger.h"
#include "game/obstacles/road_hole_obstacle.h"
#include "game/obstacles/spikes_obstacle.h"
#include "game/player/player_manager.h"
#include "game/rewards/skin_unlock_popup.h"
#include "game/rewards/spin_wheel_pop_up.h"
#include "game/road/end_segment.h"
#include "game/road/road.h"
#include "game/road/road_manager.h"
#include "game/screens/lose_pop_up.h"
#include "game/screens/simple_level_popups.h"
#include "game/screens/start_ui_pop_up_controller.h"
#include "game/screens/start_ui_pop_up_model.h"
#include "game/screens/start_ui_pop_up_view.h"
#include "game/screens/win_boost_pop_up_controller.h"
#include "game/screens/win_screen_content.h"

std::string AutoPlayer::Canonical(const std::string& strategy) {
  if (strategy.empty() || strategy == "choose") return "greedy";
  if (strategy == "center") return "idle";
  return strategy;
}

std::string AutoPlayer::Validate(const std::string& strategy) {
  const std::string name = Canonical(strategy);
  if (name == "greedy" || name == "random" || name == "idle" || name == "weave") return "";
  return "swarmway: unknown autoplay strategy '" + swarmway::Shown(strategy) +
         "' (known: greedy, random, idle, weave)";
}

// At the first frame: the fields are set by then (Awake runs inside AddComponent).
void AutoPlayer::Begin() {
  if (begun_) return;
  begun_ = true;
  strategy = Canonical(strategy);
  // A seed of its own: the wandering finger draws nothing from the game's stream.
  random_.SetSeed(seed ^ 0xa5a5f00dull);
  // With the keys the game keeps its own input layer; the keys reach it there.
  if (hands == Hands::Pointer) sw::Input::SetSource(&input_);
}

void AutoPlayer::OnEnable() { Subscribe(); }

void AutoPlayer::OnDisable() {
  success_.Disconnect();
  failed_.Disconnect();
  failDetail_.Disconnect();
  started_.Disconnect();
  saved_.Disconnect();
  coins_.Disconnect();
  subscribed_ = false;
  walletSubscribed_ = false;
  if (sw::Input::source() == &input_) sw::Input::SetSource(nullptr);
}

std::string AutoPlayer::WalletSummary() {
  PlayerManager* player = PlayerManager::Instance();
  if (!player) return "no wallet";
  const PlayerWallet& wallet = player->Wallet();
  return "completed=" + std::to_string(wallet.CompletedLvls().size()) + " level=" +
         std::to_string(wallet.CurrentLvlNo()) + " coins=" + std::to_string(wallet.Coins()) +
         " upgrades=" + std::to_string(wallet.StartUnitsLvl() + wallet.IncomeLvl());
}

void AutoPlayer::Subscribe() {
  if (subscribed_) return;
  GamePlayManager* flow = GamePlayManager::Instance();
  SaveLoadManager* saves = SaveLoadManager::Instance();
  if (!flow || !saves) return;
  saved_ = saves->OnSaveCompleted.Subscribe([] { sw::Log::Info("[AUTOPLAY] saved: " + WalletSummary()); });
  started_ = flow->OnGameStart.Subscribe([this] { OnLevelStarted(); });
  success_ = flow->OnLvlSuccess.Subscribe([this](int walls) { OnLevelEnded(true, walls); });
  failDetail_ = flow->OnLvlFailDetail.Subscribe([this](const std::string& place) { failPlace_ = place; });
  failed_ = flow->OnLvlFailed.Subscribe([this] { OnLevelEnded(false, 0); });
  subscribed_ = true;
}

// The wallet as loaded is where the record starts; every change after it
// is a pickup (during a run), a purchase (a payment) or a reward.
void AutoPlayer::SubscribeWallet() {
  if (walletSubscribed_) return;
  PlayerManager* player = PlayerManager::Instance();
  if (!player || !player->IsLoaded()) return;
  PlayerWallet& wallet = player->Wallet();
  lastCoins_ = wallet.Coins();
  if (initialCoins_ < 0) {
    initialCoins_ = lastCoins_;
    beforeFirst_.coinsBefore = beforeFirst_.coinsAfter = lastCoins_;
  }
  coins_ = wallet.OnCoinsChange.Subscribe([this](int balance) { OnCoinsChanged(balance); });
  walletSubscribed_ = true;
}

void AutoPlayer::OnCoinsChanged(int balance) {
  const int delta = balance - lastCoins_;
  lastCoins_ = balance;
  swarmway::PlayedLevel& cycle = levels_.empty() ? beforeFirst_ : levels_.back();
  cycle.coinsAfter = balance;
  if (delta < 0) {
    cycle.purchases -= delta;
    if (pendingPurchase_ > 0) {
      if (-delta != pendingPurchase_)
        sw::Log::Warning("[AUTOPLAY] the upgrade cost " + std::to_string(-delta) + " coins, its price said " +
                         std::to_string(pendingPurchase_));
      ++upgradesBought_;
      ++cycle.upgrades;
      pendingPurchase_ = 0;
    }
  } else if (PlayerManager* players = PlayerManager::Instance(); players && players->IsGameStarted()) {
    cycle.pickups += delta;
  } else {
    cycle.rewards += delta;
  }
}

void AutoPlayer::OnLevelStarted() {
  SubscribeWallet();
  swarmway::PlayedLevel level;
  if (levels_.empty()) {
    level = beforeFirst_;  // the first cycle runs from the start of the run
  } else {
    level.coinsBefore = level.coinsAfter = lastCoins_;
  }
  if (PlayerManager* players = PlayerManager::Instance()) level.level = players->Wallet().CurrentLvlNo();
  if (RoadManager* roads = RoadManager::Instance())
    for (const sw::Template& segment : roads->LastSegments()) level.segments.push_back(segment.name);
  levels_.push_back(level);
  levelRunning_ = true;
  levelStartedAt_ = sw::Time::time();
  lastCount_ = -1;
  lastLossCause_.clear();
  failPlace_.clear();
  lastProgressAt_ = levelStartedAt_;
  lastDistance_ = -1.0f;
  lastProgressCount_ = -1;
  gaveUp_ = false;
}

void AutoPlayer::OnLevelEnded(bool won, int wallsCounter) {
  if (!levelRunning_ || levels_.empty()) return;
  levelRunning_ = false;
  swarmway::PlayedLevel& level = levels_.back();
  level.finished = true;
  level.won = won;
  level.playSeconds = sw::Time::time() - levelStartedAt_;
  PlayerManager* players = PlayerManager::Instance();
  PlayerBall* ball = players ? players->CurrentPlayer() : nullptr;
  level.crowd = ball ? std::max(0, ball->BallsAmmount()) : 0;
  // The end of the road: which finale, whether the crowd got there, and how it went.
  Road* road = RoadManager::Instance() ? RoadManager::Instance()->CurrentRoad() : nullptr;
  EndSegment* end = road ? road->GetEndSegment() : nullptr;
  const bool reached = end && end->CurrentPlayer();
  if (dynamic_cast<BossEndSegment*>(end)) {
    level.finale = "boss";
    level.boss = !reached ? "not_reached" : won ? "won" : "lost";
  } else if (dynamic_cast<WallEndSegment*>(end)) {
    level.finale = "walls";
    if (reached) level.walls = won ? wallsCounter : 0;
  } else if (end) {
    level.finale = "finish";
    if (won && level.crowdAtFinale < 0) level.crowdAtFinale = level.crowd;  // the finish line is the result
  }
  if (won) {
    ++won_;
  } else {
    ++lost_;
    if (failPlace_ == LevelSources::REFRESH_LEVEL_BUTTON)
      level.failSource = gaveUp_ ? "stuck" : "restart_button";
    else if (reached)
      level.failSource = level.finale;
    else
      level.failSource = lastLossCause_.empty() ? "unknown" : lastLossCause_;
  }
  sw::Log::Info("[AUTOPLAY] level " + std::to_string(level.level) + (won ? " won" : " lost") +
                (won ? "" : " (" + level.failSource + ")") + " with " + std::to_string(level.crowd) + " members");
  Finished();
}

void AutoPlayer::Finished() {
  sw::Log::Info("[AUTOPLAY] level finished: " + std::to_string(won_) + " won, " + std::to_string(lost_) + " lost");
  if (levelsToPlay > 0 && won_ + lost_ >= levelsToPlay && !done_) {
    // The reward popups are still to come: the run ends back on the start screen.
    done_ = true;
    doneAt_ = sw::Time::time();
  }
}

swarmway::AutoplayRecord AutoPlayer::Record() const {
  swarmway::AutoplayRecord r;
  r.strategy = strategy;
  r.input = hands == Hands::Keys ? "keys" : "pointer";
  r.initialCoins = initialCoins_;
  r.upgradesBought = upgradesBought_;
  r.pointerPresses = pointerPresses_;
  r.keyPresses = keyPresses_;
  r.levels = levels_;
  if (!r.levels.empty() && !r.levels.back().finished) {
    r.levels.back().failSource = "quit";
    r.levels.back().playSeconds = sw::Time::time() - levelStartedAt_;
  }
  return r;
}

void AutoPlayer::PressAt(ButtonBase* button, const std::string& what) {
  auto* rect = button->gameObject()->GetComponent<sw::RectTransform>();
  if (!rect) return;
  sw::Vector2 corners[4];
  rect->GetWorldCorners(corners);
  const sw::Vector2 centre = (corners[0] + corners[2]) * 0.5f;
  sw::Log::Info("[AUTOPLAY] pressing " + what);
  if (hands == Hands::Keys) {
    pushPointer(centre, true);
    pushPointer(centre, false);
  } else {
    input_.Press(centre);
    input_.Release();
  }
  ++pointerPresses_;
  tapCooldown_ = 30;  // half a second: let the popup close and the next one appear
}

void AutoPlayer::PressEnter(const std::string& what) {
  sw::Log::Info("[AUTOPLAY] pressing Enter on " + what);
  SetKey(sw::Key::Return, true);
  enterDown_ = sw::Key::Return;  // up the next frame, as a finger on a key
  tapCooldown_ = 30;
}

void AutoPlayer::SetKey(sw::Key key, bool down) {
  if (!pushKey) return;
  pushKey(key, down);
  if (down) ++keyPresses_;
}

// Presses the button of an open level popup, as a finger (or Enter) would.
bool AutoPlayer::TapOpenPopup() {
  PopUpManager* popups = PopUpManager::Instance();
  PopUpController* popup = popups ? popups->CurrentPopUp() : nullptr;
  if (hands == Hands::Keys && popups && popups->OverlapPopUp()) popup = popups->OverlapPopUp();
  auto* start = dynamic_cast<StartUIPopUpController*>(popup);
  if (done_ && (start || sw::Time::time() - doneAt_ > 60.0f)) {
    sw::Log::Info("[AUTOPLAY] every level asked for is played: quitting");
    sw::Application::Quit();
    return false;
  }
  ButtonBase* button = nullptr;
  if (auto* simple = dynamic_cast<SimpleLevelPopup*>(popup)) button = simple->MainButton();
  if (start) button = start->PlayButton();
  if (auto* lose = dynamic_cast<LosePopUpController*>(popup)) button = lose->RetryButton();
  // The special skin: continue, or "no thanks" once it shows; the wheel: the free spin, then close.
  if (auto* skin = dynamic_cast<SpecialSkinProgressController*>(popup)) button = skin->MainButton();
  if (auto* wheel = dynamic_cast<SpinWheelPopUpController*>(popup)) button = wheel->MainButton();
  if (auto* win = dynamic_cast<WinBoostPopUpController*>(popup)) {
    // The plain reward once it appears; before that the boosted one when ads are always there.
    button = content::WinScreenNormalButton(*win);
    if ((!button || !button->isActiveAndEnabled()) && sw::sdk::Sdk::adsMode() == sw::sdk::AdsMode::Ready &&
        hands == Hands::Pointer)
      button = content::WinScreenBoostButton(*win);
  }
  // Any other popup: its Enter button (the ten-level reward's OK).
  if (!button && popup) button = popup->defaultButton.Get();
  ButtonBase* enter = popup ? popup->SubmitButton() : nullptr;
  const bool byKey = hands == Hands::Keys && enter && enter->isActiveAndEnabled();
  if (!byKey && (!button || !button->isActiveAndEnabled())) {
    popupSeenFrames_ = 0;
    return false;
  }
  // Look at the popup for a moment, as a player would, before pressing.
  if (++popupSeenFrames_ < kReadFrames) return false;
  popupSeenFrames_ = 0;
  if (start && hands == Hands::Pointer && BuyUpgrade(start)) return true;
  const std::string name = popup->gameObject()->name();
  if (byKey) {
    PressEnter(name);
    return true;
  }
  if (hands == Hands::Keys && (!pushPointer || done_)) {
    // After the last level the keys-only player ends its run rather than touch the pointer.
    if (!done_) sw::Log::Warning("[AUTOPLAY] " + name + " takes no key: the keys-only player stops here");
    sw::Application::Quit();
    return false;
  }
  PressAt(button, "the button of " + name);
  return true;
}

// Between levels: the upgrade the coins pay for, the cheaper first (turn
// about when they cost the same), as a player saving nothing would.
bool AutoPlayer::BuyUpgrade(PopUpController* popup) {
  auto* start = static_cast<StartUIPopUpController*>(popup);
  StartUIPopUpModel* model = start->StartModel();
  StartUIPopUpView* view = start->StartView();
  PlayerManager* players = PlayerManager::Instance();
  if (!model || !view || !players || pendingPurchase_ > 0) return false;
  const PlayerWallet& wallet = players->Wallet();
  struct Offer {
    ButtonBase* button;
    int price;
    const char* name;
  };
  Offer offers[2] = {{view->leftBuyButton.Get(), model->GetFirstUpgradePrice(), "the start-units upgrade"},
                     {view->rightBuyButton.Get(), model->GetSecondUpgradePrice(), "the income upgrade"}};
  if (nextBuyRight_) std::swap(offers[0], offers[1]);
  const Offer* best = nullptr;
  for (const Offer& offer : offers) {
    if (!offer.button || !offer.button->isActiveAndEnabled() || offer.price <= 0 || !wallet.CanAfford(offer.price))
      continue;
    if (!best || offer.price < best->price) best = &offer;
  }
  if (!best) return false;
  pendingPurchase_ = best->price;
  nextBuyRight_ = !nextBuyRight_;
  PressAt(best->button, best->name + (" for " + std::to_string(best->price) + " coins"));
  return true;
}

// An ad covers the game: a player waits for the close button and taps it
// (with the keys: Enter closes it once it may be closed).
bool AutoPlayer::HandleOpenAd() {
  sw::sdk::AdScreen* ad = sw::FindObjectOfType<sw::sdk::AdScreen>();
  if (!ad) return false;
  LiftHands();
  sw::Button* close = ad->closeButton();
  if (!ad->canClose() || !close || !close->isActiveAndEnabled()) return true;
  if (hands == Hands::Keys) {
    PressEnter("the ad");
    return true;
  }
  auto* rect = close->gameObject()->GetComponent<sw::RectTransform>();
  if (!rect) return true;
  sw::Vector2 corners[4];
  rect->GetWorldCorners(corners);
  sw::Log::Info("[AUTOPLAY] closing the ad");
  input_.Press((corners[0] + corners[2]) * 0.5f);
  input_.Release();
  ++pointerPresses_;
  tapCooldown_ = 30;  // the ad goes at the end of the frame; never a double tap
  return true;
}

void AutoPlayer::Update() {
  Begin();
  Subscribe();
  SubscribeWallet();
  ++frame_;
  if (enterDown_ != sw::Key::None) {
    SetKey(enterDown_, false);
    enterDown_ = sw::Key::None;
  }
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
    LiftHands();
    TapOpenPopup();
    return;
  }
  if (PlayerBall* ball = players->CurrentPlayer()) {
    if (levelRunning_) TrackLosses(ball);
    if (levelRunning_ && GiveUpIfStuck(ball)) return;
    Steer(ball);
  }
}

bool AutoPlayer::GiveUpIfStuck(PlayerBall* ball) {
  constexpr float kStillSeconds = 60.0f;  // far beyond any fight or finale
  const float now = sw::Time::time();
  const int count = ball->BallsAmmount();
  if (std::fabs(ball->DistanceFromStart() - lastDistance_) > 0.5f || count != lastProgressCount_) {
    lastDistance_ = ball->DistanceFromStart();
    lastProgressCount_ = count;
    lastProgressAt_ = now;
    return false;
  }
  if (gaveUp_ || now - lastProgressAt_ < kStillSeconds) return false;
  std::vector<ButtonBase*> buttons;
  sw::FindObjectsOfType(buttons);
  for (ButtonBase* button : buttons) {
    if (button->gameObject()->name() != "RefreshButton" || !button->isActiveAndEnabled()) continue;
    if (hands == Hands::Keys && !pushPointer) return false;
    sw::Log::Warning("[AUTOPLAY] level " + std::to_string(levels_.back().level) + " stood still for " +
                     std::to_string(static_cast<int>(kStillSeconds)) + " s with " + std::to_string(count) +
                     " members: giving it up");
    LiftHands();
    gaveUp_ = true;
    PressAt(button, "the refresh button");
    return true;
  }
  return false;
}

void AutoPlayer::LiftHands() {
  if (holding_) {
    input_.Release();
    holding_ = false;
  }
  if (leftHeld_) SetKey(sw::Key::Left, false), leftHeld_ = false;
  if (rightHeld_) SetKey(sw::Key::Right, false), rightHeld_ = false;
}

void AutoPlayer::Hold(sw::Vector2 finger) {
  if (!holding_) {
    input_.Press(finger);
    holding_ = true;
    ++pointerPresses_;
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

// The side interval an object's trigger covers, and how far ahead its near
// (and far) edge lies.
bool SideSpan(const RoadFrame& frame, const sw::Component& object, float& from, float& to, float& ahead,
              float* beyond = nullptr) {
  const sw::Collider* collider = object.gameObject()->GetComponentInChildren<sw::Collider>();
  if (!collider) return false;
  const sw::Bounds b = collider->bounds();
  from = 1e9f, to = -1e9f, ahead = 1e9f;
  float far = -1e9f;
  for (float x : {b.min().x, b.max().x})
    for (float z : {b.min().z, b.max().z}) {
      const sw::Vector3 corner{x, 0.0f, z};
      from = std::min(from, frame.Side(corner));
      to = std::max(to, frame.Side(corner));
      ahead = std::min(ahead, frame.Ahead(corner));
      far = std::max(far, frame.Ahead(corner));
    }
  if (beyond) *beyond = far;
  return true;
}

// Every road object still live, sorted into what the crowd takes (gates),
// avoids (hazards) and picks up (coins and bolts), in one pass over the scene.
struct RoadObjects {
  std::vector<BarrierObstacle*> gates;
  std::vector<const sw::Component*> hazards, coins, buttons;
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
    } else if (dynamic_cast<ButtonObstacle*>(t)) {
      found.buttons.push_back(t);
    }
  }
  return found;
}

// The side offset the crowd should run at: onto a button ahead (it sinks
// the spikes beyond), into the gate of the next row that leaves it biggest,
// around spikes, holes and sliding bars close ahead, over coins when
// nothing else matters.
// `left` and `right` are how far the crowd reaches to either side of its centre.
float PlanSide(const PlayerBall& ball, float crowdSide, float left, float right) {
  const RoadFrame frame{ball.transform()->position(), -ball.ForwardDirection(), ball.SideAxis()};
  const float margin = 0.4f + 0.3f * std::sqrt(static_cast<float>(std::max(ball.BallsAmmount(), 1)));
  const RoadObjects objects = FindRoadObjects();
  float nearestRow = 60.0f;
  for (const BarrierObstacle* gate : objects.gates)
    if (gate->IsInteractable() && frame.Ahead(gate->transform()->position()) > 0.0f)
      nearestRow = std::min(nearestRow, frame.Ahead(gate->transform()->position()));

  // What matters ahead, measured once: its side interval and its worth.
  struct Span {
    float from, to, ahead, value;
  };
  std::vector<Span> gates, hazards, buttons, coins;
  for (const BarrierObstacle* gate : objects.gates) {
    Span g;
    if (!gate->IsInteractable() || !SideSpan(frame, *gate, g.from, g.to, g.ahead)) continue;
    if (g.ahead < -0.5f || g.ahead > nearestRow + 2.0f) continue;
    g.value = 100.0f * static_cast<float>(
                           BarrierObstacle::TargetCount(gate->TypeOfOperation(), gate->Value(), ball.BallsAmmount()));
    gates.push_back(g);
  }
  for (const sw::Component* hazard : objects.hazards) {
    Span h;
    float beyond;
    if (!SideSpan(frame, *hazard, h.from, h.to, h.ahead, &beyond) || h.ahead > 22.0f || beyond < -1.5f) continue;
    // The nearer, the more it counts: the crowd can still go round what is far.
    h.value = 1e7f * 8.0f / (8.0f + std::max(h.ahead, 0.0f));
    hazards.push_back(h);
  }
  for (const sw::Component* button : objects.buttons) {
    Span b;
    if (SideSpan(frame, *button, b.from, b.to, b.ahead) && b.ahead <= 25.0f && b.ahead >= -1.0f) buttons.push_back(b);
  }
  for (const sw::Component* coin : objects.coins) {
    Span c;
    if (SideSpan(frame, *coin, c.from, c.to, c.ahead) && c.ahead <= 25.0f && c.ahead >= 0.0f) coins.push_back(c);
  }

  float best = crowdSide, bestScore = -1e30f;
  for (float side = -4.5f; side <= 4.5f; side += 0.25f) {
    float score = -std::fabs(side - crowdSide) * 0.5f;  // no needless swerves
    for (const Span& g : gates)
      if (side >= g.from && side <= g.to) score += g.value;
    // Members lost go with the width of the crowd over the hazard: where no
    // side is clear of it, the least of it.
    for (const Span& h : hazards) {
      const float overlap = std::min(h.to, side + right + 0.3f) - std::max(h.from, side - left - 0.3f);
      if (overlap > 0.0f) score -= h.value * (1.0f + overlap);
    }
    // A button works what lies beyond it (spikes sinking into the road): stepped on, whatever else is there.
    for (const Span& b : buttons)
      if (side > b.from - 0.2f && side < b.to + 0.2f) score += 1e9f;
    for (const Span& c : coins)
      if (side > c.from - margin && side < c.to + margin) score += 20.0f;
    if (score > bestScore) bestScore = score, best = side;
  }
  return best;
}

// What took the crowd's last members: the hazard or gate nearest to it
// when the count fell, or the road's edge when it is below the road.
std::string LossCause(const PlayerBall& ball, sw::Vector3 crowdCentre) {
  const RoadFrame frame{ball.transform()->position(), -ball.ForwardDirection(), ball.SideAxis()};
  if (crowdCentre.y < ball.transform()->position().y - 1.5f) return "fell";
  std::vector<PlayerTrigger*> triggers;
  sw::FindObjectsOfType(triggers);
  std::string cause;
  float nearest = 6.0f;  // metres along the road either way
  for (PlayerTrigger* t : triggers) {
    const char* name = nullptr;
    if (dynamic_cast<SpikesObstacle*>(t))
      name = "spikes";
    else if (dynamic_cast<RoadHoleObstacle*>(t))
      name = "hole";
    else if (dynamic_cast<MovingBarrierObstacle*>(t))
      name = "moving_barrier";
    else if (dynamic_cast<BarricadeObstacle*>(t))
      name = "barricade";
    else if (auto* gate = dynamic_cast<BarrierObstacle*>(t); gate && !BarrierObstacle::IsGood(gate->TypeOfOperation(), gate->Value()))
      name = "gate";
    if (!name) continue;
    float distance = std::fabs(frame.Ahead(t->transform()->position()) - frame.Ahead(crowdCentre));
    // The crowd fights a barricade from its stop point, a few metres short of it.
    if (auto* barricade = dynamic_cast<BarricadeObstacle*>(t); barricade && barricade->WasTriggered())
      distance = std::max(0.0f, distance - 20.0f);
    if (distance < nearest) nearest = distance, cause = name;
  }
  return cause;
}

sw::Vector3 CrowdCentre(PlayerBall& ball) {
  NewRadialGroupDisplayer* crowd = ball.GroupDisplayer();
  return crowd && crowd->Parent() ? crowd->Parent()->position() : ball.transform()->position();
}

}  // namespace

void AutoPlayer::TrackLosses(PlayerBall* ball) {
  const int count = ball->BallsAmmount();
  swarmway::PlayedLevel& level = levels_.back();
  if (lastCount_ >= 0 && count < lastCount_) {
    std::string cause = LossCause(*ball, CrowdCentre(*ball));
    if (!cause.empty()) lastLossCause_ = cause;
    // On the road only: the finale's fight is the finale's.
    if (level.crowdAtFinale < 0) level.losses[cause.empty() ? "unknown" : cause] += lastCount_ - count;
  }
  lastCount_ = count;
  if (level.crowdAtFinale < 0) {
    Road* road = RoadManager::Instance() ? RoadManager::Instance()->CurrentRoad() : nullptr;
    EndSegment* end = road ? road->GetEndSegment() : nullptr;
    if (end && end->CurrentPlayer()) level.crowdAtFinale = count;
  }
}

void AutoPlayer::Steer(PlayerBall* ball) {
  if (strategy == "idle") return;
  if (strategy == "greedy") {
    const sw::Vector3 centre = CrowdCentre(*ball);
    const float crowdSide = sw::Vector3::Dot(centre - ball->transform()->position(), ball->SideAxis());
    // How far the members reach to either side of the crowd's centre.
    float left = 0.5f, right = 0.5f;
    if (NewRadialGroupDisplayer* crowd = ball->GroupDisplayer())
      for (const auto& ref : crowd->SpawnedObjects())
        if (const NewRadialGroupObject* member = ref.Get()) {
          const float offset = sw::Vector3::Dot(member->transform()->position() - centre, ball->SideAxis());
          left = std::max(left, -offset + 0.3f);
          right = std::max(right, offset + 0.3f);
        }
    return SteerToward(ball, PlanSide(*ball, crowdSide, std::min(left, 5.0f), std::min(right, 5.0f)));
  }
  if (strategy == "random") {
    // A new place every half second to two seconds, anywhere across the road.
    if (--randomFramesLeft_ <= 0) {
      randomSide_ = random_.Range(-4.0f, 4.0f);
      randomFramesLeft_ = random_.Range(30, 121);
    }
    return SteerToward(ball, randomSide_);
  }
  // weave: a finger low on the screen sweeping across about 60 % of its width.
  if (hands == Hands::Keys) return SteerToward(ball, 3.5f * std::sin(frame_ * 0.04f));
  const float w = static_cast<float>(sw::Screen::width());
  Hold({w * (0.5f + 0.3f * std::sin(frame_ * 0.04f)), sw::Screen::height() * 0.2f});
}

void AutoPlayer::SteerToward(PlayerBall* ball, float side) {
  const float w = static_cast<float>(sw::Screen::width());
  const float low = sw::Screen::height() * 0.2f;
  sw::Camera* camera = sw::Camera::main();
  NewRadialGroupDisplayer* crowd = ball->GroupDisplayer();
  if (!camera || !crowd || !crowd->Parent()) {
    if (hands == Hands::Pointer) Hold({w * 0.5f, low});
    return;
  }
  const sw::Vector3 centre = crowd->Parent()->position();
  const sw::Vector3 target = ball->transform()->position() + ball->SideAxis() * side;
  const float error = camera->WorldToScreenPoint(target).x - camera->WorldToScreenPoint(centre).x;
  if (hands == Hands::Keys) {
    // A key held while the crowd is off by more than a step; let go near the
    // place (a frame of a held key moves the crowd about 0.7 m).
    const float push = 0.02f * w, settle = 0.008f * w;
    const bool right = rightHeld_ ? error > settle : error > push;
    const bool left = leftHeld_ ? error < -settle : error < -push;
    if (right != rightHeld_) SetKey(sw::Key::Right, right), rightHeld_ = right;
    if (left != leftHeld_) SetKey(sw::Key::Left, left), leftHeld_ = left;
    return;
  }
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
