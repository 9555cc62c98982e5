/*
 * Keeps one cheat manager alive, opens and closes its menu, and runs the cheats chosen there.
 * AutoInitialize creates the object, Awake drops duplicates and copies the key and categories from
 * the settings, and Update turns the key or a double tap into a toggle. Whether the menu is open
 * is told by `currentCheatGUI_` alone, so ShowGUI and HideGUI must keep it right.
 */
#include "game/cheats/tav_cheats_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/desktop_input.h"
#include "game/cheats/cheats_menu.h"
#include "game/cheats/debug_log_console.h"
#include "game/cheats/tav_cheats_settings.h"

namespace {

sw::Ref<TAVCheatsManager> cachedInstance;

// The keyboard's steering moves a virtual finger through the same pointer; a
// player tapping an arrow key twice has not tapped the screen.
bool IsSteeringFinger() {
  // The cast gives null for another kind of input source, and then no press counts as steering.
  auto* desktop = dynamic_cast<sw::DesktopInput*>(sw::Input::source());
  return desktop && desktop->IsSteering();
}

}  // namespace

TAVCheatsManager* TAVCheatsManager::Instance() {
  // A search that found nothing is not remembered as an answer: the reference is still null, so
  // the next call searches again.
  if (TAVCheatsManager* m = cachedInstance.Get()) return m;
  TAVCheatsManager* found = sw::FindObjectOfType<TAVCheatsManager>();
  cachedInstance = found;
  return found;
}

void TAVCheatsManager::AutoInitialize() {
  if (Instance() || !TAVCheatsSettings::IsAutoInitialize()) return;
  sw::GameObject* go = sw::GameObject::Create(kObjectName);
  auto* manager = go->AddComponent<TAVCheatsManager>();
  // Can be set after the component is added, because Awake does not use it; ShowGUI is the first
  // to need it.
  manager->menuTemplate = {kMenuTemplateName};
  sw::GameObject::Create("DebugLogConsole", go->transform())->AddComponent<DebugLogConsole>();
  sw::DontDestroyOnLoad(go);
  sw::Log::Info("[TAVCheats] Auto initialized!");
}

void TAVCheatsManager::Awake() {
  std::vector<TAVCheatsManager*> managers;
  sw::FindObjectsOfType(managers);
  // The search counts this manager as well, so more than one means another exists. The duplicate
  // returns before it reads the settings.
  if (managers.size() > 1) {
    gameObject()->SetActive(false);
    sw::Destroy(gameObject());
    return;
  }
  if (!transform()->parent()) sw::DontDestroyOnLoad(gameObject());
  TAVCheatsSettings* settings = TAVCheatsSettings::Instance();
  if (!settings) {
    sw::Log::Warning(std::string("[TAVCheats] The cheat settings asset ") + TAVCheatsSettings::kResourcePath +
                     " is missing: no cheats can be loaded");
    // The manager stays, with F1 as its key and no categories.
    return;
  }
  // Has to run before the copy below, as it builds the categories. The copy does not follow later
  // refreshes of the settings.
  settings->RefreshCheatsCollection();
  triggerKey_ = settings->triggerKey;
  categoriesCollection_ = settings->cheatsCategories;
}

void TAVCheatsManager::Update() {
  if (sw::Input::GetKeyDown(triggerKey_)) ToggleCheatMenuGUI();
  // Real time: the menu opens while the game is paused too.
  const float now = sw::Time::unscaledTime();
  if (sw::Input::GetMouseButtonDown(0) && !IsSteeringFinger()) {
    // With the 0.2 s delay, a press at 10.0 arms `oneClick_` and one at 10.15 toggles the menu and
    // disarms it, so a third quick press starts a new pair. Without a second press, the first
    // frame after 10.2 disarms it below.
    if (oneClick_) {
      oneClick_ = false;
      ToggleCheatMenuGUI();
    } else {
      oneClick_ = true;
      timerForDoubleClick_ = now;
    }
  }
  if (oneClick_ && now - timerForDoubleClick_ > DoubleClickDelay) oneClick_ = false;
}

void TAVCheatsManager::ToggleCheatMenuGUI() {
  if (currentCheatGUI_)
    HideGUI();
  else
    ShowGUI();
}

void TAVCheatsManager::ShowGUI() {
  if (!menuTemplate.IsSet()) {
    sw::Log::Warning("[TAVCheats] No menu template: the cheat menu cannot open");
    return;
  }
  sw::GameObject* copy = menuTemplate.Spawn();
  if (!copy) return;
  copy->transform()->SetLocalScale(sw::Vector3::one());
  currentCheatGUI_ = copy->GetComponent<CheatsMenuController>();
}

void TAVCheatsManager::HideGUI() {
  if (CheatsMenuController* menu = currentCheatGUI_.Get()) menu->DestroyGUIWindow();
  // Cleared at once, so the next toggle opens a new menu.
  currentCheatGUI_ = nullptr;
}

void TAVCheatsManager::UseCheat(const CheatInfo* cheat, const std::vector<CheatValue>& parameters) {
  if (!cheat || !cheat->CachedInfo()) {
    sw::Log::Error("Cheat was null! Can't use it!");
    return;
  }
  sw::Log::Info("[TAVCheat] Activate cheat name: " + cheat->CheatName());
  // Values are passed on as given. An entry without a function leaves just the log line above.
  if (cheat->CachedInfo()->invoke) cheat->CachedInfo()->invoke(parameters);
}
