/*
 * Pins down what Event promises when its handler list changes: during a raise, inside a nested
 * raise, and when a connection or the event itself goes away first. Handlers append to a local
 * vector or bump a counter, so order and number of calls can be compared exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/event.h"

namespace sw {
namespace {

TEST(EventTest, RaisesInSubscriptionOrderAndEmptyIsFine) {
  Event<int> e;
  e.Raise(1);
  std::vector<int> seen;
  auto a = e.Subscribe([&](int v) { seen.push_back(v * 10 + 1); });
  auto b = e.Subscribe([&](int v) { seen.push_back(v * 10 + 2); });
  e.Raise(3);
  EXPECT_EQ(seen, (std::vector<int>{31, 32}));
}

TEST(EventTest, RaiseUsesTheListAsItWasWhenItBegan) {
  Event<> e;
  std::vector<char> seen;
  // Declared ahead of the handlers because the first one captures both by reference; second is
  // filled in only after that handler is subscribed.
  Connection second;
  Connection added;
  auto first = e.Subscribe([&] {
    seen.push_back('a');
    second.Disconnect();                                // removed during the raise: still called this time
    added = e.Subscribe([&] { seen.push_back('n'); });  // added: not called this time
  });
  second = e.Subscribe([&] { seen.push_back('b'); });
  e.Raise();
  EXPECT_EQ(seen, (std::vector<char>{'a', 'b'}));
  seen.clear();
  // second already left during the raise, so dropping these two empties the list.
  added.Disconnect();
  first.Disconnect();
  e.Raise();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(e.HandlerCount(), 0u);
}

TEST(EventTest, HandlerRemovingItselfDuringNestedRaise) {
  Event<int> e;
  int calls = 0;
  Connection self;
  self = e.Subscribe([&](int depth) {
    ++calls;
    // Only the outer call raises again; a handler still listed would take the nested raise and
    // make calls 2.
    if (depth == 0) {
      self.Disconnect();
      e.Raise(1);  // nested raise began after removal: not called again
    }
  });
  e.Raise(0);
  EXPECT_EQ(calls, 1);
}

TEST(EventTest, ScopedConnectionUnsubscribesAndOutlivingTheEventIsSafe) {
  int calls = 0;
  Event<> e;
  {
    ScopedConnection c = e.Subscribe([&] { ++calls; });
    e.Raise();
  }
  e.Raise();
  EXPECT_EQ(calls, 1);
  // Declared outside the block so that it outlives the event it is connected to.
  ScopedConnection late;
  {
    Event<> shortLived;
    late = shortLived.Subscribe([&] { ++calls; });
    EXPECT_TRUE(late.Connected());
  }
  EXPECT_FALSE(late.Connected());
  late.Disconnect();  // no crash
}

}  // namespace
}  // namespace sw
