// The automatic player: presses the buttons of the level popups and steers
// the crowd with a scripted finger, level after level. Strategies:
//   choose (default) steers the crowd into the gate of the next row that
//          leaves it the biggest, around hazards and over coins, as a
//          player reading the road would;
//   weave  sweeps the finger left and right across the road;
//   center holds the crowd in the middle (no drag at all).
//
// It also says in the log what the wallet held when the saved progress was
// loaded and after every save ("[AUTOPLAY] loaded: ..." / "[AUTOPLAY]
// saved: ..."), so a soak or crash test can tell what a start must find.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/input.h"

class AutoPlayer : public sw::Component {
 public:
  std::string strategy = "choose";
  int levelsToPlay = -1;  // quit after this many finished levels; -1: never

  int levelsWon() const { return won_; }
  int levelsLost() const { return lost_; }
  /// Empty when the name is a known strategy, else one error line.
  static std::string Validate(const std::string& strategy);
  /// "completed=N level=L coins=C" of the wallet now.
  static std::string WalletSummary();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Subscribe();
  bool TapOpenPopup();
  /// While a full-screen ad is up: waits for its close button, then taps it.
  bool HandleOpenAd();
  void Finished();
  /// The finger's next point: toward the side offset the road ahead asks for.
  void SteerTowardGates(class PlayerBall* ball);
  void Hold(sw::Vector2 finger);

  sw::ScriptedInput input_;
  sw::ScopedConnection success_, failed_, saved_;
  int won_ = 0, lost_ = 0;
  int frame_ = 0;
  int tapCooldown_ = 0;
  int popupSeenFrames_ = 0;
  static constexpr int kReadFrames = 45;  // frames a popup is shown before it is pressed
  bool holding_ = false;
  sw::Vector2 finger_;
  bool subscribed_ = false;
  bool loadReported_ = false;
};
