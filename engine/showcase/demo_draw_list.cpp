/*
 * Builds one complete frame of the demo from its options alone: camera and fog, then road, gates,
 * crowd, count label and confetti. There is no random source and no state kept between calls, so
 * the motion comes only from the time passed in, and equal options give the same frame. Entries
 * are appended to the list's separate mesh, shadow, label and particle parts.
 */
#include "engine/showcase/demo_draw_list.h"

#include <cmath>
#include <cstdio>

namespace sw {

// The camera looks from height 11 at the ground point z = 11.5, about 29 degrees downwards. Both
// sizes are cast to float because 540 / 960 in integers would be 0; `height` must not be 0.
CameraData DemoCamera(int width, int height) {
  CameraData cam;
  cam.position = Vector3(0, 11.0f, -8.5f);
  Quaternion rot = Quaternion::LookRotation(Vector3(0, 0, DemoLayout::kCrowdZ + 7.5f) - cam.position);
  cam.view = ViewMatrix(cam.position, rot);
  cam.projection = Matrix4x4::Perspective(60.0f, static_cast<float>(width) / static_cast<float>(height), 0.3f, 300.0f);
  cam.clearColor = Color::FromHex(0x5EC8FF);
  return cam;
}

namespace {

// Members stand on a sunflower spiral so any count packs into a round crowd.
Vector3 MemberPosition(int i, int count, float time) {
  // Large crowds stand closer together: member 399 of 400 is about 5.2 from the centre, while
  // member 400 of 401 is about 4.0.
  float spacing = count > 400 ? 0.2f : 0.26f;
  // The square root gives each member the same area, so the density stays even from the centre
  // outwards.
  float r = spacing * std::sqrt(static_cast<float>(i) + 0.5f);
  // Steps by the golden angle in radians (about 137.5 degrees), which keeps members from lining up
  // in spokes.
  float a = static_cast<float>(i) * 2.39996323f;
  float wobble = 0.05f * std::sin(time * 6.0f + static_cast<float>(i));
  (void)count;
  return {r * std::cos(a) + wobble, 0, DemoLayout::kCrowdZ + r * std::sin(a) * 0.85f};
}

}  // namespace

void FillDemoDrawList(DrawList& list, const DemoFrameOptions& o) {
  list.Clear();
  list.camera = DemoCamera(o.width, o.height);
  list.lighting = LightingData{};
  list.lighting.fogColor = Color::FromHex(0xBDE8FF);
  list.lighting.fogStart = 45.0f;
  list.lighting.fogEnd = 140.0f;

  const MeshId plane = ToMeshId(PrimitiveMesh::Plane);
  const MeshId box = ToMeshId(PrimitiveMesh::Box);
  const MeshId capsule = ToMeshId(PrimitiveMesh::Capsule);
  const MeshId sphere = ToMeshId(PrimitiveMesh::Sphere);
  const float L = DemoLayout::kRoadLength;
  const float W = DemoLayout::kRoadWidth;

  // Ground on both sides, the road, its kerbs and lane dashes.
  list.meshes.push_back({Matrix4x4::TRS({0, -0.05f, L * 0.4f}, {}, {80, 1, L}), kDemoGroundColor, plane, 0});
  // Ground, road and dashes lie at heights -0.05, 0 and 0.005. At equal heights they would flicker
  // through each other.
  list.meshes.push_back({Matrix4x4::TRS({0, 0, L * 0.4f}, {}, {W, 1, L}), kDemoRoadColor, plane, 0});
  for (float side : {-1.0f, 1.0f})
    list.meshes.push_back({Matrix4x4::TRS({side * (W * 0.5f + 0.2f), 0.15f, L * 0.4f}, {}, {0.4f, 0.3f, L}),
                           Color::FromHex(0xFF7AA8), box, 0});
  for (int k = 0; k < 30; ++k)
    list.meshes.push_back(
        {Matrix4x4::TRS({0, 0.005f, -6.0f + k * 6.0f}, {}, {0.18f, 1, 2.2f}), Color(1, 1, 1), plane, kMeshUnlit});

  // Two gates: a good one and a bad one, see-through panels on posts.
  struct Gate {
    float x;
    Color color;
    const char* text;
  };
  // The gates are centred at x = -2 and 2, one in each half of the road. The second text is split
  // in two literals because a hex escape would otherwise swallow the digit 2.
  const Gate gates[2] = {{-W * 0.25f, Color::FromHex(0x19D35E, 0.6f), "+50"},
                         {W * 0.25f, Color::FromHex(0xFF3B57, 0.6f),
                          "\xC3\xB7"
                          "2"}};
  for (const Gate& g : gates) {
    // The panel is 3.7 wide, and the posts stand 1.85 to either side of its centre, on its edges.
    list.meshes.push_back({Matrix4x4::TRS({g.x, 1.4f, DemoLayout::kGateZ}, {}, {W * 0.5f - 0.3f, 2.8f, 0.15f}), g.color,
                           box, kMeshTransparent});
    for (float side : {-1.0f, 1.0f})
      list.meshes.push_back(
          {Matrix4x4::TRS({g.x + side * (W * 0.25f - 0.15f), 1.5f, DemoLayout::kGateZ}, {}, {0.3f, 1.5f, 0.3f}),
           Color(1, 1, 1), ToMeshId(PrimitiveMesh::Cylinder), 0});
    if (o.labels) {
      TextLabelDraw style;
      // The panel's front face is 0.075 nearer the camera than its centre, so 0.2 puts the number
      // clear in front of it.
      style.position = {g.x, 1.5f, DemoLayout::kGateZ - 0.2f};
      style.size = 1.6f;
      style.billboard = false;
      style.onTop = false;
      style.outline = 0.1f;
      list.AddLabel(g.text, style);
    }
  }

  // The crowd: capsule bodies with a contact shade, a blob shadow each.
  list.meshes.reserve(list.meshes.size() + static_cast<size_t>(o.members) * 2);
  for (int i = 0; i < o.members; ++i) {
    Vector3 p = MemberPosition(i, o.members, o.time);
    // The absolute value makes each member hop up from its base height and never sink below it.
    float bob = 0.06f * std::fabs(std::sin(o.time * 10.0f + i * 0.7f));
    list.meshes.push_back({Matrix4x4::TRS(p + Vector3(0, 0.4f + bob, 0), {}, {0.3f, 0.4f, 0.3f}), kDemoMemberColor,
                           capsule, kMeshContactShade});
    // The shadow uses the position without the hop, so it stays on the ground.
    list.shadows.push_back({p, 0.24f, 0.4f});
  }
  // A leader with a crown-like sphere marks the crowd centre.
  list.meshes.push_back({Matrix4x4::TRS({0, 0.95f, DemoLayout::kCrowdZ}, {}, {0.26f, 0.26f, 0.26f}),
                         Color::FromHex(0xFFD23F), sphere, 0});

  if (o.labels) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", o.members);
    TextLabelDraw style;
    style.position = {0, DemoLayout::kLabelHeight, DemoLayout::kCrowdZ};
    style.size = 1.3f;
    style.outline = 0.12f;
    style.outlineColor = Color::FromHex(0x1B3A8C);
    list.AddLabel(buf, style);
  }

