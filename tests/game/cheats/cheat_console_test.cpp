// The console library: cheats found from their registrations and grouped by
// category, the spaced names, the parameter fields' parsing, the manager's
// gesture and single instance, running a cheat, and the menu it opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/resources.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/desktop_input.h"
#include "engine/render/debug_gui.h"
#include "game/cheats/cheat_category_panel_element.h"
#include "game/cheats/cheat_element_controller.h"
#include "game/cheats/cheat_registry.h"
#include "game/cheats/cheats_content.h"
#include "game/cheats/cheats_menu.h"
#include "game/cheats/parameter_input_field.h"
#include "game/cheats/tav_cheats_manager.h"
#include "game/cheats/tav_cheats_settings.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

// A container of this test registered the way the game's are: one cheat with
// no name and no category, one named in a category of its own.
class ConsoleTestCheats : public CheatBase {
 public:
  // Cheats are static functions with no object to hold results, so their effects are recorded in
  // statics. The fixture's SetUp clears both of them, which keeps one test's runs out of the next.
  static inline int plainRuns = 0;
  static inline std::vector<std::string> calls;
  static void MarkedWithNothing() { ++plainRuns; }
  // Joins the arguments with bars so that one string comparison checks all four. std::to_string
  // prints a float with six decimals, so 7, 0.5, "go" and true give "7|0.500000|go|true", and an
  // empty word leaves two bars side by side.
  static void Everything(int i, float f, std::string s, bool b) {
    calls.push_back(std::to_string(i) + "|" + std::to_string(f) + "|" + s + "|" + (b ? "true" : "false"));
  }
};
SW_CHEAT_CONTAINER(ConsoleTestCheats);
SW_CHEAT(ConsoleTestCheats, MarkedWithNothing, CheatAttribute());
// The trailing names go with the parameters by position: "count" is the int, "ratio" the float,
// "word" the string and "flag" the bool. Reordering the parameters means reordering these names
// too.
SW_CHEAT(ConsoleTestCheats, Everything, CheatAttribute("TEST", "All four types"), "count", "ratio", "word", "flag");

