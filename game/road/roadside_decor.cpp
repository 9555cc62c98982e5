/*
 * Builds low-poly scenery meshes in code and places them beside a road as renderer objects. The
 * meshes are made once and shared; sizes, turns and colours vary through each object's transform
 * and colour. AddScenery walks the strips and draws positions from one seeded stream, then hands
 * each tree or prop its own number, from which AddTree or AddOffRoadProp picks the kind and seeds
 * a fresh stream for the details. So a change in how a tree spends its draws leaves its neighbours
 * alone, while an added draw in AddScenery shifts what follows it.
 */
#include "game/road/roadside_decor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/mesh_renderer.h"

namespace content {

namespace {

using sw::MeshData;
using sw::Vector3;

// One flat-shaded triangle; `inside` is a point inside the solid. Faces are
// wound the way the renderer culls closed meshes: the winding normal points
// into the solid, the stored normal out of it.
void AddFacet(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
  Vector3 n = Vector3::Cross(b - a, c - a).normalized();
  Vector3 out = -n;
  // When the normal of a, b, c points away from `inside`, it becomes the stored normal and
  // swapping b and c turns the winding inward; otherwise the order stays and -n is stored. Callers
  // may list corners in either order, but `inside` must lie behind the plane of the face.
  if (Vector3::Dot(n, a - inside) > 0.0f) {
    std::swap(b, c);
    out = n;
  }
  // Each facet gets three vertices of its own: a shared corner would need one normal for several
  // faces, and the flat look would go.
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  m.AddVertex(a, out);
  m.AddVertex(b, out);
  m.AddVertex(c, out);
  m.AddTriangle(base, base + 1, base + 2);
}

// A cone of `sides` from a base ring at y0 (radius r) to the apex at y1.
void AddCone(MeshData& m, int sides, float y0, float r, float y1, float twist) {
  const Vector3 apex{0.0f, y1, 0.0f}, base{0.0f, y0, 0.0f};
  // A quarter of the way up the axis lies off both the base plane and the slanted sides, so one
  // point settles the winding of both.
  const Vector3 inside{0.0f, y0 + (y1 - y0) * 0.25f, 0.0f};
  for (int i = 0; i < sides; ++i) {
    // `twist` is counted in sides: 0.5 with 7 sides turns the ring by half of 360/7, about 25.7
    // degrees.
    float a0 = 2.0f * sw::kPi * (i + twist) / sides, a1 = 2.0f * sw::kPi * (i + 1 + twist) / sides;
    Vector3 p0{r * std::cos(a0), y0, r * std::sin(a0)}, p1{r * std::cos(a1), y0, r * std::sin(a1)};
    AddFacet(m, p0, p1, apex, inside);
    AddFacet(m, p1, p0, base, inside);
  }
}

// A hash, not a draw from a stream: the same i and salt give the same offset, from -0.5 to 0.5, in
// whatever order corners are asked for.
float Jitter(int i, int salt) {
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffff) / 65535.0f - 0.5f;
}

// An icosahedron with its corners pushed in and out by `lumps` and scaled
// by `squash` in y, resting on y = 0, about 1 across.
MeshData Lumpy(float lumps, float squash, int salt) {
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  Vector3 v[12] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                   {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (int i = 0; i < 12; ++i) {
    // With lumps 0.45 the radius runs from 0.5 * 0.775 to 0.5 * 1.225, about 0.39 to 0.61.
    v[i] = v[i].normalized() * (0.5f * (1.0f + lumps * Jitter(i, salt)));
    v[i].y *= squash;
  }
  const int f[20][3] = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  float lowest = 0.0f;
  for (const Vector3& p : v) lowest = std::min(lowest, p.y);
  for (Vector3& p : v) p.y -= lowest;
  // The shift that put the lowest corner at y = 0 also raised the centre from the origin to
  // -lowest, so the inside point has to move with it.
  const Vector3 inside{0.0f, -lowest, 0.0f};
  MeshData m;
  for (const auto& face : f) AddFacet(m, v[face[0]], v[face[1]], v[face[2]], inside);
  m.ComputeBounds();
  m.closed = true;
  return m;
}

// The lower cone ends at 0.62 and the upper one starts at 0.34, so they overlap without a gap; the
// half-side twist keeps their edges from lining up.
MeshData PineMesh() {
  MeshData m;
  AddCone(m, 7, 0.0f, 0.5f, 0.62f, 0.0f);
  AddCone(m, 7, 0.34f, 0.38f, 1.0f, 0.5f);
  m.ComputeBounds();
  m.closed = true;
  return m;
}

MeshData TrunkMesh() {
  MeshData m;
  const int sides = 6;
  const Vector3 inside{0.0f, 0.5f, 0.0f}, up{0.0f, 1.0f, 0.0f};
  for (int i = 0; i < sides; ++i) {
    float a0 = 2.0f * sw::kPi * i / sides, a1 = 2.0f * sw::kPi * (i + 1) / sides;
    Vector3 b0{0.5f * std::cos(a0), 0.0f, 0.5f * std::sin(a0)}, b1{0.5f * std::cos(a1), 0.0f, 0.5f * std::sin(a1)};
    AddFacet(m, b0, b1, b1 + up, inside);
    AddFacet(m, b0, b1 + up, b0 + up, inside);
    // The third triangle is this side's wedge of the flat top, with its tip on the axis.
    AddFacet(m, b0 + up, b1 + up, up, inside);
  }
  m.ComputeBounds();
  m.closed = true;
  return m;
}

// A small deterministic stream for one segment's scenery.
struct Stream {
  // Must not be 0: the shifts and xors in Next would then give 0 for ever. From any other value
  // they never reach it.
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Keeps 24 bits, as many as a float holds exactly, so both 0 and 1 can come out.
  float Unit() { return static_cast<float>(Next() & 0xffffff) / 16777215.0f; }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
};

Stream MakeStream(uint32_t seed) {
  Stream s{seed * 747796405u + 2891336453u};
  if (s.state == 0) s.state = 1;
  s.Next();
  return s;
}

// Position, turn and scale are local to `parent`. The renderer is handed back so that callers can
// set its shadow.
sw::MeshRenderer* Put(sw::Transform* parent, const char* name, sw::MeshId mesh, sw::Color color, Vector3 at,
                      Vector3 scale, float yawDeg = 0.0f) {
  sw::GameObject* go = sw::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(at);
  if (yawDeg != 0.0f) go->transform()->SetLocalRotation(sw::Quaternion::Euler(0.0f, yawDeg, 0.0f));
  go->transform()->SetLocalScale(scale);
  return go->AddComponent<sw::MeshRenderer>(mesh, color);
}

sw::Color Shade(sw::Color c, float k) { return sw::Color(c.r * k, c.g * k, c.b * k, c.a); }

// Goes on with the caller's stream, taken by reference. One colour is drawn for the whole bed,
// then 3 to 5 small crown meshes are scattered up to 1.2 from `at` along x and z.
void AddFlowers(sw::Transform* parent, Vector3 at, Stream& s, const RoadsideLook& look) {
  const RoadsideMeshes& meshes = RoadsideMeshes::Get();
  const sw::Color color = s.Unit() < 0.5f ? look.flowerA : look.flowerB;
  const int n = 3 + static_cast<int>(s.Next() % 3);
  for (int i = 0; i < n; ++i) {
    Vector3 p = at + Vector3{s.Range(-1.2f, 1.2f), 0.0f, s.Range(-1.2f, 1.2f)};
    float size = s.Range(0.28f, 0.4f);
    Put(parent, "Flower", meshes.crown, color, p, {size, size, size});
  }
}

}  // namespace

const RoadsideMeshes& RoadsideMeshes::Get() {
  // The lambda runs once, on the first call, so the library gets one copy of each mesh however
  // many segments ask.
  static const RoadsideMeshes meshes = [] {
    sw::MeshLibrary& library = sw::MeshLibrary::Get();
    RoadsideMeshes m;
    m.pine = library.Add("Scenery_Pine", PineMesh());
    m.crown = library.Add("Scenery_Crown", Lumpy(0.22f, 0.9f, 7));
    m.trunk = library.Add("Scenery_Trunk", TrunkMesh());
    m.rock = library.Add("Scenery_Rock", Lumpy(0.45f, 0.62f, 19));
    m.ground = library.Add("Scenery_Ground", MeshData::Plane());
    return m;
  }();
  return meshes;
}

uint32_t SceneryHash(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (char c : name) {
    // Cast first, as a plain char may be signed: a byte above 127 would then flip the upper bits
    // too, and the hash would differ between platforms.
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return h ? h : 1u;
}

void AddRoadGround(sw::Transform* road, const RoadsideLook& look) {
  // Under the whole road wherever it turns; its far part melts into the fog.
  Put(road, "Ground", RoadsideMeshes::Get().ground, look.grass, {0.0f, -0.12f, 0.0f},
      {look.groundSize, 1.0f, look.groundSize});
}

void AddVerge(sw::Transform* segment, float fromX, float toX, float z, const RoadsideLook& look) {
  // x runs downward, so fromX must be the larger. A verge shorter than 0.05, or with its ends
  // reversed, adds nothing.
  if (fromX - toX < 0.05f) return;
  Put(segment, "Verge", sw::ToMeshId(sw::PrimitiveMesh::Box), look.verge, {(fromX + toX) * 0.5f, -0.09f, z},
      {fromX - toX, 0.1f, look.vergeWidth});
}

void AddTree(sw::Transform* parent, Vector3 at, uint32_t pick, const RoadsideLook& look) {
  const RoadsideMeshes& meshes = RoadsideMeshes::Get();
  Stream s = MakeStream(pick);
  const float size = s.Range(0.85f, 1.3f);
  const float yaw = s.Range(0.0f, 360.0f);
  sw::MeshRenderer* trunk = nullptr;
  // Remainders 0 and 1 make two picks in five a pine. The trunk is 1.2 tall and the cones start at
  // 0.9, both times size, so they overlap at every size.
  if (pick % 5 < 2) {  // a pine
    trunk = Put(parent, "TreeTrunk", meshes.trunk, look.trunk, at, Vector3{0.45f, 1.2f, 0.45f} * size, yaw);
    Put(parent, "TreePine", meshes.pine, Shade(look.pine, s.Range(0.9f, 1.1f)), at + Vector3{0, 0.9f * size, 0},
        Vector3{3.2f, 5.2f, 3.2f} * size, yaw);
  } else {  // a round tree, now and then in blossom or turning
    trunk = Put(parent, "TreeTrunk", meshes.trunk, look.trunk, at, Vector3{0.5f, 1.8f, 0.5f} * size, yaw);
    // 0 to 4 give plain leaves, 5 to 7 light ones, 8 autumn and 9 blossom.
    const uint32_t tint = s.Next() % 10;
    const sw::Color leaves = tint < 5   ? look.leaves
                             : tint < 8 ? look.leavesLight
                             : tint < 9 ? look.autumn
                                        : look.blossom;
    Put(parent, "TreeCrown", meshes.crown, Shade(leaves, s.Range(0.92f, 1.08f)), at + Vector3{0, 1.4f * size, 0},
        Vector3{3.4f, 3.2f, 3.4f} * size, yaw);
  }
  // The shadow is set on the trunk, which stands on the ground, but its radius is about half the
  // width of the crown (3.2 or 3.4 times size).
  trunk->castShadow = true;
  trunk->shadowRadius = 1.6f * size;
}

void AddOffRoadProp(sw::Transform* parent, Vector3 at, uint32_t pick, const RoadsideLook& look) {
  const RoadsideMeshes& meshes = RoadsideMeshes::Get();
  // The xor keeps a prop from drawing the same numbers as a tree with the same pick.
  Stream s = MakeStream(pick ^ 0x9e3779b9u);
  switch (pick % 4) {
    case 0: {  // a rock with a pebble
      const float size = s.Range(1.1f, 1.8f);
      sw::MeshRenderer* r = Put(parent, "Rock", meshes.rock, look.rock, at, {size * 1.3f, size, size}, s.Range(0, 360));
      r->castShadow = true;
      Put(parent, "Rock", meshes.rock, Shade(look.rock, 0.92f), at + Vector3{s.Range(-1.6f, 1.6f), 0, 1.2f},
          Vector3{0.6f, 0.5f, 0.6f}, s.Range(0, 360));
      break;
    }
    case 1: {  // a short white fence along the road
      const float length = 6.0f;
      const sw::MeshId box = sw::ToMeshId(sw::PrimitiveMesh::Box);
      // Posts stand at -3, -1, 1 and 3 along x; dividing by 3.0f matters, as whole-number division
      // would put three of them at one end. The rails reach 0.15 past the centres of the outer
      // posts.
      for (int i = 0; i <= 3; ++i)
        Put(parent, "FencePost", box, look.fence, at + Vector3{length * (i / 3.0f - 0.5f), 0.45f, 0},
            {0.22f, 0.9f, 0.22f});
      Put(parent, "FenceRail", box, look.fence, at + Vector3{0, 0.7f, 0}, {length + 0.3f, 0.14f, 0.1f});
      Put(parent, "FenceRail", box, look.fence, at + Vector3{0, 0.35f, 0}, {length + 0.3f, 0.14f, 0.1f});
      break;
    }
    case 2:
      AddFlowers(parent, at, s, look);
      break;
    default: {  // a cluster of bushes
      const int n = 2 + static_cast<int>(s.Next() % 2);
      for (int i = 0; i < n; ++i) {
        const float size = s.Range(1.0f, 1.6f);
        // Spread wider along the road than across it, so the cluster forms a loose row.
        Vector3 p = at + Vector3{s.Range(-1.5f, 1.5f), 0.0f, s.Range(-0.8f, 0.8f)};
        Put(parent, "Bush", meshes.crown, Shade(look.bush, s.Range(0.9f, 1.12f)), p, {size * 1.2f, size, size},
            s.Range(0, 360));
      }
      break;
    }
  }
}

void AddScenery(sw::Transform* segment, const std::vector<RoadsideStrip>& strips, uint32_t seed,
                const RoadsideLook& look) {
  sw::Transform* scenery = sw::GameObject::Create("Scenery", segment)->transform();
  const sw::MeshId disc = sw::ToMeshId(sw::PrimitiveMesh::Disc);
  // One stream serves the strips in turn, so a change to one strip also changes those after it in
  // the list.
  Stream s = MakeStream(seed);
  for (const RoadsideStrip& strip : strips) {
    const float nearZ = strip.nearZ.value_or(look.clearance);
    // Light and dark patches in the grass, so the ground is not one flat colour.
    for (float x = strip.fromX - s.Range(2.0f, 8.0f); x > strip.toX + 3.0f; x -= s.Range(9.0f, 16.0f)) {
      // By default 11.5 to 40 from the middle line.
      const float z = strip.side * s.Range(std::max(nearZ, look.clearance) + 3.0f, look.reach);
      const float size = s.Range(4.0f, 8.0f);
      const sw::Color c = s.Unit() < 0.5f ? look.grassLight : look.grassDark;
      // Patches lie at -0.1, just above the ground's -0.12: in one plane the two would flicker.
      Put(scenery, "GrassPatch", disc, c, {x, -0.1f, z}, {size * s.Range(1.0f, 1.8f), 1.0f, size}, s.Range(0, 180));
    }
    // Trees thicken away from the road; the odd bush, rock, fence or bed of
    // flowers nearer to it.
    for (float x = strip.fromX - s.Range(1.0f, 5.0f); x > strip.toX + 2.0f; x -= s.Range(6.5f, 10.0f)) {
      // About 55 rows in 100 get a prop, by default 10 to 13.5 from the middle line.
      if (s.Unit() < 0.55f)
        AddOffRoadProp(scenery, {x, 0.0f, strip.side * (nearZ + s.Range(1.5f, 5.0f))}, s.Next(), look);
      // By default the first tree stands 15.5 to 22.5 out and others follow 7 to 12 apart while
      // they are short of 40: two to four trees a row.
      for (float far = nearZ + s.Range(7.0f, 14.0f); far < look.reach; far += s.Range(7.0f, 12.0f))
        AddTree(scenery, {x + s.Range(-2.5f, 2.5f), 0.0f, strip.side * far}, s.Next(), look);
    }
  }
}

}  // namespace content
