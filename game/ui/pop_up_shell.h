// The shell every popup is built in: the root object with its canvas (kept
// at least the 1080x1920 reference size), canvas group, controller, model
// and view; the dim veil behind it; a content node that the screen fills;
// the content kept clear of a banner ad; and the entrance and exit
// animations. A popup's builder asks for the shell with the look it wants
// and then lays out its own parts under `content`:
//
//   sw::GameObject* BuildLosePopUp(sw::Transform* parent, const PopUpSpec& spec) {
//     auto shell = MakePopUpShell<LosePopUpController, LosePopUpModel, LosePopUpView>(parent, spec);
//     ... panel, texts and buttons under shell.content, wired to shell.controller ...
//     return shell.root;
//   }
//
// The name, priority and sort order of each popup the game shows come from
// one table: game/content/level_popups_content.cpp.
#pragma once

#include <functional>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/pop_up_prority.h"

namespace sw {
class Transform;
}

/// Popups draw over the world (0) and the HUD (5), under debug overlays.
inline constexpr int kPopUpSortOrder = 100;

/// What the popup table tells a builder: the template's name (also the root
/// object's), the controller's priority and the canvas's sort order.
struct PopUpSpec {
  const char* name = "PopUp";
  PopUpProrities::PopUpPrority prority = PopUpProrities::NORMAL;
  int sortOrder = kPopUpSortOrder;
};

/// A builder of the popup table: spawns the popup under `parent` (may be null).
using PopUpBuilder = sw::GameObject* (*)(sw::Transform* parent, const PopUpSpec& spec);

struct PopUpShellLook {
  enum class Entrance {
    Pop,   // the content grows in and shrinks out while the root fades
    Fade,  // the root only fades
  };
  enum class BannerRoom {
    None,           // the content may reach under a banner ad
    AroundContent,  // a "SafeArea" node between root and content ends at the banner
    OnContent,      // the content node itself ends at the banner
  };

  bool fitCanvas = true;   // CanvasExpandFit on the root
  float veilAlpha = 0.5f;  // the dim veil behind the popup; 0: none
  BannerRoom bannerRoom = BannerRoom::AroundContent;
  Entrance entrance = Entrance::Pop;
  float inScale = 0.7f;   // Pop: the content's scale at the start of the entrance
  float outScale = 0.8f;  // Pop: its scale at the end of the exit
  float inDurationS = 0.25f;
  float outDurationS = 0.18f;
  /// Run on the root right after the view is added (before the veil): parts
  /// that belong with controller, model and view (a jingle, model values).
  std::function<void(sw::GameObject* root)> addToRoot;
};

struct PopUpShell {
  sw::GameObject* root = nullptr;
  sw::GameObject* content = nullptr;  // stretched over the root; what the screen fills
};

/// A shell with the popup's three parts, as MakePopUpShell made them.
template <typename Controller, typename Model, typename View>
struct PopUpShellOf : PopUpShell {
  Controller* controller = nullptr;
  Model* model = nullptr;
  View* view = nullptr;
};

namespace ui_kit {
/// The root: a named canvas at the sort order `spec` gives, under `parent`, with the
/// canvas fit when the look asks for it, and its canvas group.
sw::GameObject* PopUpRoot(sw::Transform* parent, const PopUpSpec& spec, const PopUpShellLook& look);
/// The rest of the shell round a root that carries its canvas, group,
/// controller, model and view: the veil, the content node, the animations.
PopUpShell FinishPopUpShell(sw::GameObject* root, const PopUpShellLook& look);
}  // namespace ui_kit

template <typename Controller, typename Model, typename View>
PopUpShellOf<Controller, Model, View> MakePopUpShell(sw::Transform* parent, const PopUpSpec& spec,
                                                     const PopUpShellLook& look = {}) {
  PopUpShellOf<Controller, Model, View> shell;
  sw::GameObject* root = ui_kit::PopUpRoot(parent, spec, look);
  shell.controller = root->AddComponent<Controller>();
  shell.controller->prority = spec.prority;
  shell.controller->popUpCanvas = root->GetComponent<sw::Canvas>();
  shell.controller->popUpCanvasGroup = root->GetComponent<sw::CanvasGroup>();
  shell.model = root->AddComponent<Model>();
  shell.view = root->AddComponent<View>();
  shell.controller->model = shell.model;
  shell.controller->view = shell.view;
  if (look.addToRoot) look.addToRoot(root);
  static_cast<PopUpShell&>(shell) = ui_kit::FinishPopUpShell(root, look);
  return shell;
}
