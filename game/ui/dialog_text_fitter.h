// A text box that prints its text letter by letter. Two labels share the
// box: the invisible one always holds the whole text, so whatever sizes
// itself from the text gets the final size at once; the visible one shows
// the letters printed so far (the label lays out the whole text, so the
// printed letters never move). Spaces print with the letter after them.
//
//   fitter->SetTimeLetterDelay(0.03f);
//   fitter->StartDisplayText("Every new skin joins your crowd!");
//   fitter->OnTextEndDiplay.Subscribe([] { ... });
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "game/ui/ui_routine_behavior.h"

namespace sw {
class Text;
}

class DialogTextFitter : public UIRoutineBehavior {
 public:
  // Template data.
  sw::Ref<sw::Text> invisibleTextTemplate;  // optional
  sw::Ref<sw::Text> mainText;
  float timeLetterDelayS = 0.04f;

  /// Raised one letter delay after the last letter shows.
  sw::Event<> OnTextEndDiplay;

  sw::Text* InvisibleTextTemplate() const { return invisibleTextTemplate.Get(); }
  sw::Text* MainText() const { return mainText.Get(); }
  float TimeLetterDelayS() const { return timeLetterDelayS; }

  /// Both labels empty; a print in progress stops.
  void ResetText();
  /// Both labels get `text`; the visible one shows none of it yet.
  void SetText(const std::string& text);
  /// SetText, then prints it (restarting any print in progress).
  void StartDisplayText(const std::string& text);
  void SetTimeLetterDelay(float timeS) { timeLetterDelayS = timeS; }
  /// A print is in progress.
  bool IsPrinting() const;

 private:
  sw::Routine PrintTextByLetters(std::string text);
  void StopPrinting();
  void Reveal(int characters);

  sw::Routine printer_;
};