  if (o.particles) {
    // Confetti over the good gate: a deterministic burst unrolled in time.
    const Color colors[5] = {Color::FromHex(0xFFD23F), Color::FromHex(0xFF4D8D), Color::FromHex(0x3DDC84),
                             Color::FromHex(0x44C7FF), Color::FromHex(0xFFFFFF)};
    // The burst repeats every 1.5 seconds and starts at age 0.35, so even time 0 shows it already
    // spread out.
    float t = std::fmod(o.time, 1.5f) + 0.35f;
    for (int k = 0; k < 120; ++k) {
      float a = k * 2.39996323f;
      float up = 5.0f + (k % 7) * 0.6f;
      // Speed and colour both follow k % 5, so each colour flies at its own outward speed, from
      // 1.0 to 3.0.
      float out = 1.0f + (k % 5) * 0.5f;
      Vector3 v(std::cos(a) * out, up, std::sin(a) * out * 0.5f);
      // Position comes straight from the age, with half of 9.8 as the fall. At time 0, piece 0 is
      // at x = -1.65 and y about 4.15.
      Vector3 p = Vector3(gates[0].x, 3.0f, DemoLayout::kGateZ - 1.0f) + v * t + Vector3(0, -4.9f * t * t, 0);
      ParticleDraw d;
      d.position = p;
      d.size = 0.26f;
      // Opaque up to age 0.6, then fading to nothing at 1.6, before the cycle ends at 1.85.
      d.color = colors[k % 5].WithAlpha(std::clamp(1.6f - t, 0.0f, 1.0f));
      d.rotation = k * 37.0f + t * 300.0f;
      d.shape = k % 3 == 0 ? ParticleShape::Round : ParticleShape::Square;
      list.particles.push_back(d);
    }
  }
}

}  // namespace sw
