// Internals of the OpenGL renderer, shared by its files (nothing outside
// engine/render includes this):
//   gl_renderer.cpp       helpers, targets, mesh upload, the frame, read-back
//   gl_text_ui.cpp        world text and the screen-space UI
//   gl_post_process.cpp   camera materials over the drawn scene
// See gl_renderer.cpp for how the frame is drawn and why.
#pragma once

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/shader_sources.h"

namespace sw::gl_internal {

// ---------------------------------------------------------------------------
// GL helpers

/// A compiled vertex and fragment program from the shared sources, or 0 with
/// the compiler's or linker's message in `error`.
GLuint LinkProgram(const char* vs, const char* fs, bool gles, std::string* error);

// Streams a whole buffer each frame (orphaning keeps the driver from
// waiting on the previous frame).
struct StreamBuffer {
  GLuint id = 0;
  size_t capacity = 0;
  void Upload(const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, id);
    if (bytes > capacity) {
      capacity = std::max(bytes, capacity * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    } else {
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
  }
};

inline void Attrib(GLuint index, int size, GLenum type, bool normalized, int stride, size_t offset, int divisor) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, stride, reinterpret_cast<void*>(offset));
  glVertexAttribDivisor(index, divisor);
}

struct InstanceData {
  float matrix[16];
  float color[4];
  float flags;
};
static_assert(sizeof(InstanceData) == 21 * sizeof(float));

struct ShadowData {
  float blob[4];
  float opacity;
};

struct ParticleData {
  float posSize[4];
  float color[4];
  float rotShape[2];
};

struct TextVertex {
  float pos[3];
  float uv[2];
  uint8_t color[4];
  uint8_t outlineColor[4];
  float outline;
};

inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  GLenum indexType = GL_UNSIGNED_INT;
  int triangles = 0;
  bool closed = false;                  // back faces culled
  Vector3 boundsCenter, boundsExtents;  // local bounds, for the draw order
};

// The sort key of an instance outside the view: it is not drawn.
constexpr uint64_t kCulledKey = ~uint64_t{0};
// Opaque batches in draw order: the ray-cast capsules, the ray-cast
// spheres, then two per mesh (as authored, mirrored).
constexpr uint64_t kCapsuleBatch = 0;
constexpr uint64_t kSphereBatch = 1;
constexpr uint64_t kFirstMeshBatch = 2;

// One opaque instance in draw order: batch (mesh and mirroring) in the high
// bits, distance from the camera in the low ones.
struct OpaqueItem {
  uint64_t key;
  uint32_t index;  // into DrawList::meshes; past its end: a cube particle
};

inline uint32_t DepthBits(float distance) {
  // Non-negative floats order like their bit patterns.
  uint32_t bits;
  std::memcpy(&bits, &distance, sizeof bits);
  return bits;
}

inline void PackInstance(InstanceData& d, const Matrix4x4& matrix, const Color& c, uint8_t flags) {
  std::memcpy(d.matrix, matrix.data(), sizeof d.matrix);
  d.color[0] = c.r;
  d.color[1] = c.g;
  d.color[2] = c.b;
  d.color[3] = c.a;
  d.flags = (flags & kMeshUnlit) ? 1.0f : (flags & kMeshContactShade) ? 2.0f : 0.0f;
}

// Where the lit programs (meshes, capsule impostors) take the camera and the
// light: the uniforms of the shared lighting GLSL and the view.
struct LitUniforms {
  GLint viewProj = -1, sunDir = -1, sunColor = -1, sky = -1, ground = -1, cameraPos = -1, fogColor = -1, fog = -1;
};

inline LitUniforms LookUpLitUniforms(GLuint program) {
  LitUniforms u;
  u.viewProj = glGetUniformLocation(program, "uViewProj");
  u.sunDir = glGetUniformLocation(program, "uSunDir");
  u.sunColor = glGetUniformLocation(program, "uSunColor");
  u.sky = glGetUniformLocation(program, "uSky");
  u.ground = glGetUniformLocation(program, "uGround");
  u.cameraPos = glGetUniformLocation(program, "uCameraPos");
  u.fogColor = glGetUniformLocation(program, "uFogColor");
  u.fog = glGetUniformLocation(program, "uFog");
  return u;
}

// ---------------------------------------------------------------------------
// The renderer

class GlRenderer final : public Renderer {
 public:
  explicit GlRenderer(const GlRendererOptions& options) : options_(options) {}
  ~GlRenderer() override;
  bool Init(std::string* error);

  void Render(const DrawList& list) override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Resize(int width, int height) override;
  bool ReadPixels(Image& out) override;
  RenderStats LastStats() const override { return stats_; }
  void Finish() override { glFinish(); }

