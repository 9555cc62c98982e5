// The OpenGL renderer (GL 3.3 core or GLES 3.0).
//
// Contents:
//   1. GL helpers (shader programs, buffers)
//   2. GlRenderer: targets (window or own framebuffer), mesh upload
//   3. The frame: draw order and instance packing, opaque batches, sky,
//      blob shadows, transparent batches, particles, text, then the
//      screen-space UI over everything
//   4. Read-back
// Text and the UI are drawn in gl_text_ui.cpp; post-processing (with a
// camera material, the scene goes into a colour and depth texture and
// through the material to the target before the UI) in gl_post_process.cpp.
//
// Draw calls per frame stay small whatever the crowd size: one instanced
// call per mesh used (two when some instances are mirrored), one for all
// opaque capsules, one for all shadows, one for all particles, one or two
// for all text, one for the whole UI.
//
// Built for a software rasteriser as much as for a GPU: with Mesa's
// llvmpipe the vertex work and triangle setup run on the calling thread
// (about the same cost per triangle whatever the shader), the pixels on
// worker threads. So opaque capsules and spheres, the crowd's bodies, limbs
// and heads, are ray-cast on two triangles each instead of drawn as meshes;
// closed meshes cull their back faces; opaque batches go front to back so
// hidden pixels fail the depth test before they are shaded; and the mesh
// shader lights per vertex what is smooth and leaves only rim and fog per
// pixel.
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/gl_renderer_internal.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_sources.h"

