/*
 * Changes the crowd's size by a gate's arithmetic operation and value. At start the gate writes
 * both on its label. On contact it finds out which gate of its row should act, and that gate works
 * out the new count from the player's current one, hands it to the player and removes itself. The
 * arithmetic, label text and good-or-bad test depend on their arguments alone, so they can be used
 * without a gate in the scene.
 */
#include "game/obstacles/barrier_obstacle.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/text_label.h"
#include "game/crowd/player_ball.h"
#include "game/effects/vfx_manager.h"
#include "game/obstacles/barriers_group.h"
#include "game/services/audio_manager.h"
#include "game/services/haptics_manager.h"

namespace {

// Clamps to the int range, so a huge product ends at the int limit instead of wrapping round.
// Callers must do their arithmetic in 64 bits first.
int Saturate(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

const char* Prefix(BarrierObstacle::Operation operation) {
  switch (operation) {
    case BarrierObstacle::Operation::ADD:
      return "+";
    case BarrierObstacle::Operation::SUBSTRACT:
      return "-";
    case BarrierObstacle::Operation::MULTIPLE:
      return "x";
    case BarrierObstacle::Operation::DIVIDE:
      return "\xC3\xB7";  // ÷
  }
  return "";
}

}  // namespace

std::string BarrierObstacle::LabelFor(Operation operation, int value) {
  std::string number = std::to_string(value);
  std::replace(number.begin(), number.end(), ',', '.');
  return Prefix(operation) + number;
}

// Subtraction stops at zero: 3 balls through -5 leave 0, not -2. Division drops the remainder, so
// 7 through ÷2 leaves 3, and a zero divisor gives 0 rather than a crash.
int BarrierObstacle::TargetCount(Operation operation, int value, int count) {
  const int64_t c = count, v = value;
  switch (operation) {
    case Operation::ADD:
      return Saturate(c + v);
    case Operation::SUBSTRACT:
      return Saturate(std::max<int64_t>(c - v, 0));
    case Operation::MULTIPLE:
      return Saturate(c * v);
    case Operation::DIVIDE:
      return v == 0 ? 0 : Saturate(c / v);  // truncates toward zero
  }
  return count;
}

// Good means that the gate can enlarge a crowd. Subtracting a negative value counts, since 10 -
// (-5) gives 15, while x1 does not.
bool BarrierObstacle::IsGood(Operation operation, int value) {
  switch (operation) {
    case Operation::ADD:
      return value > 0;
    case Operation::MULTIPLE:
      return value > 1;
    case Operation::SUBSTRACT:
      return value < 0;
    case Operation::DIVIDE:
      return false;  // at best ÷1, which changes nothing
  }
  return false;
}

void BarrierObstacle::Start() {
  if (sw::TextLabel* label = valueText.Get()) label->text = LabelFor(typeOfOperation, value);
}

void BarrierObstacle::OnPlayerTriggerEnter(ZombieGroupObject* ball) {
  PlayerTrigger::OnPlayerTriggerEnter(ball);
  PlayerBall* player = Player();
  if (!player || !player->CanBarrierCollide()) return;
  switch (typeOfOperation) {
    case Operation::ADD:
    case Operation::SUBSTRACT:
    case Operation::MULTIPLE:
    case Operation::DIVIDE:
      break;
    default:
      return;  // an operation outside the list changes nothing
  }
  // In a row, the gate the player steers the crowd into is the one taken: a
  // member at the edge of a wide crowd may touch its neighbour first.
  BarrierObstacle* acting = this;
  // Without a parent or a BarriersGroup on it, the touched gate itself acts.
  if (sw::Transform* row = transform()->parent())
    if (auto* group = row->gameObject()->GetComponent<BarriersGroup>())
      acting = group->GateFacing(player->AimPoint(), this);
  acting->Act(player);
}

void BarrierObstacle::Act(PlayerBall* player) {
  const int before = player->BallsAmmount();
  player->SetBalls(TargetCount(typeOfOperation, value, before));
  // The count is read back after SetBalls, so the loss noted is the real change; a gain comes out
  // negative.
  player->NoteLoss("gate", before - player->BallsAmmount());
  DestroyObject();
  player->LockBarriersCollide();
  if (HapticsManager* haptics = HapticsManager::Instance()) haptics->TryVibrate(haptics->GateAmplitude());
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioSoundByLabel(AudioLabel::BARRIER);
}

void BarrierObstacle::DestroyObject() {
  if (VFXManager* vfx = VFXManager::Instance()) {
    sw::Transform* at = particlesSpawnPosition.Get();
    // Without a spawn point the burst appears at the gate's own position.
    vfx->DoBarrierDestroyVFX(destroyParticle, at ? at->position() : transform()->position());
  }
  // The panel goes at once; what is left stays inert for the destroy delay.
  PlayerTrigger::DestroyObject();
}
