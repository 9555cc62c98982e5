// A full-screen material: what a camera's picture goes through on its way to
// the screen. The scene is drawn into a colour and a depth texture first;
// the material's fragment code then writes each pixel of the real target
// from them (the UI is drawn afterwards, untouched).
//
// `source` is GLSL in the common subset of GL 3.3 core and GLES 3.0 that
// defines
//
//   vec4 postProcess(vec2 uv)   // uv: 0..1 across the screen, origin bottom-left
//
// and may use this fixed interface:
//
//   uniform sampler2D uScene;   // the scene's colour
//   uniform highp sampler2D uDepth;  // its depth, 0 near .. 1 far (1 where only sky)
//   uniform vec2 uScreen;       // target size in pixels
//   uniform vec2 uNearFar;      // the camera's clip planes, metres
//   uniform float uTime;        // seconds
//   uniform vec4 uParams;       // PostMaterial::params
//   uniform vec4 uColorA;       // PostMaterial::colorA
//   uniform vec4 uColorB;       // PostMaterial::colorB
//   vec3 sceneColor(vec2 uv);   // colour at uv
//   float sceneDepth(vec2 uv);  // depth buffer value at uv, 0..1
//   float linearDepth(vec2 uv); // distance along the view axis, metres (far plane where only sky)
//
// Floats are high precision where the context has it. The alpha of the
// result is ignored (the frame is opaque). A material whose code does not
// compile is reported once, in one line, and the frame is drawn without it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/math/color.h"

namespace sw {

struct PostMaterial {
  std::string name = "post material";  // shown in errors
  std::string source;                  // defines postProcess(uv), see above
  std::array<float, 4> params{};
  Color colorA = Color::white();
  Color colorB = Color::black();
};

/// Soft depth fog towards the horizon in `sky`, the colour of the sky at the
/// far end of the road, and a slight vignette. params: x = where the fog
/// starts (metres), y = where it is full, z = its strength at full (0..1),
/// w = vignette strength (0..1).
std::shared_ptr<PostMaterial> MakeHorizonFogMaterial(Color sky = Color::FromHex(0xBDE8FF));

}  // namespace sw
