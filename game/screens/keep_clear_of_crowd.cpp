#include "game/screens/keep_clear_of_crowd.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/new_radial_group_object.h"
#include "game/crowd/player_ball.h"
#include "game/player/player_manager.h"

namespace {

constexpr float kSmallest = 0.75f;  // the row never shrinks below this

// The highest screen row (pixels from the bottom) the crowd's heads reach,
// or nothing when there is no crowd in front of the camera. The camera's
// projection is taken once for the whole crowd.
bool CrowdTopPx(const sw::Camera& camera, float& top) {
  const PlayerManager* players = PlayerManager::Instance();
  const PlayerBall* ball = players ? players->CurrentPlayer() : nullptr;
  const NewRadialGroupDisplayer* crowd = ball ? ball->GroupDisplayer() : nullptr;
  if (!crowd) return false;
  const sw::Camera::Projector projector = camera.MakeProjector();
  const float height = static_cast<float>(sw::Screen::height());
  bool any = false;
  top = -std::numeric_limits<float>::max();
  for (const auto& ref : crowd->SpawnedObjects()) {
    const NewRadialGroupObject* member = ref.Get();
    if (!member || !member->gameObject()->activeInHierarchy()) continue;
    const sw::Collider* body = member->CurrentCollider();
    sw::Vector3 head = member->transform()->position();
    head.y = body ? body->bounds().max().y : head.y + 1.8f;
    const sw::Vector3 onViewport = projector.ToViewport(head);
    if (onViewport.z <= camera.nearClipPlane) continue;
    top = std::max(top, onViewport.y * height);
    any = true;
  }
  return any;
}

}  // namespace

void KeepClearOfCrowd::Refresh() {
  sw::RectTransform* self = GetComponent<sw::RectTransform>();
  sw::Transform* parent = transform()->parent();
  sw::RectTransform* content = parent ? parent->gameObject()->GetComponent<sw::RectTransform>() : nullptr;
  const sw::Camera* camera = sw::Camera::main();
  if (!self || !content) return;
  float lift = 0.0f, scale = 1.0f;
  float topPx = 0.0f;
  const sw::Rect room = content->rect();
  if (camera && room.height > 0.0f && CrowdTopPx(*camera, topPx)) {
    const float crowdTop = content->ScreenToLocal({0.0f, topPx}).y - room.yMin();  // above the content's bottom
    const float wanted = crowdTop + margin;                                        // where the row's bottom should be
    const float most = std::max(0.0f, room.height - topClearance - rowTop);
    lift = std::clamp(wanted - rowBottom, 0.0f, most);
    // No more room above: the row shrinks toward its top instead.
    if (wanted > rowBottom + lift && rowTop > rowBottom)
      scale = std::clamp((rowTop + lift - wanted) / (rowTop - rowBottom), kSmallest, 1.0f);
  }
  if (std::abs(lift - lift_) < 0.01f && std::abs(scale - scale_) < 0.001f) return;
  lift_ = lift;
  scale_ = scale;
  self->SetPivot({0.5f, room.height > 0.0f ? rowTop / room.height : 0.5f});
  self->Stretch(0.0f, lift_, 0.0f, -lift_);
  transform()->SetLocalScale({scale_, scale_, 1.0f});
}
