#include "game/util/url_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/os_bridge.h"
#include "engine/platform/program_launcher.h"
#include "tests/support/engine_fixture.h"

namespace {

using Names = std::vector<std::string>;

class URLOpenerTest : public sw::test::EngineTest {
 protected:
  // Each call creates a new object, so tests do not share an opener; the component belongs to that
  // object and the pointer is only borrowed.
  URLOpener* Opener(const std::string& url) {
    auto* opener = sw::GameObject::Create("LinkButton")->AddComponent<URLOpener>();
    opener->urlToOpen = url;
    return opener;
  }
  sw::RecordingProgramLauncher launcher;
  // It takes the launcher's address, so it must be declared after the launcher; it is then
  // destroyed first.
  sw::ScopedProgramLauncher launcherScope{&launcher};  // never a real browser
};

TEST(URLOpenerCheckTest, OnlyWebAddressesWithAHostPass) {
  struct Case {
    std::string url;
    std::string refusal;  // empty: accepted
  };
  // The refusals are fragments of the message. The scheme is matched without regard to case and
  // must start the text, so a leading hyphen fails. The last address has 20 characters before its
  // kMaxLength letters, which puts it 20 over the limit.
  const Case cases[] = {
      {"https://example.org/swarmway", ""},
      {"http://example.org", ""},
      {"HTTPS://Example.org/a?b=c#d", ""},
      {"https://play.google.com/store/apps/details?id=com.example", ""},
      {"", "no address is set"},
      {"ftp://example.org/file", "only http and https"},
      {"file:///etc/passwd", "only http and https"},
      {"javascript:alert(1)", "only http and https"},
      {"market://details?id=com.example", "only http and https"},
      {"example.org", "only http and https"},
      {"-https://example.org", "only http and https"},
      {"https://", "names no host"},
      {"https:///path", "names no host"},
      {"https://exa mple.org", "a space or a control character"},
      {"https://example.org/\nsecond line", "a space or a control character"},
      {"https://example.org/" + std::string(URLOpener::kMaxLength, 'a'), "longer than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.substr(0, 60));
    std::string why = URLOpener::CheckURL(c.url);
    if (c.refusal.empty())
      EXPECT_EQ(why, "");
    else
      EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
  }
}

TEST_F(URLOpenerTest, OnTheDesktopTheSystemOpenerGetsTheAddressAsItsOneArgument) {
  ASSERT_EQ(sw::OsBridge::Current(), nullptr);
  sw::ScopedLogCapture log;
  EXPECT_TRUE(Opener("https://example.org/a;b&c|d$(e)")->OpenURL());
  ASSERT_EQ(launcher.launches.size(), 1u);
  // The characters ; & | $ ( ) mean something to a shell, so the address must arrive unchanged as
  // one argument and not as part of a command line.
  EXPECT_EQ(launcher.launches[0], (Names{"xdg-open", "https://example.org/a;b&c|d$(e)"}));
  EXPECT_TRUE(log.sink().Contains("URLOpener: opening https://example.org/a;b&c|d$(e)"));
}

TEST_F(URLOpenerTest, ARefusedAddressIsOneEscapedLineAndNothingStarts) {
  sw::RecordingOsBridge bridge;
  // The check must come before the choice of platform, so both passes expect the same line and
  // leave the launcher and the bridge without a call.
  for (bool phone : {false, true}) {
    SCOPED_TRACE(phone ? "phone" : "desktop");
    sw::ScopedOsBridge scope(phone ? &bridge : nullptr);
    sw::ScopedLogCapture log;
    EXPECT_FALSE(Opener("file:///etc/passwd\nhttps://example.org")->OpenURL());
    ASSERT_EQ(log.sink().entries.size(), 1u);
    const sw::LogEntry& line = log.sink().entries[0];
    EXPECT_EQ(line.level, sw::LogLevel::Error);
    // The line break in the address is written as \x0a, which keeps the message on one log line.
    EXPECT_EQ(line.text,
              "URLOpener: not opening 'file:///etc/passwd\\x0ahttps://example.org': only http and https "
              "addresses are opened");
  }
  EXPECT_TRUE(launcher.launches.empty());
  EXPECT_TRUE(bridge.calls().empty());
}

TEST_F(URLOpenerTest, OnAPhoneTheActivityStartsAViewIntentForTheAddress) {
  sw::RecordingOsBridge bridge;
  sw::ScopedOsBridge scope(&bridge);
  EXPECT_TRUE(Opener("https://example.org/swarmway")->OpenURL());
  EXPECT_TRUE(launcher.launches.empty()) << "no desktop opener on a phone";

  const auto& calls = bridge.calls();
  // Returns the first recorded call with this kind and name, or null. The pointer refers into the
  // bridge's own list, so it is used only while no further calls are recorded.
  auto find = [&](const std::string& kind, const std::string& name) -> const sw::RecordingOsBridge::Call* {
    for (const auto& c : calls)
      if (c.kind == kind && c.name == name) return &c;
    return nullptr;
  };
  const auto* parse = find("CallStatic", "parse");
  ASSERT_NE(parse, nullptr);
  EXPECT_EQ(bridge.ClassName(parse->target), "android.net.Uri");
  EXPECT_EQ(std::get<std::string>(parse->args.at(0)), "https://example.org/swarmway");

  const auto* make = find("NewObject", "android.content.Intent");
  ASSERT_NE(make, nullptr);
  ASSERT_EQ(make->args.size(), 2u);
  EXPECT_EQ(std::get<std::string>(make->args[0]), "android.content.Intent.ACTION_VIEW");
  EXPECT_TRUE(sw::AsObject(make->args[1])) << "the parsed Uri";

  const auto* start = find("CallMethod", "startActivity");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->target, bridge.Activity());
  ASSERT_EQ(start->args.size(), 1u);
  EXPECT_TRUE(sw::AsObject(start->args[0]));
  // All three pointers refer to entries of the same list, so comparing addresses compares the
  // order of the calls: parse, then the intent, then the start.
  EXPECT_LT(parse, make);
  EXPECT_LT(make, start);
}

TEST_F(URLOpenerTest, AnOpenerThatCannotStartIsOneErrorLine) {
  struct Case {
    const char* name;
    bool phone;
    std::string fragment;
  };
  const Case cases[] = {
      {"no opener program on the desktop", false, "cannot start xdg-open"},
      {"no activity on the phone", true, "no activity is running"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new bridge for each case keeps the calls of one case out of the next.
    sw::RecordingOsBridge bridge;
    bridge.hasActivity = false;
    sw::ScopedOsBridge scope(c.phone ? &bridge : nullptr);
    // Both ways of opening are made to fail in both cases, but each case meets only the one on its
    // own path.
    launcher.succeed = false;
    sw::ScopedLogCapture log;
    EXPECT_FALSE(Opener("https://example.org")->OpenURL());
    ASSERT_EQ(log.sink().entries.size(), 1u);
    EXPECT_EQ(log.sink().entries[0].level, sw::LogLevel::Error);
    EXPECT_NE(log.sink().entries[0].text.find(c.fragment), std::string::npos) << log.sink().entries[0].text;
    EXPECT_TRUE(bridge.Names("CallMethod").empty());
  }
}

}  // namespace
