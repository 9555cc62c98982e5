#include "engine/render/shader_sources.h"

#include <string_view>

namespace sw::shaders {

namespace {

// The lighting of the lit families (meshes and capsule impostors), written
// once and pasted where their shaders say `#include <lighting>` (after their
// inputs and precision): hemisphere ambient, a wrapped sun, the contact shade
// near the ground, the rim towards grazing angles and the distance fog. Each
// family decides which terms run per vertex and which per pixel.
constexpr char kLighting[] = R"(
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, 1 / (end - start), ground height
const float kRim = 0.22;
// Hemisphere ambient (up: sky, down: ground) plus the sun wrapped a quarter
// past the terminator so the shadow side is not flat.
vec3 ambientAndSun(vec3 n) {
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  float wrap = clamp((dot(n, -uSunDir) + 0.25) / 1.25, 0.0, 1.0);
  return ambient + uSunColor * wrap;
}
// Darker within 0.7 m above the ground height: feet read as standing.
float contactShade(float worldY) {
  return mix(0.62, 1.0, clamp((worldY - uFog.z) / 0.7, 0.0, 1.0));
}
// Rim strength from the cosine between the normal and the eye vector.
float rimCurve(float facing) {
  float r = 1.0 - clamp(facing, 0.0, 1.0);
  return r * r * r;
}
// Squared, so the near road stays clear and the far end melts into the sky.
vec3 fogged(vec3 lit, float dist) {
  float f = clamp((dist - uFog.x) * uFog.y, 0.0, 1.0);
  return mix(lit, uFogColor, f * f);
}
)";

constexpr std::string_view kLightingInclude = "#include <lighting>\n";

}  // namespace

std::string ShaderText(const char* body, bool gles, bool fragment) {
  std::string s = gles ? "#version 300 es\n" : "#version 330 core\n";
  if (gles) s += fragment ? "precision mediump float;\n" : "precision highp float;\n";
  std::string text = body;
  if (size_t at = text.find(kLightingInclude); at != std::string::npos)
    text.replace(at, kLightingInclude.size(), kLighting + 1);  // the literal opens with a line break
  return s + text;
}

// Lit colour material, instanced: each instance brings its matrix, colour
// and flags (1 unlit, 2 contact shade). Normals use M * S^-2 * n, exact for
// translate-rotate-scale matrices without an inverse per vertex.
//
// The sky/ground ambient, the wrapped sun and the contact shade are smooth
// over a surface, so they are lit per vertex; what changes across a big flat
// face (the rim towards grazing angles and the distance fog) stays per pixel,
// from the eye vector and the facing term that both interpolate exactly on a
// flat face. A software rasteriser pays for every instruction of the
// fragment shader on every pixel, and the road and the ground fill most of
// the frame.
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
uniform vec3 uCameraPos;
out vec4 vLit;      // lit colour, alpha
out vec3 vToCam;    // world-space eye vector
out float vFacing;  // dot(normal, eye vector): the rim's cosine times the distance
flat out float vRim;
#include <lighting>
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vec3 toCam = uCameraPos - w.xyz;
  vec3 lit = iColor.rgb;
  float facing = 0.0;
  float rim = 0.0;
  if (iFlags < 0.5 || iFlags > 1.5) {
    vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
    vec3 n = normalize(mat3(m) * (aNormal / max(s2, vec3(1e-8))));
    lit *= ambientAndSun(n);
    if (iFlags > 1.5) lit *= contactShade(w.y);
    facing = dot(n, toCam);
    rim = kRim;
  }
  vLit = vec4(lit, iColor.a);
  vToCam = toCam;
  vFacing = facing;
  vRim = rim;
  gl_Position = uViewProj * w;
}
)";

const char* const kMeshFragment = R"(
#ifdef GL_ES
precision highp float;  // squared distances pass 65504 on a long road
#endif
in vec4 vLit;
in vec3 vToCam;
in float vFacing;
flat in float vRim;
layout(location = 0) out vec4 fragColor;
#include <lighting>
void main() {
  float dist2 = max(dot(vToCam, vToCam), 1e-8);
  float invDist = inversesqrt(dist2);
  vec3 lit = vLit.rgb + vec3(rimCurve(vFacing * invDist) * vRim);
  fragColor = vec4(fogged(lit, dist2 * invDist), vLit.a);
}
)";

