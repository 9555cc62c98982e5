// Clips: a pose of named bones as a function of normalised time, with events
// at points of that time.
//
// A pose is an offset from each bone's rest placement (what the rig looked
// like when the animator bound it), so one clip fits rigs of any size:
//   position  rest.position + rest.rotation * (rest.scale * pose.position)
//   rotation  rest.rotation * pose.rotation
//   scale     rest.scale * pose.scale (per axis)
// The default BonePose leaves a bone at rest. Bones are addressed by their
// index in the controller's bone list.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace sw {

struct BonePose {
  Vector3 position;                              // in the bone's rest frame, before its rest scale
  Quaternion rotation = Quaternion::identity();  // applied after the rest rotation
  Vector3 scale = Vector3::one();                // times the rest scale, per axis

  /// Position and scale lerp, rotation by the short way; t in 0..1.
  static BonePose Blend(const BonePose& a, const BonePose& b, float t);
};

using PoseSpan = std::span<BonePose>;

/// A looping clip's poses sampled evenly over one loop: row k holds every
/// bone at time k / frames.
struct PoseTable {
  size_t bones = 0;
  int frames = 0;
  std::vector<BonePose> poses;  // frames rows of `bones` poses

  /// Rows a and b around `normalizedTime` (0..1, b after a, wrapping) and the
  /// weight of b.
  void Locate(float normalizedTime, const BonePose*& a, const BonePose*& b, float& w) const {
    const float at = normalizedTime * static_cast<float>(frames);
    int k = static_cast<int>(at);
    w = at - static_cast<float>(k);
    k = ((k % frames) + frames) % frames;
    a = poses.data() + bones * static_cast<size_t>(k);
    b = poses.data() + bones * static_cast<size_t>((k + 1) % frames);
  }

  /// The rows with a rig's rest placement applied (each bone's final local
  /// position, rotation and scale), made on first use for each rest pose and
  /// kept while the table lives; rigs built from one template share them.
  /// Null once `kMostPlacedRigs` rest poses have asked (the caller composes).
  /// Main thread only.
  const std::vector<BonePose>* PlacedFor(const std::vector<BonePose>& rest) const;
  static constexpr size_t kMostPlacedRigs = 32;

 private:
  struct Placed {
    std::vector<BonePose> rest;
    std::vector<BonePose> rows;
  };
  mutable std::vector<std::unique_ptr<Placed>> placed_;
};

/// Raised on the animator when playback crosses `time` (0..1 of the clip).
struct ClipEvent {
  float time = 0.0f;
  std::string name;
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds of one play at speed 1
  bool loop = true;     // false: plays once and holds its last pose
  std::vector<ClipEvent> events;
  /// Writes the pose at `normalizedTime` (0..1). The span arrives at rest
  /// (default BonePose everywhere); bones the clip does not touch stay so.
  std::function<void(float normalizedTime, PoseSpan pose)> sample;
  /// Set by Tabulated: the animator reads the poses from it instead of
  /// calling `sample` (which then reads the same table).
  std::shared_ptr<const PoseTable> table;
};

/// A clip from its parts, as procedural clips are written.
inline AnimationClip MakeClip(const char* name, float length, bool loop, std::vector<ClipEvent> events,
                              std::function<void(float, PoseSpan)> sample) {
  AnimationClip clip;
  clip.name = name;
  clip.length = length;
  clip.loop = loop;
  clip.events = std::move(events);
  clip.sample = std::move(sample);
  return clip;
}

/// The same looping clip read from a table: `frames` poses of `bones` bones
/// sampled evenly over one loop, interpolated in between (positions and
/// scales linearly, rotations normalised-linear), so playing it costs no
/// trigonometry. For a crowd's clips: a procedural pose is many sines and
/// Euler turns per bone. The clip's `sample` must depend on the time alone.
/// A clip that does not loop, or has no sample, comes back as it was.
AnimationClip Tabulated(AnimationClip clip, size_t bones, int frames = 256);

/// 0 at 0, 1 at 1 and beyond, smooth in between (clamped smoothstep).
inline float SmoothStep01(float t) {
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return t * t * (3.0f - 2.0f * t);
}
/// 0 before `a`, 1 after `b`, smooth between.
inline float Ramp(float t, float a, float b) { return SmoothStep01((t - a) / (b - a)); }

}  // namespace sw