 private:
  bool LinkPrograms(std::string* error);
  void LookUpUniforms();
  void CreateBuffersAndLayouts();
  bool CreateTargets(std::string* error);
  void DestroyTargets();
  void SyncMeshes();
  void SyncFontTexture();
  void UseLitProgram(GLuint program, const LitUniforms& u, const DrawList& list);
  uint64_t OpaqueKey(const Matrix4x4& matrix, MeshId mesh, const Vector3& eye) const;
  void SortInstances(const DrawList& list);
  void PackInstances(const DrawList& list);
  void DrawOpaqueBatches(const DrawList& list);
  void DrawTransparentBatches(const DrawList& list);
  void DrawSky(const DrawList& list);
  void DrawShadows(const DrawList& list);
  void DrawParticles(const DrawList& list);
  void AddLabelVertices(const DrawList& list, const TextLabelDraw& label, const FontAtlas& font);
  void DrawText(const DrawList& list);
  void DrawUi(const DrawList& list);
  void SyncSpriteTexture(const UiDrawData& ui);
  void BindInstances(size_t first);
  void DrawInstanceRange(MeshId mesh, size_t first, size_t count);
  /// Ray-cast capsules (halfLength 0.5) or spheres (0), two triangles each.
  void DrawCapsuleImpostors(const DrawList& list, size_t first, size_t count, float halfLength);

  struct PostProgram {
    std::string source;  // the material's code it was built from
    GLuint program = 0;  // 0: it did not compile (reported once)
    GLint scene = -1, depth = -1, screen = -1, nearFar = -1, time = -1, params = -1, colorA = -1, colorB = -1;
  };
  const PostProgram* PostProgramFor(const PostMaterial& material);
  bool EnsurePostTarget();
  void DestroyPostTarget();
  void ResolveIntoPostTarget(GLuint from, bool depth);
  void DrawPost(const DrawList& list, const PostProgram& post);

  GlRendererOptions options_;
  int width_ = 0, height_ = 0;
  GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;  // drawing target (maybe multisampled)
  GLuint resolveFbo_ = 0, resolveRb_ = 0;       // single-sample copy for read-back
  bool frameInResolve_ = false;                 // the last frame ended in resolveFbo_ (post-processed)
  // The scene as textures for a post material; made at its first use.
  GLuint postFbo_ = 0, postColor_ = 0, postDepth_ = 0;
  int postWidth_ = 0, postHeight_ = 0;
  std::vector<PostProgram> postPrograms_;  // most recently used last

  GLuint capsuleProgram_ = 0, capsuleVao_ = 0, quadVbo_ = 0, quadIbo_ = 0, discTriangleVbo_ = 0;
  LitUniforms capsuleU_;
  GLint capsuleInvViewProj_ = -1, capsuleEdgeCoverage_ = -1, capsuleHalfLength_ = -1;
  bool multisampled_ = false;
  GLuint meshProgram_ = 0, shadowProgram_ = 0, particleProgram_ = 0, textProgram_ = 0, skyProgram_ = 0;
  LitUniforms meshU_;
  GLint shadowViewProj_ = -1, shadowColor_ = -1;
  GLint particleViewProj_ = -1, particleRight_ = -1, particleUp_ = -1;
  GLint textViewProj_ = -1, textAtlas_ = -1;
  GLint skyTop_ = -1, skyBottom_ = -1, skyInvViewProj_ = -1, skyHorizon_ = -1;
  GLuint uiProgram_ = 0, uiVao_ = 0, spriteTexture_ = 0;
  GLint uiScreen_ = -1, uiFont_ = -1, uiSprites_ = -1;
  StreamBuffer uiBuffer_;
  const Image* spriteImage_ = nullptr;
  uint32_t spriteVersion_ = 0;

  std::vector<GpuMesh> meshes_;
  StreamBuffer instanceBuffer_, shadowBuffer_, particleBuffer_, textBuffer_;
  GLuint cornerVbo_ = 0, shadowVao_ = 0, particleVao_ = 0, textVao_ = 0, skyVao_ = 0;
  GLuint fontTexture_ = 0;
  uint32_t fontVersion_ = 0;

  // Per-frame scratch, kept so steady frames do not allocate.
  std::vector<InstanceData> instances_;
  std::vector<OpaqueItem> opaque_;
  std::vector<std::pair<float, uint32_t>> transparent_;
  std::vector<ShadowData> shadowData_;
  std::vector<ParticleData> particleData_;
  std::vector<TextVertex> textVertices_;
  std::vector<GlyphQuad> quads_;
  Matrix4x4 viewProj_;
  Vector3 camRight_, camUp_, camForward_;
  RenderStats stats_;
};

}  // namespace sw::gl_internal
