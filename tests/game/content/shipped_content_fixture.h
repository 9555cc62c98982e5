// A fresh engine with the game's content registered and the shipped assets
// as the resource root: for tests that read the data the player gets.
#pragma once

#include <filesystem>

#include "engine/core/resources.h"
#include "game/content/game_content.h"
#include "tests/support/engine_fixture.h"

namespace sw::test {

class ShippedContentTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
    Resources::ClearCache();
    content::RegisterGameContent();
  }
};

}  // namespace sw::test
