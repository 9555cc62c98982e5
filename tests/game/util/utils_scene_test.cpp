/*
 * Runs the scene helpers on objects in a live engine that the fixture resets around each test.
 * Destruction has two steps: sw::Destroy or ClearDestroy marks the objects at once, and the next
 * Step() removes them. By then Marker has written its owner's name to gDestroyed, which lets a
 * test check what went and in which order.
 */
#include "game/util/utils_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

namespace {

// Global because the markers no longer exist when a test reads the names.
std::vector<std::string> gDestroyed;

class Marker : public sw::Component {
 protected:
  void OnDestroy() override { gDestroyed.push_back(gameObject()->name()); }
};

class UtilsSceneTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Cleared after the engine reset, so a marker destroyed by that reset cannot leave its name in
    // the new test's list.
    gDestroyed.clear();
  }
};

TEST_F(UtilsSceneTest, ResetParentKeepsTheLocalPlacementAndSetsActive) {
  sw::GameObject* parent = sw::GameObject::Create("parent");
  parent->transform()->SetPosition({10, 0, 0});
  sw::GameObject* child = sw::GameObject::Create("child");
  child->transform()->SetLocalPosition({1, 2, 3});

  // The local position survives the move, so the world position becomes 10 + 1 = 11 on x.
  ResetParent(child->transform(), parent->transform(), false);
  EXPECT_EQ(child->transform()->parent(), parent->transform());
  EXPECT_EQ(child->transform()->localPosition(), sw::Vector3(1, 2, 3));
  EXPECT_EQ(child->transform()->position(), sw::Vector3(11, 2, 3));
  EXPECT_FALSE(child->activeSelf());

  ResetParent(child->transform(), parent->transform(), true);
  EXPECT_TRUE(child->activeSelf());
}

TEST_F(UtilsSceneTest, ResetParentWithoutAParentStillSetsActive) {
  sw::GameObject* lone = sw::GameObject::Create("lone");
  ResetParent(lone->transform(), nullptr, false);
  EXPECT_EQ(lone->transform()->parent(), nullptr);
  EXPECT_FALSE(lone->activeSelf());
  ResetParent(nullptr, lone->transform(), true);  // nothing to move: no effect, no crash
  EXPECT_FALSE(lone->activeSelf());
}

TEST_F(UtilsSceneTest, IsDestroyedOnceMarkedAndAfterRemoval) {
  sw::GameObject* go = sw::GameObject::Create("doomed");
  sw::Ref<sw::GameObject> ref = go;
  // A reference that was never set counts as not destroyed, unlike ref, which is empty after the
  // step yet still reports destroyed.
  sw::Ref<sw::GameObject> never;
  EXPECT_FALSE(IsDestroyed(go));
  EXPECT_FALSE(IsDestroyed(ref));
  EXPECT_FALSE(IsDestroyed(never));
  EXPECT_FALSE(IsDestroyed(static_cast<sw::Object*>(nullptr)));

  sw::Destroy(go);
  EXPECT_TRUE(IsDestroyed(go));
  EXPECT_TRUE(IsDestroyed(ref));
  Step();
  EXPECT_TRUE(IsDestroyed(ref));
  EXPECT_FALSE(ref);
}

TEST_F(UtilsSceneTest, ComponentsAndChildrenGoWithTheirObject) {
  sw::GameObject* root = sw::GameObject::Create("root");
  sw::GameObject* child = sw::GameObject::Create("child", root->transform());
  Marker* marker = child->AddComponent<Marker>();
  sw::Ref<Marker> markerRef = marker;
  sw::Destroy(root);
  EXPECT_TRUE(IsDestroyed(child));
  EXPECT_TRUE(IsDestroyed(marker));
  Step();
  EXPECT_TRUE(IsDestroyed(markerRef));
}

TEST_F(UtilsSceneTest, ClearDestroyOfComponentsDestroysTheirObjects) {
  std::vector<sw::Ref<Marker>> spawned;
  for (const char* name : {"a", "b", "c"}) spawned.push_back(sw::GameObject::Create(name)->AddComponent<Marker>());
  // The list is now a, null, b, c: the empty entry must be skipped without stopping the rest.
  spawned.insert(spawned.begin() + 1, nullptr);
  // Copied out first because ClearDestroy empties the list.
  sw::Ref<Marker> c = spawned.back();

  ClearDestroy(spawned);
  EXPECT_TRUE(spawned.empty());
  EXPECT_TRUE(IsDestroyed(c));
  Step();
  EXPECT_EQ(gDestroyed, (std::vector<std::string>{"a", "b", "c"}));

  std::vector<Marker*> raw = {sw::GameObject::Create("d")->AddComponent<Marker>()};
  ClearDestroy(raw);
  Step();
  EXPECT_TRUE(raw.empty());
  EXPECT_EQ(gDestroyed.back(), "d");

  std::vector<Marker*> empty;
  ClearDestroy(empty);
  EXPECT_TRUE(empty.empty());
}

}  // namespace
