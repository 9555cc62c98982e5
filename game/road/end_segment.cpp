/*
 * Keeps the ball that reached the end and turns one win or loss into a call on the game flow.
 * NotifyResult lets the first result through, so true followed by false stays a win. StartEnding
 * has to come before a win, because the score is read from the ball it stores.
 */
#include "game/road/end_segment.h"

#include "engine/core/log.h"
#include "game/crowd/player_ball.h"
#include "game/levelflow/game_play_manager.h"

PlayerBall* EndSegment::CurrentPlayer() const { return currentPlayer_.Get(); }

void EndSegment::StartEnding(PlayerBall* player) { currentPlayer_ = player; }

void EndSegment::NotifyResult(bool isSuccess) {
  if (!wasResult_) {
    if (isSuccess)
      NotifySuccess(0.0f);
    else
      NotifyFailed();
  }
  wasResult_ = true;
}

void EndSegment::NotifySuccess(float delayS) {
  if (delayS > 0.0f) {
    sw::Routines::Start(this, SuccessAfter(delayS));
    return;
  }
  ReportSuccess();
}

void EndSegment::NotifyFailed() {
  if (GamePlayManager* flow = GamePlayManager::Instance()) flow->LvlFailed(LevelSources::FAIL);
}

// NotifyResult has already closed the result when it started this wait, so a loss reported
// meanwhile is ignored.
sw::Routine EndSegment::SuccessAfter(float delayS) {
  co_await sw::WaitSeconds(delayS);
  ReportSuccess();
}

void EndSegment::ReportSuccess() {
  GamePlayManager* flow = GamePlayManager::Instance();
  if (!flow) return;
  PlayerBall* player = currentPlayer_.Get();
  if (!player) {
    sw::Log::Error("EndSegment " + gameObject()->name() + ": no player ball to take the result from");
    return;
  }
  flow->LvlSuccess(player->BallsAmmount());
}
