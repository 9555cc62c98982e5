// A showcase frame built straight into a DrawList, without any scene: a
// road, a crowd of capsule members, two gates with numbers, a count label
// and a confetti burst. The render benchmark and the off-screen tests use it;
// the component demo scene draws the same picture through the renderer
// components.
#pragma once

#include "engine/render/draw_list.h"

namespace sw {

struct DemoFrameOptions {
  int members = 200;
  float time = 0.0f;  // seconds; moves the crowd and the confetti
  int width = 540;
  int height = 960;
  bool particles = true;
  bool labels = true;
};

/// Where things are in the demo frame (world units), for tests that look
/// for them in the picture.
struct DemoLayout {
  static constexpr float kRoadWidth = 8.0f;
  static constexpr float kRoadLength = 220.0f;
  static constexpr float kCrowdZ = 4.0f;
  static constexpr float kGateZ = 18.0f;
  static constexpr float kLabelHeight = 2.4f;
};

inline constexpr Color kDemoRoadColor = Color(0.86f, 0.85f, 0.92f);
inline constexpr Color kDemoMemberColor = Color(0.18f, 0.47f, 1.0f);
inline constexpr Color kDemoGroundColor = Color(0.45f, 0.82f, 0.45f);

/// The standard camera of the demo: behind and above the crowd, looking
/// down the road.
CameraData DemoCamera(int width, int height);

void FillDemoDrawList(DrawList& list, const DemoFrameOptions& options);

}  // namespace sw
