/*
 * Checks the cheats named on the command line before the run and runs them once the game scene is
 * ready. ValidateCheats looks each name up in the cheat registry and tests its text against the
 * cheat's parameter type, so a bad flag ends as one error line. ScheduleStartupCheats then keeps
 * the list until the game's progress is loaded, and RunCheat turns each text into a typed value
 * and invokes the cheat. A separate component keeps the --crowd size topped up. Without
 * SWARMWAY_CHEATS, a non-empty list is refused and the other two calls do nothing.
 */
#include "app/startup_cheats.h"

#include "app/command_line.h"

#if SWARMWAY_CHEATS

#include <charconv>
#include <vector>

#include "engine/core/log.h"
#include "game/cheats/cheat_registry.h"
#include "game/cheats/game_cheats.h"
#include "game/cheats/parameter_input_field.h"
#include "game/cheats/tav_cheats_manager.h"
#include "game/cheats/tav_cheats_settings.h"
#include "game/content/game_content.h"
#include "game/core/game_manager.h"
#include "game/crowd/player_ball.h"
#include "game/player/player_manager.h"

namespace swarmway {

namespace {

const std::vector<CheatCategory>& Categories() {
  // Must come before the list is built: the static below is filled from the registry on the first
  // call only, so a cheat registered later would stay unknown here.
  LinkGameCheats();
  static const std::vector<CheatCategory> categories = TAVCheatsSettings::BuildCategories(CheatRegistry::Global());
  return categories;
}

// Matches either the cheat's display name or its method name, exact in case; the first match in
// category order wins. Null when neither fits.
const CheatInfo* Find(const std::string& name) {
  for (const CheatCategory& category : Categories())
    for (const CheatInfo& cheat : category.CheatsCollection())
      if (cheat.CheatName() == name || cheat.CachedInfo()->name == name) return &cheat;
  return nullptr;
}

std::string KnownNames() {
  std::string known;
  for (const CheatCategory& category : Categories())
    for (const CheatInfo& cheat : category.CheatsCollection())
      known += (known.empty() ? "" : ", ") + cheat.CachedInfo()->name;
  return known;
}

// The whole text must be one int: "12" passes, while "12x" stops before the end, "+5" and " 5" do
// not parse, and "3000000000" is out of range.
bool IsWhole(const std::string& text) {
  int n = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}

// Why `value` cannot be the cheat's parameter, or empty. The command line is
// stricter than the menu's fields, which read anything they cannot parse as 0.
std::string BadValue(const std::string& name, const CheatMethodInfo& method, const std::string& value) {
  if (method.parameters.empty())
    return value.empty() ? "" : "swarmway: cheat " + name + " takes no value, got '" + Shown(value) + "'";
  if (method.parameters.size() > 1)
    return "swarmway: cheat " + name + " takes " + std::to_string(method.parameters.size()) +
           " values; the command line gives one";
  const CheatParameterInfo& p = method.parameters[0];
  if (!p.type) return "swarmway: cheat " + name + " takes a " + p.typeName + ", which cheats do not support";
  switch (*p.type) {
    case InputFieldType::INT:
      return IsWhole(value) ? "" : "swarmway: cheat " + name + " needs a whole number, got '" + Shown(value) + "'";
    case InputFieldType::FLOAT: {
      // Only the verdict counts here, the parsed number is dropped. ValueOf parses the text again
      // with the same device number format.
      float number = 0.0f;
      return TryParseFloatField(value, NumberFormat::Device(), number)
                 ? ""
                 : "swarmway: cheat " + name + " needs a number, got '" + Shown(value) + "'";
    }
    case InputFieldType::BOOL:
      // Exact spelling only: "True", "1" and an empty value are refused.
      return value == "true" || value == "false"
                 ? ""
                 : "swarmway: cheat " + name + " needs true or false, got '" + Shown(value) + "'";
    case InputFieldType::STRING:
      return "";
  }
  return "";
}

// Expects text that BadValue has accepted, since the field parsers turn what they cannot read into
// a default instead of reporting it.
CheatValue ValueOf(const CheatMethodInfo& method, const std::string& text) {
  if (method.parameters.empty() || !method.parameters[0].type) return {};
  switch (*method.parameters[0].type) {
    case InputFieldType::INT:
      return ParseIntField(text);
    case InputFieldType::FLOAT:
      return ParseFloatField(text, NumberFormat::Device());
    case InputFieldType::BOOL:
      return ParseBoolField(text);
    case InputFieldType::STRING:
      return TrimField(text);
  }
  return {};
}

void RunCheat(const std::string& name, const std::string& value) {
  const CheatInfo* cheat = Find(name);
  std::vector<CheatValue> values;
  if (cheat && !cheat->CachedInfo()->parameters.empty()) values.push_back(ValueOf(*cheat->CachedInfo(), value));
  // The manager is preferred when it exists; otherwise the cheat is logged and invoked directly,
  // and an unknown name does nothing.
  if (TAVCheatsManager* manager = TAVCheatsManager::Instance()) {
    manager->UseCheat(cheat, values);
  } else if (cheat) {
    sw::Log::Info("[TAVCheat] Activate cheat name: " + cheat->CheatName());
    cheat->CachedInfo()->invoke(values);
  }
}

// --crowd: a member lost to a gate or a hazard comes back before the next
// frame, so a level runs with the whole crowd; the finale takes members as usual.
class DevelopmentCrowdHold : public sw::Component {
 public:
  int members = 0;

