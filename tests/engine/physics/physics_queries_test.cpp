#include "engine/physics/physics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "tests/engine/physics/physics_test_support.h"

namespace sw::test {
namespace {

class PhysicsQueries : public PhysicsTest {};

TEST_F(PhysicsQueries, OverlapSphereFillsTheBufferNearestFirstUpToItsSize) {
  std::vector<GameObject*> row;
  for (int i = 0; i < 20; ++i) row.push_back(Member(Numbered("m", i), {0.6f * static_cast<float>(i), 0, 0}));
  StepPhysics();
  std::array<Collider*, 10> buffer{};
  // The flock asks from its own position: it sees itself first.
  int count = Physics::OverlapSphere({0, 0.5f, 0}, 50.0f, buffer);
  ASSERT_EQ(count, 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(buffer[static_cast<size_t>(i)]->gameObject(), row[static_cast<size_t>(i)]) << i;

  std::array<Collider*, 10> wide{};
  EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 1.0f, wide), 3);  // m0, m1, m2 (1.2 away, reach 1.25)
  EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 1.0f, std::span<Collider*>()), 0);
}

TEST_F(PhysicsQueries, OverlapSphereHonoursMaskTriggersAndHeight) {
  ASSERT_TRUE(Layers::SetLayerName(8, "Members"));
  GameObject* member = Member("member", {0, 0, 0});
  member->SetLayer(8);
  Member("other", {0.3f, 0, 0});                    // Default layer
  Box("trigger", {0, 0, 0}, {1, 1, 1}, true);       // Default layer
  GameObject* high = Member("high", {0, 5, 0});
  high->SetLayer(8);
  std::array<Collider*, 10> buffer{};
  struct Case {
    LayerMask mask;
    QueryTriggers triggers;
    int expected;
  };
  for (Case c : {Case{kAllLayers, QueryTriggers::Collide, 3}, Case{kAllLayers, QueryTriggers::Ignore, 2},
                 Case{Layers::GetMask({"Members"}), QueryTriggers::Collide, 1}, Case{0, QueryTriggers::Collide, 0}}) {
    EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 1.0f, buffer, c.mask, c.triggers), c.expected) << c.mask;
  }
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
  m->SetActive(false);
  EXPECT_EQ(Physics::OverlapSphere({9, 0.5f, 0}, 0.5f, buffer), 0);
}

TEST_F(PhysicsQueries, RayHitsTheNearestOfTwoBoxes) {
  GameObject* far = Box("far", {0, 0, 10}, {2, 2, 2}, false);
  GameObject* near = Box("near", {0, 0, 5}, {2, 2, 2}, false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 2}, hit));
  EXPECT_EQ(hit.collider->gameObject(), near);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
  EXPECT_NEAR(hit.point.z, 4.0f, 1e-5f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);

  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 3.0f));  // too short
  near->SetLayer(3);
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
  EXPECT_FALSE(Physics::Raycast({27, 1, 0}, {1, 0, 0}, hit, 100.0f, kAllLayers, QueryTriggers::Ignore));
  EXPECT_FALSE(Physics::Raycast({10, 1, 0}, {1, 0, 0}, hit, 5.0f));  // starts inside the ball
  EXPECT_FALSE(Physics::Raycast({10, 5, 0}, {0, 1, 0}, hit));  // points away
}

TEST_F(PhysicsQueries, BoundsFollowTransformScaleAndYaw) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* m = Member("m", {0, 0, 0});
  m->transform()->SetParent(parent->transform(), false);
  Bounds b = m->GetComponent<CapsuleCollider>()->bounds();
  EXPECT_NEAR(b.size().x, 1.0f, 1e-5f);  // radius 0.25 x 2, both sides
  EXPECT_NEAR(b.size().y, 2.0f, 1e-5f);
  EXPECT_NEAR(b.center.y, 1.0f, 1e-5f);  // centre offset 0.5 scaled

  GameObject* wall = Box("wall", {0, 0, 0}, {4, 1, 1}, false);
  wall->transform()->SetEulerAngles({0, 90, 0});
  Bounds w = wall->GetComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(w.size().x, 1.0f, 1e-4f);
  EXPECT_NEAR(w.size().z, 4.0f, 1e-4f);
  wall->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_NEAR(wall->GetComponent<BoxCollider>()->bounds().size().z, 4.0f, 1e-4f);
}

}  // namespace
}  // namespace sw::test
