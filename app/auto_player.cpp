#include "app/auto_player.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/command_line.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/core/save_load_manager.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/new_radial_group_object.h"
#include "game/crowd/player_ball.h"
#include "game/finales/boss_end_segment.h"
#include "game/finales/end_boss.h"
#include "game/levelflow/game_play_manager.h"
#include "game/monetization/orlo_stuff_manager.h"
#include "game/player/player_manager.h"
#include "game/road/end_segment.h"
#include "game/road/road.h"
#include "game/road/road_manager.h"
#include "game/ui/ui_buttons.h"

std::string AutoPlayer::Canonical(const std::string& strategy) {
  if (strategy.empty() || strategy == "choose") return "greedy";
  if (strategy == "center") return "idle";
  return strategy;
}

std::string AutoPlayer::Validate(const std::string& strategy) {
  const std::string name = Canonical(strategy);
  if (name == "greedy" || name == "casual" || name == "random" || name == "idle" || name == "weave") return "";
  return "swarmway: unknown autoplay strategy '" + swarmway::Shown(strategy) +
         "' (known: greedy, casual, random, idle, weave)";
}

// At the first frame: the fields are set by then (Awake runs inside AddComponent).
void AutoPlayer::Begin() {
  if (begun_) return;
  begun_ = true;
  strategy = Canonical(strategy);
  // A seed of its own: the wandering finger draws nothing from the game's stream.
  random_.SetSeed(seed ^ 0xa5a5f00dull);
  // The casual player's mistakes: a stream of their own too.
  slipRandom_.SetSeed(seed ^ 0x51d3c0deull);
  if (strategy == "casual") road_.SetSlips(kCasualWorseGate, kCasualLate, &slipRandom_);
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
  return "completed=" + std::to_string(wallet.CompletedLvls().size()) +
         " level=" + std::to_string(wallet.CurrentLvlNo()) + " coins=" + std::to_string(wallet.Coins()) +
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
  if (PlayerManager* players = PlayerManager::Instance()) {
    level.level = players->Wallet().CurrentLvlNo();
    level.startUnitsBoost = players->Wallet().StartUnitsBoost();
    level.incomeBoost = players->Wallet().IncomeBoost();
  }
  if (RoadManager* roads = RoadManager::Instance())
    for (const sw::Template& segment : roads->LastSegments()) level.segments.push_back(segment.name);
  levels_.push_back(level);
  levelRunning_ = true;
  levelStartedAt_ = sw::Time::time();
  lastCount_ = -1;
  lossBall_ = sw::ObjectId{};
  lastRunDistance_ = -1.0f;
  lastLossCause_.clear();
  failPlace_.clear();
  lastProgressAt_ = levelStartedAt_;
  lastDistance_ = -1.0f;
  lastProgressCount_ = -1;
  gaveUp_ = false;
  freezeTried_ = false;
  road_.Forget();  // a retry builds the road again
}

