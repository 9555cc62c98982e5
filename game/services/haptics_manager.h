// Vibration with the player's on/off switch and a fixed strength (a buzz
// length in milliseconds) for each kind of game event.
#pragma once

#include "game/core/manager_singleton_base.h"

class HapticsManager : public ManagerSingletonBase<HapticsManager> {
 public:
  int coinAmplitude = 10;    // a coin is picked up
  int boltAmplitude = 15;    // bolt pickups
  int gateAmplitude = 50;    // the crowd passes an arithmetic gate
  int wallAmplitude = 100;   // a finale wall is destroyed
  int deathAmplitude = 250;  // the player is killed

  sw::Event<bool> OnVibrationStateChange;  // the new switch state, on every SetVibrationState

  int BoltAmplitude() const { return boltAmplitude; }
  int CoinAmplitude() const { return coinAmplitude; }
  int GateAmplitude() const { return gateAmplitude; }
  int DeathAmplitude() const { return deathAmplitude; }
  int WallAmplitude() const { return wallAmplitude; }
  bool IsVibrationEnabled() const { return isVibrationEnabled_; }

  /// Takes the saved switch from the user settings.
  void Initialize() override;
  /// Sets the switch, copies it into the user settings and raises OnVibrationStateChange.
  void SetVibrationState(bool isOn);
  void ToggleVibrationState() { SetVibrationState(!isVibrationEnabled_); }
  /// Vibrates for `amplitude` ms when the switch is on.
  void TryVibrate(int amplitude);

 private:
  bool isVibrationEnabled_ = true;
};