namespace {

// Containers for a registry of the test's own.
class FirstCheats : public CheatBase {
 public:
  static void AddCoinsCheat() {}
  static void Second() {}
  static void Third() {}
  // A double is not one of the four field types (int, float, string, bool), which makes this the
  // unsupported case for the row test below.
  static void TakesDouble(double) {}
};
class SecondCheats : public CheatBase {
 public:
  static void Fourth() {}
};
class AbstractCheats : public CheatBase {
 public:
  // The pure virtual makes the class abstract. Hidden is static and could still be called, so only
  // the container's abstractness can keep it out of the categories.
  virtual void Abstract() = 0;
  static void Hidden() {}
};
class NotACheatBase {
 public:
  static void Hidden() {}
};

// The result points into the caller's vector, so it is valid only while that vector lives and is
// not resized. Null means that no category has the name.
const CheatCategory* FindCategory(const std::vector<CheatCategory>& categories, const std::string& name) {
  for (const CheatCategory& c : categories)
    if (c.Equals(name)) return &c;
  return nullptr;
}

// Searches by the registered method name, not by the name shown to the player, so a cheat with a
// custom title is still found by its function's name. The result points into the vector passed in.
const CheatInfo* FindCheat(const std::vector<CheatCategory>& categories, const std::string& method) {
  for (const CheatCategory& c : categories)
    for (const CheatInfo& cheat : c.CheatsCollection())
      if (cheat.CachedInfo()->name == method) return &cheat;
  return nullptr;
}

std::vector<std::string> Names(const CheatCategory& category) {
  std::vector<std::string> names;
  for (const CheatInfo& cheat : category.CheatsCollection()) names.push_back(cheat.CheatName());
  return names;
}

// Add Coins Cheat has no category and comes first, so "Other" is the first category. Second then
// creates WALLET, Third returns to "Other" because its category is an empty string, and Fourth
// joins the existing WALLET although it comes from another container.
TEST(CheatDiscoveryTest, CategoriesKeepTheOrderAndTheFirstCategoryOfANameWins) {
  CheatRegistry registry;
  registry.AddContainer<FirstCheats>("FirstCheats");
  registry.Add<&FirstCheats::AddCoinsCheat>("FirstCheats", "AddCoinsCheat", CheatAttribute(), {});
  registry.Add<&FirstCheats::Second>("FirstCheats", "Second", CheatAttribute("WALLET"), {});
  registry.Add<&FirstCheats::Third>("FirstCheats", "Third", CheatAttribute("", "Named third"), {});
  registry.AddContainer<SecondCheats>("SecondCheats");
  registry.Add<&SecondCheats::Fourth>("SecondCheats", "Fourth", CheatAttribute("WALLET", "Fourth one"), {});
  registry.AddContainer<AbstractCheats>("AbstractCheats");
  registry.Add<&AbstractCheats::Hidden>("AbstractCheats", "Hidden", CheatAttribute(), {});
  registry.AddContainer<NotACheatBase>("NotACheatBase");
  // A category of its own makes a leak visible: if this container were accepted, NOPE would appear
  // as a third category and the size check would fail.
  registry.Add<&NotACheatBase::Hidden>("NotACheatBase", "Hidden", CheatAttribute("NOPE"), {});

  std::vector<CheatCategory> categories = TAVCheatsSettings::BuildCategories(registry);
  ASSERT_EQ(categories.size(), 2u) << "abstract containers and classes outside CheatBase hold no cheats";
  EXPECT_EQ(categories[0].CategoryName(), "Other");
  EXPECT_EQ(Names(categories[0]), (std::vector<std::string>{"Add Coins Cheat", "Named third"}));
  EXPECT_EQ(categories[1].CategoryName(), "WALLET");
  EXPECT_EQ(Names(categories[1]), (std::vector<std::string>{"Second", "Fourth one"}));
  EXPECT_EQ(categories[1].CheatsCollection()[1].CachedInfo()->containerName, "SecondCheats");

  TAVCheatsSettings settings;
  // If the refresh appended instead of clearing first, the leftover entry would make three
  // categories instead of two.
  settings.cheatsCategories.emplace_back("stale");
  settings.RefreshCheatsCollection(registry);
  EXPECT_EQ(settings.cheatsCategories.size(), 2u) << "a refresh starts from empty";
}

TEST(CheatDiscoveryTest, ACheatWithoutNameOrCategoryIsUnderOtherWithItsSpacedName) {
  // Reads the global registry, which the registration macros above fill, so this covers the macros
  // as well as the grouping.
  std::vector<CheatCategory> categories = TAVCheatsSettings::BuildCategories(CheatRegistry::Global());
  const CheatInfo* cheat = FindCheat(categories, "MarkedWithNothing");
  ASSERT_NE(cheat, nullptr);
  EXPECT_EQ(cheat->CheatName(), "Marked With Nothing");
  const CheatCategory* other = FindCategory(categories, "Other");
  ASSERT_NE(other, nullptr);
  bool inOther = false;
  // Compares addresses, not names. Both pointers lead into the same categories vector, so a match
  // proves that the cheat found is the very entry held by "Other".
  for (const CheatInfo& c : other->CheatsCollection()) inOther |= &c == cheat;
  EXPECT_TRUE(inOther);
  const CheatInfo* all = FindCheat(categories, "Everything");
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->CheatName(), "All four types");
  ASSERT_EQ(all->CachedInfo()->parameters.size(), 4u);
  EXPECT_EQ(all->CachedInfo()->parameters[2].name, "word");
  EXPECT_EQ(all->CachedInfo()->parameters[2].type, InputFieldType::STRING);
}

TEST(CheatDiscoveryTest, MethodNamesAreSpacedBeforeEveryCapitalThatDoesNotFollowASpace) {
  // Text made only of whitespace becomes empty, yet a leading space before a letter is kept. The
  // first character gets no space before it, a run of capitals is split letter by letter, and a
  // digit does not cause a space.
  const std::pair<const char*, const char*> cases[] = {
      {"AddCoinsCheat", "Add Coins Cheat"},
      {"", ""},
      {"   ", ""},
      {"\t\n", ""},
      {"add", "add"},
      {"addCoins", "add Coins"},
      {"ABC", "A B C"},
      {"Add Coins", "Add Coins"},
      {" Lead", " Lead"},
      {"X", "X"},
      {"Win2Lvl", "Win2 Lvl"},
  };
  for (const auto& [name, spaced] : cases) EXPECT_EQ(TAVCheatsSettings::SpaceMethodName(name), spaced) << name;
}