namespace sw {

namespace gl_internal {

// ---------------------------------------------------------------------------
// 1. GL helpers

namespace {

GLuint CompileShader(GLenum type, const std::string& source, std::string* error) {
  GLuint shader = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(shader, 1, &src, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint LinkProgram(const char* vs, const char* fs, bool gles, std::string* error) {
  GLuint v = CompileShader(GL_VERTEX_SHADER, shaders::ShaderText(vs, gles, false), error);
  if (!v) return 0;
  GLuint f = CompileShader(GL_FRAGMENT_SHADER, shaders::ShaderText(fs, gles, true), error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("shader link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// ---------------------------------------------------------------------------
// 2. GlRenderer: targets, mesh upload

GlRenderer::~GlRenderer() {
  if (OverlayPainter* overlay = GetOverlayPainter()) overlay->Forget(this);
  DestroyTargets();
  DestroyPostTarget();
  for (PostProgram& p : postPrograms_)
    if (p.program) glDeleteProgram(p.program);
  for (GpuMesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  GLuint buffers[] = {instanceBuffer_.id, shadowBuffer_.id, particleBuffer_.id, textBuffer_.id, cornerVbo_};
  glDeleteBuffers(5, buffers);
  GLuint vaos[] = {shadowVao_, particleVao_, textVao_, skyVao_};
  glDeleteVertexArrays(4, vaos);
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
  if (spriteTexture_) glDeleteTextures(1, &spriteTexture_);
  if (uiBuffer_.id) glDeleteBuffers(1, &uiBuffer_.id);
  if (uiVao_) glDeleteVertexArrays(1, &uiVao_);
  if (capsuleVao_) glDeleteVertexArrays(1, &capsuleVao_);
  GLuint quadBuffers[] = {quadVbo_, quadIbo_, discTriangleVbo_};
  glDeleteBuffers(3, quadBuffers);
  for (GLuint p :
       {capsuleProgram_, meshProgram_, shadowProgram_, particleProgram_, textProgram_, skyProgram_, uiProgram_})
    if (p) glDeleteProgram(p);
}

bool GlRenderer::Init(std::string* error) {
  if (!LinkPrograms(error)) return false;
  LookUpUniforms();
  CreateBuffersAndLayouts();
  width_ = std::max(1, options_.width);
  height_ = std::max(1, options_.height);
  if (!CreateTargets(error)) return false;
  SyncFontTexture();  // uploaded with the rest, so the first text drawn costs nothing more
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(err) + " while setting up the renderer";
    return false;
  }
  return true;
}

// Stops at the first program that fails, with its message in `error`.
bool GlRenderer::LinkPrograms(std::string* error) {
  bool gles = options_.gles;
  meshProgram_ = LinkProgram(shaders::kMeshVertex, shaders::kMeshFragment, gles, error);
  if (!meshProgram_) return false;
  shadowProgram_ = LinkProgram(shaders::kShadowVertex, shaders::kShadowFragment, gles, error);
  particleProgram_ =
      shadowProgram_ ? LinkProgram(shaders::kParticleVertex, shaders::kParticleFragment, gles, error) : 0;
  textProgram_ = particleProgram_ ? LinkProgram(shaders::kTextVertex, shaders::kTextFragment, gles, error) : 0;
  skyProgram_ = textProgram_ ? LinkProgram(shaders::kSkyVertex, shaders::kSkyFragment, gles, error) : 0;
  uiProgram_ = skyProgram_ ? LinkProgram(shaders::kUiVertex, shaders::kUiFragment, gles, error) : 0;
  capsuleProgram_ = uiProgram_ ? LinkProgram(shaders::kCapsuleVertex, shaders::kCapsuleFragment, gles, error) : 0;
  return capsuleProgram_ != 0;
}

void GlRenderer::LookUpUniforms() {
  meshU_ = LookUpLitUniforms(meshProgram_);
  capsuleU_ = LookUpLitUniforms(capsuleProgram_);
  capsuleInvViewProj_ = glGetUniformLocation(capsuleProgram_, "uInvViewProj");
  capsuleEdgeCoverage_ = glGetUniformLocation(capsuleProgram_, "uEdgeCoverage");
  capsuleHalfLength_ = glGetUniformLocation(capsuleProgram_, "uHalfLength");
  shadowViewProj_ = glGetUniformLocation(shadowProgram_, "uViewProj");
  shadowColor_ = glGetUniformLocation(shadowProgram_, "uShadowColor");
  particleViewProj_ = glGetUniformLocation(particleProgram_, "uViewProj");
  particleRight_ = glGetUniformLocation(particleProgram_, "uCamRight");
  particleUp_ = glGetUniformLocation(particleProgram_, "uCamUp");
  textViewProj_ = glGetUniformLocation(textProgram_, "uViewProj");
  textAtlas_ = glGetUniformLocation(textProgram_, "uAtlas");
  skyTop_ = glGetUniformLocation(skyProgram_, "uTop");
  skyBottom_ = glGetUniformLocation(skyProgram_, "uBottom");
  skyInvViewProj_ = glGetUniformLocation(skyProgram_, "uInvViewProj");
  skyHorizon_ = glGetUniformLocation(skyProgram_, "uHorizon");
  uiScreen_ = glGetUniformLocation(uiProgram_, "uScreen");
  uiFont_ = glGetUniformLocation(uiProgram_, "uFont");
  uiSprites_ = glGetUniformLocation(uiProgram_, "uSprites");
}

// The streamed instance and vertex buffers, the static corner shapes, and
// one vertex layout per kind of draw.
void GlRenderer::CreateBuffersAndLayouts() {
  GLuint buffers[5];
  glGenBuffers(5, buffers);
  instanceBuffer_.id = buffers[0];
  shadowBuffer_.id = buffers[1];
  particleBuffer_.id = buffers[2];
  textBuffer_.id = buffers[3];
  cornerVbo_ = buffers[4];
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);

  GLuint vaos[4];
  glGenVertexArrays(4, vaos);
  shadowVao_ = vaos[0];
  particleVao_ = vaos[1];
  textVao_ = vaos[2];
  skyVao_ = vaos[3];
  // A blob is one triangle around its disc rather than a quad: a little
  // more area to shade, half the triangles to set up on the main thread.
  glGenBuffers(1, &discTriangleVbo_);
  const float discTriangle[] = {0, 2, -1.7320508f, -1, 1.7320508f, -1};
  glBindBuffer(GL_ARRAY_BUFFER, discTriangleVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof discTriangle, discTriangle, GL_STATIC_DRAW);
  glBindVertexArray(shadowVao_);
  Attrib(0, 2, GL_FLOAT, false, 8, 0, 0);
  shadowBuffer_.Upload(nullptr, 0);
  glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_.id);
  Attrib(1, 4, GL_FLOAT, false, sizeof(ShadowData), 0, 1);
  Attrib(2, 1, GL_FLOAT, false, sizeof(ShadowData), offsetof(ShadowData, opacity), 1);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
  Attrib(0, 2, GL_FLOAT, false, 8, 0, 0);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.id);
  Attrib(1, 4, GL_FLOAT, false, sizeof(ParticleData), 0, 1);
  Attrib(2, 4, GL_FLOAT, false, sizeof(ParticleData), offsetof(ParticleData, color), 1);
  Attrib(3, 2, GL_FLOAT, false, sizeof(ParticleData), offsetof(ParticleData, rotShape), 1);
  glBindVertexArray(textVao_);
  glBindBuffer(GL_ARRAY_BUFFER, textBuffer_.id);
  Attrib(0, 3, GL_FLOAT, false, sizeof(TextVertex), 0, 0);
  Attrib(1, 2, GL_FLOAT, false, sizeof(TextVertex), offsetof(TextVertex, uv), 0);
  Attrib(2, 4, GL_UNSIGNED_BYTE, true, sizeof(TextVertex), offsetof(TextVertex, color), 0);
  Attrib(3, 4, GL_UNSIGNED_BYTE, true, sizeof(TextVertex), offsetof(TextVertex, outlineColor), 0);
  Attrib(4, 1, GL_FLOAT, false, sizeof(TextVertex), offsetof(TextVertex, outline), 0);
  // Impostor rectangles: four shared corners, so the heavy vertex shader
  // runs four times per capsule, not six.
  glGenVertexArrays(1, &capsuleVao_);
  glBindVertexArray(capsuleVao_);
  glGenBuffers(1, &quadVbo_);
  glGenBuffers(1, &quadIbo_);
  const float quadCorners[] = {-1, -1, 1, -1, 1, 1, -1, 1};
  const uint16_t quadIndices[] = {0, 1, 2, 0, 2, 3};
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quadCorners, quadCorners, GL_STATIC_DRAW);
  Attrib(0, 2, GL_FLOAT, false, 8, 0, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quadIndices, quadIndices, GL_STATIC_DRAW);
  glGenBuffers(1, &uiBuffer_.id);
  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_.id);
  Attrib(0, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, x), 0);
  Attrib(1, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, u), 0);
  Attrib(2, 4, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, halfWidth), 0);
  Attrib(3, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, outline), 0);
  Attrib(4, 4, GL_UNSIGNED_BYTE, true, sizeof(UiVertex), offsetof(UiVertex, color), 0);
  Attrib(5, 4, GL_UNSIGNED_BYTE, true, sizeof(UiVertex), offsetof(UiVertex, outlineColor), 0);
  glBindVertexArray(0);
}

