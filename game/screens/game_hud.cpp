/*
 * Runs the in-level HUD as a controller, a model and a view. The controller follows the level
 * flow's start and stop events, showing the HUD and having the view reload its texts on a start.
 * The view then follows coin changes and freeze requests through its own subscriptions and
 * recomputes the progress bar each update. A click on the freeze button goes from the controller
 * to the model, which asks for a rewarded ad and freezes the boss only in its success callback.
 */
#include "game/screens/game_hud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/crowd/player_ball.h"
#include "game/levelflow/game_play_manager.h"
#include "game/levelflow/gameplay_events.h"
#include "game/monetization/orlo_stuff_manager.h"
#include "game/player/player_manager.h"
#include "game/road/end_segment.h"
#include "game/road/road.h"
#include "game/road/road_manager.h"

// ---- controller -------------------------------------------------------------------

void GameHudController::Initialize() {
  UIController::Initialize();
  if (GamePlayManager* flow = GamePlayManager::Instance()) {
    gameStart_ = flow->OnGameStart.Subscribe([this] { GameStartHandler(); });
    gameStop_ = flow->OnGameStop.Subscribe([this] { GameStopHandler(); });
  }
  // Hides the HUD through the same path as a level stop, after both subscriptions are in place.
  GameStopHandler();
}

void GameHudController::GameStartHandler() {
  gameObject()->SetActive(true);
  if (auto* hudView = GetView<GameHudView>()) hudView->GameStart();
}

void GameHudController::GameStopHandler() { gameObject()->SetActive(false); }

void GameHudController::ResetLvl() {
  // Only reports the failure to the level flow; the HUD itself is hidden by the OnGameStop
  // handler.
  if (GamePlayManager* flow = GamePlayManager::Instance()) flow->LvlFailed(LevelSources::REFRESH_LEVEL_BUTTON);
}

void GameHudController::OnFreezEnemyClicked() {
  if (auto* hudModel = GetModel<GameHudModel>()) hudModel->FreezEnemy();
}

void GameHudController::OnDestroy() {
  // Kept while the HUD is hidden: a hidden HUD still has to see the next start.
  if (GamePlayManager::Instance()) {
    gameStart_.Disconnect();
    gameStop_.Disconnect();
  }
  UIController::OnDestroy();
}

// ---- model ---------------------------------------------------------------------------

void GameHudModel::FreezEnemy() {
  // The callback can run after this call has returned, so it captures a Ref it can test instead of
  // a bare pointer.
  sw::Ref<GameHudModel> self(this);
  auto onSuccess = [self] {
    // A reward that comes after the level stopped (the HUD hidden) must not
    // freeze the boss of the next road before its fight.
    if (!self || !self->gameObject()->activeInHierarchy()) return;
    // The road is looked up when the reward arrives, not when the button was clicked. The button
    // is hidden even if no road or end segment is found.
    if (RoadManager* roads = RoadManager::Instance())
      if (Road* road = roads->CurrentRoad())
        if (EndSegment* end = road->GetEndSegment()) end->FreezEnemy();
    if (auto* hudView = self->GetView<GameHudView>()) hudView->HideFreezButton();
  };
  OrloStuffManager* ads = OrloStuffManager::Instance();
  if (!ads) {
    // Nothing can show an ad: the same answer as an ad that is not ready.
    OrloStuffManager::VideoNotReady()();
    return;
  }
  ads->ShowRewardedAd(onSuccess, OrloStuffManager::VideoNotReady());
}

// ---- view ------------------------------------------------------------------------------

void GameHudView::GameStart() {
  cachedManager_ = PlayerManager::Instance();
  // Cleared first so that, with no current road, the previous level's length isn't kept and the
  // bar stays empty.
  roadLenght_ = 0.0f;
  if (RoadManager* roads = RoadManager::Instance())
    if (Road* road = roads->CurrentRoad()) roadLenght_ = road->RoadLenght();
  if (PlayerManager* players = cachedManager_.Get()) {
    const PlayerWallet& wallet = players->Wallet();
    // Written directly because the coin event only reports later changes.
    if (coinsText) coinsText->SetText(std::to_string(wallet.Coins()));
    if (currentLvlText) currentLvlText->SetText(std::to_string(wallet.CurrentLvlNo()));
    if (nextLvlText) nextLvlText->SetText(std::to_string(wallet.CurrentLvlNo() + 1));
  }
  // Clears an offer left over from the previous level; the button returns with the next freeze
  // request.
  HideFreezButton();
  RefreshProgress();
}

void GameHudView::AttachEvents() {
  if (PlayerManager* players = PlayerManager::Instance())
    coinsChange_ = players->Wallet().OnCoinsChange.Subscribe([this](int coins) { OnCoinsChangedHandler(coins); });
  if (GameplayEvents* events = GameplayEvents::Instance())
    freezRequest_ = events->OnFreezEnemyRequest.Subscribe([this] { OnFreezEnemyRequestHandler(); });
}

void GameHudView::DettachEvents() {
  if (PlayerManager::Instance()) coinsChange_.Disconnect();
  if (GameplayEvents::Instance()) freezRequest_.Disconnect();
}

void GameHudView::OnCoinsChangedHandler(int coins) {
  if (coinsText) coinsText->SetText(std::to_string(coins));
}

void GameHudView::OnFreezEnemyRequestHandler() {
  // Shows the button only; the boss isn't frozen until the ad's success callback runs.
  if (sw::GameObject* button = freezEnemyButton.Get()) button->SetActive(true);
}

void GameHudView::HideFreezButton() {
  if (sw::GameObject* button = freezEnemyButton.Get()) button->SetActive(false);
}

void GameHudView::RefreshProgress() {
  sw::UIImage* bar = fillProgressBar.Get();
  if (!bar) return;
  PlayerManager* players = cachedManager_.Get();
  PlayerBall* player = players ? players->CurrentPlayer() : nullptr;
  // A road not measured yet (length 0) shows an empty bar rather than a
  // division by zero.
  float fraction = 0.0f;
  // A player 30 units along a road of 120 fills 0.25 of the bar; with no player the fraction stays
  // 0.
  if (player && roadLenght_ > 0.0f) fraction = player->DistanceFromStart() / roadLenght_;
  // Must come before the clamp, which would let a NaN through to the bar.
  if (!std::isfinite(fraction)) fraction = 0.0f;
  bar->SetFillAmount(std::clamp(fraction, 0.0f, 1.0f));
}