TEST(CheatFieldsTest, IntegersStringsAndBooleansReadAsTheirFieldsSay) {
  // The whole trimmed text has to be a number that fits an int, otherwise the result is 0. "12x"
  // is not cut down to 12, and 99999999999 is above 2147483647, so it is not clamped either.
  const std::pair<const char*, int> ints[] = {{"42", 42}, {"  -7 ", -7},      {"+3", 3}, {"abc", 0},
                                              {"1.5", 0}, {"99999999999", 0}, {"", 0},   {"12x", 0}};
  for (const auto& [text, value] : ints) EXPECT_EQ(ParseIntField(text), value) << text;
  // The comparison is with the exact lower-case word: "False" and an empty text both read as true.
  const std::pair<const char*, bool> bools[] = {{"false", false}, {"true", true}, {"False", true}, {"", true}};
  for (const auto& [text, value] : bools) EXPECT_EQ(ParseBoolField(text), value) << text;
  EXPECT_EQ(TrimField("  two words \t"), "two words");

  // This test has no engine fixture, so it resets the engine itself before and after. Otherwise
  // its objects would stay alive for the tests that follow.
  sw::Engine::Get().Reset();
  sw::GameObject* go = sw::GameObject::Create("Fields");
  auto* i = go->AddComponent<IntInputField>();
  auto* s = go->AddComponent<StringInputField>();
  auto* b = go->AddComponent<BooleanInputField>();
  EXPECT_TRUE(std::holds_alternative<std::monostate>(i->GetValue())) << "a placeholder until initialised";
  sw::Engine::Get().Tick(1.0 / 60.0);  // the first frame initialises
  EXPECT_EQ(std::get<int>(i->GetValue()), 0);
  EXPECT_EQ(i->inputField, "0");
  EXPECT_EQ(std::get<std::string>(s->GetValue()), "");
  EXPECT_FALSE(std::get<bool>(b->GetValue()));
  // The field trims its text before reading it, so the padding reaches neither the number nor the
  // string.
  i->SetValue(" 15 ");
  s->SetValue("  hello ");
  b->OnToggleChanged(true);
  EXPECT_EQ(std::get<int>(i->GetValue()), 15);
  EXPECT_EQ(std::get<std::string>(s->GetValue()), "hello");
  EXPECT_TRUE(std::get<bool>(b->GetValue()));
  b->OnToggleChanged(false);
  EXPECT_FALSE(std::get<bool>(b->GetValue()));
  sw::Engine::Get().Reset();
}

TEST(CheatFieldsTest, AFloatWithADecimalPointIsReadInTheDeviceFormat) {
  const NumberFormat point{'.'}, comma{','};
  // A device whose separator is the comma reads "1.5" as one and a half, as
  // the point becomes a comma first; so does this C-locale process.
  EXPECT_FLOAT_EQ(ParseFloatField("1.5", comma), 1.5f);
  // A comma is accepted under either format, as the " -0,25 " case with the point format shows.
  // Text with two separators, such as "1.5.2", is not a number and gives 0.
  EXPECT_FLOAT_EQ(ParseFloatField("1,5", comma), 1.5f);
  EXPECT_FLOAT_EQ(ParseFloatField("1.5", point), 1.5f);
  EXPECT_FLOAT_EQ(ParseFloatField(" -0,25 ", point), -0.25f);
  EXPECT_FLOAT_EQ(ParseFloatField("+2", point), 2.0f);
  EXPECT_FLOAT_EQ(ParseFloatField("1.5.2", comma), 0.0f);
  EXPECT_FLOAT_EQ(ParseFloatField("abc", comma), 0.0f);
  EXPECT_FLOAT_EQ(ParseFloatField("", point), 0.0f);
  EXPECT_EQ(NumberFormat::Device().decimalSeparator, '.') << "the process runs in the C locale";

  sw::Engine::Get().Reset();
  auto* f = sw::GameObject::Create("Float")->AddComponent<FloatInputField>();
  sw::Engine::Get().Tick(1.0 / 60.0);
  EXPECT_FLOAT_EQ(std::get<float>(f->GetValue()), 0.0f);
  EXPECT_EQ(f->inputField, "0");
  f->SetValue("3.75");
  EXPECT_FLOAT_EQ(std::get<float>(f->GetValue()), 3.75f);
  sw::Engine::Get().Reset();
}

