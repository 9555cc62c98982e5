#include "game/crowd/boid_behaviour_3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/crowd/player_content.h"
#include "tests/game/crowd/crowd_test_support.h"

namespace crowd_test {
namespace {

using sw::Vector3;

// Members from the member template (radius 0.5 here: a diameter of 1) under one
// container; they have no formation, so only the boid moves them.
class BoidTest : public CrowdTest {
 protected:
  void SetUp() override {
    CrowdTest::SetUp();
    container = sw::GameObject::Create("Container")->transform();
  }
  BoidBehaviour3D* Member(Vector3 local, bool freezY = false) {
    content::MemberTemplateSettings settings;
    settings.radius = 0.5f;
    settings.isFreezYPosition = freezY;
    sw::GameObject* go = content::BuildPlayerMember(container, settings);
    go->GetComponent<sw::Rigidbody>()->SetIsKinematic(true);  // keep the solver out of it
    go->transform()->SetLocalPosition(local);
    return go->GetComponent<BoidBehaviour3D>();
  }
  sw::Transform* container = nullptr;
};

// The destination is far enough never to be reached: speed grows by 0.1 a frame to 2.0 at the
// twentieth, and all 32 frames cover about 45 of the 100 units. The position moves by the whole
// velocity, and the acceleration is back at zero after each frame.
TEST_F(BoidTest, FirstFrameForceIsCutToMaxForceThenSpeedGrowsToItsLimit) {
  BoidBehaviour3D* boid = Member({0, 0, 0});
  Frame();  // first frame: destination reset to the container's origin
  boid->destinationLocalPosition = {100, 0, 0};
  boid->SetCanMove(true);
  Frame();
  EXPECT_NEAR(boid->BoidVelocity().x, 0.1f, 1e-6f);
  EXPECT_NEAR(boid->transform()->localPosition().x, 0.1f, 1e-6f);
  EXPECT_EQ(boid->Acceleration(), Vector3::zero());
  Frame();
  EXPECT_NEAR(boid->BoidVelocity().x, 0.2f, 1e-6f);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(boid->BoidVelocity().magnitude(), 2.0f, 1e-5f);
}

TEST_F(BoidTest, DestinationFromAWorldPointLiesOnTheGround) {
  container->SetPosition({5, 1, 0});
  BoidBehaviour3D* boid = Member({0, 0, 0});
  Frame();
  boid->SetDestinationWorld({8, 4, -2});
  // The container stands at (5, 1, 0), so x is 8 - 5 = 3 and z stays -2. The height difference of
  // 3 is dropped.
  EXPECT_EQ(boid->destinationLocalPosition, (Vector3{3, 0, -2}));
}

struct SeparationCase {
  float distance;
  bool pushed;
};

class BoidSeparationTest : public BoidTest, public ::testing::WithParamInterface<SeparationCase> {};

TEST_P(BoidSeparationTest, OnlyCloserThanTheDiameterPushes) {
  const SeparationCase c = GetParam();
  BoidBehaviour3D* a = Member({0, 0, 0});
  BoidBehaviour3D* b = Member({c.distance, 0, 0});
  Frame();
  // Both head for their own spots, so seeking alone moves them along z only.
  a->destinationLocalPosition = {0, 0, 10};
  b->destinationLocalPosition = {c.distance, 0, 10};
  a->SetCanMove(true);
  b->SetCanMove(true);
  // Brings the physics world up to date with the transforms before the frame that looks for
  // neighbours.
  sw::Physics::SyncTransforms();
  Frame();
  // Holds in all three cases, so a missing push is not due to the other member going unseen.
  EXPECT_EQ(a->NeighboursBoids().size(), 1u);
  if (c.pushed) {
    EXPECT_LT(a->transform()->localPosition().x, 0.0f);
    EXPECT_GT(b->transform()->localPosition().x, c.distance);
  } else {
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x, c.distance);
  }
}

// The limit itself does not push: at 1.0 the members just touch. At 0.0 there is no direction to
// push in, so both stay where they are.
INSTANTIATE_TEST_SUITE_P(Distances, BoidSeparationTest,
                         ::testing::Values(SeparationCase{0.5f, true}, SeparationCase{1.0f, false},
                                           SeparationCase{0.0f, false}));

TEST_F(BoidTest, AlignmentFollowsTheNeighboursHeading) {
  BoidBehaviour3D* a = Member({0, 0, 0});
  BoidBehaviour3D* b = Member({2, 0, 0});
  Frame();
  // b runs along +z for a few frames on its own.
  b->destinationLocalPosition = {2, 0, 100};
  b->SetCanMove(true);
  // b gains 0.1 a frame and reaches about 0.5 along z. At 2 units or more apart, separation plays
  // no part, so whatever a picks up comes from alignment.
  for (int i = 0; i < 5; ++i) Frame();
  a->destinationLocalPosition = a->transform()->localPosition();  // seek gives nothing
  a->alignmentWeight = 1.0f;
  a->SetCanMove(true);
  sw::Physics::SyncTransforms();
  Frame();
  EXPECT_GT(a->BoidVelocity().z, 0.0f);
  EXPECT_NEAR(a->BoidVelocity().x, 0.0f, 1e-6f);
}

TEST_F(BoidTest, NeighboursAreTheNearestBoidsInReachOnTheScannedLayers) {
  // A scattered flock, a few members on another layer (never seen), some
  // standing still (seen, not moving) and one far off (nobody in reach):
  // each mover's neighbours are the nearest of the others in reach, as
  // many as the buffer holds with the member itself, nearest first, and a
  // mover of a crowded patch does not miss a nearer one the next cell over.
  sw::Random random(5);
  std::vector<BoidBehaviour3D*> flock;
  for (int i = 0; i < 90; ++i) {
    const float spread = i < 60 ? 4.0f : 12.0f;
    flock.push_back(Member({random.Range(-spread, spread), 0, random.Range(-spread, spread)}));
  }
  flock.push_back(Member({40, 0, 40}));
  for (int i = 0; i < 6; ++i) flock[static_cast<size_t>(i * 7)]->gameObject()->SetLayer(0);
  Frame();
  for (size_t i = 0; i < flock.size(); ++i) {
    flock[i]->destinationLocalPosition = flock[i]->transform()->localPosition();
    flock[i]->SetCanMove(i % 5 != 0);
  }
  std::vector<Vector3> at;
  for (BoidBehaviour3D* b : flock) at.push_back(b->transform()->position());
  Frame();
  int checked = 0;
  for (size_t i = 0; i < flock.size(); ++i) {
    BoidBehaviour3D* self = flock[i];
    if (!self->CanMove()) continue;
    std::vector<std::pair<float, BoidBehaviour3D*>> inReach;
    for (size_t j = 0; j < flock.size(); ++j) {
      if (!(self->boidsLayer & sw::LayerBit(flock[j]->gameObject()->layer()))) continue;
      const float dx = at[j].x - at[i].x, dz = at[j].z - at[i].z;
      const float reach = self->scanRadius + 0.5f;  // the capsule's radius here
      if (dx * dx + dz * dz <= reach * reach) inReach.push_back({dx * dx + dz * dz, flock[j]});
    }
    std::sort(inReach.begin(), inReach.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<BoidBehaviour3D*> expected;
    for (size_t k = 0; k < inReach.size() && k < static_cast<size_t>(BoidBehaviour3D::kCollidersBufferSize); ++k)
      if (inReach[k].second != self) expected.push_back(inReach[k].second);
    EXPECT_EQ(self->NeighboursBoids(), expected) << "member " << i;
    ++checked;
  }
  EXPECT_GT(checked, 60);
  EXPECT_TRUE(flock.back()->NeighboursBoids().empty());
}

TEST_F(BoidTest, FrozenHeightNeverChanges) {
  BoidBehaviour3D* boid = Member({0, 0, 0}, true);
  Frame();
  boid->destinationLocalPosition = {3, 0, 3};
  // The destination lies one unit lower, so without the freeze the member would sink.
  boid->transform()->SetLocalPosition({0, 1, 0});  // the seek now points down as well
  boid->SetCanMove(true);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(boid->transform()->localPosition().y, 1.0f);
  EXPECT_EQ(boid->BoidVelocity().y, 0.0f);
}

TEST_F(BoidTest, SwitchingOffKeepsTheVelocity) {
  BoidBehaviour3D* boid = Member({0, 0, 0});
  Frame();
  boid->destinationLocalPosition = {10, 0, 0};
  boid->SetCanMove(true);
  for (int i = 0; i < 3; ++i) Frame();
  boid->SetCanMove(false);
  const Vector3 kept = boid->BoidVelocity();
  const Vector3 at = boid->transform()->localPosition();
  Frame();
  EXPECT_EQ(boid->transform()->localPosition(), at);
  EXPECT_EQ(boid->BoidVelocity(), kept);
  boid->SetCanMove(true);
  Frame();
  // Three frames give 0.3, which survives the pause; the next frame makes it 0.4 rather than
  // starting again from 0.1.
  EXPECT_NEAR(boid->BoidVelocity().x, kept.x + 0.1f, 1e-6f);
}

}  // namespace
}  // namespace crowd_test
