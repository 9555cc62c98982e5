// Vibration as a strategy: the Android implementation calls the OS vibrator
// through the OS bridge, the Dummy one logs what it would have done.
#pragma once

#include <cstdint>
#include <memory>

class IVibratable {
 public:
  virtual ~IVibratable() = default;
  /// Buzzes for `amplitude` milliseconds.
  virtual void Vibrate(int64_t amplitude) = 0;
};

class AndroidVibrator : public IVibratable {
 public:
  void Vibrate(int64_t amplitude) override;
};

class DummyVibrator : public IVibratable {
 public:
  void Vibrate(int64_t amplitude) override;
};

/// Holds the platform's vibrator: Android where an OS bridge is installed, Dummy elsewhere.
class VibratorStrategy {
 public:
  VibratorStrategy();
  void Vibrate(int64_t amplitude) {
    if (CurrentVibrator) CurrentVibrator->Vibrate(amplitude);
  }
  std::unique_ptr<IVibratable> CurrentVibrator;
};
