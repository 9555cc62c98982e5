// The automatic player: plays level after level through the real screens.
// It presses the start screen's PLAY, steers the crowd, takes the plain
// reward (or retries) and, between levels, buys the upgrade it can afford.
// Strategies:
//   greedy (default; "choose" is the old name) steers into the gate of the
//          next row that leaves the crowd the biggest (+N, -N, xN, /N applied
//          to its count), around spikes, holes and sliding bars, over coins
//          when nothing else matters;
//   random a finger that wanders to random places across the road, drawn
//          from a stream of its own seeded from the run's seed;
//   idle   never steers ("center" is the old name);
//   weave  sweeps the finger left and right across the road;
//   casual greedy with a player's mistakes, drawn from its own seeded stream:
//          at a gate row it takes the worse gate about one time in three,
//          or sees the row only when it is almost there (too late to cross
//          the road for the better gate) one time in four.
// Greedy and casual freeze a boss they are short of (the HUD's freeze
// button, offered when the crowd is not bigger than the boss) when a
// rewarded ad can be watched: always with --ads ready, never with none.
//
// Its hands: the pointer (drags and taps, the default), or the keys only:
// Left/Right to steer and Enter for the popups, pressed through the same
// path as a keyboard's (in a window: SDL's event queue). With the keys it
// buys no upgrades: there is no key for them.
//
// It keeps a record of every level it played (app/game_report.h) and says in
// the log what the wallet held when the saved progress was loaded and after
// every save ("[AUTOPLAY] loaded: ..." / "[AUTOPLAY] saved: ..."), so a soak
// or crash test can tell what a start must find.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/auto_player_road.h"
#include "app/game_report.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/input.h"
#include "engine/math/random.h"

class ButtonBase;
class IStartUIPopUp;
class PlayerBall;

class AutoPlayer : public sw::Component {
 public:
  enum class Hands { Pointer, Keys };

  std::string strategy = "greedy";
  int levelsToPlay = -1;  // quit after this many finished levels; -1: never
  uint64_t seed = 0;      // the random strategy's own stream
  Hands hands = Hands::Pointer;
  /// With the keys: puts a key down or up where the game reads keys from.
  std::function<void(sw::Key key, bool down)> pushKey;
  /// With the keys: a press (down) or release of the pointer at a screen
  /// point, for a popup that takes no key. Null: such a popup stops the run.
  std::function<void(sw::Vector2 at, bool down)> pushPointer;

  int levelsWon() const { return won_; }
  int levelsLost() const { return lost_; }
  /// What it played so far, for the report; the last level's cycle is
  /// closed with the wallet as it is now.
  swarmway::AutoplayRecord Record() const;

  /// Empty when the name is a known strategy, else one error line.
  static std::string Validate(const std::string& strategy);
  /// The strategy an accepted name stands for ("choose" is greedy, "center" idle, "" the default).
  static std::string Canonical(const std::string& strategy);
  /// "completed=N level=L coins=C upgrades=U" of the wallet now (U: both
  /// upgrade levels summed; a purchase lowers the coins and raises it).
  static std::string WalletSummary();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Begin();
  void Subscribe();
  void SubscribeWallet();
  void OnCoinsChanged(int balance);
  void OnLevelStarted();
  void OnLevelEnded(bool won, int wallsCounter);
  void Finished();
  /// Presses the button of the popup on top (after a look at it); true when it did.
  bool TapOpenPopup();
  /// On the start screen: the upgrade the wallet can pay for, if any; true when it pressed one.
  bool BuyUpgrade(const IStartUIPopUp& start);
  /// While a full-screen ad is up: waits for its close button, then closes it.
  bool HandleOpenAd();
  void PressAt(ButtonBase* button, const std::string& what);
  void PressEnter(const std::string& what);
  void Steer(PlayerBall* ball);
  /// Moves the crowd toward `side` metres across the road from the ball.
  void SteerToward(PlayerBall* ball, float side);
  void Hold(sw::Vector2 finger);
  void LiftHands();
  void SetKey(sw::Key key, bool down);
  void TrackLosses(PlayerBall* ball);
  /// At a boss it cannot beat: the freeze, when an ad can pay for it; true when it pressed.
  bool FreezeBossIfShort(PlayerBall* ball);
  /// A level that stands still (nothing moves, nobody is lost) for a long
  /// while is given up by the HUD's refresh button, as a player would.
  bool GiveUpIfStuck(PlayerBall* ball);
  ButtonBase* RefreshButton();

  AutoPlayerRoad road_;
  sw::Ref<ButtonBase> refreshButton_;
  sw::ScriptedInput input_;
  sw::Random random_;
  sw::ScopedConnection success_, failed_, failDetail_, started_, saved_, coins_;
  int won_ = 0, lost_ = 0;
  int frame_ = 0;
  int tapCooldown_ = 0;
  int popupSeenFrames_ = 0;
  static constexpr int kReadFrames = 45;  // frames a popup is shown before it is pressed
  static constexpr float kCasualWorseGate = 0.35f;
  static constexpr float kCasualLate = 0.25f;
  bool holding_ = false;
  sw::Vector2 finger_;
  bool begun_ = false;
  bool subscribed_ = false;
  bool walletSubscribed_ = false;
  bool loadReported_ = false;
  bool done_ = false;  // every level asked for is played: quit at the next start screen
  float doneAt_ = 0.0f;
  bool leftHeld_ = false, rightHeld_ = false;
  sw::Key enterDown_ = sw::Key::None;  // released the next frame
  float randomSide_ = 0.0f;
  int randomFramesLeft_ = 0;
  int pendingPurchase_ = 0;    // the price of the upgrade just pressed
  bool nextBuyRight_ = false;  // alternates when both cost the same

  // The record.
  int initialCoins_ = -1;
  int lastCoins_ = 0;
  int upgradesBought_ = 0;
  int pointerPresses_ = 0, keyPresses_ = 0;
  std::vector<swarmway::PlayedLevel> levels_;
  swarmway::PlayedLevel beforeFirst_;  // the coins' changes before the first PLAY
  bool levelRunning_ = false;
  float levelStartedAt_ = 0.0f;
  int lastCount_ = -1;
  sw::ObjectId lossBall_;                // the ball whose tally lossSeen_ is
  std::map<std::string, int> lossSeen_;  // its PlayerBall::Losses() at the last frame
  std::string lastLossCause_;
  float finaleAt_ = 0.0f;          // when the crowd reached the end segment
  float lastRunDistance_ = -1.0f;  // the ball's distance from the start at the last frame
  std::string failPlace_;
  float lastProgressAt_ = 0.0f;
  float lastDistance_ = -1.0f;
  int lastProgressCount_ = -1;
  bool gaveUp_ = false;
  bool freezeTried_ = false;
  sw::Random slipRandom_;
};
