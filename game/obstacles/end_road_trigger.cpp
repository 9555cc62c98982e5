#include "game/obstacles/end_road_trigger.h"

#include "engine/core/log.h"
#include "game/crowd/player_ball.h"
#include "game/road/end_segment.h"
#include "game/road/road.h"
#include "game/road/road_manager.h"

void EndRoadTrigger::OnPlayerTriggerEnter(ZombieGroupObject* ball) {
  PlayerTrigger::OnPlayerTriggerEnter(ball);
  SetIsInteractable(false);  // the ending starts once
  PlayerBall* player = Player();
  if (!player) return;
  player->SetInputEnabled(false);
  RoadManager* manager = RoadManager::Instance();
  Road* road = manager ? manager->CurrentRoad() : nullptr;
  EndSegment* end = road ? road->GetEndSegment() : nullptr;
  if (!end) {
    sw::Log::Error("EndRoadTrigger: the current road has no end segment to start");
    return;
  }
  // The front of a big crowd gets here while the ball may still be turning
  // onto the last segment: the ending starts from the turned ball.
  sw::Ref<PlayerBall> runner = player;
  sw::Ref<EndSegment> ending = end;
  player->AfterTurn([runner, ending] {
    PlayerBall* ball = runner.Get();
    EndSegment* segment = ending.Get();
    if (!ball || !segment) return;
    ball->SetInputEnabled(false);  // the turn's end gave it back
    segment->StartEnding(ball);
  });
}