// Gives each test fresh settings, the registered cheat templates and a scripted pointer, so a
// manager can be spawned and driven frame by frame.
class CheatsManagerTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
    // The settings instance is shared by the whole process. It is dropped after the root is set,
    // so that the next use loads it from the shipped assets and not from whatever an earlier test
    // left behind.
    TAVCheatsSettings::ResetInstance();
    content::RegisterCheatsContent();
    sw::Input::SetSource(&input);
    ConsoleTestCheats::plainRuns = 0;
    ConsoleTestCheats::calls.clear();
  }
  void TearDown() override {
    // The input layer holds a pointer to a member of this fixture, so it has to let go before the
    // fixture is destroyed.
    sw::Input::SetSource(nullptr);
    FlushDestroys();
    EngineTest::TearDown();
    sw::DebugGui::Shutdown();
    sw::Templates::Clear();
    TAVCheatsSettings::ResetInstance();
    // One test points the root at a temporary folder that is deleted with it, so the shipped
    // assets are put back for whatever runs next.
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
  }
  // Input is sampled before the tick so that components see this frame's presses in the same
  // frame.
  void Frame() {
    sw::Input::Sample();
    sw::Engine::Get().Tick(1.0 / 60.0);
  }
  // Press and release both happen before the one sample, so a whole tap fits in a single frame.
  // That frame also counts towards the double-tap delay.
  void Tap() {
    input.Press({270, 480});
    input.Release();
    Frame();
  }
  // Returns null when the template cannot be spawned. A duplicate manager is still returned here,
  // since its destruction waits for the end of the frame.
  TAVCheatsManager* Spawn() {
    sw::GameObject* go = sw::Templates::Spawn(content::kCheatsManagerTemplateName);
    return go ? go->GetComponent<TAVCheatsManager>() : nullptr;
  }

  sw::ScriptedInput input;
};

TEST_F(CheatsManagerTest, TwoPressesWithinTheDelayToggleAndTheThirdStartsANewWait) {
  TAVCheatsManager* manager = Spawn();
  ASSERT_NE(manager, nullptr);
  Frame();
  Tap();  // 1
  EXPECT_TRUE(manager->OneClick());
  EXPECT_EQ(manager->CurrentCheatGUI(), nullptr);
  // These five frames and the tap's own frame make 6/60, or 0.1 s, between the two presses.
  for (int i = 0; i < 5; ++i) Frame();  // 0.1 s
  Tap();                                // 2: within 0.2 s
  EXPECT_NE(manager->CurrentCheatGUI(), nullptr) << "the second press opens the menu";
  EXPECT_FALSE(manager->OneClick());
  Frame();
  Tap();  // 3: 0.03 s after the second
  EXPECT_NE(manager->CurrentCheatGUI(), nullptr) << "the third press does not close it";
  EXPECT_TRUE(manager->OneClick()) << "it starts a new wait";
  Tap();  // 4: pairs with the third
  EXPECT_EQ(manager->CurrentCheatGUI(), nullptr);

  Tap();
  // With the next tap's own frame the gap is 16/60, about 0.27 s, which is past the 0.2 s limit.
  // The first tap has expired by then and the second only starts a new wait.
  for (int i = 0; i < 15; ++i) Frame();  // 0.25 s: too late for a double tap
  EXPECT_FALSE(manager->OneClick());
  Tap();
  EXPECT_EQ(manager->CurrentCheatGUI(), nullptr) << "two presses 0.25 s apart are two single taps";
}

