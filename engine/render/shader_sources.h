// GLSL of the GL renderer, written once for both GL 3.3 core and GLES 3.0:
// the bodies use the common subset and get the matching version line.
// Internal to engine/render.
#pragma once

#include <string>

namespace sw::shaders {

/// The text to compile: `body` with the version line (and ES precision) for
/// the context in use, and the shared lighting where the body has a line
/// `#include <lighting>`.
std::string ShaderText(const char* body, bool gles, bool fragment);

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kCapsuleVertex;
extern const char* const kCapsuleFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kTextVertex;
extern const char* const kTextFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

/// The full-screen triangle of the post-processing pass.
extern const char* const kPostVertex;
/// The fragment shader body of a post material: the fixed interface, the
/// material's code (which defines postProcess) and the main that calls it.
/// Pass it to ShaderText as any other body.
std::string PostFragmentBody(const std::string& materialSource);

}  // namespace sw::shaders
