// The GL renderer's post-processing: with a camera material, the scene goes
// into a colour and depth texture and through the material to the target
// before the UI.
#include "engine/core/log.h"
#include "engine/render/gl_renderer_internal.h"

namespace sw::gl_internal {

// ---------------------------------------------------------------------------

// Compiled once per distinct material code; a handful are kept, so
// switching between a few materials does not recompile.
const GlRenderer::PostProgram* GlRenderer::PostProgramFor(const PostMaterial& material) {
  for (size_t i = 0; i < postPrograms_.size(); ++i) {
    if (postPrograms_[i].source != material.source) continue;
    if (i + 1 != postPrograms_.size())
      std::rotate(postPrograms_.begin() + i, postPrograms_.begin() + i + 1, postPrograms_.end());
    const PostProgram& p = postPrograms_.back();
    return p.program ? &p : nullptr;
  }
  constexpr size_t kKept = 8;
  if (postPrograms_.size() >= kKept) {
    if (postPrograms_.front().program) glDeleteProgram(postPrograms_.front().program);
    postPrograms_.erase(postPrograms_.begin());
  }
  PostProgram& p = postPrograms_.emplace_back();
  p.source = material.source;
  std::string body = shaders::PostFragmentBody(material.source);
  std::string error;
  p.program = LinkProgram(shaders::kPostVertex, body.c_str(), options_.gles, &error);
  if (!p.program) {
    // One line: the first line of the compiler's message says where and what.
    std::string_view first = error;
    while (!first.empty() && (first.back() == '\n' || first.back() == ' ')) first.remove_suffix(1);
    if (size_t nl = first.find('\n'); nl != std::string_view::npos) first = first.substr(0, nl);
    Log::Error("Renderer: post material \"" + material.name +
               "\" does not compile, drawn without it: " + std::string(first));
    return nullptr;
  }
  p.scene = glGetUniformLocation(p.program, "uScene");
  p.depth = glGetUniformLocation(p.program, "uDepth");
  p.screen = glGetUniformLocation(p.program, "uScreen");
  p.nearFar = glGetUniformLocation(p.program, "uNearFar");
  p.time = glGetUniformLocation(p.program, "uTime");
  p.params = glGetUniformLocation(p.program, "uParams");
  p.colorA = glGetUniformLocation(p.program, "uColorA");
  p.colorB = glGetUniformLocation(p.program, "uColorB");
  return &p;
}

// A single-sample colour texture and depth texture of the target's size.
bool GlRenderer::EnsurePostTarget() {
  if (postFbo_ && postWidth_ == width_ && postHeight_ == height_) return true;
  DestroyPostTarget();
  glGenTextures(1, &postColor_);
  glBindTexture(GL_TEXTURE_2D, postColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenTextures(1, &postDepth_);
  glBindTexture(GL_TEXTURE_2D, postDepth_);
  // Depth textures are not filterable in GLES 3.0: nearest only.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width_, height_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &postFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, postFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, postColor_, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, postDepth_, 0);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    DestroyPostTarget();
    static bool reported = false;
    if (!reported) Log::Error("Renderer: the post-processing target is incomplete, drawn without it");
    reported = true;
    return false;
  }
  postWidth_ = width_;
  postHeight_ = height_;
  return true;
}

void GlRenderer::DestroyPostTarget() {
  if (postFbo_) glDeleteFramebuffers(1, &postFbo_);
  GLuint textures[] = {postColor_, postDepth_};
  glDeleteTextures(2, textures);
  postFbo_ = postColor_ = postDepth_ = 0;
  postWidth_ = postHeight_ = 0;
}

// A multisampled scene into the post textures; the depth only when the
// material asked for it (otherwise it reads the far plane everywhere).
void GlRenderer::ResolveIntoPostTarget(GLuint from, bool depth) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, postFbo_);
  if (!depth) glClear(GL_DEPTH_BUFFER_BIT);  // cleared to the far plane
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_,
                    GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0), GL_NEAREST);
}

void GlRenderer::DrawPost(const DrawList& list, const PostProgram& post) {
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(post.program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, postColor_);
  glUniform1i(post.scene, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, postDepth_);
  glUniform1i(post.depth, 1);
  glActiveTexture(GL_TEXTURE0);
  glUniform2f(post.screen, static_cast<float>(width_), static_cast<float>(height_));
  // The clip planes back from the projection (m[column][row]):
  // m22 = -(f + n) / (f - n), m32 = -2fn / (f - n).
  const Matrix4x4& p = list.camera.projection;
  float nearPlane = p.m[3][2] / (p.m[2][2] - 1.0f);
  float farPlane = p.m[3][2] / (p.m[2][2] + 1.0f);
  if (!(nearPlane > 0 && farPlane > nearPlane && std::isfinite(farPlane))) {
    nearPlane = 0.3f;
    farPlane = 1000.0f;
  }
  glUniform2f(post.nearFar, nearPlane, farPlane);
  glUniform1f(post.time, list.camera.time);
  const PostMaterial& m = *list.camera.postMaterial;
  glUniform4f(post.params, m.params[0], m.params[1], m.params[2], m.params[3]);
  glUniform4f(post.colorA, m.colorA.r, m.colorA.g, m.colorA.b, m.colorA.a);
  glUniform4f(post.colorB, m.colorB.r, m.colorB.g, m.colorB.b, m.colorB.a);
  glBindVertexArray(skyVao_);  // attribute-less, as the sky
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  ++stats_.postPasses;
  // The texture stays bound to unit 1 no longer than needed: the scene of
  // the next frame draws into it.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

}  // namespace sw::gl_internal
