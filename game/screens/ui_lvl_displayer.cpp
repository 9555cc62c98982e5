/*
 * The label is written from the wallet's level number, either pushed by the change event or read
 * directly. OnEnable subscribes and OnDisable disconnects, so changes made while the label is
 * disabled are caught up by a redraw on the next enable. The very first draw is left to Start,
 * which also caches the player manager.
 */
#include "game/screens/ui_lvl_displayer.h"

#include <string_view>

#include "engine/ui/text.h"
#include "game/core/save_load_manager.h"
#include "game/player/player_manager.h"

PlayerManager* UILvlDisplayer::CachedManager() const { return cachedManager_.Get(); }

// Text between slots is copied and the search resumes after each slot, so inserted digits are not
// scanned again. "{0}/{0}" with 4 gives "4/4"; a format without a slot comes back unchanged.
std::string UILvlDisplayer::FormatNumber(const std::string& format, int value) {
  static constexpr std::string_view kSlot = "{0}";
  const std::string number = std::to_string(value);
  std::string out;
  size_t from = 0;
  for (size_t at = format.find(kSlot); at != std::string::npos; at = format.find(kSlot, from)) {
    out.append(format, from, at - from);
    out += number;
    from = at + kSlot.size();
  }
  out.append(format, from, std::string::npos);
  return out;
}

void UILvlDisplayer::Start() {
  cachedManager_ = PlayerManager::Instance();
  ShowCurrentLvl();
}

void UILvlDisplayer::OnEnable() {
  if (PlayerManager* players = PlayerManager::Instance()) {
    lvlNoChange_ = players->Wallet().OnLvlNoChange.Subscribe([this](int lvlNo) { RefreshLvlText(lvlNo); });
    // An empty cache means Start has not stored the manager yet, and Start draws the label itself.
    if (cachedManager_) ShowCurrentLvl();
  }
  if (SaveLoadManager* saves = SaveLoadManager::Instance())
    resetCompleted_ = saves->OnResetCompleted.Subscribe([this] { OnGameReset(); });
}

void UILvlDisplayer::OnDisable() {
  if (PlayerManager::Instance()) lvlNoChange_.Disconnect();
  if (SaveLoadManager::Instance()) resetCompleted_.Disconnect();
}

void UILvlDisplayer::RefreshLvlText(int lvlNo) {
  if (sw::Text* text = lvlText.Get()) text->SetText(FormatNumber(lvlTextFormat, lvlNo));
}

void UILvlDisplayer::OnGameReset() { ShowCurrentLvl(); }

void UILvlDisplayer::ShowCurrentLvl() {
  PlayerManager* players = cachedManager_.Get();
  // Falls back to the live instance when nothing is cached or the cached manager is gone.
  if (!players) players = PlayerManager::Instance();
  if (players) RefreshLvlText(players->Wallet().CurrentLvlNo());
}
