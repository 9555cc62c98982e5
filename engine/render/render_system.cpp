/*
 * Turns the scene into a draw list and hands it to the renderer. Render matches the target size to
 * the screen, calls Collect to refill the reused list from the main camera and the component
 * registries, draws it, and then serves a pending screenshot from the finished frame. Contributors
 * live in a list outside the instance, so they can register before a render system exists and
 * outlast it.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/component_registry.h"
#include "engine/render/font_atlas.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/scene_light.h"
#include "engine/render/text_label.h"

namespace sw {

namespace {
RenderSystem* instance = nullptr;
// Built on first use, so a contributor can be added during static initialisation of another source
// file.
std::vector<DrawContributor*>& Contributors() {
  static std::vector<DrawContributor*> contributors;
  return contributors;
}
}  // namespace

void RenderSystem::AddContributor(DrawContributor* contributor) {
  auto& list = Contributors();
  // Null and repeated additions are ignored, so each contributor runs once per Collect.
  if (contributor && std::find(list.begin(), list.end(), contributor) == list.end()) list.push_back(contributor);
}

void RenderSystem::RemoveContributor(DrawContributor* contributor) { std::erase(Contributors(), contributor); }

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {
  // From here renderer_ is not null, which renderer() and Render rely on when they dereference it.
  if (!renderer_) renderer_ = std::make_unique<NullRenderer>();
  // The font's glyphs (every letter of the shipped texts) are baked now, at
  // start, not in the frame that shows the first text.
  (void)FontAtlas::Get();
  const int order = static_cast<int>(SubsystemOrder::Render);
  Engine::Get().AddSubsystem(this, order, order, order, order);
  instance = this;
}

RenderSystem::~RenderSystem() {
  Engine::Get().RemoveSubsystem(this);
  // Cleared only if it still points here, so destroying an older system leaves a newer one
  // registered.
  if (instance == this) instance = nullptr;
}

RenderSystem* RenderSystem::Instance() { return instance; }

void RenderSystem::RequestScreenshot(std::string path) {
  // A second request before the next drawn frame replaces the first path.
  screenshotPath_ = std::move(path);
  screenshotWritten_ = false;
}

void RenderSystem::Collect(DrawList& list) const {
  list.Clear();
  const SceneLight* sceneLight = SceneLight::Active();
  list.lighting = sceneLight ? sceneLight->lighting : lighting_;
  const int width = Screen::width(), height = Screen::height();
  if (Camera* cam = Camera::main()) {
    list.camera.position = cam->transform()->position();
    list.camera.view = cam->worldToCameraMatrix();
    list.camera.projection = cam->projectionMatrix();
    list.camera.clearColor = cam->backgroundColor;
    list.camera.horizonSky = cam->horizonSky;
    list.camera.postMaterial = cam->postMaterial;
    list.camera.depthTexture = cam->depthTextureMode;
    list.camera.time = Time::time();
  } else {
    list.camera.horizonSky = false;
    list.camera.postMaterial = nullptr;
    list.camera.depthTexture = false;
    list.camera.view = Matrix4x4::identity();
    // The height check avoids a division by zero when the screen has no size.
    list.camera.projection = Matrix4x4::Perspective(60, height > 0 ? float(width) / height : 1.0f, 0.3f, 1000);
  }

  const float ground = list.lighting.groundHeight;
  for (MeshRenderer* r : ComponentRegistry<MeshRenderer>::Items()) {
    uint8_t flags = (r->transparent ? kMeshTransparent : 0) | (r->unlit ? kMeshUnlit : 0) |
                    (r->contactShade ? kMeshContactShade : 0);
    list.meshes.push_back({r->transform()->localToWorldMatrix(), r->color, r->mesh, flags});
    if (r->castShadow) {
      Bounds b = r->bounds();
      // A positive shadowRadius wins; otherwise the wider horizontal half-extent plus a tenth is
      // used, so extents of 0.5 and 0.3 give 0.55.
      float radius = r->shadowRadius > 0 ? r->shadowRadius : std::max(b.extents.x, b.extents.z) * 1.1f;
      float lift = std::max(0.0f, b.min().y - ground);
      // The blob fades as the object rises: an opaque mesh 1.5 m up gets 0.4 * 0.5 = 0.2, and from
      // 3 m up the result is 0 and no shadow is added. A mesh sunk below the ground counts as lift
      // 0.
      float opacity = 0.4f * std::clamp(1.0f - lift / 3.0f, 0.0f, 1.0f) * std::min(1.0f, r->color.a);
      if (opacity > 0.01f) list.shadows.push_back({{b.center.x, ground, b.center.z}, radius, opacity});
    }
  }
  for (TextLabel* t : ComponentRegistry<TextLabel>::Items()) {
    if (t->text.empty()) continue;
    TextLabelDraw d;
    d.position = t->transform()->position();
    d.rotation = t->transform()->rotation();
    // Only the vertical scale affects text size, so stretching a label sideways does not change
    // it.
    d.size = t->size * t->transform()->lossyScale().y;
    d.color = t->color;
    d.outlineColor = t->outlineColor;
    d.outline = t->outline;
    d.align = t->align;
    d.valign = t->valign;
    d.billboard = t->billboard;
    d.onTop = t->onTop;
    list.AddLabel(t->text, d);
  }
  for (ParticleSystem* ps : ComponentRegistry<ParticleSystem>::Items()) {
    const ParticleEmitter& e = ps->emitter();
    for (const Particle& p : e.particles())
      list.particles.push_back({p.position, e.SizeOf(p), e.ColorOf(p), p.rotation, e.settings().shape});
  }
  // Runs last so contributors add to a list that already holds the scene. Contribute must not add
  // or remove contributors, since that would invalidate this loop's iterators.
  for (DrawContributor* c : Contributors()) c->Contribute(list);
}

void RenderSystem::Render() {
  // Headless runs draw nothing unless a picture was asked for.
  if (renderer_->IsNull() && screenshotPath_.empty()) return;
  if (renderer_->Width() != Screen::width() || renderer_->Height() != Screen::height())
    renderer_->Resize(Screen::width(), Screen::height());
  Collect(list_);
  renderer_->Render(list_);
  if (!screenshotPath_.empty()) {
    std::string path = std::move(screenshotPath_);
    // A moved-from string has unspecified contents; clearing it makes sure the request is served
    // once, even if reading or writing fails below, and is not repeated next frame.
    screenshotPath_.clear();
    Image image;
    std::string error;
    if (!renderer_->ReadPixels(image)) {
      Log::Error("Screenshot: nothing was drawn (no renderer), " + path + " not written");
    } else if (!WritePng(path, image, &error)) {
      Log::Error("Screenshot: " + error);
    } else {
      screenshotWritten_ = true;
    }
  }
}

}  // namespace sw
