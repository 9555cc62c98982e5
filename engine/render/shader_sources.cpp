#include "engine/render/shader_sources.h"

namespace sw::shaders {

std::string WithVersion(const char* body, bool gles, bool fragment) {
  std::string s = gles ? "#version 300 es\n" : "#version 330 core\n";
  if (gles) s += fragment ? "precision mediump float;\n" : "precision highp float;\n";
  return s + body;
}

// Lit colour material, instanced: each instance brings its matrix, colour
// and flags (1 unlit, 2 contact shade). Normals use M * S^-2 * n, exact for
// translate-rotate-scale matrices without an inverse per vertex.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in float iFlags;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vFlags;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
  vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
  vWorld = w.xyz;
  vColor = iColor;
  vFlags = iFlags;
  gl_Position = uViewProj * w;
}
)";

const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vFlags;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, 1 / (end - start), ground height
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 base = vColor.rgb;
  vec3 toCam = uCameraPos - vWorld;
  float dist = length(toCam);
  vec3 lit = base;
  if (vFlags < 0.5 || vFlags > 1.5) {
    vec3 n = normalize(vNormal);
    vec3 v = toCam / max(dist, 1e-4);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    float wrap = clamp((dot(n, -uSunDir) + 0.25) / 1.25, 0.0, 1.0);
    float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0) * 0.22;
    lit = base * (ambient + uSunColor * wrap) + vec3(rim);
    if (vFlags > 1.5) {
      float h = clamp((vWorld.y - uFog.z) / 0.7, 0.0, 1.0);
      lit *= mix(0.62, 1.0, h);
    }
  }
  float f = clamp((dist - uFog.x) * uFog.y, 0.0, 1.0);
  fragColor = vec4(mix(lit, uFogColor, f * f), vColor.a);
}
)";

const char* const kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iBlob;     // centre xyz, radius
layout(location = 2) in float iOpacity;
uniform mat4 uViewProj;
out vec2 vCorner;
out float vOpacity;
void main() {
  vCorner = aCorner;
  vOpacity = iOpacity;
  vec3 w = iBlob.xyz + vec3(aCorner.x * iBlob.w, 0.02, aCorner.y * iBlob.w);
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";

const char* const kShadowFragment = R"(
in vec2 vCorner;
in float vOpacity;
uniform vec3 uShadowColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float a = vOpacity * (1.0 - smoothstep(0.35, 1.0, d));
  if (a <= 0.003) discard;
  fragColor = vec4(uShadowColor, a);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec2 iRotShape;  // radians, shape (0 square, 1 round)
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vCorner;
out vec4 vColor;
out float vShape;
void main() {
  float c = cos(iRotShape.x), s = sin(iRotShape.x);
  vec2 r = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * (0.5 * iPosSize.w);
  vec3 w = iPosSize.xyz + uCamRight * r.x + uCamUp * r.y;
  vCorner = aCorner;
  vColor = iColor;
  vShape = iRotShape.y;
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vShape;
layout(location = 0) out vec4 fragColor;
void main() {
  float a = vColor.a;
  if (vShape > 0.5) a *= 1.0 - smoothstep(0.7, 1.0, length(vCorner));
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

// Signed-distance-field text: 0.5 is the glyph edge; the outline is a band
// outside it.
const char* const kTextVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutlineColor;
layout(location = 4) in float aOutline;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutlineColor;
out float vOutline;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutlineColor = aOutlineColor;
  vOutline = aOutline;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kTextFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutlineColor;
in float vOutline;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;
void main() {
  float d = texture(uAtlas, vUv).r;
  float w = max(fwidth(d) * 0.75, 1e-4);
  float fill = smoothstep(0.5 - w, 0.5 + w, d);
  float edge = 0.5 - vOutline;
  float outer = vOutline > 0.0 ? smoothstep(edge - w, edge + w, d) : fill;
  vec4 c = mix(vOutlineColor, vColor, fill);
  c.a *= outer;
  if (c.a <= 0.003) discard;
  fragColor = c;
}
)";

// Full-screen gradient behind everything: the camera's clear colour at the
// top fading into the fog colour at the horizon.
const char* const kSkyVertex = R"(
const vec2 kCorners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
out float vT;
void main() {
  vec2 p = kCorners[gl_VertexID];
  vT = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only where nothing was drawn
}
)";

const char* const kSkyFragment = R"(
in float vT;
uniform vec3 uTop;
uniform vec3 uBottom;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vec4(mix(uBottom, uTop, smoothstep(0.2, 1.0, vT)), 1.0);
}
)";

// Screen-space UI in pixels: rounded rectangles from a distance function
// (mode 0), sprite texels (mode 1) and distance-field glyphs (mode 2). The
// output is premultiplied so sprites (stored premultiplied) blend without
// dark fringes.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aShape;
layout(location = 3) in vec2 aParams;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aOutlineColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vShape;
out vec2 vParams;
out vec4 vColor;
out vec4 vOutlineColor;
void main() {
  vUv = aUv;
  vShape = aShape;
  vParams = aParams;
  vColor = aColor;
  vOutlineColor = aOutlineColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vShape;
in vec2 vParams;
in vec4 vColor;
in vec4 vOutlineColor;
uniform sampler2D uFont;
uniform sampler2D uSprites;
layout(location = 0) out vec4 fragColor;
float roundBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  float mode = vParams.y;
  vec4 c;
  if (mode < 0.5) {
    vec2 halfSize = max(vShape.xy, vec2(0.0));
    float r = clamp(vShape.z, 0.0, min(halfSize.x, halfSize.y));
    float d = roundBox(vUv, halfSize, r);
    float soft = vShape.w;
    float cover = soft > 0.0 ? 1.0 - smoothstep(-soft, soft, d) : clamp(0.5 - d, 0.0, 1.0);
    c = vColor;
    if (vParams.x > 0.0) c = mix(vColor, vOutlineColor, clamp(d + vParams.x + 0.5, 0.0, 1.0));
    c.a *= cover;
    c.rgb *= c.a;
  } else if (mode < 1.5) {
    c = texture(uSprites, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
  } else {
    float d = texture(uFont, vUv).r;
    float w = max(fwidth(d) * 0.75, 1e-4);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float edge = 0.5 - vParams.x;
    float outer = vParams.x > 0.0 ? smoothstep(edge - w, edge + w, d) : fill;
    vec4 o = vec4(vOutlineColor.rgb, vOutlineColor.a * vColor.a);
    c = mix(o, vColor, fill);
    c.a *= outer;
    c.rgb *= c.a;
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

}  // namespace sw::shaders
