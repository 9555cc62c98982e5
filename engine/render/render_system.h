// RenderSystem: the engine subsystem that draws the scene in the render
// phase. Each frame it gathers the main camera, mesh renderers, text labels
// and particle systems into a DrawList and hands it to its renderer (GL in a
// window or off-screen, null when headless). Screenshots are taken here.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

namespace sw {

/// Adds to every frame's draw list after the scene was gathered (the UI
/// toolkit draws its canvases this way). Not owned: remove it before it goes.
class DrawContributor {
 public:
  virtual ~DrawContributor() = default;
  virtual void Contribute(DrawList& list) = 0;
};

class RenderSystem final : public Subsystem {
 public:
  /// Registers with the engine; the renderer is owned from here on.
  explicit RenderSystem(std::unique_ptr<Renderer> renderer);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  /// The live render system, or null.
  static RenderSystem* Instance();

  Renderer& renderer() { return *renderer_; }
  /// Sun, ambient and fog when no SceneLight is enabled; the camera gives
  /// the sky colour.
  LightingData& lighting() { return lighting_; }

  /// Writes a PNG of the next drawn frame. Logs one line on failure.
  void RequestScreenshot(std::string path);
  /// True once the last requested screenshot was written.
  bool screenshotWritten() const { return screenshotWritten_; }

  /// Contributors run at the end of Collect, in the order they were added.
  /// They may be added before or after the render system exists.
  static void AddContributor(DrawContributor* contributor);
  static void RemoveContributor(DrawContributor* contributor);

  /// Fills `list` from the scene as the render phase would.
  void Collect(DrawList& list) const;
  const DrawList& lastDrawList() const { return list_; }
  /// Wall-clock milliseconds of the last Render: gathering the draw list,
  /// and the renderer drawing it (for the GL renderer, the calls that hand
  /// the frame to the driver; the pixels may still be in flight).
  double lastDrawListMs() const { return drawListMs_; }
  double lastRendererMs() const { return rendererMs_; }

  void Render() override;

 private:
  std::unique_ptr<Renderer> renderer_;
  LightingData lighting_;
  DrawList list_;
  std::string screenshotPath_;
  bool screenshotWritten_ = false;
  double drawListMs_ = 0, rendererMs_ = 0;
};

}  // namespace sw