bool GlRenderer::CreateTargets(std::string* error) {
  if (!options_.offscreen) {
    GLint sampleBuffers = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    multisampled_ = sampleBuffers > 0;
    return true;
  }
  int maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  int samples = std::min(options_.samples > 1 ? options_.samples : 0, maxSamples);
  multisampled_ = samples > 0;

  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &colorRb_);
  glGenRenderbuffers(1, &depthRb_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    if (error) *error = "the off-screen framebuffer is incomplete";
    return false;
  }
  if (samples > 0) {
    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &resolveRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      if (error) *error = "the read-back framebuffer is incomplete";
      return false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

void GlRenderer::DestroyTargets() {
  GLuint fbos[] = {fbo_, resolveFbo_};
  glDeleteFramebuffers(2, fbos);
  GLuint rbs[] = {colorRb_, depthRb_, resolveRb_};
  glDeleteRenderbuffers(3, rbs);
  fbo_ = resolveFbo_ = colorRb_ = depthRb_ = resolveRb_ = 0;
}

void GlRenderer::Resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  DestroyPostTarget();  // remade at the next frame that needs it
  if (options_.offscreen) {
    DestroyTargets();
    std::string error;
    if (!CreateTargets(&error)) Log::Error("Renderer: " + error);
  }
}