TEST_F(CheatsManagerTest, TwoTapsOfASteeringKeyAreNotADoubleTap) {
  // The desktop layer wraps the scripted pointer and turns steering keys into a virtual finger. To
  // the manager that finger looks like a press, so it has to be told apart from a real one.
  sw::DesktopInput desktop(&input);
  sw::Input::SetSource(&desktop);
  TAVCheatsManager* manager = Spawn();
  ASSERT_NE(manager, nullptr);
  for (int tap = 0; tap < 2; ++tap) {
    desktop.HoldKey(sw::Key::Left);
    Frame();
    ASSERT_TRUE(desktop.IsSteering()) << "the key put the virtual finger down";
    desktop.ReleaseKey(sw::Key::Left);
    Frame();
  }
  EXPECT_EQ(manager->CurrentCheatGUI(), nullptr);
  // The touch goes into the wrapped pointer and passes through the desktop layer, which shows that
  // the layer hides only the steering finger and not real ones.
  input.Press({270, 480});  // a real finger still double-taps
  input.Release();
  Frame();
  input.Press({270, 480});
  input.Release();
  Frame();
  EXPECT_NE(manager->CurrentCheatGUI(), nullptr);
  // The desktop layer is local to this test, so the source goes back to the fixture's pointer
  // before the layer goes out of scope.
  sw::Input::SetSource(&input);
}

TEST_F(CheatsManagerTest, TheTriggerKeyOpensAndClosesTheMenu) {
  TAVCheatsManager* manager = Spawn();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->TriggerKey(), sw::Key::F1);
  input.PressKey(sw::Key::F1);
  Frame();
  CheatsMenuController* menu = manager->CurrentCheatGUI();
  ASSERT_NE(menu, nullptr);
  // A Ref turns false once its object is destroyed, while the raw pointer would dangle. That is
  // what allows the check after the menu closes.
  sw::Ref<CheatsMenuController> kept = menu;
  Frame();
  input.PressKey(sw::Key::F1);
  Frame();
  Frame();
  EXPECT_EQ(manager->CurrentCheatGUI(), nullptr);
  EXPECT_FALSE(kept) << "closing destroys the menu window";
}

TEST_F(CheatsManagerTest, ASecondManagerDestroysItself) {
  TAVCheatsManager* first = Spawn();
  ASSERT_NE(first, nullptr);
  sw::Ref<TAVCheatsManager> second = Spawn();
  ASSERT_TRUE(second);
  // The duplicate is switched off at once, before its deferred destruction, so it does not act
  // during the rest of the frame.
  EXPECT_FALSE(second->gameObject()->activeSelf());
  Frame();
  EXPECT_FALSE(second) << "destroyed at the end of the frame";
  std::vector<TAVCheatsManager*> all;
  sw::FindObjectsOfType(all, true);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], first);
  EXPECT_EQ(TAVCheatsManager::Instance(), first);
  EXPECT_FALSE(first->CategoriesCollection().empty());
}

TEST_F(CheatsManagerTest, UseCheatLogsAndRunsOrRefusesANullCheat) {
  TAVCheatsManager* manager = Spawn();
  ASSERT_NE(manager, nullptr);
  sw::ScopedLogCapture log;
  manager->UseCheat(nullptr, {});
  EXPECT_TRUE(log.Contains("Cheat was null! Can't use it!"));
  // The cheat exists but has no method information, so the null check on the cheat itself does not
  // catch it. The two log entries expected below are one for each refused call.
  CheatInfo empty("Nothing behind", nullptr);
  manager->UseCheat(&empty, {});
  EXPECT_EQ(log.sink().entries.size(), 2u);

  const CheatInfo* all = FindCheat(manager->CategoriesCollection(), "Everything");
  ASSERT_NE(all, nullptr);
  manager->UseCheat(all, {7, 0.5f, std::string("go"), true});
  EXPECT_TRUE(log.Contains("[TAVCheat] Activate cheat name: All four types"));
  // The string given for the int reads as 0, the empty value given for the float reads as 0, and
  // the two values left out read as an empty string and false. The cheat still runs and records
  // "0|0.000000||false".
  manager->UseCheat(all, {std::string("wrong"), CheatValue{}});  // mistyped and missing values read as zero
  EXPECT_EQ(ConsoleTestCheats::calls, (std::vector<std::string>{"7|0.500000|go|true", "0|0.000000||false"}));
}

