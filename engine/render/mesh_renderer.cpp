/*
 * Keeps enabled mesh renderers in a component registry, each remembering its own registry index,
 * and computes world bounds from the mesh's local box and the object's matrix.
 */
#include "engine/render/mesh_renderer.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/component_registry.h"

namespace sw {

void MeshRenderer::OnEnable() { ComponentRegistry<MeshRenderer>::Add(this, registryIndex_); }
void MeshRenderer::OnDisable() { ComponentRegistry<MeshRenderer>::Remove(this, registryIndex_); }

Bounds MeshRenderer::bounds() const {
  const MeshLibrary& library = MeshLibrary::Get();
  // An unknown id gives a box of zero size at the object's position.
  if (mesh >= library.Count()) return Bounds(transform()->position(), Vector3::zero());
  const Bounds local = library.Get(mesh).bounds;
  const Matrix4x4& m = transform()->localToWorldMatrix();
  // Transform the centre, then the extents by the absolute matrix.
  Vector3 c = m.MultiplyPoint3x4(local.center);
  // A unit box turned 45 degrees about y gets x extent 0.707 * 0.5 + 0.707 * 0.5 = 0.707.
  Vector3 e;
  for (int row = 0; row < 3; ++row)
    e[row] = std::fabs(m.m[0][row]) * local.extents.x + std::fabs(m.m[1][row]) * local.extents.y +
             std::fabs(m.m[2][row]) * local.extents.z;
  Bounds b;
  b.center = c;
  b.extents = e;
  return b;
}

}  // namespace sw
