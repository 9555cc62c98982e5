/*
 * Keeps a count and mirrors it in a text on a disc. Registering raises the count and activates the
 * disc; resetting zeroes it and deactivates the disc. The factory builds the disc, links its label
 * to the component and returns that component.
 */
#include "game/ui/notification_counter.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/ui/ui_kit.h"

void NotificationIcon::RegisterNotification() {
  ++notificationCounter_;
  Show();
  gameObject()->SetActive(true);
}

void NotificationIcon::ResetNotification() {
  notificationCounter_ = 0;
  Show();
  gameObject()->SetActive(false);
}

void NotificationIcon::Show() {
  if (sw::Text* t = notificationCounterText.Get()) t->SetText(std::to_string(notificationCounter_));
}

namespace ui_kit {

NotificationIcon* NotificationBadge(sw::GameObject* parent, sw::Vector2 anchor, sw::Vector2 offset, float diameter) {
  const sw::Vector2 size{diameter, diameter};
  sw::UIImage* disc = Shape(parent, anchor, size, offset, sw::Color::FromHex(0xFF3B47), diameter * 0.5f, "Badge");
  // All sizes scale with the diameter: at the default 88 the border is 88 * 0.08 = 7.04 units.
  disc->borderWidth = diameter * 0.08f;
  disc->borderColor = sw::Color::white();
  disc->gradient = 0.25f;
  disc->raycastTarget = false;
  sw::Text* count = Label(disc->gameObject(), "0", {0.5f, 0.5f}, size * 0.7f, {0, diameter * 0.03f}, diameter * 0.6f,
                          sw::Color::white(), 0.1f);
  count->shadowOffset = {};
  auto* icon = disc->gameObject()->AddComponent<NotificationIcon>();
  icon->notificationCounterText = count;
  // Label and counter both start at 0, so no text update is needed here.
  disc->gameObject()->SetActive(false);
  return icon;
}

}  // namespace ui_kit
