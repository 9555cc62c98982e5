// One coloured primitive as a child object: the piece every road object's
// template is built from (posts, plates, cones, lamps...).
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace content {

enum class PartShading {
  Shaded,  // lit, darker near the ground: reads as standing on the road
  Flat,    // lit, no contact shade: paint and plates lying on the road
  Unlit,   // its own colour whatever the light: lamps, glows, bars
};

/// A `mesh` scaled to `size` with its centre at `center` in `parent`'s frame.
inline sw::GameObject* AddPart(sw::Transform* parent, const char* name, sw::PrimitiveMesh mesh, sw::Vector3 center,
                               sw::Vector3 size, sw::Color color, PartShading shading = PartShading::Shaded) {
  sw::GameObject* go = sw::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(center);
  go->transform()->SetLocalScale(size);
  auto* renderer = go->AddComponent<sw::MeshRenderer>(sw::ToMeshId(mesh), color);
  renderer->contactShade = shading == PartShading::Shaded;
  renderer->unlit = shading == PartShading::Unlit;
  return go;
}

}  // namespace content
