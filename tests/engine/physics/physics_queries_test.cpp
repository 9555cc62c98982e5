/*
 * Sets up small scenes and checks what sphere overlaps, raycasts and collider bounds report,
 * against distances worked out by hand or a scan of the shapes. An overlap writes the nearest
 * colliders into the caller's buffer and returns how many it wrote. Queries see a moved transform
 * only after StepPhysics() or Physics::SyncTransforms(), so one of them has to run before the new
 * place can be found. Layer masks and the trigger setting narrow what a query may find.
 */
#include "engine/physics/physics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/math/random.h"

#include "tests/engine/physics/physics_test_support.h"

namespace sw::test {
namespace {

class PhysicsQueries : public PhysicsTest {};

TEST_F(PhysicsQueries, OverlapSphereFillsTheBufferNearestFirstUpToItsSize) {
  std::vector<GameObject*> row;
  // Members stand 0.6 apart, so their order in the row is also their order by distance from the
  // first.
  for (int i = 0; i < 20; ++i) row.push_back(Member(Numbered("m", i), {0.6f * static_cast<float>(i), 0, 0}));
  StepPhysics();
  std::array<Collider*, 10> buffer{};
  // The flock asks from its own position: it sees itself first.
  int count = Physics::OverlapSphere({0, 0.5f, 0}, 50.0f, buffer);
  // The farthest member is 11.4 away, well inside the radius, so only the buffer limits the
  // result: the ten nearest must win, not the ten first found.
  ASSERT_EQ(count, 10);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(buffer[static_cast<size_t>(i)]->gameObject(), row[static_cast<size_t>(i)]) << i;

  std::array<Collider*, 10> wide{};
  EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 1.0f, wide), 3);  // m0, m1, m2 (1.2 away, reach 1.25)
  // No room means no result, even though three members are in reach.
  EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 1.0f, std::span<Collider*>()), 0);
}

