// Listed<T>: the live instances a per-frame lookup reads instead of walking
// the scene, answering as FindObjectOfType would.
#include "engine/core/listed.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

namespace sw {
namespace {

// An interface only components implement, as the game's are.
class IProbe : public Listed<IProbe> {
 public:
  virtual ~IProbe() = default;
  virtual int Tag() const = 0;
};

// Listed comes in through IProbe, so instances are listed under the interface and looked up as
// Listed<IProbe>, not Listed<Probe>.
class Probe final : public Component, public IProbe {
 public:
  int tag = 0;
  int Tag() const override { return tag; }
};

// Names itself as the list's type, which gives it a list apart from the one for IProbe.
class Plain final : public Component, public Listed<Plain> {};

class ListedTest : public test::EngineTest {
 protected:
  // The tag tells instances apart when the lookup hands back only an IProbe pointer.
  static Probe* Make(const char* name, int tag, Transform* parent = nullptr) {
    Probe* p = GameObject::Create(name, parent)->AddComponent<Probe>();
    p->tag = tag;
    return p;
  }
};

TEST_F(ListedTest, TheFirstLiveInstanceInCreationOrderAsTheSceneSearchFindsIt) {
  EXPECT_EQ(Listed<IProbe>::FirstActive(), nullptr) << "none yet";
  Probe* first = Make("First", 1);
  Probe* second = Make("Second", 2);
  ASSERT_NE(Listed<IProbe>::FirstActive(), nullptr);
  EXPECT_EQ(Listed<IProbe>::FirstActive()->Tag(), 1);
  EXPECT_EQ(Listed<IProbe>::FirstActive(), FindObjectOfType<IProbe>());

  first->gameObject()->SetActive(false);
  EXPECT_EQ(Listed<IProbe>::FirstActive()->Tag(), 2) << "an inactive object is passed over";
  EXPECT_EQ(Listed<IProbe>::FirstActive(), FindObjectOfType<IProbe>());
  // Active again, so that the next check can pass over it only because of the destroy mark.
  first->gameObject()->SetActive(true);

  Destroy(first->gameObject());
  EXPECT_EQ(Listed<IProbe>::FirstActive()->Tag(), 2) << "one marked for destruction is passed over at once";
  // Destroy only marks; the frame's end removes the object, and the count falls from 2 to 1.
  Step(1);
  EXPECT_EQ(Listed<IProbe>::Count(), 1u) << "a destroyed instance leaves the list";

  Transform* hidden = GameObject::Create("Hidden")->transform();
  hidden->gameObject()->SetActive(false);
  // The child's own flag stays on; only its parent keeps it from being live. With second marked
  // for destruction below, no candidate is left.
  Make("Child", 3, hidden);
  Destroy(second->gameObject());
  EXPECT_EQ(Listed<IProbe>::FirstActive(), nullptr) << "a child of an inactive parent is not live";
  hidden->gameObject()->SetActive(true);
  ASSERT_NE(Listed<IProbe>::FirstActive(), nullptr);
  EXPECT_EQ(Listed<IProbe>::FirstActive()->Tag(), 3);
}

TEST_F(ListedTest, ADisabledComponentCountsAsTheSearchCountsItButNotADestroyedOne) {
  Plain* plain = GameObject::Create("Plain")->AddComponent<Plain>();
  // Liveness here depends on the object being active and on the destroy marks, not on the
  // component's enabled flag.
  plain->SetEnabled(false);
  EXPECT_EQ(Listed<Plain>::FirstActive(), plain);
  EXPECT_EQ(FindObjectOfType<Plain>(), plain);
  // Marks the component alone; its object stays active, so the null result can't come from the
  // object.
  Destroy(plain);
  EXPECT_EQ(Listed<Plain>::FirstActive(), nullptr) << "the component alone marked for destruction";
}

}  // namespace
}  // namespace sw
