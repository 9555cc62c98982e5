// Built-in meshes: the closed ones must be wound the way the renderer's
// back-face culling expects, or their visible side disappears.
#include <gtest/gtest.h>

#include "engine/render/mesh.h"

namespace sw {
namespace {

Vector3 Position(const MeshVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }
Vector3 Normal(const MeshVertex& v) { return {v.normal[0], v.normal[1], v.normal[2]}; }

TEST(MeshData, ClosedPrimitivesAreWoundClockwiseSeenFromOutside) {
  struct Case {
    const char* name;
    MeshData mesh;
  };
  const Case cases[] = {{"box", MeshData::Box()},
                        {"sphere", MeshData::Sphere()},
                        {"capsule", MeshData::Capsule()},
                        {"coarse capsule", MeshData::Capsule(5, 1)},
                        {"cylinder", MeshData::Cylinder()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.mesh.closed);
    ASSERT_EQ(c.mesh.indices.size() % 3, 0u);
    int wrong = 0;
    for (size_t i = 0; i < c.mesh.indices.size(); i += 3) {
      const MeshVertex& a = c.mesh.vertices[c.mesh.indices[i]];
      const MeshVertex& b = c.mesh.vertices[c.mesh.indices[i + 1]];
      const MeshVertex& d = c.mesh.vertices[c.mesh.indices[i + 2]];
      Vector3 cross = Vector3::Cross(Position(b) - Position(a), Position(d) - Position(a));
      if (cross.sqrMagnitude() < 1e-12f) continue;  // a sphere's pole row
      Vector3 outward = Normal(a) + Normal(b) + Normal(d);
      // Left-handed world: clockwise from outside means the right-handed
      // cross product points inwards.
      wrong += Vector3::Dot(cross, outward) >= 0;
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(MeshData, CapsuleKeepsItsSizeWithoutDegenerateTriangles) {
  for (auto [segments, rings] : {std::pair{10, 2}, std::pair{6, 1}, std::pair{16, 4}}) {
    MeshData m = MeshData::Capsule(segments, rings);
    SCOPED_TRACE(testing::Message() << segments << " x " << rings);
    // Polygonal around: the width falls short of 1 between the segments.
    EXPECT_NEAR(m.bounds.size().x, 1.0f, 0.15f);
    EXPECT_NEAR(m.bounds.size().y, 2.0f, 1e-4f);
    EXPECT_NEAR(m.bounds.size().z, 1.0f, 0.15f);
    EXPECT_EQ(m.TriangleCount(), static_cast<size_t>(segments * 2 + (rings * 2 - 1) * segments * 2));
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      Vector3 a = Position(m.vertices[m.indices[i]]);
      Vector3 b = Position(m.vertices[m.indices[i + 1]]);
      Vector3 c = Position(m.vertices[m.indices[i + 2]]);
      ASSERT_GT(Vector3::Cross(b - a, c - a).sqrMagnitude(), 1e-10f) << "triangle " << i / 3;
    }
    for (const MeshVertex& v : m.vertices) {
      // Smooth normals: each points away from the capsule's core segment.
      Vector3 p = Position(v);
      Vector3 core(0, std::clamp(p.y, -0.5f, 0.5f), 0);
      EXPECT_NEAR(Vector3::Dot((p - core).normalized(), Normal(v)), 1.0f, 1e-4f);
    }
  }
}

}  // namespace
}  // namespace sw
