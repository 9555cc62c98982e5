// What one frame draws, in plain values: the camera, the light, mesh
// instances, blob shadows, world text, particle quads and the screen-space
// UI triangles (drawn last, over everything). The render system
// fills it from the scene's components; tests and benchmarks fill it by
// hand. Clear() keeps the capacity, so a steady frame does not allocate.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/render/font_atlas.h"
#include "engine/render/image.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/post_material.h"

namespace sw {

struct CameraData {
  Matrix4x4 view;        // world to camera
  Matrix4x4 projection;  // camera to clip
  Vector3 position;
  Color clearColor = Color::FromHex(0x8FD3FF);
  /// Sky from the fog colour at the horizon to clearColor overhead; false:
  /// from the screen's bottom (fog colour) to its top (clearColor).
  bool horizonSky = false;
  /// Post-processing: with a material the scene is drawn into textures and
  /// copied to the target through it, before the UI. Null: drawn straight
  /// into the target, no extra pass.
  std::shared_ptr<const PostMaterial> postMaterial;
  bool depthTexture = false;  // the material reads depth (multisampled scenes resolve it)
  float time = 0;             // seconds, for animated materials
};

/// Hemisphere ambient + one directional sun + distance fog.
struct LightingData {
  Vector3 sunDirection = Vector3(-0.35f, -1.0f, 0.45f).normalized();  // the way the light travels
  Color sunColor = Color(1.0f, 0.96f, 0.88f);
  float sunIntensity = 0.5f;
  Color skyColor = Color(0.58f, 0.62f, 0.72f);
  Color groundColor = Color(0.40f, 0.36f, 0.40f);
  Color fogColor = Color::FromHex(0x8FD3FF);
  float fogStart = 40.0f;  // metres from the camera
  float fogEnd = 120.0f;
  float groundHeight = 0.0f;  // contact darkening fades out above this
};

enum MeshFlags : uint8_t {
  kMeshTransparent = 1 << 0,   // blended, drawn back to front after the opaque ones
  kMeshUnlit = 1 << 1,         // flat colour
  kMeshContactShade = 1 << 2,  // darker close to the ground: feet read as standing
};

struct MeshInstance {
  Matrix4x4 matrix;  // local to world
  Color color = Color::white();
  MeshId mesh = 0;
  uint8_t flags = 0;
};

/// A soft dark disc on the ground under an object.
struct BlobShadow {
  Vector3 position;  // centre on the ground
  float radius = 0.5f;
  float opacity = 0.35f;
};

struct TextLabelDraw {
  Vector3 position;     // anchor in the world
  Quaternion rotation;  // ignored when billboard
  float size = 1.0f;    // line height in metres
  Color color = Color::white();
  Color outlineColor = Color(0.1f, 0.1f, 0.15f, 1.0f);
  float outline = 0.15f;  // outline width as a fraction of the line height, 0 for none
  TextAlign align = TextAlign::Center;
  TextVAlign valign = TextVAlign::Middle;
  bool billboard = true;  // face the camera
  bool onTop = true;      // drawn over the scene, not hidden by it
  uint32_t textOffset = 0;
  uint32_t textLength = 0;
};

struct ParticleDraw {
  Vector3 position;
  float size = 0.2f;
  Color color = Color::white();
  float rotation = 0;  // degrees about the view axis
  ParticleShape shape = ParticleShape::Square;
};

/// How the UI shader colours a vertex's triangle.
enum class UiMode : uint8_t {
  Shape = 0,   // rounded rectangle from a distance function: colour, border, soft edge
  Sprite = 1,  // texel of the sprite atlas times the colour
  Text = 2,    // glyph of the font atlas's distance field, with outline
};

/// One corner of a UI triangle. Positions are screen pixels, origin at the
/// bottom-left; every attribute is interpolated linearly, so a shape cut into
/// a fan (radial fill) still draws the same rounded rectangle.
struct UiVertex {
  float x = 0, y = 0;
  float u = 0, v = 0;                       // Sprite/Text: atlas uv (v down). Shape: pixels from the shape's centre
  float halfWidth = 0, halfHeight = 0;      // Shape: half size in pixels
  float radius = 0;                         // Shape: corner radius in pixels
  float softness = 0;                       // Shape: edge blur in pixels (soft shadows); 0 = a crisp edge
  float outline = 0;                        // Shape: border width in pixels. Text: outline, distance-field units
  float mode = 0;                           // a UiMode
  uint8_t color[4] = {255, 255, 255, 255};  // straight alpha
  uint8_t outlineColor[4] = {0, 0, 0, 255};
};

/// The UI part of a frame: triangles in painter's order (no depth test).
struct UiDrawData {
  std::vector<UiVertex> vertices;  // three per triangle
  /// The sprite atlas (RGBA, premultiplied alpha) that Sprite vertices read.
  /// Must outlive the frame; re-uploaded when the pointer or version changes.
  const Image* sprites = nullptr;
  uint32_t spritesVersion = 0;

  void Clear() {
    vertices.clear();
    sprites = nullptr;
    spritesVersion = 0;
  }
};

struct DrawList {
  CameraData camera;
  LightingData lighting;
  std::vector<MeshInstance> meshes;
  std::vector<BlobShadow> shadows;
  std::vector<TextLabelDraw> labels;
  std::vector<ParticleDraw> particles;
  std::vector<char> text;  // label strings, back to back
  UiDrawData ui;

  void Clear() {
    ui.Clear();
    meshes.clear();
    shadows.clear();
    labels.clear();
    particles.clear();
    text.clear();
  }
  /// Adds a label; its text is copied into the list.
  TextLabelDraw& AddLabel(std::string_view str, const TextLabelDraw& style) {
    TextLabelDraw& label = labels.emplace_back(style);
    label.textOffset = static_cast<uint32_t>(text.size());
    label.textLength = static_cast<uint32_t>(str.size());
    text.insert(text.end(), str.begin(), str.end());
    return label;
  }
  std::string_view LabelText(const TextLabelDraw& label) const {
    return {text.data() + label.textOffset, label.textLength};
  }
};

/// View matrix of a camera at `position` looking along `rotation`'s forward (+z).
Matrix4x4 ViewMatrix(Vector3 position, Quaternion rotation);

}  // namespace sw
