// The analytics half of OrloStuffManager: level milestones, the reports the
// screens make, and the user properties that follow the wallet.
#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/sdk/attribution_sdk.h"
#include "engine/sdk/sdk.h"
#include "game/crowd/player_ball.h"
#include "game/levelflow/game_play_manager.h"
#include "game/monetization/orlo_stuff_manager.h"
#include "game/player/player_manager.h"
#include "game/road/road.h"
#include "game/road/road_manager.h"

using sw::sdk::Parameter;
using sw::sdk::Sdk;

namespace {

// Flags go into the events as the words "True" and "False", that is, as text parameters rather
// than numbers.
std::string TrueFalse(bool value) { return value ? "True" : "False"; }

// Turns a missing manager into an exception. The level reports call this while building their
// parameters, inside SendLevelEvent's try block, so the throw selects the shorter event instead of
// reaching the level flow.
PlayerManager& RequirePlayerManager() {
  PlayerManager* manager = PlayerManager::Instance();
  if (!manager) throw std::runtime_error("no player manager");
  return *manager;
}

// How far along the road the crowd got, 0..1; throws without a ball or a road.
double PercentCompleted() {
  PlayerBall* ball = RequirePlayerManager().CurrentPlayer();
  RoadManager* roads = RoadManager::Instance();
  Road* road = roads ? roads->CurrentRoad() : nullptr;
  if (!ball || !road) throw std::runtime_error("no ball or road");
  // Both values are widened to double before dividing, so the result keeps its fraction: 90 along
  // a road of 120 gives 0.75, while 130 gives 1.08 and is clamped to 1.
  const double fraction = static_cast<double>(ball->DistanceFromStart()) / static_cast<double>(road->RoadLenght());
  // The boss's arena lies past the end segment, so a crowd lost there has
  // run further than the road's length: it completed the whole road, 1, as
  // the HUD's bar shows it.
  return std::clamp(fraction, 0.0, 1.0);
}

}  // namespace

// Clearing the list before subscribing keeps a repeated attach from reporting each event twice.
// Without a GamePlayManager the level reports stay unsubscribed, but the wallet's properties are
// still attached.
void OrloStuffManager::AttachEvents() {
  ManagerSingletonBase::AttachEvents();
  reportConnections_.clear();
  if (GamePlayManager* flow = GamePlayManager::Instance()) {
    // Inside the lambda the plain name means this class's own method, not the flow's event of the
    // same name.
    reportConnections_.emplace_back(
        flow->OnLvlStartDetail.Subscribe([this](const std::string& source, bool wasUnitAd, bool isRestart) {
          OnLvlStartDetail(source, wasUnitAd, isRestart);
        }));
    reportConnections_.emplace_back(
        flow->OnLvlFailDetail.Subscribe([this](const std::string& source) { OnLvlFailDetail(source); }));
    // The event's int is ignored; the reported level comes from the wallet through CurrentLevel.
    reportConnections_.emplace_back(flow->OnLvlSuccess.Subscribe([this](int) { OnLvlSuccess(); }));
    reportConnections_.emplace_back(flow->OnLvlReset.Subscribe([this] { OnLvlReset(); }));
  }
  AttachWalletEvents();
}

// The handlers hold a raw `this`, so their connections must be dropped before the manager goes
// away. The one list covers the level flow and the wallet alike.
void OrloStuffManager::DetachEvents() {
  reportConnections_.clear();
  ManagerSingletonBase::DetachEvents();
}

// Appends to the list that AttachEvents has just cleared, so it must run after that clear. With no
// wallet owner it leaves quietly, and no property follows the wallet until the next attach.
void OrloStuffManager::AttachWalletEvents() {
  IWalletOwner* owner = IWalletOwner::Find();
  if (!owner) return;
  PlayerWallet& wallet = owner->Wallet();
  // Makes one handler per property name. The lambda keeps the bare pointer, which holds because
  // string literals are passed below; a pointer into a temporary string would dangle by the time
  // the event fires.
  auto property = [this](const char* name) {
    return [this, name](int value) { SetProperty(name, std::to_string(value)); };
  };
  reportConnections_.emplace_back(wallet.OnCoinsChange.Subscribe(property("total_money")));
  reportConnections_.emplace_back(wallet.OnLvlNoChange.Subscribe(property("last_level")));
  reportConnections_.emplace_back(wallet.OnMaxLvlChanged.Subscribe(property("level_max")));
  reportConnections_.emplace_back(wallet.OnIncomeLvlChanged.Subscribe(property("level_income")));
  reportConnections_.emplace_back(wallet.OnStartUnitsLvlChanged.Subscribe(property("level_start_unit")));
  // This event brings no value, so the wallet is looked up again when it fires, and a vanished
  // owner just skips the report. Three unlocked ids are sent as "3".
  reportConnections_.emplace_back(wallet.OnUnlockedSkinsChanged.Subscribe([this] {
    if (IWalletOwner* current = IWalletOwner::Find())
      SetProperty("number_of_character", std::to_string(current->Wallet().UnlockedSkinsIds().size()));
  }));
}