TEST_F(CheatsManagerTest, TheMenuOpensWithOtherShownAndOneFieldPerParameter) {
  TAVCheatsManager* manager = Spawn();
  ASSERT_NE(manager, nullptr);
  manager->ShowGUI();
  // The menu's view is not ready straight after ShowGUI. It needs these frames to initialise and
  // spawn its panels before they can be inspected.
  Frame();
  Frame();
  CheatsMenuController* menu = manager->CurrentCheatGUI();
  ASSERT_NE(menu, nullptr);
  CheatsMenuView* view = menu->CachedView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsInitialized());
  const auto& panels = view->SpawnedCheatsCategories();
  ASSERT_EQ(panels.size(), manager->CategoriesCollection().size());
  CheatCategoryPanelElement* other = nullptr;
  CheatCategoryPanelElement* test = nullptr;
  for (auto& p : panels) {
    ASSERT_TRUE(p);
    if (p->nameLabel == "Other") other = p.Get();
    if (p->nameLabel == "TEST") test = p.Get();
    if (p->nameLabel != "Other") EXPECT_FALSE(p->RowsShown()) << p->nameLabel;
  }
  ASSERT_NE(other, nullptr);
  ASSERT_NE(test, nullptr);
  EXPECT_TRUE(other->RowsShown()) << "Other is the open section";
  test->ToggleSection();
  EXPECT_TRUE(test->RowsShown());
  test->ToggleSection();
  EXPECT_FALSE(test->RowsShown());

  ASSERT_EQ(test->Rows().size(), 1u);
  CheatElementController* row = test->Rows()[0].Get();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->cheatNameLabel, "All four types");
  EXPECT_FALSE(row->noParametersLabelShown);
  const auto& fields = row->SpawnedParametersFields();
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[0]->label, "count");
  EXPECT_EQ(fields[0]->fieldType, InputFieldType::INT);
  EXPECT_EQ(fields[1]->fieldType, InputFieldType::FLOAT);
  EXPECT_EQ(fields[2]->fieldType, InputFieldType::STRING);
  EXPECT_EQ(fields[3]->fieldType, InputFieldType::BOOL);
  // Until its first frame a field holds only a placeholder and then takes its initial value, so
  // the edits have to come after this frame.
  Frame();  // the fields' first frame
  fields[0]->SetValue("12");
  fields[1]->SetValue("2.5");
  // The row gathers its fields' values in parameter order and runs the cheat through them. Only
  // count and ratio were edited, so word stays empty and flag stays false, which gives
  // "12|2.500000||false".
  row->UseCheat();
  EXPECT_EQ(ConsoleTestCheats::calls, (std::vector<std::string>{"12|2.500000||false"}))
      << "fields never edited give their initial values";

  for (auto& p : other->Rows())
    if (p->cheatNameLabel == "Marked With Nothing") {
      EXPECT_TRUE(p->noParametersLabelShown);
      p->UseCheat();
    }
  EXPECT_EQ(ConsoleTestCheats::plainRuns, 1);
  EXPECT_FALSE(sw::DebugGui::IsFrameOpen()) << "the render phase closes the GUI frame";
}

TEST_F(CheatsManagerTest, AParameterOfAnUnsupportedTypeIsReportedWhenItsRowIsDrawn) {
  // A registry of its own keeps the unsupported cheat out of the global one, where it would show
  // up in the other tests' menus.
  CheatRegistry registry;
  registry.AddContainer<FirstCheats>("FirstCheats");
  registry.Add<&FirstCheats::TakesDouble>("FirstCheats", "TakesDouble", CheatAttribute(), {"amount"});
  std::vector<CheatCategory> categories = TAVCheatsSettings::BuildCategories(registry);
  ASSERT_EQ(categories.size(), 1u);
  const CheatInfo& cheat = categories[0].CheatsCollection()[0];
  ASSERT_NE(cheat.CachedInfo()->UnsupportedParameter(), nullptr);

  sw::ScopedLogCapture log;
  sw::GameObject* go = sw::Templates::Spawn("GUI/TAVCheatsRow");
  ASSERT_NE(go, nullptr);
  auto* row = go->GetComponent<CheatElementController>();
  // Discovery accepts the cheat without complaint. The type is reported only here, while the row
  // builds its fields, and no field is made for it.
  row->DrawCheatElement(&cheat);
  EXPECT_TRUE(log.Contains("[TAVCheats] This type of field double is not supported!"));
  EXPECT_TRUE(row->SpawnedParametersFields().empty());
}

