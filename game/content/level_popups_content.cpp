#include "game/content/level_popups_content.h"

#include <cstring>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "game/monetization/event_trackers.h"
#include "game/rewards/shop_content.h"
#include "game/rewards/wheel_content.h"
#include "game/screens/hud_content.h"
#include "game/screens/popups_content.h"
#include "game/screens/start_screen_content.h"
#include "game/screens/win_screen_content.h"
#include "game/ui/pop_up_manager.h"

namespace content {

namespace {

// Priorities: each popup displaces the one it is opened from. The start
// screen is the floor; the shop, settings and the dialogs open over it; the
// wheel opens over the reward dialog; the win screen displaces the
// special-skin screen and the start screen displaces the win screen.
constexpr PopUpEntry kPopUps[] = {
    {kStartPopUpName, BuildStartUIPopUp, PopUpManager::NORMAL, kPopUpSortOrder, "start_screen"},
    {kWinPopUpName, BuildWinScreen, PopUpManager::NORMAL, kPopUpSortOrder, "win_screen"},
    {kLosePopUpName, BuildLosePopUp, PopUpManager::NORMAL, kPopUpSortOrder, "lose_screen"},
    {kSettingsPopUpName, BuildSettingsPopUp, PopUpManager::MEDIUM, kPopUpSortOrder, "settings"},
    {kShopPopUpName, BuildShopPopUp, PopUpManager::MEDIUM, kPopUpSortOrder, "skin_shop"},
    {kSkinPopUpName, BuildSpecialSkinPopUp, PopUpManager::NORMAL, kPopUpSortOrder, "special_skin"},
    {kWheelPopUpName, BuildSpinWheelPopUp, PopUpManager::HIGH, kPopUpSortOrder, "spin_wheel"},
    {kInfoRewardPopUpName, BuildLvlsRewardPopUp, PopUpManager::MEDIUM, kPopUpSortOrder, "ten_levels_reward"},
    {kResetConfirmPopUpName, BuildResetConfirmPopUp, PopUpManager::MEDIUM, kPopUpSortOrder, "reset_confirm"},
};

// Screens that are no popups but are tracked the same way.
constexpr std::pair<const char*, const char*> kOtherScreens[] = {{kGameHudName, "game_hud"}};

void Track(const char* name, const char* screen) {
  sw::Templates::Builder build = sw::Templates::Find(name);
  if (!build) return;
  const std::string screenName = screen;
  sw::Templates::Register(name, [build, screenName](sw::Transform* parent) {
    sw::GameObject* root = build(parent);
    AddEventTrackers(root, screenName);
    return root;
  });
}

}  // namespace

std::span<const PopUpEntry> PopUps() { return kPopUps; }

const PopUpEntry* FindPopUp(const char* name) {
  for (const PopUpEntry& entry : kPopUps)
    if (std::strcmp(entry.name, name) == 0) return &entry;
  return nullptr;
}

void RegisterLevelPopUps() {
  for (const PopUpEntry& entry : kPopUps) {
    const PopUpSpec spec = entry.Spec();
    const PopUpBuilder build = entry.build;
    sw::Templates::Register(entry.name, [spec, build](sw::Transform* parent) { return build(parent, spec); });
  }
}

void AddScreenTrackers() {
  for (const PopUpEntry& entry : kPopUps) Track(entry.name, entry.analyticsName);
  for (const auto& [name, screen] : kOtherScreens) Track(name, screen);
}

}  // namespace content