// ---- level milestones ---------------------------------------------------------------------

void OrloStuffManager::SendLevelEvent(const std::string& name, const std::function<std::vector<Parameter>()>& build,
                                      const std::string& attributionToken) {
  // `build` arrives as a function, not as a finished list, so that whatever it throws is caught
  // here. The fallback needs CurrentLevel too: with no wallet it throws as well, and no analytics
  // event goes out.
  try {
    Sdk::Analytics().LogEvent(name, build());
  } catch (...) {
    // The full event could not be built or sent: the level alone still goes out.
    try {
      Sdk::Analytics().LogEvent(name, {{"level", int64_t{CurrentLevel()}}});
    } catch (...) {}
  }
  // A try block of its own, so the attribution milestone and the log line still follow when
  // analytics has failed.
  try {
    Sdk::Attribution().TrackEvent(attributionToken);
  } catch (...) {}
  sw::Log::Info(name);
}

// The builder captures the arguments by reference. That holds because SendLevelEvent runs it
// before returning; storing it for later would leave dangling references.
void OrloStuffManager::OnLvlStartDetail(const std::string& source, bool wasUnitAd, bool isRestart) {
  SendLevelEvent(
      "level_start",
      [&] {
        return std::vector<Parameter>{{"level", int64_t{CurrentLevel()}},
                                      {"from", source},
                                      {"is_restart", TrueFalse(isRestart)},
                                      {"watch_ads_get_more_unit", TrueFalse(wasUnitAd)}};
      },
      levelStartToken_);
}

void OrloStuffManager::OnLvlSuccess() {
  SendLevelEvent(
      "level_passed",
      [&] {
        return std::vector<Parameter>{{"level", int64_t{CurrentLevel()}},
                                      {"time_spent", double{RequirePlayerManager().PlayTimeS()}}};
      },
      levelPassedToken_);
}

void OrloStuffManager::OnLvlFailDetail(const std::string& source) {
  SendLevelEvent(
      "level_failed",
      [&] {
        // One failing value costs the whole detail: without a ball or a road PercentCompleted
        // throws, and place and time are lost along with it.
        return std::vector<Parameter>{{"level", int64_t{CurrentLevel()}},
                                      {"place", source},
                                      {"time_spent", double{RequirePlayerManager().PlayTimeS()}},
                                      {"percent_completed", PercentCompleted()}};
      },
      levelFailedToken_);
}

void OrloStuffManager::OnLvlReset() {
  // No fallback and no milestone for a reset; a failing service is still
  // kept away from the level flow that raised it.
  try {
    // CurrentLevel is evaluated inside the try as well, so a missing wallet drops this report
    // quietly.
    Sdk::Analytics().LogEvent("reset_level", {{"level", int64_t{CurrentLevel()}}});
  } catch (...) {}
}

// ---- screen reports -----------------------------------------------------------------------

void OrloStuffManager::OnButtonClickNotify(const std::string& screenName, const std::string& buttonName) {
  try {
    Sdk::Analytics().LogEvent("button_click", {{"name", buttonName}, {"screen_name", screenName}});
  } catch (...) {}
}

void OrloStuffManager::OnUIAppearNotify(const std::string& screenName) {
  try {
    Sdk::Analytics().LogEvent("ui_appear", {{"screen_name", screenName}});
  } catch (...) {}
}

void OrloStuffManager::OnBuyInShop(float currency, bool isClickedButton) {
  try {
    // The flag picks the event's shape, and `currency` is ignored when it is true. A skin bought
    // for 500 sends currency 500 with "unlock".
    if (isClickedButton)
      Sdk::Analytics().LogEvent("buy_in_shop", {{"clicked_button", std::string("watch_ads_get_500$")}});
    else
      Sdk::Analytics().LogEvent("buy_in_shop",
                                {{"currency", double{currency}}, {"clicked_button", std::string("unlock")}});
  } catch (...) {}
}

void OrloStuffManager::OnUpgradeItem(const std::string& itemName, const std::string& method, float currency,
                                     int upgradesAmmount) {
  try {
    std::vector<Parameter> parameters{{"name_item", itemName}, {"method", method}};
    // A price of 0 is left out rather than sent as zero: an upgrade granted for an ad carries
    // three parameters, one bought for 150 carries four.
    if (currency > 0) parameters.push_back({"currency", double{currency}});
    parameters.push_back({"number_of_times_upgrade_item_in_a level", int64_t{upgradesAmmount}});
    Sdk::Analytics().LogEvent("upgrade_item", parameters);
  } catch (...) {}
}
