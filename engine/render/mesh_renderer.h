// MeshRenderer: draws one mesh at its object's transform in a flat material
// colour. Composed models are several objects with a MeshRenderer each under
// one parent (body, head, hat...); members of a crowd share a mesh and are
// drawn together in one instanced call.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/render/mesh.h"

namespace sw {

class MeshRenderer final : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(PrimitiveMesh m, Color c = Color::white()) : mesh(ToMeshId(m)), color(c) {}
  MeshRenderer(MeshId m, Color c) : mesh(m), color(c) {}

  MeshId mesh = ToMeshId(PrimitiveMesh::Box);
  Color color = Color::white();  // alpha below 1 draws blended
  bool transparent = false;      // blended even at alpha 1 (fading objects)
  bool unlit = false;
  bool contactShade = false;   // darker near the ground: figures read as standing
  bool castShadow = false;     // a soft blob on the ground below
  float shadowRadius = -1.0f;  // metres; negative: from the bounds

  /// World-space box around the mesh at the transform's current placement.
  Bounds bounds() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <typename T>
  friend class ComponentRegistry;
  int32_t registryIndex_ = -1;
};

}  // namespace sw
