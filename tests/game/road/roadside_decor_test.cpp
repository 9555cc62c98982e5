// The scenery beside the road: it never stands on any part of the road,
// whatever turns the road takes; it is the same every time a template is
// built; it can be left out; and its meshes are wound the way the renderer
// culls closed meshes.
#include "game/road/roadside_decor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "game/road/road.h"
#include "game/road/road_content.h"
#include "game/road/road_segment.h"
#include "tests/game/road/road_test_support.h"

namespace {

using sw::Vector3;

// Whether `t` sits under an object named `name` (itself included).
bool Under(sw::Transform* t, const std::string& name) {
  // Climbs to the root, so the depth below the named object does not matter. A null start skips
  // the loop and gives false.
  for (; t; t = t->parent())
    if (t->gameObject()->name() == name) return true;
  return false;
}

std::vector<sw::MeshRenderer*> Renderers(sw::GameObject* root) {
  std::vector<sw::MeshRenderer*> all;
  root->GetComponentsInChildren(all, true);
  return all;
}

// Scenery is recognised by the name of an ancestor, not by its own: trees hang from the anchors,
// the rest sits under its own parent object. The checks below depend on those two names.
std::vector<sw::MeshRenderer*> SceneryOf(sw::GameObject* root) {
  std::vector<sw::MeshRenderer*> result;
  for (sw::MeshRenderer* r : Renderers(root))
    if (Under(r->transform(), "Scenery") || Under(r->transform(), "Anchors")) result.push_back(r);
  return result;
}

// Overlap of two boxes on the ground plane (x and z), with a margin.
bool OverlapXZ(const sw::Bounds& a, const sw::Bounds& b, float margin) {
  // The boxes must come close on both axes at once; being near on one is no overlap. The margin
  // widens the test on each side: with 0.3, a box ending at x 4.8 still meets one starting at 5,
  // while a gap of exactly the margin passes.
  return a.min().x < b.max().x + margin && b.min().x < a.max().x + margin && a.min().z < b.max().z + margin &&
         b.min().z < a.max().z + margin;
}

using RoadsideTest = road_test::RoadTest;

TEST_F(RoadsideTest, NothingStandsOnTheRoadThroughBendsEitherWay) {
  // The shapes bring the road back near itself, where scenery of one piece could land on another.
  // Two left bends send the second road back along +x, 80 beside its first stretch. Three right
  // bends make the end segment of the third run from z 75 down to z 35, towards the spawn segment.
  const std::vector<std::vector<const char*>> roads = {
      {"Segment_Straight", "Segment_BendRight", "Segment_Straight", "Segment_BendLeft", "Segment_StraightLong",
       "Segment_End"},
      {"Segment_BendLeft", "Segment_BendLeft", "Segment_Straight", "Segment_BendRight", "Segment_End"},
      {"Segment_BendRight", "Segment_BendRight", "Segment_BendRight", "Segment_End"},
  };
  for (const auto& names : roads) {
    sw::GameObject* roadObject = sw::Templates::Spawn("Road");
    Road* road = roadObject->GetComponent<Road>();
    std::vector<sw::Template> templates;
    for (const char* n : names) templates.push_back(sw::Template{n});
    road->SpawnSegments(templates);
    road->Init();

    // The road itself: every surface and kerb box.
    std::vector<sw::Bounds> roadBoxes;
    for (sw::MeshRenderer* r : Renderers(roadObject)) {
      const std::string& name = r->gameObject()->name();
      if (name == "Surface" || name == "Kerb") roadBoxes.push_back(r->bounds());
    }
    // The names leave out the spawn segment, so a full collection has more boxes than names. With
    // too few boxes the clash search would pass without testing the road.
    ASSERT_GT(roadBoxes.size(), names.size());
    const std::vector<sw::MeshRenderer*> scenery = SceneryOf(roadObject);
    ASSERT_GT(scenery.size(), 100u) << "the road has scenery beside it";
    int clashes = 0;
    for (sw::MeshRenderer* r : scenery)
      for (const sw::Bounds& b : roadBoxes)
        if (OverlapXZ(r->bounds(), b, 0.3f)) {
          // One clash is enough for an object: the break leaves only the loop over the road boxes,
          // so it is counted once and the remaining scenery is still checked and reported.
          ++clashes;
          ADD_FAILURE() << r->gameObject()->name() << " at " << r->bounds().center.x << ", " << r->bounds().center.z
                        << " stands on the road (" << names.size() << "-piece road)";
          break;
        }
    EXPECT_EQ(clashes, 0);
    // Destroying only marks the object; the flush removes it, so the next road is built without
    // the previous one still standing at the origin.
    sw::Destroy(roadObject);
    FlushDestroys();
  }
}

TEST_F(RoadsideTest, ATemplateLooksTheSameEveryTimeAndTemplatesDiffer) {
  // Flattens each scenery renderer into six numbers: position, red, green and mesh id. The values
  // are compared exactly, and in the order the renderers are found, so a changed order counts as a
  // different layout.
  auto layout = [](sw::GameObject* go) {
    std::vector<float> values;
    for (sw::MeshRenderer* r : SceneryOf(go)) {
      Vector3 p = r->transform()->position();
      values.insert(values.end(), {p.x, p.y, p.z, r->color.r, r->color.g, static_cast<float>(r->mesh)});
    }
    return values;
  };
  sw::GameObject* a = sw::Templates::Spawn("Segment_Straight");
  sw::GameObject* b = sw::Templates::Spawn("Segment_Straight");
  // Built straight from the builder with nothing but a name set, so no template has to be
  // registered for it.
  sw::GameObject* other = content::BuildStraightSegment({.name = "Segment_Other"}, {}, nullptr);
  // Two empty layouts would compare equal, so there must be something to compare first.
  ASSERT_FALSE(layout(a).empty());
  EXPECT_EQ(layout(a), layout(b));
  EXPECT_NE(layout(a), layout(other));
}

TEST_F(RoadsideTest, SceneryCanBeLeftOutButTheGroundAndAnchorsStay) {
  content::RoadLook bare;
  bare.scenery = false;
  sw::GameObject* segment = content::BuildStraightSegment({}, bare, nullptr);
  EXPECT_TRUE(SceneryOf(segment).empty());
  // The anchors are places, not decoration: they must exist even when no tree is put on them.
  EXPECT_FALSE(segment->GetComponent<RoadSegment>()->TreesPositions().empty());
  EXPECT_FALSE(segment->GetComponent<RoadSegment>()->OffRoadObstaclesPositions().empty());
  int verges = 0;
  // Adds the result of the comparison, 1 for a match and 0 otherwise, which counts the objects of
  // that name.
  for (sw::MeshRenderer* r : Renderers(segment)) verges += r->gameObject()->name() == "Verge";
  EXPECT_EQ(verges, 2);

  sw::GameObject* road = content::BuildRoad({}, bare, nullptr);
  int ground = 0;
  for (sw::MeshRenderer* r : Renderers(road)) ground += r->gameObject()->name() == "Ground";
  // The ground belongs to the road and is there before any segment has been spawned.
  EXPECT_EQ(ground, 1);

  // With scenery, every tree anchor carries a tree.
  sw::GameObject* dressed = sw::Templates::Spawn("Segment_Straight");
  for (const sw::Ref<sw::Transform>& anchor : dressed->GetComponent<RoadSegment>()->TreesPositions()) {
    std::vector<sw::MeshRenderer*> parts;
    anchor->gameObject()->GetComponentsInChildren(parts, true);
    EXPECT_GE(parts.size(), 2u) << "trunk and crown";
  }
}

TEST_F(RoadsideTest, SceneryMeshesAreClosedAndWoundLikeTheBox) {
  const content::RoadsideMeshes& meshes = content::RoadsideMeshes::Get();
  const sw::MeshLibrary& library = sw::MeshLibrary::Get();
  // The box's convention: each triangle's winding normal points against the
  // stored (outward) normal.
  auto windingAgrees = [](const sw::MeshData& m) {
    // Counts the triangles whose winding normal opposes the stored normal of their first corner. A
    // triangle without area gives a dot product of 0 and is not counted, so it fails the mesh.
    // Indices are read in threes, so their number must be a multiple of three.
    int against = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const sw::MeshVertex& a = m.vertices[m.indices[i]];
      const sw::MeshVertex& b = m.vertices[m.indices[i + 1]];
      const sw::MeshVertex& c = m.vertices[m.indices[i + 2]];
      Vector3 pa{a.position[0], a.position[1], a.position[2]};
      Vector3 pb{b.position[0], b.position[1], b.position[2]};
      Vector3 pc{c.position[0], c.position[1], c.position[2]};
      Vector3 n{a.normal[0], a.normal[1], a.normal[2]};
      against += Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), n) < 0.0f;
    }
    // True when every triangle was counted: 12 triangles, for instance, need 36 indices.
    return against * 3 == static_cast<int>(m.indices.size());
  };
  // The box sets the convention, so if it fails here the comparisons below would mean nothing and
  // the test stops.
  ASSERT_TRUE(windingAgrees(library.Get(sw::ToMeshId(sw::PrimitiveMesh::Box))));
  for (sw::MeshId id : {meshes.pine, meshes.crown, meshes.trunk, meshes.rock}) {
    const sw::MeshData& m = library.Get(id);
    EXPECT_TRUE(m.closed) << library.Name(id);
    EXPECT_TRUE(windingAgrees(m)) << library.Name(id);
    EXPECT_NEAR(m.bounds.min().y, 0.0f, 1e-4f) << library.Name(id) << " rests on the ground";
    // Outward normals: from the middle of the solid towards each face.
    Vector3 middle = m.bounds.center;
    for (const sw::MeshVertex& v : m.vertices) {
      Vector3 p{v.position[0], v.position[1], v.position[2]};
      Vector3 n{v.normal[0], v.normal[1], v.normal[2]};
      // Winding alone would also agree if normals and winding were both flipped, so the normals
      // are checked against the solid itself. A top vertex 1 above the middle with normal +y gives
      // 1, a flipped normal gives -1; the small slack allows for faces nearly in line with the
      // middle.
      EXPECT_GT(Vector3::Dot(n, p - middle), -0.05f) << library.Name(id);
    }
  }
  EXPECT_GT(meshes.ground, meshes.rock) << "the ground draws after what stands on it";
}

}  // namespace