void GlRenderer::SyncMeshes() {
  MeshLibrary& library = MeshLibrary::Get();
  size_t count = library.Count();
  while (meshes_.size() < count) {
    const MeshData& data = library.Get(static_cast<MeshId>(meshes_.size()));
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    Attrib(0, 3, GL_FLOAT, false, sizeof(MeshVertex), 0, 0);
    Attrib(1, 3, GL_FLOAT, false, sizeof(MeshVertex), offsetof(MeshVertex, normal), 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    if (data.vertices.size() <= 0xFFFF) {
      std::vector<uint16_t> shortIndices(data.indices.begin(), data.indices.end());
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shortIndices.size() * sizeof(uint16_t)),
                   shortIndices.data(), GL_STATIC_DRAW);
      m.indexType = GL_UNSIGNED_SHORT;
    } else {
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                   data.indices.data(), GL_STATIC_DRAW);
    }
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    m.triangles = static_cast<int>(data.TriangleCount());
    m.closed = data.closed;
    m.boundsCenter = data.bounds.center;
    m.boundsExtents = data.bounds.extents;
    // Capsules are ray-cast against the true shape, rounder than the mesh.
    if (meshes_.size() == ToMeshId(PrimitiveMesh::Capsule)) m.boundsExtents = Vector3(0.5f, 1.0f, 0.5f);
    meshes_.push_back(m);
  }
  glBindVertexArray(0);
}

// ---------------------------------------------------------------------------
// 3. The frame

void GlRenderer::Render(const DrawList& list) {
  stats_ = {};
  SyncMeshes();
  // Without a (working) material the scene goes straight into the target.
  // With one it goes into the post target: directly when single-sampled,
  // else into the multisampled target first and resolved after.
  const PostProgram* post = list.camera.postMaterial ? PostProgramFor(*list.camera.postMaterial) : nullptr;
  if (post && !EnsurePostTarget()) post = nullptr;
  const GLuint target = options_.offscreen ? fbo_ : 0;
  const GLuint sceneTarget = post && !multisampled_ ? postFbo_ : target;
  glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
  glViewport(0, 0, width_, height_);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  const Color& clear = list.camera.clearColor;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  viewProj_ = list.camera.projection * list.camera.view;
  const Matrix4x4& v = list.camera.view;  // rows of the rotation part are the camera axes
  camRight_ = Vector3(v.m[0][0], v.m[1][0], v.m[2][0]).normalized();
  camUp_ = Vector3(v.m[0][1], v.m[1][1], v.m[2][1]).normalized();
  camForward_ = Vector3(v.m[0][2], v.m[1][2], v.m[2][2]).normalized();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  SortInstances(list);
  PackInstances(list);
  // Opaque first, the sky fills what is left, then blended things.
  DrawOpaqueBatches(list);
  DrawSky(list);
  DrawShadows(list);
  DrawTransparentBatches(list);
  DrawParticles(list);
  DrawText(list);
  // After a multisampled scene the material and the UI write the
  // single-sample read-back target straight away: no samples to write
  // four times over, nothing left to resolve (the UI's edges are smoothed
  // by its own shader).
  frameInResolve_ = false;
  if (post) {
    if (sceneTarget != postFbo_) ResolveIntoPostTarget(sceneTarget, list.camera.depthTexture);
    frameInResolve_ = resolveFbo_ != 0;
    glBindFramebuffer(GL_FRAMEBUFFER, frameInResolve_ ? resolveFbo_ : target);
    DrawPost(list, *post);
  }
  DrawUi(list);
  if (OverlayPainter* overlay = GetOverlayPainter()) overlay->Paint(this, width_, height_, options_.gles);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  stats_.labels = static_cast<int>(list.labels.size());
}

