/*
 * Builds a popup's node tree in two halves, because the caller adds controller, model and view in
 * between. PopUpRoot must run first: the fades look up the canvas group it adds. FinishPopUpShell
 * then adds the veil before the content node and returns root and content for the builder to fill.
 */
#include "game/ui/pop_up_shell.h"

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/banner_safe_area.h"
#include "game/ui/canvas_expand_fit.h"
#include "game/ui/ui_animations.h"
#include "game/ui/ui_kit.h"

namespace ui_kit {

namespace {

sw::GameObject* StretchedNode(const char* name, sw::Transform* parent) {
  sw::GameObject* go = sw::GameObject::Create(name, parent);
  go->AddComponent<sw::RectTransform>()->Stretch(0, 0, 0, 0);
  return go;
}

void AddFades(sw::GameObject* root, const PopUpShellLook& look) {
  auto* group = root->GetComponent<sw::CanvasGroup>();
  auto* in = root->AddComponent<FadeInAnimation>();
  // Entrance and exit drive the same canvas group, so the veil, the content and everything else
  // under the root fade together.
  in->rootCanvas = group;
  in->animationDurationS = look.inDurationS;
  auto* out = root->AddComponent<FadeOutAnimation>();
  out->rootCanvas = group;
  out->animationDurationS = look.outDurationS;
}

}  // namespace

sw::GameObject* PopUpRoot(sw::Transform* parent, const PopUpSpec& spec, const PopUpShellLook& look) {
  sw::GameObject* root = MakeCanvas(spec.name, spec.sortOrder);
  if (parent) root->transform()->SetParent(parent, false);
  if (look.fitCanvas) root->AddComponent<CanvasExpandFit>();
  root->AddComponent<sw::CanvasGroup>();
  return root;
}

PopUpShell FinishPopUpShell(sw::GameObject* root, const PopUpShellLook& look) {
  if (look.veilAlpha > 0) Dim(root, look.veilAlpha);
  // A fading screen fades as a whole: its animations need no content node.
  if (look.entrance == PopUpShellLook::Entrance::Fade) AddFades(root, look);

  // Content hangs directly under the root unless the safe area node is put between them. With no
  // banner room it fills the whole root.
  sw::Transform* contentParent = root->transform();
  if (look.bannerRoom == PopUpShellLook::BannerRoom::AroundContent) {
    // The safe area scales the node above the one the pop animations scale.
    sw::GameObject* safeArea = StretchedNode("SafeArea", root->transform());
    safeArea->AddComponent<BannerSafeArea>();
    contentParent = safeArea->transform();
  }
  sw::GameObject* content = StretchedNode("Content", contentParent);
  if (look.bannerRoom == PopUpShellLook::BannerRoom::OnContent) content->AddComponent<BannerSafeArea>();

  // The scales apply to the content node alone, so the veil keeps its full size. With the default
  // look, content 1080 units wide starts at 0.7, or 756 units, and leaves at 0.8, or 864.
  if (look.entrance == PopUpShellLook::Entrance::Pop)
    AddPopAnimations(root, content->GetComponent<sw::RectTransform>(), look.inScale, look.outScale, look.inDurationS,
                     look.outDurationS);
  return {root, content};
}

}  // namespace ui_kit
