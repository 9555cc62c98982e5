/*
 * Checks scene loading, both immediate and spread over frames. The fixture registers two small
 * scenes that each create one named object, so a test can tell which scene is live by looking up
 * that name. LoadScene swaps at once when called outside a frame, while LoadSceneAsync returns an
 * operation that moves forward as Step advances the engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "tests/support/engine_fixture.h"

namespace sw {
namespace {

class SceneTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::Register(0, "Preloader", [](Scene&) { GameObject::Create("preloader-screen"); });
    SceneManager::Register(1, "Game", [](Scene&) { GameObject::Create("road"); });
  }
};

TEST_F(SceneTest, LoadOutsideAFrameIsImmediateAndRaisesLoaded) {
  std::vector<std::string> loaded;
  auto c = SceneManager::sceneLoaded().Subscribe([&](Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });
  SceneManager::LoadScene(0);
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
  EXPECT_NE(GameObject::Find("preloader-screen"), nullptr);
  EXPECT_EQ(loaded, std::vector<std::string>{"Preloader"});
}

TEST_F(SceneTest, HeldActivationStopsAtNinetyPercentUntilAllowed) {
  SceneManager::LoadScene(0);
  GameObject* keeper = GameObject::Create("keeper");
  DontDestroyOnLoad(keeper);
  Ref<GameObject> screen = GameObject::Find("preloader-screen");
  int loadedCount = 0;
  auto c = SceneManager::sceneLoaded().Subscribe([&](Scene&, LoadSceneMode) { ++loadedCount; });

  auto op = SceneManager::LoadSceneAsync(1);
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  // Twenty frames let loading run its course, so progress rests at 0.9 with only the activation
  // outstanding.
  Step(20);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(loadedCount, 0);
  EXPECT_TRUE(screen) << "old scene stays until activation";

  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(loadedCount, 1);
  EXPECT_FALSE(screen);
  EXPECT_NE(GameObject::Find("road"), nullptr);
  EXPECT_NE(GameObject::Find("keeper"), nullptr) << "kept across loads";
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
}

TEST_F(SceneTest, ProgressRisesOverFramesWhileLoading) {
  auto op = SceneManager::LoadSceneAsync(1);
  op->allowSceneActivation = false;
  float last = op->progress();
  Step();
  EXPECT_GT(op->progress(), last);
  // Loading has to span more than one frame, or a single step would already reach the 0.9 ceiling.
  EXPECT_LT(op->progress(), 0.9f);
}

TEST_F(SceneTest, UnknownBuildIndexFailsWithALine) {
  ScopedLogCapture log;
  // Index 7 is not registered by the fixture: the caller gets null in place of an operation and
  // must check for it.
  EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
  EXPECT_TRUE(log.Contains("build index 7"));
}

TEST_F(SceneTest, ReloadingTheSameSceneReplacesItsObjects) {
  SceneManager::LoadScene(1);
  Ref<GameObject> road = GameObject::Find("road");
  SceneManager::LoadSceneAsync(1);
  // The extra frame beyond kLoadFrames leaves room for activation, which goes ahead without being
  // asked for.
  Step(SceneManager::kLoadFrames + 1);
  // The old handle is dead while the name still resolves, so the second road is a new object.
  EXPECT_FALSE(road);
  EXPECT_NE(GameObject::Find("road"), nullptr);
}

}  // namespace
}  // namespace sw