// Against a plain scan of every member, in a crowd dense in the middle and
// sparse at the edges, from points inside and outside it, for buffers that
// fill early, late and never.
TEST_F(PhysicsQueries, OverlapSphereMatchesAFullScanInACrowd) {
  struct Shape {
    Collider* collider;
    float x, z, r;
    int layer;
    bool trigger;
  };
  std::vector<Shape> shapes;
  Random random(11);
  for (int i = 0; i < 400; ++i) {
    const float spread = i < 300 ? 3.0f : 15.0f;
    const Vector2 p = random.InsideUnitCircle() * spread;
    const float r = random.Range(0.1f, 0.4f);
    GameObject* go = Member(Numbered("m", i), {p.x, 0, p.y}, r);
    const int layer = i % 5 == 0 ? 3 : 0;
    go->SetLayer(layer);
    auto* capsule = go->GetComponent<CapsuleCollider>();
    // Every 5th is on layer 3 and every 7th a trigger, so each mix of the two occurs; i = 35 is
    // both.
    const bool trigger = i % 7 == 0;
    capsule->SetIsTrigger(trigger);
    shapes.push_back({capsule, p.x, p.y, r, layer, trigger});
  }
  Physics::SyncTransforms();
  for (Shape& s : shapes) {  // where the world has them
    Vector3 c = s.collider->bounds().center;
    s.x = c.x;
    s.z = c.z;
  }
  struct Query {
    size_t buffer;
    LayerMask mask;
    QueryTriggers triggers;
  };
  // A buffer of 1 keeps the single nearest, and 600 is more than the 400 shapes, so it can never
  // fill.
  const Query queries[] = {{1, kAllLayers, QueryTriggers::Collide},
                           {10, kAllLayers, QueryTriggers::Collide},
                           {10, LayerBit(0), QueryTriggers::Ignore},
                           {40, kAllLayers, QueryTriggers::Collide},
                           {600, LayerBit(3), QueryTriggers::Collide}};
  std::vector<Collider*> buffer(600);
  for (int k = 0; k < 60; ++k) {
    const Vector2 p = random.InsideUnitCircle() * 20.0f;
    const Vector3 centre{p.x, random.Range(-0.5f, 1.5f), p.y};
    const float radius = random.Range(0.2f, 6.0f);
    for (const Query& q : queries) {
      std::vector<std::pair<float, Collider*>> expected;
      for (const Shape& s : shapes) {
        if (!(q.mask & LayerBit(s.layer)) || (s.trigger && q.triggers == QueryTriggers::Ignore)) continue;
        // Upright capsule of height 1 on the ground: its core runs r .. 1 - r.
        const float dy = centre.y - std::clamp(centre.y, s.r, 1.0f - s.r);
        const float dx = centre.x - s.x, dz = centre.z - s.z;
        // Sphere and capsule meet when the centre is no farther from the core than both radii
        // together. At height 1.2 with s.r = 0.3 the core ends at 0.7, so dy is 0.5.
        if (dx * dx + dy * dy + dz * dz > (radius + s.r) * (radius + s.r)) continue;
        // Order goes by the distance to the capsule's middle at 0.5, not to its surface: the same
        // height of 1.2 gives 0.7 here. Ranking by dy could put members in another order.
        const float dm = centre.y - 0.5f;
        expected.push_back({dx * dx + dm * dm + dz * dz, s.collider});
      }
      std::sort(expected.begin(), expected.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
      // Cut only after sorting, so that the nearest are the ones kept.
      expected.resize(std::min(expected.size(), q.buffer));
      const int count =
          Physics::OverlapSphere(centre, radius, std::span<Collider*>(buffer.data(), q.buffer), q.mask, q.triggers);
      ASSERT_EQ(count, static_cast<int>(expected.size())) << k << " buffer " << q.buffer;
      for (int i = 0; i < count; ++i)
        EXPECT_EQ(buffer[static_cast<size_t>(i)], expected[static_cast<size_t>(i)].second) << k << " " << i;
    }
  }
}

TEST_F(PhysicsQueries, OverlapSphereHonoursMaskTriggersAndHeight) {
  ASSERT_TRUE(Layers::SetLayerName(8, "Members"));
  GameObject* member = Member("member", {0, 0, 0});
  member->SetLayer(8);
  Member("other", {0.3f, 0, 0});               // Default layer
  Box("trigger", {0, 0, 0}, {1, 1, 1}, true);  // Default layer
  // On the searched layer but 5 up, while the sphere ends at 1.5: it would be counted if height
  // were ignored.
  GameObject* high = Member("high", {0, 5, 0});
  high->SetLayer(8);
  std::array<Collider*, 10> buffer{};
  struct Case {
    LayerMask mask;
    QueryTriggers triggers;
    int expected;
  };
  // The full mask finds member, other and trigger; ignoring triggers leaves two, the Members layer
  // one and an empty mask none.
  for (Case c : {Case{kAllLayers, QueryTriggers::Collide, 3}, Case{kAllLayers, QueryTriggers::Ignore, 2},
                 Case{Layers::GetMask({"Members"}), QueryTriggers::Collide, 1}, Case{0, QueryTriggers::Collide, 0}}) {
    EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 1.0f, buffer, c.mask, c.triggers), c.expected) << c.mask;
  }
  // Asked again because the empty mask came last in the loop, and the buffer must now hold this
  // answer.
  EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 1.0f, buffer, Layers::GetMask({"Members"})), 1);
  EXPECT_EQ(buffer[0]->gameObject(), member);
}

TEST_F(PhysicsQueries, QueriesSeeMovesAfterAStepOrSyncTransforms) {
  GameObject* m = Member("m", {0, 0, 0}, 0.25f, true);
  std::array<Collider*, 4> buffer{};
  EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 0.5f, buffer), 1);  // seen as soon as enabled
  m->transform()->SetPosition({5, 0, 0});
  EXPECT_EQ(Physics::OverlapSphere({5, 0.5f, 0}, 0.5f, buffer), 0);  // not synced yet
  Physics::SyncTransforms();
  EXPECT_EQ(Physics::OverlapSphere({5, 0.5f, 0}, 0.5f, buffer), 1);
  m->transform()->SetPosition({9, 0, 0});
  StepPhysics();
  EXPECT_EQ(Physics::OverlapSphere({9, 0.5f, 0}, 0.5f, buffer), 1);
  // Switching an object off takes effect at once, with no step or sync.
  m->SetActive(false);
  EXPECT_EQ(Physics::OverlapSphere({9, 0.5f, 0}, 0.5f, buffer), 0);
}