void AutoPlayer::OnLevelEnded(bool won, int wallsCounter) {
  if (!levelRunning_ || levels_.empty()) return;
  // The result may come in the physics step that took the last members,
  // before this frame's look at the crowd: what took them is counted first.
  if (PlayerManager* players = PlayerManager::Instance(); players && players->CurrentPlayer())
    TrackLosses(players->CurrentPlayer());
  levelRunning_ = false;
  swarmway::PlayedLevel& level = levels_.back();
  level.finished = true;
  level.won = won;
  level.playSeconds = sw::Time::time() - levelStartedAt_;
  if (level.crowdAtFinale >= 0) level.finaleSeconds = sw::Time::time() - finaleAt_;
  PlayerManager* players = PlayerManager::Instance();
  PlayerBall* ball = players ? players->CurrentPlayer() : nullptr;
  level.crowd = ball ? std::max(0, ball->BallsAmmount()) : 0;
  // The end of the road: which finale, whether the crowd got there, and how it went.
  Road* road = RoadManager::Instance() ? RoadManager::Instance()->CurrentRoad() : nullptr;
  EndSegment* end = road ? road->GetEndSegment() : nullptr;
  const bool reached = end && end->CurrentPlayer();
  if (end) level.finale = AutoPlayerRoad::FinaleKind(*end);
  level.mistakes = road_.worseGates() + road_.lateRows();
  if (level.finale == "boss") {
    level.boss = !reached ? "not_reached" : won ? "won" : "lost";
  } else if (level.finale == "walls") {
    if (reached) level.walls = won ? wallsCounter : 0;
  } else if (end) {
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
    if (levelRunning_ && FreezeBossIfShort(ball)) return;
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
  if (hands == Hands::Keys && !pushPointer) return false;
  ButtonBase* button = RefreshButton();
  if (!button) return false;
  sw::Log::Warning("[AUTOPLAY] level " + std::to_string(levels_.back().level) + " stood still for " +
                   std::to_string(static_cast<int>(kStillSeconds)) + " s with " + std::to_string(count) +
                   " members: giving it up");
  LiftHands();
  gaveUp_ = true;
  PressAt(button, "the refresh button");
  return true;
}

// The HUD's refresh button, looked up once and kept while it lives.
ButtonBase* AutoPlayer::RefreshButton() {
  if (ButtonBase* known = refreshButton_.Get(); known && known->isActiveAndEnabled()) return known;
  std::vector<ButtonBase*> buttons;
  sw::FindObjectsOfType(buttons);
  for (ButtonBase* button : buttons)
    if (button->gameObject()->name() == "RefreshButton" && button->isActiveAndEnabled()) {
      refreshButton_ = button;
      return button;
    }
  return nullptr;
}

bool AutoPlayer::FreezeBossIfShort(PlayerBall* ball) {
  if (freezeTried_ || (strategy != "greedy" && strategy != "casual")) return false;
  if (hands == Hands::Keys && !pushPointer) return false;
  Road* road = RoadManager::Instance() ? RoadManager::Instance()->CurrentRoad() : nullptr;
  auto* boss = dynamic_cast<BossEndSegment*>(road ? road->GetEndSegment() : nullptr);
  const EndBoss* target = boss ? boss->TargetBoss() : nullptr;
  if (!target || !boss->CurrentPlayer() || target->IsFreezed() || ball->BallsAmmount() >= target->Health())
    return false;
  OrloStuffManager* ads = OrloStuffManager::Instance();
  if (!ads || !ads->IsAdAvailable()) return false;
  // The button shows from the moment the offer is made: one look a level.
  freezeTried_ = true;
  std::vector<ButtonBase*> buttons;
  sw::FindObjectsOfType(buttons);
  for (ButtonBase* button : buttons) {
    const sw::Transform* parent = button->transform()->parent();
    const bool isFreeze = button->gameObject()->name() == "FreezEnemyButton" ||
                          (parent && parent->gameObject()->name() == "FreezEnemyButton");
    if (!isFreeze || !button->isActiveAndEnabled()) continue;
    levels_.back().bossFrozen = true;
    LiftHands();
    PressAt(button, "the boss freeze with " + std::to_string(ball->BallsAmmount()) + " members against " +
                        std::to_string(target->Health()) + " hit points");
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

sw::Vector3 CrowdCentre(PlayerBall& ball) {
  NewRadialGroupDisplayer* crowd = ball.GroupDisplayer();
  return crowd && crowd->Parent() ? crowd->Parent()->position() : ball.transform()->position();
}

}  // namespace

void AutoPlayer::TrackLosses(PlayerBall* ball) {
  const int count = ball->BallsAmmount();
  swarmway::PlayedLevel& level = levels_.back();
  // The crowd counts what killed each member; what it was told since the
  // last frame is the loss's cause. A new level (or a new ball) only
  // takes the tally as it stands.
  int told = 0, most = 0;
  std::string mostCause;
  const bool counting = lossBall_ == ball->id();
  for (const auto& [cause, total] : ball->Losses()) {
    const auto seen = lossSeen_.find(cause);
    const int lost = total - (counting && seen != lossSeen_.end() ? seen->second : 0);
    if (!counting || lost <= 0) continue;
    told += lost;
    if (lost > most) most = lost, mostCause = cause;
    // On the road only: the finale's fight is the finale's.
    if (level.crowdAtFinale < 0) level.losses[cause] += lost;
  }
  lossSeen_ = ball->Losses();
  lossBall_ = ball->id();
  if (!mostCause.empty()) lastLossCause_ = mostCause;
  // Members gone without a cause told (none of the game's own hazards): the
  // nearest thing that could have taken them.
  const int untold = lastCount_ >= 0 ? lastCount_ - count - told : 0;
  if (counting && untold > 0) {
    std::string cause = road_.LossCause(*ball, CrowdCentre(*ball));
    if (!cause.empty() && mostCause.empty()) lastLossCause_ = cause;
    if (level.crowdAtFinale < 0) level.losses[cause.empty() ? "unknown" : cause] += untold;
  }
  lastCount_ = count;
  // On the road, the time the crowd stood (fighting a barricade).
  const float distance = ball->DistanceFromStart();
  if (level.crowdAtFinale < 0 && lastRunDistance_ >= 0.0f && std::fabs(distance - lastRunDistance_) < 1e-3f)
    level.standSeconds += sw::Time::deltaTime();
  lastRunDistance_ = distance;
  if (level.crowdAtFinale < 0) {
    Road* road = RoadManager::Instance() ? RoadManager::Instance()->CurrentRoad() : nullptr;
    EndSegment* end = road ? road->GetEndSegment() : nullptr;
    if (end && end->CurrentPlayer()) {
      level.crowdAtFinale = count;
      finaleAt_ = sw::Time::time();
      if (auto* boss = dynamic_cast<BossEndSegment*>(end); boss && boss->TargetBoss())
        level.bossHp = boss->TargetBoss()->maxHp;
    }
  }
}

void AutoPlayer::Steer(PlayerBall* ball) {
  if (strategy == "idle") return;
  if (strategy == "greedy" || strategy == "casual") {
    const sw::Vector3 centre = CrowdCentre(*ball);
    const float crowdSide = sw::Vector3::Dot(centre - ball->transform()->position(), ball->SideAxis());
    // How far the members reach to either side of the crowd's centre.
    // and how far its tail trails behind the ball (a big crowd runs long).
    float left = 0.5f, right = 0.5f, rear = 0.5f;
    const sw::Vector3 run = -ball->ForwardDirection(), at = ball->transform()->position();
    if (NewRadialGroupDisplayer* crowd = ball->GroupDisplayer())
      for (const auto& ref : crowd->SpawnedObjects())
        if (const NewRadialGroupObject* member = ref.Get()) {
          const sw::Vector3 p = member->transform()->position();
          const float offset = sw::Vector3::Dot(p - centre, ball->SideAxis());
          left = std::max(left, -offset + 0.3f);
          right = std::max(right, offset + 0.3f);
          rear = std::max(rear, -sw::Vector3::Dot(p - at, run) + 0.3f);
        }
    return SteerToward(
        ball, road_.PlanSide(*ball, crowdSide, std::min(left, 5.0f), std::min(right, 5.0f), std::min(rear, 30.0f)));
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
