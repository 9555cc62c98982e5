/*
 * Builds the primitive shapes as indexed triangle lists and keeps meshes in a shared library under
 * small ids. Each builder appends vertices and triangles, then computes the bounds last, since
 * those are taken from the finished vertices. The library's constructor registers the primitives,
 * and the ids are positions in its list. Access to that list is guarded by a mutex, while the
 * references handed out are used after the lock is released.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace sw {

void MeshData::AddVertex(Vector3 p, Vector3 n) { vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}}); }

void MeshData::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

void MeshData::ComputeBounds() {
  if (vertices.empty()) {
    bounds = Bounds();
    return;
  }
  // Seeded from the first vertex, not from zero, so that a mesh lying away from the origin does
  // not get a box stretched to reach it.
  Vector3 mn{vertices[0].position[0], vertices[0].position[1], vertices[0].position[2]};
  Vector3 mx = mn;
  for (const MeshVertex& v : vertices) {
    Vector3 p{v.position[0], v.position[1], v.position[2]};
    mn = Vector3::Min(mn, p);
    mx = Vector3::Max(mx, p);
  }
  bounds = Bounds::FromMinMax(mn, mx);
}

// Each face has four vertices of its own, since a corner shared by three faces could not carry
// three flat normals: 24 vertices and 12 triangles in all.
MeshData MeshData::Box() {
  MeshData m;
  const Vector3 normals[6] = {Vector3::right(), Vector3::left(),    Vector3::up(),
                              Vector3::down(),  Vector3::forward(), Vector3::back()};
  for (const Vector3& n : normals) {
    // Two axes spanning the face.
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
    // For a right-facing side u is up, and the cross product gives the remaining axis. The choice
    // of u above avoids crossing n with a parallel axis, which would give zero and collapse the
    // face.
    Vector3 v = Vector3::Cross(n, u);
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    Vector3 c = n * 0.5f;
    m.AddVertex(c - u * 0.5f - v * 0.5f, n);
    m.AddVertex(c + u * 0.5f - v * 0.5f, n);
    m.AddVertex(c + u * 0.5f + v * 0.5f, n);
    m.AddVertex(c - u * 0.5f + v * 0.5f, n);
    m.AddTriangle(base, base + 2, base + 1);
    m.AddTriangle(base, base + 3, base + 2);
  }
  m.ComputeBounds();
  m.closed = true;
  return m;
}

namespace {

// Latitude/longitude grid; `centreY(ring)` lets the capsule split its
// hemispheres apart. Rings run from the north pole (0) to the south pole.
template <typename CentreY>
void AddLatLong(MeshData& m, int segments, int rings, float radius, CentreY centreY) {
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
    float y = std::cos(phi);
    float s = std::sin(phi);
    // The loop includes `segments` itself, so the seam column is stored twice, at angle 0 and at a
    // full turn. That lets the index code below use a + 1 without wrapping. The default sphere has
    // 15 * 9 = 135 vertices.
    for (int i = 0; i <= segments; ++i) {
      float theta = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      Vector3 n{s * std::cos(theta), y, s * std::sin(theta)};
      m.AddVertex(n * radius + Vector3{0, centreY(r), 0}, n);
    }
  }
  uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int i = 0; i < segments; ++i) {
      // a is on ring r and b directly below it on the next ring. In the first and last rows one
      // triangle of each pair has two corners at the pole and so covers no area.
      uint32_t a = base + r * stride + i;
      uint32_t b = a + stride;
      m.AddTriangle(a, b, a + 1);
      m.AddTriangle(a + 1, b, b + 1);
    }
  }
}

}  // namespace

MeshData MeshData::Sphere(int segments, int rings) {
  MeshData m;
  AddLatLong(m, segments, rings, 0.5f, [](int) { return 0.0f; });
  m.ComputeBounds();
  m.closed = true;
  return m;
}

MeshData MeshData::Capsule(int segments, int capRings) {
  // A pole vertex, `capRings` rings down to the top hemisphere's equator
  // (centre y +0.5), the same count up from the bottom one's (centre -0.5),
  // and the other pole. The two equators bound the straight middle band.
  segments = std::max(segments, 3);
  // Fewer than three segments would enclose no volume, and without a ring there would be nothing
  // to join the poles to.
  capRings = std::max(capRings, 1);
  MeshData m;
  m.AddVertex({0, 1.0f, 0}, Vector3::up());
  const int ringCount = capRings * 2;
  for (int r = 0; r < ringCount; ++r) {
    bool top = r < capRings;
    // With capRings = 2 the steps are 1, 2, 2, 3, so phi is 45, 90, 90 and 135 degrees. The
    // repeated 90 is the equator, once for each hemisphere.
    int step = top ? r + 1 : r;  // 1..capRings, then capRings..2*capRings-1
    float phi = kPi * static_cast<float>(step) / static_cast<float>(capRings * 2);
    float y = std::cos(phi);
    float s = std::sin(phi);
    for (int i = 0; i < segments; ++i) {
      float theta = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      Vector3 n{s * std::cos(theta), y, s * std::sin(theta)};
      m.AddVertex(n * 0.5f + Vector3{0, top ? 0.5f : -0.5f, 0}, n);
    }
  }
  const uint32_t bottom = static_cast<uint32_t>(m.vertices.size());
  m.AddVertex({0, -1.0f, 0}, Vector3::down());
  // The 1 skips the top pole, and the modulo joins the last segment back to the first, so this
  // shape stores no seam column. By default that makes 1 + 4 * 10 + 1 = 42 vertices.
  auto at = [&](int r, int i) { return 1u + static_cast<uint32_t>(r * segments + i % segments); };
  for (int i = 0; i < segments; ++i) m.AddTriangle(0, at(0, i), at(0, i + 1));
  for (int r = 0; r + 1 < ringCount; ++r) {
    for (int i = 0; i < segments; ++i) {
      uint32_t a = at(r, i), b = at(r + 1, i), c = at(r, i + 1), d = at(r + 1, i + 1);
      m.AddTriangle(a, b, c);
      m.AddTriangle(c, b, d);
    }
  }
  for (int i = 0; i < segments; ++i) m.AddTriangle(bottom, at(ringCount - 1, i + 1), at(ringCount - 1, i));
  m.ComputeBounds();
  m.closed = true;
  return m;
}

MeshData MeshData::Cylinder(int segments) {
  MeshData m;
  // Side.
  for (int i = 0; i <= segments; ++i) {
    float theta = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    Vector3 n{std::cos(theta), 0, std::sin(theta)};
    m.AddVertex(n * 0.5f + Vector3{0, 1, 0}, n);
    m.AddVertex(n * 0.5f + Vector3{0, -1, 0}, n);
  }
  for (int i = 0; i < segments; ++i) {
    // Side vertices come in pairs, top then bottom, and start at index 0 because the side is built
    // first. Segment 2 therefore uses 4, 5, 6 and 7.
    uint32_t a = static_cast<uint32_t>(i * 2);
    m.AddTriangle(a, a + 1, a + 2);
    m.AddTriangle(a + 2, a + 1, a + 3);
  }
  // Caps.
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap == 0 ? 1.0f : -1.0f;
    Vector3 n{0, y, 0};
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    // The caps do not reuse the side's rim vertices, because their normals point along y rather
    // than outwards.
    m.AddVertex({0, y, 0}, n);
    for (int i = 0; i <= segments; ++i) {
      float theta = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      m.AddVertex({0.5f * std::cos(theta), y, 0.5f * std::sin(theta)}, n);
    }
    // The bottom cap takes its rim in the opposite order, as the same order would appear reversed
    // when seen from below.
    for (int i = 0; i < segments; ++i) {
      if (cap == 0)
        m.AddTriangle(centre, centre + 1 + i, centre + 2 + i);
      else
        m.AddTriangle(centre, centre + 2 + i, centre + 1 + i);
    }
  }
  m.ComputeBounds();
  m.closed = true;
  return m;
}

// `closed` keeps its default of false here, as for the quad and the disc: a flat sheet has two
// visible sides and must not have its back culled.
MeshData MeshData::Plane() {
  MeshData m;
  Vector3 n = Vector3::up();
  m.AddVertex({-0.5f, 0, -0.5f}, n);
  m.AddVertex({0.5f, 0, -0.5f}, n);
  m.AddVertex({0.5f, 0, 0.5f}, n);
  m.AddVertex({-0.5f, 0, 0.5f}, n);
  m.AddTriangle(0, 1, 2);
  m.AddTriangle(0, 2, 3);
  m.ComputeBounds();
  return m;
}

MeshData MeshData::Quad() {
  MeshData m;
  Vector3 n = Vector3::back();
  m.AddVertex({-0.5f, -0.5f, 0}, n);
  m.AddVertex({0.5f, -0.5f, 0}, n);
  m.AddVertex({0.5f, 0.5f, 0}, n);
  m.AddVertex({-0.5f, 0.5f, 0}, n);
  m.AddTriangle(0, 1, 2);
  m.AddTriangle(0, 2, 3);
  m.ComputeBounds();
  return m;
}

MeshData MeshData::Disc(int segments) {
  MeshData m;
  Vector3 n = Vector3::up();
  m.AddVertex({0, 0, 0}, n);
  for (int i = 0; i <= segments; ++i) {
    float theta = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    m.AddVertex({0.5f * std::cos(theta), 0, 0.5f * std::sin(theta)}, n);
  }
  for (int i = 0; i < segments; ++i) m.AddTriangle(0, 1 + i, 2 + i);
  m.ComputeBounds();
  return m;
}

// The order must match PrimitiveMesh, because Add numbers meshes by position: Box gets 0 and Disc
// 6. A shape inserted in one place only would shift the ids after it.
MeshLibrary::MeshLibrary() {
  Add("Box", MeshData::Box());
  Add("Sphere", MeshData::Sphere());
  Add("Capsule", MeshData::Capsule());
  Add("Cylinder", MeshData::Cylinder());
  Add("Plane", MeshData::Plane());
  Add("Quad", MeshData::Quad());
  Add("Disc", MeshData::Disc());
}

MeshLibrary& MeshLibrary::Get() {
  static MeshLibrary library;
  return library;
}

MeshId MeshLibrary::Add(std::string name, MeshData data) {
  std::lock_guard lock(mutex_);
  // The highest id given out under this check is 65534, so the count still fits a MeshId.
  assert(entries_.size() < 0xFFFF && "MeshLibrary is full: meshes are never removed, add them once");
  entries_.push_back(std::make_unique<Entry>(Entry{std::move(name), std::move(data)}));
  return static_cast<MeshId>(entries_.size() - 1);
}

int MeshLibrary::Find(std::string_view name) const {
  std::lock_guard lock(mutex_);
  // Names may repeat; scanning from the front returns the lowest id.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->name == name) return static_cast<int>(i);
  return -1;
}

const MeshData& MeshLibrary::Get(MeshId id) const {
  std::lock_guard lock(mutex_);
  assert(id < entries_.size() && "MeshLibrary::Get: unknown mesh id");
  // The reference outlives the lock. It stays valid when another thread adds a mesh, since growing
  // the vector moves only the pointers and not the entries.
  return entries_[id]->data;
}

const std::string& MeshLibrary::Name(MeshId id) const {
  std::lock_guard lock(mutex_);
  assert(id < entries_.size() && "MeshLibrary::Name: unknown mesh id");
  return entries_[id]->name;
}

size_t MeshLibrary::Count() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace sw