void GlRenderer::DrawSky(const DrawList& list) {
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram_);
  const Color& top = list.camera.clearColor;
  const Color& bottom = list.lighting.fogColor;
  glUniform3f(skyTop_, top.r, top.g, top.b);
  glUniform3f(skyBottom_, bottom.r, bottom.g, bottom.b);
  glUniform1i(skyHorizon_, list.camera.horizonSky ? 1 : 0);
  if (list.camera.horizonSky) {
    Matrix4x4 inverse = viewProj_.inverse();
    glUniformMatrix4fv(skyInvViewProj_, 1, GL_FALSE, inverse.data());
  }
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

void GlRenderer::UseLitProgram(GLuint program, const LitUniforms& u, const DrawList& list) {
  const LightingData& l = list.lighting;
  glUseProgram(program);
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj_.data());
  Vector3 sun = l.sunDirection.normalized();
  glUniform3f(u.sunDir, sun.x, sun.y, sun.z);
  glUniform3f(u.sunColor, l.sunColor.r * l.sunIntensity, l.sunColor.g * l.sunIntensity, l.sunColor.b * l.sunIntensity);
  glUniform3f(u.sky, l.skyColor.r, l.skyColor.g, l.skyColor.b);
  glUniform3f(u.ground, l.groundColor.r, l.groundColor.g, l.groundColor.b);
  const Vector3& c = list.camera.position;
  glUniform3f(u.cameraPos, c.x, c.y, c.z);
  glUniform3f(u.fogColor, l.fogColor.r, l.fogColor.g, l.fogColor.b);
  float range = std::max(1e-3f, l.fogEnd - l.fogStart);
  glUniform3f(u.fog, l.fogStart, 1.0f / range, l.groundHeight);
}

// Per-instance attributes (matrix columns, colour, flags) from instance `first` on.
void GlRenderer::BindInstances(size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id);
  size_t base = first * sizeof(InstanceData);
  for (int col = 0; col < 4; ++col) Attrib(2 + col, 4, GL_FLOAT, false, sizeof(InstanceData), base + col * 16, 1);
  Attrib(6, 4, GL_FLOAT, false, sizeof(InstanceData), base + offsetof(InstanceData, color), 1);
  Attrib(7, 1, GL_FLOAT, false, sizeof(InstanceData), base + offsetof(InstanceData, flags), 1);
}

void GlRenderer::DrawInstanceRange(MeshId mesh, size_t first, size_t count) {
  if (count == 0 || mesh >= meshes_.size()) return;
  const GpuMesh& m = meshes_[mesh];
  glBindVertexArray(m.vao);
  BindInstances(first);
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, m.indexType, nullptr, static_cast<GLsizei>(count));
  ++stats_.drawCalls;
  stats_.instances += static_cast<int>(count);
  stats_.triangles += m.triangles * static_cast<int>(count);
}

void GlRenderer::DrawCapsuleImpostors(const DrawList& list, size_t first, size_t count, float halfLength) {
  if (count == 0) return;
  UseLitProgram(capsuleProgram_, capsuleU_, list);
  glUniform1f(capsuleHalfLength_, halfLength);
  Matrix4x4 inverse = viewProj_.inverse();
  glUniformMatrix4fv(capsuleInvViewProj_, 1, GL_FALSE, inverse.data());
  glUniform1i(capsuleEdgeCoverage_, multisampled_ ? 1 : 0);
  if (multisampled_) glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(capsuleVao_);
  BindInstances(first);
  glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
  if (multisampled_) glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  ++stats_.drawCalls;
  stats_.instances += static_cast<int>(count);
  stats_.triangles += 2 * static_cast<int>(count);
}

