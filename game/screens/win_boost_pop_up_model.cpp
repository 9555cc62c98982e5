/*
 * The reward is worked out from the number of balls the player has when the screen initializes.
 * That count gives the base reward, which the slider's current multiplier raises for the boosted
 * one. Both pass through a saturating conversion, so large results stop at the int limits.
 */
#include "game/screens/win_boost_pop_up_model.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/crowd/player_ball.h"
#include "game/levelflow/game_play_manager.h"
#include "game/player/player_manager.h"
#include "game/screens/boost_slider.h"
#include "game/screens/win_boost_pop_up_view.h"
#include "game/ui/pop_up_manager.h"

namespace {

// Rewards never wrap around: a cheat can give a crowd of any size.
int SaturatedInt(double value) {
  // Casting a double outside the int range is undefined, so the limits are handled first. The
  // negated comparison also catches NaN, which returns the maximum.
  if (!(value < static_cast<double>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
  if (!(value > static_cast<double>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

void WinBoostPopUpModel::Initialize() {
  PopUpModel::Initialize();
  CurrentView = GetView<WinBoostPopUpView>();
  PlayerManager* players = PlayerManager::Instance();
  PlayerBall* player = players ? players->CurrentPlayer() : nullptr;
  PlayerZombiesAlive = player ? player->BallsAmmount() : 0;
}

int WinBoostPopUpModel::GetBaseReward() const {
  // In single precision, as the multiplier is kept; truncated toward zero.
  const float reward = rewardMultiplier * static_cast<float>(PlayerZombiesAlive);
  // With a multiplier of 1.5 and 5 balls the product is 7.5 and the reward 7.
  return SaturatedInt(std::trunc(static_cast<double>(reward)));
}

int WinBoostPopUpModel::GetBoostedReward() const {
  const WinBoostPopUpView* view = CurrentView.Get();
  const BoostSlider* slider = view ? view->Slider() : nullptr;
  const int multiplier = slider ? slider->CurrentMultiplier() : 1;
  // The product is formed in 64 bits: 7 x 3 gives 21. Without a view or slider the multiplier is
  // 1, so the boost pays the base reward.
  return SaturatedInt(static_cast<double>(static_cast<int64_t>(GetBaseReward()) * multiplier));
}

void WinBoostPopUpModel::AddReward(int ammount) {
  if (PlayerManager* players = PlayerManager::Instance()) players->Wallet().AddCoins(ammount);
}

void WinBoostPopUpModel::ShowMainUIPopUp() {
  if (GamePlayManager* flow = GamePlayManager::Instance()) flow->LoadNextLvl();
  if (PopUpManager* popups = PopUpManager::Instance()) popups->ShowStartUIPopUp(LevelSources::NEXT_LEVEL, false);
}

int WinBoostPopUpModel::GetTotalScore() const {
  PlayerManager* players = PlayerManager::Instance();
  return players ? players->Wallet().GetTotalScore() : 0;
}
