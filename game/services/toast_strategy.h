// Short on-screen messages as a strategy: the Android toast through the OS
// bridge, or the Dummy that logs the message and tells the game's own UI.
#pragma once

#include <memory>
#include <string>

#include "engine/core/event.h"

class IToastable {
 public:
  virtual ~IToastable() = default;
  virtual void ShowToast(const std::string& message) = 0;
};

class AndroidToast : public IToastable {
 public:
  static constexpr int LENGTH_SHORT = 0;
  void ShowToast(const std::string& message) override;
};

class DummyToast : public IToastable {
 public:
  /// Raised with every message, so an on-screen overlay can show it where
  /// the platform has no toasts (desktop).
  static sw::Event<std::string>& OnToastShown();
  void ShowToast(const std::string& message) override;
};

/// Holds the platform's toast: Android where an OS bridge is installed, Dummy elsewhere.
class ToastStrategy {
 public:
  ToastStrategy();
  void ShowToast(const std::string& message) {
    if (CurrentToast) CurrentToast->ShowToast(message);
  }
  std::unique_ptr<IToastable> CurrentToast;
};