TEST_F(PhysicsQueries, RayHitsTheNearestOfTwoBoxes) {
  GameObject* far = Box("far", {0, 0, 10}, {2, 2, 2}, false);
  GameObject* near = Box("near", {0, 0, 5}, {2, 2, 2}, false);
  RaycastHit hit;
  // The direction has length 2, yet the distance is in world units: the near box's front face is
  // at 5 - 1 = 4.
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 2}, hit));
  EXPECT_EQ(hit.collider->gameObject(), near);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
  EXPECT_NEAR(hit.point.z, 4.0f, 1e-5f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);

  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 3.0f));  // too short
  near->SetLayer(3);
  // The mask leaves out layer 3, so the ray passes through the near box to the far one.
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100.0f, ~LayerBit(3)));
  EXPECT_EQ(hit.collider->gameObject(), far);
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 0}, hit));  // no direction
}

TEST_F(PhysicsQueries, RayAgainstEachShape) {
  GameObject* turned = Box("turned", {0, 0, 0}, {2, 2, 2}, false);
  turned->transform()->SetEulerAngles({0, 45, 0});
  GameObject* ball = GameObject::Create("ball");
  ball->transform()->SetPosition({10, 1, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(1.0f);
  GameObject* capsule = Member("capsule", {20, 0, 0}, 0.5f, true);
  GameObject* trigger = Box("trigger", {30, 0, 0}, {2, 2, 2}, true);
  Physics::SyncTransforms();  // the turn came after the box was enabled
  struct Case {
    Vector3 origin, direction;
    GameObject* expected;
    float distance;
    Vector3 normal;
  };
  // Turned by 45 degrees, the box has a corner at x = -1.414. At z = 0.3 its face lies 0.3 farther
  // in, at -1.114, which a ray from -5 meets after 3.886.
  const float diag = std::sqrt(2.0f);
  for (const Case& c : {
           Case{{-5, 1, 0.3f}, {1, 0, 0}, turned, 5.0f - diag + 0.3f, Vector3(-1, 0, 1).normalized()},
           Case{{10, 5, 0}, {0, -1, 0}, ball, 3.0f, {0, 1, 0}},
           Case{{17, 0.5f, 0}, {1, 0, 0}, capsule, 2.5f, {-1, 0, 0}},
           Case{{20, 3, 0}, {0, -1, 0}, capsule, 2.0f, {0, 1, 0}},  // onto the top cap
           Case{{27, 1, 0}, {1, 0, 0}, trigger, 2.0f, {-1, 0, 0}},
       }) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit)) << c.expected->name();
    EXPECT_EQ(hit.collider->gameObject(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.expected->name();
    EXPECT_NEAR((hit.normal - c.normal).magnitude(), 0.0f, 1e-4f) << c.expected->name();
  }
  RaycastHit hit;
  // The trigger hit by the last case is now passed over, and nothing stands behind it.
  EXPECT_FALSE(Physics::Raycast({27, 1, 0}, {1, 0, 0}, hit, 100.0f, kAllLayers, QueryTriggers::Ignore));
  EXPECT_FALSE(Physics::Raycast({10, 1, 0}, {1, 0, 0}, hit, 5.0f));  // starts inside the ball
  EXPECT_FALSE(Physics::Raycast({10, 5, 0}, {0, 1, 0}, hit));        // points away
}

TEST_F(PhysicsQueries, BoundsFollowTransformScaleAndYaw) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* m = Member("m", {0, 0, 0});
  // Keeps the local values, so the parent's scale of 2 reaches the collider; keeping the world
  // placement would cancel it.
  m->transform()->SetParent(parent->transform(), false);
  Bounds b = m->GetComponent<CapsuleCollider>()->bounds();
  EXPECT_NEAR(b.size().x, 1.0f, 1e-5f);  // radius 0.25 x 2, both sides
  EXPECT_NEAR(b.size().y, 2.0f, 1e-5f);
  EXPECT_NEAR(b.center.y, 1.0f, 1e-5f);  // centre offset 0.5 scaled

  GameObject* wall = Box("wall", {0, 0, 0}, {4, 1, 1}, false);
  wall->transform()->SetEulerAngles({0, 90, 0});
  // A yaw of 90 swaps the wall's 4 and 1 between x and z. The bounds follow with no step or sync
  // in between.
  Bounds w = wall->GetComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(w.size().x, 1.0f, 1e-4f);
  EXPECT_NEAR(w.size().z, 4.0f, 1e-4f);
  wall->GetComponent<BoxCollider>()->SetEnabled(false);
  // A disabled collider still answers with its size.
  EXPECT_NEAR(wall->GetComponent<BoxCollider>()->bounds().size().z, 4.0f, 1e-4f);
}

}  // namespace
}  // namespace sw::test
