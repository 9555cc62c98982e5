/*
 * Puts a LocalizedLabel on a Text and checks what the Text shows as the language, the key or the
 * object's state changes. Localize fills the Text at once; afterwards SetLanguage raises
 * OnLanguageChange and each label that is listening looks up its localizedKey again. A label that
 * finds no usable text leaves the authored one alone. Most tests write the rows and spawn the
 * manager before making labels, and the last one leaves the manager out to reach the English
 * fallback.
 */
#include "game/localization/localized_label.h"

#include <gtest/gtest.h>

#include "engine/core/templates.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/game/localization/localization_support.h"

namespace loc_test {
namespace {

// BLANK is a row that exists but holds a single space per language, which is a different case from
// a key with no row.
const char* const kRows =
    "HELLO;Cześć;Hello;Hallo;Salut\n"
    "BYE;Pa;Bye;Tschüss;Salut\\u002C à plus\n"
    "BLANK; ; ; ; \n";

class LocalizedLabelTest : public LocalizationTest {
 protected:
  // Makes a Text without a label, so that each test decides how and when the label is added.
  // `authored` is the text a label has to keep when it finds nothing better.
  sw::Text* MakeText(const std::string& authored) {
    sw::GameObject* go = sw::GameObject::Create("Label");
    go->AddComponent<sw::RectTransform>();
    return go->AddComponent<sw::Text>(authored);
  }
};

TEST_F(LocalizedLabelTest, SwitchesItsTextOnEveryLanguageChange) {
  WriteTexts(kRows);
  LanguageManager* manager = Spawn(Language::PL);
  sw::Text* text = MakeText("Hi");
  Localize(text, "HELLO");
  EXPECT_EQ(text->text(), "Cześć");
  manager->SetLanguage(Language::EN);
  EXPECT_EQ(text->text(), "Hello");
  manager->SetLanguage(Language::DE);
  EXPECT_EQ(text->text(), "Hallo");
  // A label made between two changes shows the current language at once and follows the next
  // change along with the older one.
  sw::Text* bye = MakeText("Bye");
  Localize(bye, "BYE");
  manager->SetLanguage(Language::FR);
  EXPECT_EQ(bye->text(), "Salut, à plus");
  EXPECT_EQ(text->text(), "Salut");
}

// The key is still unset when AddComponent returns, so the text can only be filled in later; one
// Step must be enough.
TEST_F(LocalizedLabelTest, KeySetAfterAddComponentIsShownBeforeTheFirstFrameIsDrawn) {
  WriteTexts(kRows);
  Spawn(Language::DE);
  sw::Text* text = MakeText("Hi");
  text->gameObject()->AddComponent<LocalizedLabel>()->localizedKey = "HELLO";  // found on its object
  Step();
  EXPECT_EQ(text->text(), "Hallo");
}

// There is no Step here: spawning alone must replace the authored "Tschüss" with the English
// "Bye".
TEST_F(LocalizedLabelTest, LabelOfATemplateShowsItsTextAsSoonAsItIsSpawned) {
  WriteTexts(kRows);
  Spawn(Language::EN);
  sw::Templates::Register("LocalizedLabelTest.Label", [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create("Label", parent);
    go->AddComponent<sw::RectTransform>();
    go->AddComponent<sw::Text>("Tschüss");
    go->AddComponent<LocalizedLabel>()->localizedKey = "BYE";
    return go;
  });
  sw::GameObject* label = sw::Templates::Spawn("LocalizedLabelTest.Label");
  EXPECT_EQ(label->GetComponent<sw::Text>()->text(), "Bye");
}

// Neither the first lookup nor the one on the language change may put the key or a blank on the
// screen.
TEST_F(LocalizedLabelTest, MissingOrBlankTextKeepsTheAuthoredText) {
  WriteTexts(kRows);
  LanguageManager* manager = Spawn(Language::EN);
  sw::Text* missing = MakeText("Authored");
  sw::Text* blank = MakeText("Also authored");
  Localize(missing, "NOPE");
  Localize(blank, "BLANK");
  manager->SetLanguage(Language::DE);
  EXPECT_EQ(missing->text(), "Authored");
  EXPECT_EQ(blank->text(), "Also authored");
}

// SetKey shows another key's text but leaves localizedKey as it was. After "BYE" and " NOPE" the
// switch to English therefore brings back "Hello", the text of the key given to Localize.
TEST_F(LocalizedLabelTest, SetKeyShowsTheKeyAfterAMissAndIsForgottenOnTheNextChange) {
  WriteTexts(kRows);
  LanguageManager* manager = Spawn(Language::PL);
  sw::Text* text = MakeText("Hi");
  LocalizedLabel* label = Localize(text, "HELLO");
  label->SetKey("BYE");
  EXPECT_EQ(text->text(), "Pa");
  // Unlike the label's own lookup, SetKey shows the key on a miss, with its leading space kept.
  label->SetKey(" NOPE");
  EXPECT_EQ(text->text(), " NOPE");
  manager->SetLanguage(Language::EN);
  EXPECT_EQ(text->text(), "Hello");
}

// An inactive label does not react to the change and keeps the Polish text; being activated makes
// it look the key up again.
TEST_F(LocalizedLabelTest, LabelHiddenDuringAChangeCatchesUpWhenShown) {
  WriteTexts(kRows);
  LanguageManager* manager = Spawn(Language::PL);
  sw::Text* text = MakeText("Hi");
  Localize(text, "HELLO");
  Step();
  text->gameObject()->SetActive(false);
  manager->SetLanguage(Language::FR);
  EXPECT_EQ(text->text(), "Cześć");
  text->gameObject()->SetActive(true);
  EXPECT_EQ(text->text(), "Salut");
}

TEST_F(LocalizedLabelTest, DestroyedLabelStopsListening) {
  WriteTexts(kRows);
  LanguageManager* manager = Spawn(Language::PL);
  sw::Text* text = MakeText("Hi");
  Localize(text, "HELLO");
  Step();
  EXPECT_EQ(manager->OnLanguageChange.HandlerCount(), 1u);
  sw::Destroy(text->gameObject());
  // The label is gone once the destroys are flushed, and its handler has to go with it, or the
  // event would call into a destroyed object.
  FlushDestroys();
  EXPECT_EQ(manager->OnLanguageChange.HandlerCount(), 0u);
  manager->SetLanguage(Language::EN);  // nothing left to call
}

TEST_F(LocalizedLabelTest, WithoutAManagerTheLabelShowsTheEnglishTextOfTheFile) {
  WriteTexts(kRows);
  sw::Text* text = MakeText("Hi");
  LocalizedLabel* label = Localize(text, "HELLO");
  sw::Text* missing = MakeText("Authored");
  Localize(missing, "NOPE");
  sw::Text* blank = MakeText("Also authored");
  Localize(blank, "BLANK");
  // Without a manager SetKey changes nothing, so the text below is still "Hello" and not "Bye".
  label->SetKey("BYE");  // nothing to look up in without a manager
  Step();
  EXPECT_EQ(text->text(), "Hello");
  EXPECT_EQ(missing->text(), "Authored");
  EXPECT_EQ(blank->text(), "Also authored");
}

}  // namespace
}  // namespace loc_test
