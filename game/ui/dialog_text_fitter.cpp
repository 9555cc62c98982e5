/*
 * Prints text by raising the visible label's maxVisibleCharacters step by step from a managed
 * coroutine. StartDisplayText stops the old print first, so two never reveal on the same label;
 * printer_ is the handle by which the running one is found and removed.
 */
#include "game/ui/dialog_text_fitter.h"

#include <vector>

#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

void DialogTextFitter::ResetText() {
  StopPrinting();
  if (sw::Text* t = InvisibleTextTemplate()) t->SetText("");
  if (sw::Text* t = MainText()) {
    t->SetText("");
    t->maxVisibleCharacters = 0;
  }
}

void DialogTextFitter::SetText(const std::string& text) {
  if (sw::Text* t = InvisibleTextTemplate()) t->SetText(text);
  if (sw::Text* t = MainText()) {
    t->SetText(text);
    t->maxVisibleCharacters = 0;
  }
}

void DialogTextFitter::StartDisplayText(const std::string& text) {
  StopPrinting();
  SetText(text);
  printer_ = PrintTextByLetters(text);
  StartManagedCoroutine(printer_);
}

bool DialogTextFitter::IsPrinting() const {
  for (const SmartCoroutine& entry : CoroutineCollection())
    if (entry.WorkerEqual(printer_)) return true;
  return false;
}

void DialogTextFitter::StopPrinting() {
  if (printer_.valid()) RemoveCoroutineByWorker(printer_);
  printer_ = sw::Routine();
}

void DialogTextFitter::Reveal(int characters) {
  if (sw::Text* t = MainText()) t->maxVisibleCharacters = characters;
}

// Takes the text by value: the coroutine outlives the call, and a reference to the caller's string
// could dangle.
sw::Routine DialogTextFitter::PrintTextByLetters(std::string text) {
  // The characters as the label counts them (colour tags left out).
  std::vector<sw::RichChar> chars;
  sw::ParseRichText(text, MainText() ? MainText()->richText : true, chars);
  const int length = static_cast<int>(chars.size());
  auto isBlank = [&](int i) {
    const uint32_t c = chars[i].codepoint;
    return c == ' ' || c == '\n' || c == '\t';
  };
  co_await sw::EndOfFrame{};  // the labels have laid the text out
  int index = 0;
  while (true) {
    if (index >= length) {
      OnTextEndDiplay.Raise();
      co_return;
    }
    // Blanks cost no delay: in "Hi you" the space and the y appear in the same step. After
    // trailing blanks the loop goes back to its top, which raises the event without another wait.
    while (index < length && isBlank(index)) {
      Reveal(index + 1);
      ++index;
    }
    if (index >= length) continue;
    Reveal(index + 1);
    ++index;
    co_await sw::WaitSeconds(timeLetterDelayS);
  }
}
