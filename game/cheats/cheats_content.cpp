/*
 * Registers builder functions that assemble the cheat console from plain objects and components,
 * with no authored assets. The templates refer to one another by name: the manager names the menu,
 * the menu names the category panel, the panel names the row, and the row names one input field
 * per parameter type. Each builder wires the references its components need before it returns the
 * object. RegisterCheatsContent sets all this up, then leaves a one-time hook on scene loading
 * that asks the manager to create itself.
 */
#include "game/cheats/cheats_content.h"

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/cheats/cheat_category_panel_element.h"
#include "game/cheats/cheat_element_controller.h"
#include "game/cheats/cheats_menu.h"
#include "game/cheats/debug_log_console.h"
#include "game/cheats/game_cheats.h"
#include "game/cheats/parameter_input_field.h"
#include "game/cheats/tav_cheats_manager.h"

namespace content {

namespace {

constexpr const char* kPanelTemplate = "GUI/TAVCheatsCategoryPanel";
constexpr const char* kRowTemplate = "GUI/TAVCheatsRow";
constexpr int kMenuSortOrder = 32000;  // over every game canvas

template <typename Field>
void RegisterField(const char* name) {
  // The lambda keeps the pointer, not a copy of the text, so name must outlive the registration;
  // the string literals passed in RegisterMenu do.
  sw::Templates::Register(name, [name](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create(name, parent);
    go->AddComponent<Field>();
    return go;
  });
}

void RegisterMenu() {
  RegisterField<IntInputField>("GUI/TAVCheatsIntField");
  RegisterField<FloatInputField>("GUI/TAVCheatsFloatField");
  RegisterField<StringInputField>("GUI/TAVCheatsStringField");
  RegisterField<BooleanInputField>("GUI/TAVCheatsBoolField");
  sw::Templates::Register(kRowTemplate, [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create("CheatRow", parent);
    auto* row = go->AddComponent<CheatElementController>();
    row->parametersParent = sw::GameObject::Create("Parameters", go->transform())->transform();
    // The key is the parameter's type and the value is the field's template name. These names must
    // match the RegisterField calls above; a new InputFieldType needs an entry in both places.
    row->inputFieldsCollection = {{InputFieldType::INT, {"GUI/TAVCheatsIntField"}},
                                  {InputFieldType::FLOAT, {"GUI/TAVCheatsFloatField"}},
                                  {InputFieldType::STRING, {"GUI/TAVCheatsStringField"}},
                                  {InputFieldType::BOOL, {"GUI/TAVCheatsBoolField"}}};
    return go;
  });
  sw::Templates::Register(kPanelTemplate, [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create("CategoryPanel", parent);
    auto* panel = go->AddComponent<CheatCategoryPanelElement>();
    panel->cheatsParent = sw::GameObject::Create("Cheats", go->transform())->transform();
    panel->cheatRowTemplate = {kRowTemplate};
    return go;
  });
  sw::Templates::Register(TAVCheatsManager::kMenuTemplateName, [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create("TAVCheatsGUI", parent);
    // The canvas sits on the menu's root, so the blocker below finds it through its parents when
    // the view converts pixels to canvas units.
    go->AddComponent<sw::Canvas>()->sortOrder = kMenuSortOrder;
    auto* model = go->AddComponent<CheatsMenuModel>();
    auto* view = go->AddComponent<CheatsMenuView>();
    auto* controller = go->AddComponent<CheatsMenuController>();
    controller->model = model;
    controller->view = view;
    view->categoryPanelTemplate = {kPanelTemplate};
    view->panelsParent = sw::GameObject::Create("Content", go->transform())->transform();
    // An invisible image the view keeps over the menu window: the game's
    // buttons and the drag input never see a press meant for the menu.
    sw::GameObject* blocker = sw::GameObject::Create("PointerBlocker", go->transform());
    auto* rect = blocker->AddComponent<sw::RectTransform>();
    // Zero size at first, so it covers nothing until the view's first draw places it over the
    // window.
    rect->Place({0.0f, 0.0f}, {0.0f, 0.0f});
    blocker->AddComponent<sw::UIImage>(sw::Color(0.0f, 0.0f, 0.0f, 0.0f));
    view->pointerBlocker = rect;
    return go;
  });
}

// Holds the scene subscription in a static, so that it outlives RegisterCheatsContent and the
// callback, which captures nothing, can still reach it to disconnect.
sw::ScopedConnection& FirstSceneHook() {
  static sw::ScopedConnection connection;
  return connection;
}

}  // namespace

void RegisterCheatsContent() {
  // The call does no work at run time; it makes the linker keep the file whose static initialisers
  // register the cheats.
  LinkGameCheats();
  RegisterMenu();
  sw::Templates::Register(kCheatsManagerTemplateName, [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create(TAVCheatsManager::kObjectName, parent);
    go->AddComponent<TAVCheatsManager>()->menuTemplate = {TAVCheatsManager::kMenuTemplateName};
    // The log viewer is a child of the manager's object and so shares its lifetime.
    sw::GameObject::Create("DebugLogConsole", go->transform())->AddComponent<DebugLogConsole>();
    return go;
  });
  // Once the first scene stands (with its root manager, which spawns the
  // console in debug runs), the console makes itself where none came.
  FirstSceneHook() = sw::SceneManager::sceneLoaded().Subscribe([](sw::Scene&, sw::LoadSceneMode) {
    TAVCheatsManager::AutoInitialize();
    // Later scene loads no longer reach this callback, so the automatic start is tried once per
    // registration.
    FirstSceneHook().Disconnect();
  });
}

}  // namespace content
