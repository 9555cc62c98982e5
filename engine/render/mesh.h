// Meshes: vertex data on the CPU side, the built-in primitives and a
// library that hands out small ids. The GL renderer uploads what it has not
// seen yet; the null renderer never touches them.
//
// Primitive sizes follow the usual engine conventions: box 1x1x1, sphere
// diameter 1, capsule and cylinder 1 wide and 2 tall, all centred on the
// origin; plane 1x1 in x/z facing up; quad 1x1 in x/y facing -z.
//
// Winding: front faces are clockwise seen from outside (the world is
// left-handed, +z forward). Only meshes marked `closed` rely on it: the
// renderer skips their back faces.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/bounds.h"

namespace sw {

struct MeshVertex {
  float position[3];
  float normal[3];
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
  Bounds bounds;
  /// A closed surface wound clockwise seen from outside: its back faces are
  /// never visible, so the renderer culls them. Leave false for open or
  /// flat meshes and for meshes of unknown winding (drawn two-sided).
  bool closed = false;

  void AddVertex(Vector3 p, Vector3 n);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  void ComputeBounds();
  size_t TriangleCount() const { return indices.size() / 3; }

  static MeshData Box();
  static MeshData Sphere(int segments = 14, int rings = 8);
  /// Rings per hemisphere include the equator; the poles are single
  /// vertices, so no triangle is wasted on a degenerate pole row.
  static MeshData Capsule(int segments = 10, int capRings = 2);
  static MeshData Cylinder(int segments = 18);
  static MeshData Plane();
  static MeshData Quad();
  /// Flat disc of diameter 1 in x/z, facing up.
  static MeshData Disc(int segments = 20);
};

using MeshId = uint16_t;

/// Ids of the built-in meshes; always present in MeshLibrary::Get().
enum class PrimitiveMesh : MeshId { Box = 0, Sphere, Capsule, Cylinder, Plane, Quad, Disc, Count };

inline constexpr MeshId ToMeshId(PrimitiveMesh p) { return static_cast<MeshId>(p); }

/// Owns every mesh of the program. Meshes are never removed, so an id stays
/// valid for the life of the process and the renderer can upload lazily.
class MeshLibrary {
 public:
  MeshLibrary();
  static MeshLibrary& Get();

  /// Adds a mesh and returns its id; a second mesh under an existing name
  /// replaces nothing and gets its own id.
  MeshId Add(std::string name, MeshData data);
  /// Id of the first mesh with that name, or -1 when there is none.
  int Find(std::string_view name) const;
  /// The mesh with that id; ids come from Add or PrimitiveMesh.
  const MeshData& Get(MeshId id) const;
  const std::string& Name(MeshId id) const;
  size_t Count() const;

 private:
  struct Entry {
    std::string name;
    MeshData data;
  };
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Entry>> entries_;  // stable addresses
};

}  // namespace sw
