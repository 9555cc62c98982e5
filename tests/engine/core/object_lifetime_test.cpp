/*
 * Fixes the order in which component hooks run, from creation through frames to destruction, and
 * when handles to dead objects read null. Components write their hooks to a global log, the tests
 * change objects and step the engine, and the log is then compared as a whole, so a missing, extra
 * or misplaced call fails. Destroy takes effect at the end of a frame, which is why many tests
 * step before they look. A second log does the same for the per-frame hooks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "tests/support/engine_fixture.h"

namespace sw {
namespace {

using ::testing::ElementsAre;

// Hook calls in the order they happened, across all objects. It is global so that entries survive
// the components that wrote them.
std::vector<std::string> gHooks;

// Logs each one-off hook as "tag.Hook". Updates are counted instead, so the number of frames
// stepped doesn't change the expected sequence.
class Recorder : public Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  int updates = 0;

 protected:
  void Awake() override { gHooks.push_back(tag_ + ".Awake"); }
  void OnEnable() override { gHooks.push_back(tag_ + ".OnEnable"); }
  void Start() override { gHooks.push_back(tag_ + ".Start"); }
  void Update() override { ++updates; }
  void OnDisable() override { gHooks.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { gHooks.push_back(tag_ + ".OnDestroy"); }

 private:
  std::string tag_;
};

class LifetimeTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Cleared after the base SetUp, so anything logged up to that point is dropped and the test
    // starts with an empty log.
    gHooks.clear();
  }
};

TEST_F(LifetimeTest, SpawnRunsAwakeAndEnableAtOnceAndStartBeforeFirstUpdate) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>("a");
  EXPECT_THAT(gHooks, ElementsAre("a.Awake", "a.OnEnable"));
  EXPECT_EQ(r->updates, 0);
  // One step runs both Start and the first Update.
  Step();
  EXPECT_THAT(gHooks, ElementsAre("a.Awake", "a.OnEnable", "a.Start"));
  EXPECT_EQ(r->updates, 1);
}

TEST_F(LifetimeTest, TemplateSpawnHoldsHooksUntilTheWholeTreeIsBuilt) {
  Templates::Register("pair", [](Transform* parent) {
    GameObject* root = GameObject::Create("root", parent);
    root->AddComponent<Recorder>("root1");
    root->AddComponent<Recorder>("root2");
    GameObject* child = GameObject::Create("child", root->transform());
    child->AddComponent<Recorder>("child");
    // Pushed last in the builder yet first in the log, which proves that no hook ran while the
    // tree was being built. Afterwards each component gets Awake and OnEnable together, the root's
    // in the order added, then the child's.
    gHooks.push_back("built");
    return root;
  });
  GameObject* go = Templates::Spawn("pair");
  ASSERT_NE(go, nullptr);
  EXPECT_THAT(gHooks, ElementsAre("built", "root1.Awake", "root1.OnEnable", "root2.Awake", "root2.OnEnable",
                                  "child.Awake", "child.OnEnable"));
  // Unregisters "pair" so that it doesn't stay behind for later tests.
  Templates::Clear();
}

TEST_F(LifetimeTest, InactiveObjectAwakesOnlyWhenFirstActivated) {
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  // The child's own flag is on; the inactive parent alone holds back its Awake.
  GameObject* go = GameObject::Create("c", parent->transform());
  EXPECT_FALSE(go->activeInHierarchy());
  go->AddComponent<Recorder>("c");
  EXPECT_TRUE(gHooks.empty());
  parent->SetActive(true);
  EXPECT_THAT(gHooks, ElementsAre("c.Awake", "c.OnEnable"));
}

// The hooks follow the combined state, enabled and active in the hierarchy. Five calls change that
// state just twice, once off and once on, so two entries are expected.
TEST_F(LifetimeTest, EnableAndDisableFireOnEveryChangeOnly) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>("a");
  gHooks.clear();
  r->SetEnabled(false);
  r->SetEnabled(false);
  go->SetActive(false);  // already disabled: no second OnDisable
  r->SetEnabled(true);   // object inactive: no OnEnable yet
  go->SetActive(true);
  EXPECT_THAT(gHooks, ElementsAre("a.OnDisable", "a.OnEnable"));
  EXPECT_TRUE(r->isActiveAndEnabled());
}

// Awake waits only for the object to become active, while OnEnable, Start and Update also need the
// component to be enabled.
TEST_F(LifetimeTest, DisabledComponentStillAwakesButNeverStartsOrUpdates) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>("a");
  r->SetEnabled(false);
  go->SetActive(true);
  Step(3);
  EXPECT_THAT(gHooks, ElementsAre("a.Awake"));
  EXPECT_EQ(r->updates, 0);
}

TEST_F(LifetimeTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>("a");
  GameObject::Create("child", go->transform())->AddComponent<Recorder>("child");
  Ref<GameObject> ref = go;
  // Gets Start out of the way, so that the cleared log will hold only the teardown.
  Step();
  gHooks.clear();
  Destroy(go);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  EXPECT_TRUE(go->IsMarkedForDestroy());
  Step();
  EXPECT_FALSE(ref);
  // The whole tree is disabled before any OnDestroy runs, and the parent goes ahead of the child
  // in both passes.
  EXPECT_THAT(gHooks, ElementsAre("a.OnDisable", "child.OnDisable", "a.OnDestroy", "child.OnDestroy"));
}

// OnDestroy is paired with Awake: a component that never woke has nothing to undo and is dropped
// silently.
TEST_F(LifetimeTest, NeverAwokenComponentGetsNoDestroyHook) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>("a");
  Destroy(go);
  Step();
  EXPECT_TRUE(gHooks.empty());
}

// Destroys another object (and itself) from inside Update.
class Killer : public Component {
 public:
  Ref<GameObject> victim;
  bool killSelf = false;

 protected:
  void Update() override {
    // The Ref reads null once the victim is gone, so a later frame doesn't destroy it again.
    if (victim) Destroy(victim.Get());
    if (killSelf) Destroy(gameObject());
  }
};

TEST_F(LifetimeTest, DestroyDuringUpdateLetsTheFrameFinish) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  auto* rb = b->AddComponent<Recorder>("b");
  auto* k = a->AddComponent<Killer>();
  k->victim = b;
  k->killSelf = true;
  // Ids are copied now because the pointers dangle after the step; Resolve turns an id whose
  // object is gone into nullptr.
  ObjectId aId = a->id(), bId = b->id();
  Step();
  // b was updated in the same frame it was destroyed: destruction waits.
  EXPECT_EQ(Object::Resolve(bId), nullptr);
  EXPECT_EQ(Object::Resolve(aId), nullptr);
  (void)rb;
  EXPECT_THAT(gHooks, ElementsAre("b.Awake", "b.OnEnable", "b.Start", "b.OnDisable", "b.OnDestroy"));
  Step();  // lists compacted, nothing dangles
}

TEST_F(LifetimeTest, RefOfComponentReadsNullWhenItsObjectGoes) {
  GameObject* go = GameObject::Create("a");
  Ref<Recorder> r = go->AddComponent<Recorder>("a");
  Ref<Transform> t = go->transform();
  EXPECT_TRUE(r);
  // Takes effect at once, so no step is needed before the handles read null.
  DestroyImmediate(go);
  EXPECT_FALSE(r);
  EXPECT_FALSE(t);
  EXPECT_EQ(r.Get(), nullptr);
  // A new object in the same slot does not revive old handles.
  GameObject* other = GameObject::Create("b");
  other->AddComponent<Recorder>("b");
  // The newcomer is a Recorder too, so its type alone could not tell it from the old one.
  EXPECT_FALSE(r);
}

TEST_F(LifetimeTest, DestroyingOneComponentKeepsTheObject) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>("a");
  Ref<Recorder> ref = r;
  Destroy(r);
  // GetComponent stops returning the component as soon as it is marked; the component itself goes
  // during the step below.
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  Step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(Ref<GameObject>(go));
}

TEST_F(LifetimeTest, ReparentingUnderInactiveParentDisablesAndBack) {
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>("a");
  gHooks.clear();
  go->transform()->SetParent(off->transform());
  EXPECT_FALSE(go->activeInHierarchy());
  // activeSelf is the object's own flag and ignores the parents; activeInHierarchy takes them into
  // account. Moving under "off" changes only the second, and that is enough to fire OnDisable.
  EXPECT_TRUE(go->activeSelf());
  go->transform()->SetParent(nullptr);
  EXPECT_TRUE(go->activeInHierarchy());
  EXPECT_THAT(gHooks, ElementsAre("a.OnDisable", "a.OnEnable"));
}

TEST_F(LifetimeTest, ReparentingKeepsWorldOrLocalPlacementAsAsked) {
  GameObject* parent = GameObject::Create("p");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* a = GameObject::Create("a");
  a->transform()->SetPosition({1, 2, 3});
  a->transform()->SetParent(parent->transform(), true);
  EXPECT_NEAR(a->transform()->position().x, 1.0f, 1e-5f);
  // Keeping the world position means solving for the local one: (1 - 10) / 2 = -4.5 under a parent
  // at x = 10 with scale 2.
  EXPECT_NEAR(a->transform()->localPosition().x, -4.5f, 1e-5f);
  GameObject* b = GameObject::Create("b");
  b->transform()->SetLocalPosition({1, 2, 3});
  b->transform()->SetParent(parent->transform(), false);
  // Here the local position is kept and the world one follows: 10 + 2 * 1 = 12.
  EXPECT_NEAR(b->transform()->position().x, 12.0f, 1e-5f);
  EXPECT_NEAR(b->transform()->localPosition().y, 2.0f, 1e-5f);
}

TEST_F(LifetimeTest, FindByTypeAndTagSeeActiveObjectsOnly) {
  GameObject* a = GameObject::Create("a");
  a->SetTag("Player");
  a->AddComponent<Recorder>("a");
  GameObject* b = GameObject::Create("b");
  b->SetTag("Player");
  b->AddComponent<Recorder>("b");
  a->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Recorder>()->gameObject(), b);
  // Passing true includes inactive objects, and a was created before b, so a is found first.
  EXPECT_EQ(FindObjectOfType<Recorder>(true)->gameObject(), a);
  EXPECT_EQ(GameObject::FindWithTag("Player"), b);
  EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);
  std::vector<Recorder*> all;
  FindObjectsOfType(all, true);
  EXPECT_EQ(all.size(), 2u);
}

// Spawns an object from inside its Awake; the spawned one is complete when
// the spawn returns.
class Spawner : public Component {
 public:
  Ref<Recorder> spawned;
  bool spawnedWasAwake = false;

 protected:
  void Awake() override {
    GameObject* go = GameObject::Create("inner");
    spawned = go->AddComponent<Recorder>("inner");
    // Read right after AddComponent returns: the last entry is inner's OnEnable only if its hooks
    // ran nested inside this Awake rather than being queued. The emptiness test comes first
    // because back() on an empty vector is undefined.
    spawnedWasAwake = !gHooks.empty() && gHooks.back() == "inner.OnEnable";
  }
};

TEST_F(LifetimeTest, SpawnInsideAHookCompletesBeforeReturning) {
  auto* s = GameObject::Create("outer")->AddComponent<Spawner>();
  EXPECT_TRUE(s->spawnedWasAwake);
  EXPECT_TRUE(s->spawned);
}

class Thrower : public Component {
 protected:
  void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifetimeTest, HookThatThrowsIsLoggedAndOthersStillRun) {
  ScopedLogCapture log;
  // Created before r, so the exception comes ahead of r's Update in the frame. Two updates in two
  // steps show that neither frame was cut short.
  GameObject::Create("t")->AddComponent<Thrower>();
  auto* r = GameObject::Create("r")->AddComponent<Recorder>("r");
  Step(2);
  EXPECT_EQ(r->updates, 2);
  EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(LifetimeTest, ShutdownDestroysEverythingWithHooks) {
  GameObject::Create("a")->AddComponent<Recorder>("a");
  Engine::Get().Shutdown();
  // No frame ran, so there is no Start; shutdown still disables and destroys, without waiting for
  // a frame to end.
  EXPECT_THAT(gHooks, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"));
  EXPECT_TRUE(Engine::Get().objects().empty());
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {

// The child can be reached twice, through the pending destroy and through its parent, but must be
// torn down once: each hook appears a single time.
TEST_F(LifetimeTest, QuitRightAfterADeferredDestroyOfAChild) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent->transform());
  child->AddComponent<Recorder>("c");
  Destroy(child);            // pending until the end of the frame...
  Engine::Get().Shutdown();  // ...but the parent takes it first
  EXPECT_TRUE(Engine::Get().objects().empty());
  EXPECT_THAT(gHooks, ElementsAre("c.Awake", "c.OnEnable", "c.OnDisable", "c.OnDestroy"));
}

}  // namespace
}  // namespace sw

// Per-frame hooks go only to classes that override them; the probe must see
// an override however it is declared, and never take a base call for "none".
namespace sw {
namespace {

// Calls from the frame hook tests, kept apart from gHooks. SetUp doesn't clear it, so the test
// that uses it does.
std::vector<std::string> gFrameCalls;

class NoFrameHooks : public Component {
 protected:
  // Start is not part of the probe's mask: this class has mask 0 and its Start still runs.
  void Start() override { gFrameCalls.push_back("none.Start"); }
};
class ProtectedUpdate : public Component {
 protected:
  void Update() override { gFrameCalls.push_back(name() + ".Update"); }
};
class PrivateLate : public Component {
  // Private, as no access is given. A call through the base class is still allowed, since C++
  // checks access where the function is named, not at the override.
  void LateUpdate() override { gFrameCalls.push_back(name() + ".LateUpdate"); }
};
class PublicFixed : public Component {
 public:
  void FixedUpdate() override { gFrameCalls.push_back(name() + ".FixedUpdate"); }
};
// A manager whose own Update calls the base one.
class CallsBaseUpdate : public Component {
 protected:
  void Update() override {
    Component::Update();
    gFrameCalls.push_back(name() + ".Update");
  }
};
// The override is in a base class; the leaf adds nothing.
class InheritsUpdate : public ProtectedUpdate {};

// The checks run at compile time, so a wrong mask stops the build. Comparing for equality also
// catches extra bits, not just missing ones.
TEST(HookProbe, SeesEveryOverrideAndOnlyOverrides) {
  static_assert(HookProbe::Mask<NoFrameHooks>() == 0);
  static_assert(HookProbe::Mask<ProtectedUpdate>() == HookProbe::kUpdate);
  static_assert(HookProbe::Mask<PrivateLate>() == HookProbe::kLate);
  static_assert(HookProbe::Mask<PublicFixed>() == HookProbe::kFixed);
  static_assert(HookProbe::Mask<CallsBaseUpdate>() == HookProbe::kUpdate);
  static_assert(HookProbe::Mask<InheritsUpdate>() == HookProbe::kUpdate);
  SUCCEED();
}

// Start comes first, then FixedUpdate, Update and LateUpdate, whatever order the objects were
// created in: e is made last, yet its FixedUpdate precedes every Update. Within Update the order
// is that of enabling.
TEST_F(LifetimeTest, FrameHooksReachEveryOverrideInEnableOrder) {
  gFrameCalls.clear();
  GameObject::Create("n")->AddComponent<NoFrameHooks>();
  GameObject* a = GameObject::Create("a");
  auto* aUpdate = a->AddComponent<ProtectedUpdate>();
  GameObject::Create("b")->AddComponent<CallsBaseUpdate>();
  GameObject::Create("c")->AddComponent<InheritsUpdate>();
  GameObject::Create("d")->AddComponent<PrivateLate>();
  GameObject::Create("e")->AddComponent<PublicFixed>();
  Engine::Get().Tick(1.0 / 50.0);  // exactly one physics step at the default rate
  EXPECT_THAT(gFrameCalls,
              ElementsAre("none.Start", "e.FixedUpdate", "a.Update", "b.Update", "c.Update", "d.LateUpdate"));

  // Off and on again: back at the end of the order, and the lists stay
  // consistent after the compaction in between.
  aUpdate->SetEnabled(false);
  // Runs a frame with a's component off, so that enabling it again makes a new entry rather than
  // reviving the old place.
  Step();
  aUpdate->SetEnabled(true);
  // Drops what the step above logged, leaving one tick to compare.
  gFrameCalls.clear();
  Engine::Get().Tick(1.0 / 50.0);
  // a.Update has moved from first to last among the updates, and none.Start is absent because
  // Start runs once per component.
  EXPECT_THAT(gFrameCalls, ElementsAre("e.FixedUpdate", "b.Update", "c.Update", "a.Update", "d.LateUpdate"));
}

}  // namespace
}  // namespace sw