  // Only tops up: with members at 50, a crowd of 47 is set to 50 and one of 60 is left alone. A
  // dead crowd is not revived.
  void Update() override {
    PlayerManager* players = PlayerManager::Instance();
    PlayerBall* ball = players && players->IsGameStarted() ? players->CurrentPlayer() : nullptr;
    if (ball && ball->IsAlive() && ball->IsGameEnabled() && ball->BallsAmmount() < members) ball->SetBalls(members);
  }
};

}  // namespace

void HoldDevelopmentCrowd(int members) {
  content::SetDevelopmentCrowdCap(members);
  sw::GameObject* go = sw::GameObject::Create("DevelopmentCrowdHold");
  // StartScene calls this before it loads the first scene, so the object has to survive that load.
  sw::DontDestroyOnLoad(go);
  go->AddComponent<DevelopmentCrowdHold>()->members = members;
}

std::string ValidateCheats(const CheatList& cheats) {
  for (const auto& [name, value] : cheats) {
    const CheatInfo* cheat = Find(name);
    if (!cheat) return "swarmway: unknown cheat '" + Shown(name) + "' (known: " + KnownNames() + ")";
    if (std::string bad = BadValue(name, *cheat->CachedInfo(), value); !bad.empty()) return bad;
  }
  return "";
}

void ScheduleStartupCheats(const CheatList& cheats) {
  if (cheats.empty()) return;
  // Both are static because the handler runs long after this function has returned. A second call
  // replaces the list and the subscription.
  static sw::ScopedConnection connection;
  static CheatList pending;
  pending = cheats;
  GameManager* root = GameManager::Instance();
  if (!root) return;
  connection = root->OnSceneLabelChanged.Subscribe([](SceneLabel label) {
    // Started in the game scene, the first notice comes before the saved
    // progress is loaded; wait for the one after the switch.
    PlayerManager* player = PlayerManager::Instance();
    if (label != GAME || pending.empty() || !player || !player->IsLoaded()) return;
    for (const auto& [name, value] : pending) RunCheat(name, value);
    // Cleared and disconnected after one pass, so entering the game scene again does not repeat
    // the cheats.
    pending.clear();
    connection.Disconnect();
  });
}

}  // namespace swarmway

#else  // a player's build: no cheat console

namespace swarmway {

std::string ValidateCheats(const CheatList& cheats) {
  if (cheats.empty()) return "";
  return "swarmway: --cheat " + Shown(cheats.front().first) +
         ": cheats are not built into this build (configured with -DSWARMWAY_CHEATS=OFF)";
}

// Nothing to schedule: CheckFlags has already turned any --cheat into an error through
// ValidateCheats.
void ScheduleStartupCheats(const CheatList&) {}

void HoldDevelopmentCrowd(int) {}  // no --crowd flag in this build

}  // namespace swarmway

#endif
