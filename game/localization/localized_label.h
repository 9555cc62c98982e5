// LocalizedLabel: keeps a text label showing the text of its key in the
// current language, and switches it on every language change.
//
//   sw::Text* play = ui_kit::Label(button, "PLAY", ...);   // the authored text
//   Localize(play, text_keys::kPlay);                      // GRAJ / PLAY / SPIELEN / JOUER
//
// The authored text stays when the key has no text (or no language manager
// exists yet); the label then tries again on the next language change. The
// label sits on the text's object (or names its text in `label`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace sw {
class Text;
}

class LocalizedLabel : public sw::Component {
 public:
  std::string localizedKey;  // template value
  sw::Ref<sw::Text> label;   // template value; null: the text on this object

  /// Shows the text of `localizedKey` when the manager has a row for it that
  /// is not blank (even one that reads as the key); otherwise the label keeps
  /// what it shows.
  void SetLocalizedContentText();
  /// Shows the text of `key` now, the key itself after a miss. The key is not
  /// kept: the next language change shows `localizedKey` again.
  void SetKey(std::string_view key);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  sw::Text* Label() const;
  void ListenToLanguage();
  // Shows the key's text when the key or the manager's texts changed since it last did.
  void RefreshIfStale();

  sw::ScopedConnection languageChange_;
  std::string shownKey_;
  uint32_t shownVersion_ = 0;
  bool shown_ = false;
};

/// Adds a LocalizedLabel for `key` to the text's object (shown at once when
/// the language manager is there). Null when `text` is null.
LocalizedLabel* Localize(sw::Text* text, std::string key);