// Capsules (the crowd) as ray-cast impostors: one screen rectangle per
// instance covering its bounds, and per pixel the exact hit of the eye ray
// with the capsule in the instance's own space (any translate, rotate or
// scale), its normal and its depth. Two triangles instead of the mesh's
// eighty: a software rasteriser spends most of its vertex-side time per
// triangle. The lighting of the mesh shader, every term per pixel; on a
// multisampled target the edge coverage goes out as alpha (alpha to
// coverage) so the outline is as smooth as a mesh's.
// The renderer only sends instances that lie wholly beyond the near plane.
const char* const kCapsuleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in float iFlags;
uniform mat4 uViewProj;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform float uHalfLength;  // of the capsule's segment: 0.5 the unit capsule, 0 a sphere
out vec3 vWorld;          // on a plane facing the screen, along the pixel's eye ray
out vec3 vLocal;          // the same point in the capsule's space
flat out vec3 vEyeLocal;
flat out vec3 vInv0;      // rows of the inverse 3x3: a local normal n goes to n.x * vInv0 + ...
flat out vec3 vInv1;
flat out vec3 vInv2;
flat out vec4 vColor;
flat out float vFlags;
void main() {
  // Screen rectangle of the corners of the local bounds (1 x 2 x 1 for the
  // capsule, 1 x 1 x 1 for a sphere): the clip-space centre plus or minus
  // the three half axes.
  vec4 cc = uViewProj * iM3;
  vec4 ax = uViewProj * (iM0 * 0.5);
  vec4 ay = uViewProj * (iM1 * (uHalfLength + 0.5));
  vec4 az = uViewProj * (iM2 * 0.5);
  vec2 lo = vec2(1e9);
  vec2 hi = vec2(-1e9);
  for (int i = 0; i < 8; ++i) {
    vec4 p = cc + ((i & 1) != 0 ? ax : -ax) + ((i & 2) != 0 ? ay : -ay) + ((i & 4) != 0 ? az : -az);
    vec2 ndc = p.xy / p.w;
    lo = min(lo, ndc);
    hi = max(hi, ndc);
  }
  vec2 ndc = mix(lo, hi, aCorner * 0.5 + 0.5);
  vec4 w = uInvViewProj * vec4(ndc, 0.0, 1.0);
  vWorld = w.xyz / w.w;
  // Inverse of the affine part: its rows are the cross products of the
  // columns over the determinant.
  vec3 r0 = cross(iM1.xyz, iM2.xyz);
  vec3 r1 = cross(iM2.xyz, iM0.xyz);
  vec3 r2 = cross(iM0.xyz, iM1.xyz);
  float invDet = 1.0 / dot(iM0.xyz, r0);
  r0 *= invDet;
  r1 *= invDet;
  r2 *= invDet;
  vec3 q = vWorld - iM3.xyz;
  vLocal = vec3(dot(r0, q), dot(r1, q), dot(r2, q));
  vec3 e = uCameraPos - iM3.xyz;
  vEyeLocal = vec3(dot(r0, e), dot(r1, e), dot(r2, e));
  vInv0 = r0;
  vInv1 = r1;
  vInv2 = r2;
  vColor = iColor;
  vFlags = iFlags;
  gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

const char* const kCapsuleFragment = R"(
#ifdef GL_ES
precision highp float;
#endif
in vec3 vWorld;
in vec3 vLocal;
flat in vec3 vEyeLocal;
flat in vec3 vInv0;
flat in vec3 vInv1;
flat in vec3 vInv2;
flat in vec4 vColor;
flat in float vFlags;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform bool uEdgeCoverage;  // multisampled target: alpha is the edge coverage (alpha to coverage)
uniform float uHalfLength;   // of the segment: 0.5 the unit capsule, 0 a sphere
layout(location = 0) out vec4 fragColor;
#include <lighting>
// First hit of ro + t * rd with a sphere of radius 0.5 around c, or a big t.
float sphereHit(vec3 ro, vec3 rd, float a, vec3 c) {
  vec3 oc = ro - c;
  float b = dot(oc, rd);
  float h = b * b - a * (dot(oc, oc) - 0.25);
  return h >= 0.0 ? (-b - sqrt(h)) / a : 1e30;
}
void main() {
  // Radius 0.5 around the segment y = -h .. h: the unit capsule (h 0.5) or
  // the unit sphere (h 0).
  float h = uHalfLength;
  vec3 ro = vEyeLocal;
  vec3 rd = vLocal - vEyeLocal;  // t = 1 on the rectangle
  float a = dot(rd, rd);
  // Closest approach of the eye ray to the segment: its distance to the
  // surface gives the edge coverage, and the nearest point shades the pixels
  // just outside the silhouette that a multisampled target blends in.
  float b = rd.y;
  vec3 w0 = ro - vec3(0.0, -h, 0.0);
  float d = dot(rd, w0);
  float denom = a - b * b;
  float sc = denom > 1e-12 * a ? clamp((a * w0.y - b * d) / denom, 0.0, 2.0 * h) : h;
  vec3 axis = vec3(0.0, sc - h, 0.0);
  float tc = dot(axis - ro, rd) / a;
  float sd = length(ro + tc * rd - axis) - 0.5;
  float coverage = clamp(0.5 - sd / max(fwidth(sd), 1e-6), 0.0, 1.0);
  if (uEdgeCoverage ? coverage <= 0.0 : sd > 0.0) discard;
  float t = tc;
  if (sd <= 0.0) {
    float ab = dot(rd.xz, rd.xz);
    float bb = dot(ro.xz, rd.xz);
    float hb = bb * bb - ab * (dot(ro.xz, ro.xz) - 0.25);
    float th = 1e30;
    if (hb >= 0.0 && ab > 1e-12) {
      float tb = (-bb - sqrt(hb)) / ab;
      if (abs(ro.y + tb * rd.y) <= h) th = tb;
    }
    th = min(th, sphereHit(ro, rd, a, vec3(0.0, h, 0.0)));
    th = min(th, sphereHit(ro, rd, a, vec3(0.0, -h, 0.0)));
    if (th < 1e29) t = th;
  }
  vec3 pl = ro + t * rd;
  vec3 world = uCameraPos + t * (vWorld - uCameraPos);
  vec4 clip = uViewProj * vec4(world, 1.0);
  gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);

  vec3 toCam = uCameraPos - world;
  float dist = length(toCam);
  vec3 lit = vColor.rgb;
  if (vFlags < 0.5 || vFlags > 1.5) {
    vec3 nl = pl - vec3(0.0, clamp(pl.y, -h, h), 0.0);
    vec3 n = normalize(nl.x * vInv0 + nl.y * vInv1 + nl.z * vInv2);
    vec3 v = toCam / max(dist, 1e-4);
    lit = lit * ambientAndSun(n) + vec3(rimCurve(dot(n, v)) * kRim);
    if (vFlags > 1.5) lit *= contactShade(world.y);
  }
  fragColor = vec4(fogged(lit, dist), uEdgeCoverage ? coverage : 1.0);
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

// Full-screen gradient behind everything. Down the screen: the camera's
// clear colour at the top fading into the fog colour at the bottom. From the
// horizon: the fog colour at the horizon (where the fogged ground ends)
// rising into the clear colour overhead, with a faint warm haze just above
// the horizon line.
const char* const kSkyVertex = R"(
const vec2 kCorners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
uniform mat4 uInvViewProj;
out float vT;
out vec4 vNear;  // the pixel's eye ray, as homogeneous points on the near and far planes
out vec4 vFar;
void main() {
  vec2 p = kCorners[gl_VertexID];
  vT = p.y * 0.5 + 0.5;
  vNear = uInvViewProj * vec4(p, -1.0, 1.0);
  vFar = uInvViewProj * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only where nothing was drawn
}
)";