// Batch 0 is the ray-cast capsules, 1 the ray-cast spheres (heads, the other
// big share of a crowd's triangles); mesh m draws as batch 2 + 2m, or 3 + 2m
// for its mirrored instances (closed meshes only: their winding is flipped).
// The low 32 bits are the eye's distance to the instance's world box.
uint64_t GlRenderer::OpaqueKey(const Matrix4x4& matrix, MeshId mesh, const Vector3& eye) const {
  const GpuMesh& gm = meshes_[mesh];
  const float(*c)[4] = matrix.m;  // columns
  bool mirrored = false;
  if (gm.closed) {
    float det = c[0][0] * (c[1][1] * c[2][2] - c[2][1] * c[1][2]) - c[1][0] * (c[0][1] * c[2][2] - c[2][1] * c[0][2]) +
                c[2][0] * (c[0][1] * c[1][2] - c[1][1] * c[0][2]);
    mirrored = det < 0;
  }
  // World-space bounding box, the eye's distance to it and how far in
  // front of the near plane (clip z + w) its nearest corner is.
  const Vector3& lc = gm.boundsCenter;
  const Vector3& le = gm.boundsExtents;
  float centre[3], extent[3];
  const float e[3] = {eye.x, eye.y, eye.z};
  float d2 = 0;
  for (int row = 0; row < 3; ++row) {
    centre[row] = c[0][row] * lc.x + c[1][row] * lc.y + c[2][row] * lc.z + c[3][row];
    extent[row] = std::fabs(c[0][row]) * le.x + std::fabs(c[1][row]) * le.y + std::fabs(c[2][row]) * le.z;
    float gap = std::max(std::fabs(e[row] - centre[row]) - extent[row], 0.0f);
    d2 += gap * gap;
  }
  // Wholly outside one of the view's planes: nothing of it can be seen
  // (the scenery beside a long road is mostly out of the picture).
  {
    const float(*vp)[4] = viewProj_.m;
    for (int plane = 0; plane < 5; ++plane) {
      const int row = plane >> 1;
      const float sign = plane & 1 ? -1.0f : 1.0f;
      float reach = vp[3][3] + sign * vp[3][row];
      float slack = 0.0f;
      for (int k = 0; k < 3; ++k) {
        float a = vp[k][3] + sign * vp[k][row];
        reach += a * centre[k];
        slack += std::fabs(a) * extent[k];
      }
      if (reach + slack < 0.0f) return kCulledKey;
    }
  }
  uint64_t batch = kFirstMeshBatch + static_cast<uint64_t>(mesh) * 2 + (mirrored ? 1 : 0);
  const bool capsule = mesh == ToMeshId(PrimitiveMesh::Capsule);
  if (capsule || mesh == ToMeshId(PrimitiveMesh::Sphere)) {
    // Only capsules and spheres wholly beyond the near plane can be ray-cast.
    const float(*vp)[4] = viewProj_.m;
    float nearSide = vp[3][2] + vp[3][3];
    for (int k = 0; k < 3; ++k) {
      float plane = vp[k][2] + vp[k][3];
      nearSide += plane * centre[k] - std::fabs(plane) * extent[k];
    }
    if (nearSide > 1e-4f) batch = capsule ? kCapsuleBatch : kSphereBatch;
  }
  return batch << 32 | DepthBits(std::sqrt(d2));
}