TEST_F(CheatsManagerTest, WithoutTheSettingsAssetThereAreNoCheatsAndTheMenuIsEmpty) {
  sw::test::TempFolder empty;
  sw::Resources::SetRoot(empty.path());
  // Any settings loaded from the shipped assets have to be dropped after the root changes,
  // otherwise the missing asset would go unnoticed. The templates registered in SetUp remain, so
  // the manager can still be spawned.
  TAVCheatsSettings::ResetInstance();
  sw::ScopedLogCapture log;
  TAVCheatsManager* manager = Spawn();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(log.Contains("is missing: no cheats can be loaded"));
  EXPECT_TRUE(manager->CategoriesCollection().empty());
  manager->ShowGUI();
  Frame();
  Frame();
  ASSERT_NE(manager->CurrentCheatGUI(), nullptr);
  EXPECT_TRUE(manager->CurrentCheatGUI()->CachedView()->SpawnedCheatsCategories().empty());
  // Two conditions hold it back here: there are no settings that ask for it, and a manager already
  // exists. The count must therefore stay at one.
  TAVCheatsManager::AutoInitialize();
  std::vector<TAVCheatsManager*> all;
  sw::FindObjectsOfType(all, true);
  EXPECT_EQ(all.size(), 1u) << "no auto-initialisation without settings, nor with a manager there";
}

TEST_F(CheatsManagerTest, AutoInitializeMakesTheConsoleOnlyWhenAskedAndWhereThereIsNone) {
  ASSERT_NE(TAVCheatsSettings::Instance(), nullptr);
  TAVCheatsSettings::Instance()->SetAutoInit(false);  // as shipped: debug runs get it from the root manager
  TAVCheatsManager::AutoInitialize();
  EXPECT_EQ(TAVCheatsManager::Instance(), nullptr);

  // Turning the flag on changes nothing by itself. The manager appears only when AutoInitialize is
  // called again.
  TAVCheatsSettings::Instance()->SetAutoInit(true);
  EXPECT_TRUE(TAVCheatsSettings::IsAutoInitialize());
  sw::ScopedLogCapture log;
  TAVCheatsManager::AutoInitialize();
  TAVCheatsManager* made = TAVCheatsManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "TAVCheatManager");
  EXPECT_EQ(made->menuTemplate.name, "GUI/TAVCheatsGUI");
  EXPECT_TRUE(log.Contains("[TAVCheats] Auto initialized!"));
  // The flag is still on, so only the existing manager stops this call from making a second one.
  TAVCheatsManager::AutoInitialize();
  std::vector<TAVCheatsManager*> all;
  sw::FindObjectsOfType(all, true);
  EXPECT_EQ(all.size(), 1u);
}

// Names have to match exactly, including case. An unknown name, such as "F13" or "f1", gives
// Key::None and not an error or a nearby key.
TEST(CheatSettingsTest, TriggerKeysAreReadByName) {
  EXPECT_EQ(TAVCheatsSettings::KeyFromName("F1"), sw::Key::F1);
  EXPECT_EQ(TAVCheatsSettings::KeyFromName("F12"), sw::Key::F12);
  EXPECT_EQ(TAVCheatsSettings::KeyFromName("Backquote"), sw::Key::Backquote);
  EXPECT_EQ(TAVCheatsSettings::KeyFromName("K"), sw::Key::K);
  EXPECT_EQ(TAVCheatsSettings::KeyFromName("Num7"), sw::Key::Num7);
  EXPECT_EQ(TAVCheatsSettings::KeyFromName("F13"), sw::Key::None);
  EXPECT_EQ(TAVCheatsSettings::KeyFromName("f1"), sw::Key::None);
  EXPECT_EQ(TAVCheatsSettings::KeyFromName(""), sw::Key::None);
}

}  // namespace