const char* const kSkyFragment = R"(
#ifdef GL_ES
precision highp float;
#endif
in float vT;
in vec4 vNear;
in vec4 vFar;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform bool uHorizon;
layout(location = 0) out vec4 fragColor;
void main() {
  if (!uHorizon) {
    fragColor = vec4(mix(uBottom, uTop, smoothstep(0.2, 1.0, vT)), 1.0);
    return;
  }
  vec3 dir = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
  float up = max(dir.y, 0.0);
  vec3 c = mix(uBottom, uTop, smoothstep(0.0, 0.16, up));
  c += vec3(0.05, 0.035, 0.0) * (1.0 - smoothstep(0.0, 0.06, up));
  fragColor = vec4(c, 1.0);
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

// Post-processing: one triangle over the whole target, uv 0..1 across it.
const char* const kPostVertex = R"(
const vec2 kCorners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
out vec2 vUv;
void main() {
  vec2 p = kCorners[gl_VertexID];
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

namespace {

// What every post material can use (documented in post_material.h). Depth
// is linearised from the window depth of a standard perspective projection.
constexpr char kPostPrelude[] = R"(
#ifdef GL_ES
precision highp float;
#endif
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uScene;
uniform highp sampler2D uDepth;
uniform vec2 uScreen;
uniform vec2 uNearFar;
uniform float uTime;
uniform vec4 uParams;
uniform vec4 uColorA;
uniform vec4 uColorB;
vec3 sceneColor(vec2 uv) { return texture(uScene, uv).rgb; }
float sceneDepth(vec2 uv) { return texture(uDepth, uv).r; }
float linearDepth(vec2 uv) {
  float z = sceneDepth(uv) * 2.0 - 1.0;
  float n = uNearFar.x;
  float f = uNearFar.y;
  return 2.0 * n * f / (f + n - z * (f - n));
}
#line 1
)";

constexpr char kPostMain[] = R"(
void main() {
  fragColor = vec4(postProcess(vUv).rgb, 1.0);
}
)";

}  // namespace

std::string PostFragmentBody(const std::string& materialSource) {
  std::string s = kPostPrelude + 1;
  s += materialSource;
  s += kPostMain;
  return s;
}

}  // namespace sw::shaders