void GlRenderer::SortInstances(const DrawList& list) {
  // Opaque instances (and cube particles) are drawn in one batch per mesh,
  // front to back inside it so a software rasteriser shades as little hidden
  // surface as possible (the road before the ground under it, the front of
  // the crowd before its back). Transparent ones are sorted far to near and
  // batched by runs of the same mesh.
  const size_t meshCount = meshes_.size();
  const Vector3 eye = list.camera.position;
  opaque_.clear();
  transparent_.clear();
  for (uint32_t i = 0; i < list.meshes.size(); ++i) {
    const MeshInstance& mi = list.meshes[i];
    if (mi.mesh >= meshCount) continue;
    if (mi.flags & kMeshTransparent || mi.color.a < 0.999f) {
      Vector3 p(mi.matrix.m[3][0], mi.matrix.m[3][1], mi.matrix.m[3][2]);
      transparent_.emplace_back(Vector3::Dot(p - eye, camForward_), i);
    } else {
      const uint64_t key = OpaqueKey(mi.matrix, mi.mesh, eye);
      if (key != kCulledKey) opaque_.push_back({key, i});
    }
  }
  const MeshId box = ToMeshId(PrimitiveMesh::Box);
  const uint32_t particleBase = static_cast<uint32_t>(list.meshes.size());
  if (box < meshCount) {
    for (uint32_t k = 0; k < list.particles.size(); ++k) {
      const ParticleDraw& p = list.particles[k];
      if (p.shape != ParticleShape::Cube) continue;
      // Cubes are tiny: the batch alone orders them (distance 0).
      opaque_.push_back({(kFirstMeshBatch + static_cast<uint64_t>(box) * 2) << 32, particleBase + k});
    }
  }
  std::sort(opaque_.begin(), opaque_.end(), [](const OpaqueItem& a, const OpaqueItem& b) {
    return a.key != b.key ? a.key < b.key : a.index < b.index;
  });
  std::sort(transparent_.begin(), transparent_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
}

// Every instance in draw order into one buffer: the opaque ones, then the
// transparent ones right after them.
void GlRenderer::PackInstances(const DrawList& list) {
  const uint32_t particleBase = static_cast<uint32_t>(list.meshes.size());
  size_t total = opaque_.size() + transparent_.size();
  instances_.resize(total);
  size_t slot = 0;
  for (const OpaqueItem& item : opaque_) {
    if (item.index < particleBase) {
      const MeshInstance& mi = list.meshes[item.index];
      PackInstance(instances_[slot++], mi.matrix, mi.color, mi.flags);
    } else {
      const ParticleDraw& p = list.particles[item.index - particleBase];
      Matrix4x4 m =
          Matrix4x4::TRS(p.position, Quaternion::Euler(p.rotation * 0.5f, p.rotation, 0), Vector3::one() * p.size);
      PackInstance(instances_[slot++], m, p.color.WithAlpha(1.0f), kMeshUnlit);
    }
  }
  for (const auto& [depth, index] : transparent_) {
    const MeshInstance& mi = list.meshes[index];
    PackInstance(instances_[slot++], mi.matrix, mi.color, mi.flags);
  }
  if (total > 0) instanceBuffer_.Upload(instances_.data(), total * sizeof(InstanceData));
}

void GlRenderer::DrawOpaqueBatches(const DrawList& list) {
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  size_t run = 0;
  bool meshProgramSet = false;  // the ray-cast batches (their own program) sort first
  for (size_t i = 0; i < opaque_.size(); ++i) {
    uint64_t batch = opaque_[i].key >> 32;
    if (i + 1 < opaque_.size() && opaque_[i + 1].key >> 32 == batch) continue;
    if (batch == kCapsuleBatch || batch == kSphereBatch) {
      DrawCapsuleImpostors(list, run, i + 1 - run, batch == kCapsuleBatch ? 0.5f : 0.0f);
    } else {
      if (!meshProgramSet) UseLitProgram(meshProgram_, meshU_, list);
      meshProgramSet = true;
      MeshId mesh = static_cast<MeshId>((batch - kFirstMeshBatch) / 2);
      if (meshes_[mesh].closed) {
        glEnable(GL_CULL_FACE);
        glFrontFace((batch - kFirstMeshBatch) % 2 ? GL_CW : GL_CCW);
      } else {
        glDisable(GL_CULL_FACE);
      }
      DrawInstanceRange(mesh, run, i + 1 - run);
    }
    run = i + 1;
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

void GlRenderer::DrawTransparentBatches(const DrawList& list) {
  if (transparent_.empty()) return;
  // Two-sided: the far side of a see-through panel shows through it.
  UseLitProgram(meshProgram_, meshU_, list);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  size_t first = opaque_.size();
  size_t start = first;
  for (size_t i = 0; i < transparent_.size(); ++i) {
    MeshId mesh = list.meshes[transparent_[i].second].mesh;
    bool last = i + 1 == transparent_.size() || list.meshes[transparent_[i + 1].second].mesh != mesh;
    if (last) {
      DrawInstanceRange(mesh, start, first + i + 1 - start);
      start = first + i + 1;
    }
  }
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawShadows(const DrawList& list) {
  if (list.shadows.empty()) return;
  shadowData_.resize(list.shadows.size());
  for (size_t i = 0; i < list.shadows.size(); ++i) {
    const BlobShadow& s = list.shadows[i];
    shadowData_[i] = {{s.position.x, s.position.y, s.position.z, s.radius}, s.opacity};
  }
  shadowBuffer_.Upload(shadowData_.data(), shadowData_.size() * sizeof(ShadowData));
  glUseProgram(shadowProgram_);
  glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, viewProj_.data());
  const Color& g = list.lighting.groundColor;
  glUniform3f(shadowColor_, g.r * 0.25f, g.g * 0.25f, g.b * 0.35f);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  glBindVertexArray(shadowVao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 3, static_cast<GLsizei>(shadowData_.size()));
  ++stats_.drawCalls;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::DrawParticles(const DrawList& list) {
  particleData_.clear();
  for (const ParticleDraw& p : list.particles) {
    if (p.shape == ParticleShape::Cube) continue;
    particleData_.push_back({{p.position.x, p.position.y, p.position.z, p.size},
                             {p.color.r, p.color.g, p.color.b, p.color.a},
                             {p.rotation * kDeg2Rad, p.shape == ParticleShape::Round ? 1.0f : 0.0f}});
  }
  stats_.particles = static_cast<int>(list.particles.size());
  if (particleData_.empty()) return;
  particleBuffer_.Upload(particleData_.data(), particleData_.size() * sizeof(ParticleData));
  glUseProgram(particleProgram_);
  glUniformMatrix4fv(particleViewProj_, 1, GL_FALSE, viewProj_.data());
  glUniform3f(particleRight_, camRight_.x, camRight_.y, camRight_.z);
  glUniform3f(particleUp_, camUp_.x, camUp_.y, camUp_.z);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glBindVertexArray(particleVao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particleData_.size()));
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

// ---------------------------------------------------------------------------
// 4. Read-back

bool GlRenderer::ReadPixels(Image& out) {
  GLuint source = options_.offscreen ? fbo_ : 0;
  if (frameInResolve_) {
    source = resolveFbo_;
  } else if (resolveFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolveFbo_;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  out.width = width_;
  out.height = height_;
  out.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL rows run bottom-up; images top-down.
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height_ / 2; ++y) {
    uint8_t* a = out.rgba.data() + y * row;
    uint8_t* b = out.rgba.data() + (height_ - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the frame is opaque
  return glGetError() == GL_NO_ERROR;
}

}  // namespace gl_internal

namespace {
OverlayPainter* overlayPainter = nullptr;
}  // namespace

void SetOverlayPainter(OverlayPainter* painter) { overlayPainter = painter; }
OverlayPainter* GetOverlayPainter() { return overlayPainter; }

std::unique_ptr<Renderer> CreateGlRenderer(const GlRendererOptions& options, std::string* error) {
  auto renderer = std::make_unique<gl_internal::GlRenderer>(options);
  if (!renderer->Init(error)) return nullptr;
  return renderer;
}

}  // namespace sw
