// The world matrix a transform keeps between calls: every way of moving a
// transform or one above it must show in the next matrix read.
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

namespace sw {
namespace {

// The matrix from the local values, walking the chain every time (what the
// kept one must equal).
Matrix4x4 Walked(const Transform* t) {
  Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
  // The parent's matrix stands on the left, so a point goes through the local values first and
  // then up the chain; the recursion ends at a transform without a parent.
  return t->parent() ? Walked(t->parent()) * local : local;
}

// Compares the sixteen entries with an absolute tolerance. EXPECT rather than ASSERT lets a
// failure list each wrong entry with its row and column.
void ExpectMatrixNear(const Matrix4x4& a, const Matrix4x4& b, const std::string& what) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-5f) << what << " [" << r << "][" << c << "]";
}

// One way of changing the chain. The name is both the test's suffix and the failure text, so it
// must be unique in the list and hold only letters, digits or underscores, as gtest requires.
struct Move {
  const char* name;
  std::function<void(Transform& root, Transform& middle, Transform& leaf, Transform& other)> apply;
};

class TransformMatrixTest : public test::EngineTest, public ::testing::WithParamInterface<Move> {};

// Root, Middle and Leaf form a chain, while Other stands apart as a possible new parent. Each case
// has the matrices kept, applies one change and compares them with a fresh walk.
TEST_P(TransformMatrixTest, TheKeptMatrixFollowsEveryChangeAboveOrAtTheLeaf) {
  Transform* root = GameObject::Create("Root")->transform();
  Transform* middle = GameObject::Create("Middle", root)->transform();
  Transform* leaf = GameObject::Create("Leaf", middle)->transform();
  Transform* other = GameObject::Create("Other")->transform();
  root->SetLocalPosition({1, 2, 3});
  middle->SetLocalEulerAngles({0, 30, 0});
  // With Middle turned by 30 degrees, this offset becomes (1, 0, 1.732) in the root's axes, so the
  // leaf starts at (2, 2, 4.732) in the world.
  leaf->SetLocalPosition({0, 0, 2});
  other->SetLocalPosition({-4, 0, 1});
  other->SetLocalScale({2, 2, 2});
  // Read first, so the matrices are kept before the change.
  ExpectMatrixNear(leaf->localToWorldMatrix(), Walked(leaf), "before");
  (void)middle->localToWorldMatrix();
  GetParam().apply(*root, *middle, *leaf, *other);
  // The leaf is read before its parent, so it must notice a change above it without Middle having
  // been brought up to date first.
  ExpectMatrixNear(leaf->localToWorldMatrix(), Walked(leaf), GetParam().name);
  ExpectMatrixNear(middle->localToWorldMatrix(), Walked(middle), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Moves, TransformMatrixTest,
                         ::testing::Values(
                             Move{"RootMoved",
                                  [](Transform& r, Transform&, Transform&, Transform&) {
                                    // Carries the leaf from (2, 2, 4.732) to (6, 0, 0.732) though
                                    // no value of its own changed.
                                    r.SetLocalPosition({5, 0, -1});
                                  }},
                             Move{"RootTurned",
                                  [](Transform& r, Transform&, Transform&, Transform&) {
                                    r.Rotate({0, 45, 10});
                                  }},
                             Move{"RootScaled",
                                  [](Transform& r, Transform&, Transform&, Transform&) {
                                    // An uneven scale above a turned Middle shears the leaf's
                                    // matrix, so no single position, rotation and scale could
                                    // stand for it; the product of the matrices is needed.
                                    r.SetLocalScale({1, 3, 2});
                                  }},
                             Move{"MiddleWorldPosition",
                                  [](Transform&, Transform& m, Transform&, Transform&) {
                                    m.SetPosition({7, 1, 7});
                                  }},
                             Move{"MiddleWorldRotation",
                                  [](Transform&, Transform& m, Transform&, Transform&) {
                                    m.SetRotation(Quaternion::Euler(10, 0, 80));
                                  }},
                             Move{"MiddleTranslated",
                                  [](Transform&, Transform& m, Transform&, Transform&) {
                                    m.Translate({0, 0, 1});
                                  }},
                             Move{"LeafPlaced",
                                  [](Transform&, Transform&, Transform& l, Transform&) {
                                    l.SetLocalPlacement({1, 1, 1}, Quaternion::Euler(0, 90, 0), {0.5f, 1, 1});
                                  }},
                             Move{"MiddleReparentedKeepingWorld",
                                  [](Transform&, Transform& m, Transform&, Transform& o) { m.SetParent(&o, true); }},
                             Move{"MiddleReparentedKeepingLocal",
                                  [](Transform&, Transform& m, Transform&, Transform& o) { m.SetParent(&o, false); }},
                             Move{"MiddleToTheRoot",
                                  [](Transform&, Transform& m, Transform&, Transform&) { m.SetParent(nullptr); }},
                             Move{"NewParentMovedAfterTheReparent",
                                  [](Transform&, Transform& m, Transform& l, Transform& o) {
                                    m.SetParent(&o, false);
                                    (void)l.localToWorldMatrix();
                                    // The leaf's matrix was kept under the new parent just before,
                                    // so this move must reach it through the new link, two levels
                                    // down.
                                    o.SetLocalPosition({0, 9, 0});
                                  }}),
                         [](const ::testing::TestParamInfo<Move>& info) { return std::string(info.param.name); });

class TransformTest : public test::EngineTest {};

TEST_F(TransformTest, AChildMadeUnderAKeptParentStartsFromItsParentsMatrix) {
  Transform* root = GameObject::Create("Root")->transform();
  root->SetLocalPosition({3, 0, 0});
  (void)root->localToWorldMatrix();
  // The parent's matrix is already kept when the child joins, and nothing above the child changes
  // afterwards to prompt a refresh.
  Transform* child = GameObject::Create("Child", root)->transform();
  child->SetLocalPosition({0, 1, 0});
  // The local origin maps to the matrix's translation, here (3, 0, 0) plus (0, 1, 0).
  Vector3 origin = child->localToWorldMatrix().MultiplyPoint({0, 0, 0});
  EXPECT_NEAR(origin.x, 3.0f, 1e-6f);
  EXPECT_NEAR(origin.y, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace sw
