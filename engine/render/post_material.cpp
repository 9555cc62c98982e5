#include "engine/render/post_material.h"

namespace sw {

namespace {

// Fog grows with the distance along the view axis, smoothly between the two
// distances, and leaves the sky itself alone (it already is the sky); the
// vignette darkens the corners a little, towards a cool shade rather than
// black so the bright road scene does not go muddy.
constexpr char kHorizonFogSource[] = R"(
vec4 postProcess(vec2 uv) {
  vec3 c = sceneColor(uv);
  float d = sceneDepth(uv);
  if (d < 0.99999) {
    float fog = smoothstep(uParams.x, uParams.y, linearDepth(uv)) * uParams.z;
    c = mix(c, uColorA.rgb, fog);
  }
  vec2 p = (uv - 0.5) * vec2(uScreen.x / uScreen.y, 1.0) * 1.6;
  float edge = smoothstep(0.35, 1.1, length(p));
  c = mix(c, c * uColorB.rgb, edge * uParams.w);
  return vec4(c, 1.0);
}
)";

}  // namespace

std::shared_ptr<PostMaterial> MakeHorizonFogMaterial(Color sky) {
  auto m = std::make_shared<PostMaterial>();
  m->name = "horizon fog";
  m->source = kHorizonFogSource + 1;  // the literal opens with a line break
  m->params = {18.0f, 95.0f, 0.55f, 0.35f};
  m->colorA = sky;
  m->colorB = Color(0.55f, 0.6f, 0.75f);
  return m;
}

}  // namespace sw
