/*
 * Draws nothing: each Render replaces the statistics with counts from the draw list, taking three
 * UI vertices per triangle.
 */
#include "engine/render/renderer.h"

namespace sw {

void NullRenderer::Render(const DrawList& list) {
  stats_ = {};
  stats_.instances = static_cast<int>(list.meshes.size());
  stats_.labels = static_cast<int>(list.labels.size());
  stats_.particles = static_cast<int>(list.particles.size());
  stats_.uiTriangles = static_cast<int>(list.ui.vertices.size() / 3);
}

}  // namespace sw
