// Managers that take part in every level transition. Only the level flow
// calls these, in the order of GameManager::Managers().
#pragma once

class IGameEvents {
 public:
  virtual ~IGameEvents() = default;
  /// The next level is about to be played: rebuild what belongs to a level.
  virtual void LoadNextLvl() = 0;
  /// The current level is to be replayed: rebuild it as it was.
  virtual void RestartLvl() = 0;
  /// The run stops (level entered, won or lost).
  virtual void StopLvlGame() = 0;
  /// The run starts.
  virtual void StartLvlGame() = 0;
};

/// Played by the effects manager on a won level.
class ISuccessEffects {
 public:
  virtual ~ISuccessEffects() = default;
  virtual void DoSuccessCameraVFX() = 0;
};
