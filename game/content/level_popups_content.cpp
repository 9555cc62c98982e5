#include "game/content/level_popups_content.h"

#include "game/monetization/event_trackers.h"
#include "game/screens/hud_content.h"
#include "game/screens/popups_content.h"

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/rewards/shop_content.h"
#include "game/rewards/wheel_content.h"
#include "game/screens/popups_content.h"
#include "game/screens/start_screen_content.h"
#include "game/screens/win_screen_content.h"
#include "game/ui/pop_up_manager.h"
#include "game/ui/ui_animations.h"
#include "game/ui/ui_kit.h"

namespace content {

namespace {

using namespace ui_kit;
using sw::Color;
using sw::UIImage;
using sw::Vector2;
using Prority = PopUpManager::PopUpPrority;

constexpr int kPopUpSortOrder = 100;

// Priorities: each popup displaces the one it is opened from. The start
// screen is the floor; the shop, settings and the reward dialog open over
// it; the wheel opens over the reward dialog; the win screen displaces the
// special-skin screen and the start screen displaces the win screen. The
// lose screen (NORMAL), settings and the dialogs (MEDIUM) are set in
// game/screens/popups_content.cpp, the shop's (MEDIUM) in
// game/rewards/shop_content.cpp.
constexpr Prority kWinPrority = PopUpManager::NORMAL;
constexpr Prority kSkinPrority = PopUpManager::NORMAL;
constexpr Prority kWheelPrority = PopUpManager::HIGH;

}  // namespace

void RegisterLevelPopUps() {
  sw::Templates::Register(kStartPopUpName,
                          [](sw::Transform* parent) { return BuildStartUIPopUp(parent, kStartPopUpName); });
  sw::Templates::Register(kWinPopUpName, [](sw::Transform* parent) {
    return BuildWinScreen(parent, kWinPopUpName, kPopUpSortOrder, kWinPrority);  // with the win jingle
  });
  RegisterLoseSettingsPopUps(kLosePopUpName, kSettingsPopUpName, kInfoRewardPopUpName);
  sw::Templates::Register(kShopPopUpName,
                          [](sw::Transform* parent) { return BuildShopPopUp(parent, kShopPopUpName); });
  sw::Templates::Register(kSkinPopUpName, [](sw::Transform* parent) {
    return BuildSpecialSkinPopUp(parent, kSkinPopUpName, kSkinPrority, kPopUpSortOrder);
  });
  sw::Templates::Register(kWheelPopUpName, [](sw::Transform* parent) {
    return BuildSpinWheelPopUp(parent, kWheelPopUpName, kWheelPrority, kPopUpSortOrder);
  });
}

void AddScreenTrackers() {
  const std::pair<const char*, const char*> screens[] = {
      {kStartPopUpName, "start_screen"},     {kWinPopUpName, "win_screen"},
      {kLosePopUpName, "lose_screen"},       {kSettingsPopUpName, "settings"},
      {kShopPopUpName, "skin_shop"},         {kSkinPopUpName, "special_skin"},
      {kWheelPopUpName, "spin_wheel"},       {kInfoRewardPopUpName, "ten_levels_reward"},
      {kResetConfirmPopUpName, "reset_confirm"}, {kGameHudName, "game_hud"},
  };
  for (const auto& [name, screen] : screens) {
    sw::Templates::Builder build = sw::Templates::Find(name);
    if (!build) continue;
    const std::string screenName = screen;
    sw::Templates::Register(name, [build, screenName](sw::Transform* parent) {
      sw::GameObject* root = build(parent);
      AddEventTrackers(root, screenName);
      return root;
    });
  }
}

}  // namespace content
