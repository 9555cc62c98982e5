// Helpers for the road tests: a fresh engine with the road templates, and
// plain segment templates of a chosen cost for the roll cases.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/templates.h"
#include "engine/math/random.h"
#include "game/road/road_content.h"
#include "game/road/road_segment.h"
#include "tests/support/engine_fixture.h"

namespace road_test {

/// A bare segment template that costs `units` road units.
inline void RegisterCostSegment(const std::string& name, int units) {
  sw::Templates::Register(name, [name, units](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create(name, parent);
    go->AddComponent<RoadSegment>()->roadUnits = units;
    return go;
  });
}

inline std::vector<std::string> Names(const std::vector<sw::Template>& templates) {
  std::vector<std::string> names;
  for (const sw::Template& t : templates) names.push_back(t.name);
  return names;
}

inline std::vector<sw::Template> Templates(std::initializer_list<const char*> names) {
  std::vector<sw::Template> result;
  for (const char* n : names) result.push_back(sw::Template{n});
  return result;
}

class RoadTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sw::Templates::Clear();
    content::RegisterRoadContent();
    sw::Random::Get().SetSeed(1234);
  }
  void TearDown() override {
    // Objects already marked for destruction go first: a reset that finds
    // them still pending reads them after freeing them.
    FlushDestroys();
    EngineTest::TearDown();
    sw::Templates::Clear();
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
  }
};

}  // namespace road_test
