/*
 * Runs one shop tile: its picture, its locked or owned look, its selection ring, its tap event and
 * two short animations. SetInfo stores the skin and installs a fresh locked state;
 * SetBehaviorState keeps that state and calls its SetContext, which either hands the frame to the
 * owned state or draws through ShowLocked. Nothing here watches the wallet, so after a purchase a
 * tile needs SetInfo again to change its look. Selection is kept apart from these states.
 */
#include "game/rewards/shop_frame.h"

#include <algorithm>
#include <string>

#include "engine/tween/sequence.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/player/player_manager.h"
#include "game/progress/player_wallet.h"
#include "game/skins/skin_pictures.h"
#include "game/skins/unit_skin_definition.h"
#include "game/skins/units_settings.h"
#include "game/ui/ui_buttons.h"

namespace {

const sw::Color kLockedTint(0.42f, 0.42f, 0.48f, 1.0f);
const sw::Color kLockedFace = sw::Color::FromHex(0xC9C3D6);
const sw::Color kOwnedFace = sw::Color::white();

// The skin's shop picture; one painted now for a skin whose catalogue was
// never painted (the same picture the catalogue would have painted).
sw::Sprite PictureOf(const UnitSkinDefinition& skin) {
  // The skin's own picture wins, then one already in the atlas under a name such as skin_icon_7,
  // and only then is one painted. Without the lookup, each refresh would paint the picture again.
  if (skin.SkinImage()) return skin.SkinImage();
  const std::string name = "skin_icon_" + std::to_string(skin.ID());
  sw::SpriteAtlas& atlas = sw::SpriteAtlas::Get();
  if (sw::Sprite found = atlas.Find(name)) return found;
  const sw::HumanoidLook look = skin.InGameLook();
  return atlas.Add(name, UnitsSettings::kSkinImageSize, UnitsSettings::kSkinImageSize,
                   [&](sw::Image& canvas) { skin_pictures::PaintCharacter(canvas, look, skin_pictures::Style::Icon); });
}

}  // namespace

PlayerWallet* ShopWallet() {
  PlayerManager* player = PlayerManager::Instance();
  return player ? &player->Wallet() : nullptr;
}

bool IsSkinOwned(const UnitSkinDefinition& skin, const PlayerWallet* wallet) {
  // Tested before the wallet, so a default skin counts as owned even when there is no wallet.
  if (skin.IsDefault()) return true;
  if (!wallet) return false;
  const std::vector<int>& ids = wallet->UnlockedSkinsIds();
  return std::find(ids.begin(), ids.end(), skin.ID()) != ids.end();
}

// ---- states ---------------------------------------------------------------------

void ShopFrameBehaviour::SetContext(ShopFrame* context) {
  // Handing over replaces this state on the frame: stay alive until done.
  std::shared_ptr<ShopFrameBehaviour> self = shared_from_this();
  context_ = context;
  // After a hand-over the new state has already drawn the tile from inside TrySwicthState.
  // Applying this one as well would put the lock back over an owned skin.
  if (!TrySwicthState()) ApplyState();
}

bool ShopFrameLockedBehaviour::TrySwicthState() {
  ShopFrame* frame = Context();
  if (!frame || !frame->SkinDefinition()) return false;
  if (!IsSkinOwned(*frame->SkinDefinition(), ShopWallet())) return false;
  frame->SetBehaviorState(std::make_shared<ShopFrameOwnedBehaviour>());
  return true;
}

void ShopFrameLockedBehaviour::ApplyState() {
  if (ShopFrame* frame = Context()) frame->ShowLocked(true);
}

void ShopFrameOwnedBehaviour::ApplyState() {
  if (ShopFrame* frame = Context()) frame->ShowLocked(false);
}

// ---- the tile -------------------------------------------------------------------

void ShopFrame::SetInfo(const UnitSkinDefinition* skinDefinition) {
  skinDefinition_ = skinDefinition;
  // With a null skin the picture and name stay as they were, and the tile ends up locked.
  if (skinDefinition) {
    if (sw::UIImage* picture = skinPrevievImage.Get()) {
      picture->sprite = PictureOf(*skinDefinition);
      picture->preserveAspect = true;
    }
    if (sw::Text* name = nameText.Get()) name->SetText(skinDefinition->Name());
  }
  SetBehaviorState(std::make_shared<ShopFrameLockedBehaviour>());
}

void ShopFrame::SetBehaviorState(std::shared_ptr<ShopFrameBehaviour> newState) {
  if (!newState) return;
  // Must be stored before SetContext, which may call this method again with the owned state.
  // Storing afterwards would overwrite that state with the locked one. States need a shared_ptr
  // owner because SetContext uses shared_from_this.
  currentBehaviour_ = newState;
  newState->SetContext(this);
}

void ShopFrame::ShowLocked(bool locked) {
  if (sw::GameObject* lock = lockerObject.Get()) lock->SetActive(locked);
  if (sw::UIImage* picture = skinPrevievImage.Get()) picture->SetColor(locked ? kLockedTint : sw::Color::white());
  if (sw::UIImage* face = tileFace.Get()) face->SetColor(locked ? kLockedFace : kOwnedFace);
  if (sw::Text* name = nameText.Get())
    name->SetColor(locked ? sw::Color::FromHex(0x7A7090) : sw::Color::FromHex(0x3A2A5C));
}

void ShopFrame::SetSelected(bool selected) {
  selected_ = selected;
  if (sw::GameObject* ring = selectionRing.Get()) ring->SetActive(selected);
}

void ShopFrame::PlayHighlight() {
  sw::Transform* t = transform();
  sw::Tweens::Kill(t, true);
  // The tile rests at scale 1 because the grid's scale is on its parent slot. Resetting here keeps
  // repeated bounces from starting off a half-grown size; the two loops go to 1.12 and back in
  // 0.24 seconds.
  t->SetLocalScale({1, 1, 1});
  sw::DOScale(t, 1.12f, 0.12f).SetLoops(2, sw::LoopType::Yoyo);
}

void ShopFrame::PlayDenied() {
  sw::RectTransform* rect = GetComponent<sw::RectTransform>();
  if (!rect) return;
  // The previous shake has to end before home is read, or a position taken mid-shake would become
  // the new resting place. Four yoyo loops go out and back twice, so the tile finishes at home.
  sw::Tweens::Kill(rect, true);
  const sw::Vector2 home = rect->anchoredPosition();
  sw::DOAnchorPos(rect, home + sw::Vector2{14, 0}, 0.05f).SetLoops(4, sw::LoopType::Yoyo);
}

void ShopFrame::OnEnable() {
  if (ButtonBase* b = button.Get()) {
    sw::Ref<ShopFrame> self(this);
    click_ = b->onClick.Subscribe([self] {
      if (self) self->OnFrameClicked.Raise(self.Get());
    });
  }
}

void ShopFrame::OnDisable() {
  click_.Disconnect();
  // The bounce is registered on the transform and the shake on the rect, so both targets are
  // cleared.
  sw::Tweens::Kill(transform(), true);
  if (sw::RectTransform* rect = GetComponent<sw::RectTransform>()) sw::Tweens::Kill(rect, true);
}
