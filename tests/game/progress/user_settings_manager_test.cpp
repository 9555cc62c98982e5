// The user settings file: read when the manager is enabled, written when it is
// disabled, and what happens to a file that is damaged or cannot be read.
#include "game/progress/user_settings_manager.h"

#include <sys/stat.h>  // Required for: mkfifo()

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "engine/serialize/object_format.h"
#include "game/core/path_facade.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Memento = UserSettingsManager::UserSettingsManagerMemmento;

// Gives each test a data folder of its own, so the settings file it reads and writes lies in a
// temporary folder.
class UserSettingsTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The data folder is switched first and PathFacade reset after it, so that paths are worked
    // out from the new folder; TearDown keeps the same order.
    sw::Paths::SetDataDir(data_.path());
    PathFacade::Reset();
  }
  void TearDown() override {
    // The read fault is a global setting and would outlive the test. The data folder is cleared
    // after the engine's teardown, so anything written during that teardown still lands in the
    // temporary folder.
    sw::SetReadFaultForTests(0);
    EngineTest::TearDown();
    sw::Paths::SetDataDir({});
    PathFacade::Reset();
  }
  fs::path SettingsFile() const { return data_.path() / "GameSave" / "UserSettings.sma"; }
  // The bytes a settings file with these two values consists of. They serve both as input for the
  // cases and as the expected result of a save.
  static std::string Saved(bool muted, bool vibration) {
    Memento m;
    m.SetCachedAudioMuted(muted);
    m.SetVibrationEnabled(vibration);
    std::vector<uint8_t> bytes = sw::ToBytes(m, Memento::TYPE_NAME);
    return std::string(bytes.begin(), bytes.end());
  }
  // Files beside the settings file whose names start with "UserSettings.sma.unreadable-".
  std::vector<fs::path> KeptAside() const {
    std::vector<fs::path> kept;
    // The folder must exist, since directory_iterator throws otherwise. Names are matched by their
    // beginning because the part after the dash is not fixed here.
    for (const auto& entry : fs::directory_iterator(SettingsFile().parent_path()))
      if (entry.path().filename().string().rfind("UserSettings.sma.unreadable-", 0) == 0) kept.push_back(entry.path());
    return kept;
  }

  sw::test::TempFolder data_;
};

TEST_F(UserSettingsTest, WhatTheFileHoldsDecidesTheStartValuesAndWhatHappensToIt) {
  // Rewritten: the file is replaced by the current values on disabling. KeptAside: the damaged
  // file is moved to another name first, then a new one is written. LeftAlone: nothing is written,
  // as the content could not be read and may still be good.
  enum class Then { Rewritten, KeptAside, LeftAlone };
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> prepare;  // puts something at the settings path
    int readFault;
    bool muted, vibration;  // the values after reading
    const char* line;       // the one error line, or empty for none
    Then then;
  };
  const fs::path fixture = fs::path(SWARMWAY_SOURCE_DIR) / "tests/fixtures/game_progress/UserSettings.sma";
  // The returned function holds its own copy of the content, because the string passed in is gone
  // by the time the case runs.
  auto text = [](std::string content) { return [content](const fs::path& p) { sw::test::WriteText(p, content); }; };
  // The oversized case starts with a valid record of muted and no vibration, yet the defaults are
  // expected, so nothing of such a file is used. The last case injects EACCES instead of changing
  // the file's mode, which would not stop a test run as root.
  const Case cases[] = {
      {"no file", [](const fs::path&) {}, 0, false, true, "", Then::Rewritten},
      {"muted, no vibration", text(Saved(true, false)), 0, true, false, "", Then::Rewritten},
      {"written by the game", [&](const fs::path& p) { fs::copy_file(fixture, p); }, 0, false, true, "",
       Then::Rewritten},
      {"garbage", text("\xa3\x01no settings"), 0, false, true, "is unreadable", Then::KeptAside},
      {"an empty record", text([] {
         std::vector<uint8_t> b = sw::serialize::EncodeDocument(Memento::TYPE_NAME, nlohmann::json::object());
         return std::string(b.begin(), b.end());
       }()),
       0, false, true, "is unreadable", Then::KeptAside},
      {"larger than any settings file", text(Saved(true, false) + std::string(5000, ' ')), 0, false, true,
       "is unreadable", Then::KeptAside},
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, 0, false, true,
       "Cannot read the user settings", Then::LeftAlone},
      {"permission denied", text(Saved(true, false)), EACCES, false, true, "Permission denied", Then::LeftAlone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from an empty folder, or a file kept aside by an earlier case would be counted again.
    fs::remove_all(data_.path() / "GameSave");
    fs::create_directories(SettingsFile().parent_path());
    c.prepare(SettingsFile());
    // Reads regular files alone: opening the named pipe for reading would block, as nobody writes
    // to it.
    std::string before = fs::is_regular_file(SettingsFile()) ? sw::test::ReadText(SettingsFile()) : "";

    sw::ScopedLogCapture log;
    // The settings are read while the component is being added, so the fault covers just that step
    // and is off again before the test reads files itself.
    sw::SetReadFaultForTests(c.readFault);
    sw::GameObject* go = sw::GameObject::Create("UserSettings");
    auto* settings = go->AddComponent<UserSettingsManager>();
    sw::SetReadFaultForTests(0);
    EXPECT_EQ(settings->IsAudioMuted(), c.muted);
    EXPECT_EQ(settings->IsVibrationEnabled(), c.vibration);
    if (*c.line) {
      ASSERT_EQ(log.sink().entries.size(), 1u);
      EXPECT_EQ(log.sink().entries[0].level, sw::LogLevel::Error);
      EXPECT_NE(log.sink().entries[0].text.find(c.line), std::string::npos) << log.sink().entries[0].text;
    } else {
      EXPECT_TRUE(log.sink().entries.empty());
    }

    // Checked before the object is deactivated, which shows that the move happens on reading and
    // not on saving.
    std::vector<fs::path> kept = KeptAside();
    if (c.then == Then::KeptAside) {
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(sw::test::ReadText(kept[0]), before) << "the damaged bytes are kept as they were";
      EXPECT_NE(log.sink().entries[0].text.find(kept[0].string()), std::string::npos) << "the line says where";
    } else {
      EXPECT_TRUE(kept.empty());
    }

    go->SetActive(false);  // as on quitting: the settings are written
    if (c.then == Then::LeftAlone) {
      // Holds if the path is no regular file, as for the pipe, or if the bytes are still those
      // from before.
      EXPECT_FALSE(fs::is_regular_file(SettingsFile()) && sw::test::ReadText(SettingsFile()) != before)
          << "written over a file that could not be read";
      if (std::string(c.name) == "a named pipe") { EXPECT_TRUE(fs::is_fifo(SettingsFile())); }
    } else {
      // For the damaged files this means the defaults: the next start finds a readable file again.
      EXPECT_EQ(sw::test::ReadText(SettingsFile()), Saved(c.muted, c.vibration));
    }
    sw::Destroy(go);
    // Finishes the destruction now, so no manager of this case is left when the next one creates
    // its own.
    FlushDestroys();
  }
}

}  // namespace
