/*
 * Gives a built screen its click and appearance reporting, under names derived from object names.
 * AddEventTrackers walks the tree under its root once, so a button added later needs a tracker of
 * its own. The trackers hold only names and enabled-time state; they hand each report to
 * OrloStuffManager, and the report is dropped when no manager exists.
 */
#include "game/monetization/event_trackers.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "game/monetization/orlo_stuff_manager.h"
#include "game/ui/ui_buttons.h"

#include <cctype>
#include <vector>

// The handler reads both names at the moment of the click, so they may be filled in after the
// subscription is made, as AddEventTrackers does.
void ButtonClickEventTracker::OnEnable() {
  auto notify = [this] {
    if (OrloStuffManager* manager = OrloStuffManager::Instance()) manager->OnButtonClickNotify(screenName, buttonName);
  };
  // The game's animated buttons and the toolkit's plain one both count.
  if (auto* button = GetComponent<ButtonBase>())
    click_ = button->OnClick().Subscribe(notify);
  else if (auto* plain = GetComponent<sw::Button>())
    click_ = plain->onClick.Subscribe(notify);
}

void ButtonClickEventTracker::OnDisable() { click_.Disconnect(); }

void UIAppearEventTracker::OnEnable() { pending_ = true; }

void UIAppearEventTracker::OnDisable() { pending_ = false; }

// Being disabled before this runs clears pending_, so such a flicker reports nothing.
void UIAppearEventTracker::LateUpdate() {
  if (!pending_) return;
  pending_ = false;
  if (OrloStuffManager* manager = OrloStuffManager::Instance()) manager->OnUIAppearNotify(screenName);
}

// Characters other than letters and digits become one underscore between words and vanish at the
// ends: " Buy 2x!" gives "buy_2x". A name with no letters or digits gives "".
std::string TrackerName(const std::string& objectName) {
  std::string out;
  for (size_t i = 0; i < objectName.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(objectName[i]);
    if (std::isupper(c)) {
      // Only a lower-case letter before a capital starts a new word: "HUDPanel" gives "hudpanel"
      // and "Level2Button" gives "level2button".
      const bool afterLower = i > 0 && std::islower(static_cast<unsigned char>(objectName[i - 1]));
      if (afterLower && !out.empty() && out.back() != '_') out += '_';
      out += static_cast<char>(std::tolower(c));
    } else if (std::isalnum(c)) {
      out += static_cast<char>(c);
    } else if (!out.empty() && out.back() != '_') {
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

std::string ButtonTrackerName(const sw::GameObject& button) {
  std::string name = TrackerName(button.name());
  if (!name.empty()) return name;
  // A button without a name of its own (an icon button, named after its
  // empty label) reports the node it sits in: "Close" -> "close_button".
  for (const sw::Transform* t = button.transform()->parent(); t; t = t->parent()) {
    name = TrackerName(t->gameObject()->name());
    if (name.empty()) continue;
    if (name.find("button") == std::string::npos) name += "_button";
    return name;
  }
  return "button";
}

void AddEventTrackers(sw::GameObject* root, const std::string& screenName) {
  if (!root) return;
  root->AddComponent<UIAppearEventTracker>()->screenName = screenName;
  std::vector<ButtonBase*> buttons;
  root->GetComponentsInChildren(buttons, true);
  std::vector<sw::Button*> plain;
  root->GetComponentsInChildren(plain, true);
  auto track = [&](sw::Component* button) {
    auto* tracker = button->gameObject()->AddComponent<ButtonClickEventTracker>();
    tracker->screenName = screenName;
    tracker->buttonName = ButtonTrackerName(*button->gameObject());
  };
  for (ButtonBase* b : buttons) track(b);
  // An object holding both kinds was tracked in the loop above; a second tracker would subscribe
  // to the same ButtonBase and report each click twice.
  for (sw::Button* b : plain)
    if (!b->GetComponent<ButtonBase>()) track(b);
}
