// LocalizedLabel: keeps a text label showing the text of its key in the
// current language, and switches it on every language change.
//
//   sw::Text* play = ui_kit::Label(button, "", ...);
//   Localize(play, text_keys::kPlay);                      // GRAJ / PLAY / SPIELEN / JOUER
//
// Localize writes the key's English text (Texts.csv) first; that text stays
// when the current language has none for the key (or no language manager
// exists yet), and the label tries again on the next language change. The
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

/// Adds a LocalizedLabel for `key` to the text's object. The label shows the
/// key's English text from the texts file at once (when the file has the
/// key; else it keeps its own), and the current language's as soon as the
/// language manager is there. Null when `text` is null.
LocalizedLabel* Localize(sw::Text* text, std::string key);
