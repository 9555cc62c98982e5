/*
 * Checks the manager's record of popup requests: a bounded history of the latest ones, and counts
 * per popup and source. The fixture assigns no templates to the manager, so the Show calls matter
 * here for the requests they record and announce through OnPopUpRequested.
 */
#include "game/ui/pop_up_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

namespace {

class PopUpManagerTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    popups = sw::GameObject::Create("PopUpManager")->AddComponent<PopUpManager>();
  }
  PopUpManager* popups = nullptr;
};

// A long run asks for thousands of popups: the trace keeps the latest ones,
// the counts keep every request.
TEST_F(PopUpManagerTest, TheHistoryKeepsTheLatestRequestsAndTheCountsKeepThemAll) {
  const int levels = 1000;
  popups->ShowStartUIPopUp("login_game", false);
  for (int i = 0; i < levels; ++i) {
    popups->ShowWinUIPopUp(i);
    popups->ShowStartUIPopUp("next_level", false);
  }
  popups->ShowLosePopUp("fail");

  // The requests number 1 + 2 * 1000 + 1 = 2002. The last three are the win for i = 999, the start
  // after it and the lose popup, so the win sits at size() - 3.
  const auto& history = popups->Requests();
  ASSERT_EQ(history.size(), PopUpManager::kRequestHistory);
  EXPECT_EQ(history.back().popUp, "LosePopUp");
  EXPECT_EQ(history[history.size() - 3].popUp, "WinUIPopUp");
  EXPECT_EQ(history[history.size() - 3].wallsCounter, levels - 1) << "the newest requests, in order";
  // Counting from 0, start requests have the even positions among the 2002, so the oldest one kept
  // is a start request only if kRequestHistory is even.
  EXPECT_EQ(history.front().popUp, "StartUIPopUp") << "oldest kept first";

  struct Expected {
    std::string popUp, source;
    int count;
  };
  // The rows follow the order in which each pair of popup and source was first requested.
  const Expected expected[] = {
      {"StartUIPopUp", "login_game", 1},
      {"WinUIPopUp", "", levels},
      {"StartUIPopUp", "next_level", levels},
      {"LosePopUp", "fail", 1},
  };
  const auto& counts = popups->RequestCounts();
  ASSERT_EQ(counts.size(), std::size(expected));
  for (size_t i = 0; i < counts.size(); ++i) {
    SCOPED_TRACE(expected[i].popUp + "(" + expected[i].source + ")");
    EXPECT_EQ(counts[i].popUp, expected[i].popUp);
    EXPECT_EQ(counts[i].source, expected[i].source);
    EXPECT_EQ(counts[i].count, expected[i].count);
  }
}

// A listener that requests another popup while the history is full must not
// change what the listeners after it are told about the first request.
TEST_F(PopUpManagerTest, NestedRequestsLeaveEachListenerItsOwnRequest) {
  for (size_t i = 0; i < PopUpManager::kRequestHistory; ++i) popups->ShowWinUIPopUp(static_cast<int>(i));
  std::vector<std::string> seen;
  bool nested = false;
  sw::ScopedConnection first = popups->OnPopUpRequested.Subscribe([&](const PopUpRequest& r) {
    if (r.popUp == "LosePopUp" && !nested) {
      nested = true;
      // A full history's worth of nested requests pushes the lose request out before the second
      // listener hears of it, so a reference into the history would by then show another request.
      for (size_t i = 0; i < PopUpManager::kRequestHistory; ++i) popups->ShowStartUIPopUp("restart", true);
    }
  });
  sw::ScopedConnection second = popups->OnPopUpRequested.Subscribe(
      [&](const PopUpRequest& r) { seen.push_back(r.popUp + "(" + r.source + ")"); });
  // The second listener hears the nested requests first and the outer one last, which makes
  // kRequestHistory + 1 entries.
  popups->ShowLosePopUp("fail");
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "LosePopUp(fail)");
  EXPECT_EQ(seen.size(), PopUpManager::kRequestHistory + 1);
}

}  // namespace
