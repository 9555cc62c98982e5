// The country beside the road: the ground under everything, sand verges
// along the kerbs, and low-poly trees, bushes, rocks, fences and grass
// patches beside each segment. All of it is scenery (no colliders, no
// components but renderers) and shared meshes, so each kind draws as one
// instanced batch however many segments carry it.
//
// Placement is deterministic: every segment template draws its own variety
// from a hash of its name and of the spot, never from the game's random
// stream, so the same segment looks the same in every run and a replayed
// level changes nothing in the game's draws.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace sw {
class Transform;
}  // namespace sw

namespace content {

struct RoadsideLook {
  sw::Color grass{0.50f, 0.78f, 0.33f};
  sw::Color grassLight{0.60f, 0.84f, 0.38f};
  sw::Color grassDark{0.42f, 0.70f, 0.30f};
  sw::Color verge{0.93f, 0.83f, 0.58f};
  sw::Color trunk{0.55f, 0.36f, 0.24f};
  sw::Color pine{0.20f, 0.58f, 0.36f};
  sw::Color leaves{0.40f, 0.74f, 0.28f};
  sw::Color leavesLight{0.62f, 0.82f, 0.30f};
  sw::Color blossom{0.98f, 0.62f, 0.70f};
  sw::Color autumn{0.98f, 0.70f, 0.22f};
  sw::Color bush{0.30f, 0.66f, 0.30f};
  sw::Color rock{0.66f, 0.67f, 0.72f};
  sw::Color fence{0.98f, 0.96f, 0.90f};
  sw::Color flowerA{1.0f, 0.90f, 0.30f};
  sw::Color flowerB{1.0f, 0.45f, 0.45f};
  float vergeWidth = 1.4f;
  float groundSize = 3000.0f;  // the ground square under a whole road
  float clearance = 8.5f;      // nothing stands nearer the road's middle line than this
  float reach = 40.0f;         // how far out the scenery goes
};

/// The shared scenery meshes, made on first use.
struct RoadsideMeshes {
  sw::MeshId pine;   // two stacked cones, 1 wide, 1 tall, base at y = 0
  sw::MeshId crown;  // a faceted ball, 1 across, resting on y = 0
  sw::MeshId trunk;  // a six-sided post, 1 wide, 1 tall, base at y = 0
  sw::MeshId rock;   // a lumpy faceted stone, 1 across, resting on y = 0
  // The ground plane (1 x 1 in x/z, facing up). A mesh of its own, added
  // after the others: batches draw in mesh order, so the ground comes after
  // everything standing on it and a software rasteriser shades only the
  // grass left in view.
  sw::MeshId ground;
  static const RoadsideMeshes& Get();
};

/// A stretch of ground beside a segment: local x from `fromX` down to
/// `toX`, on one side of the road (`side` +1 is +z).
struct RoadsideStrip {
  float fromX = 0.0f;
  float toX = -80.0f;
  float side = 1.0f;
  std::optional<float> nearZ;  // nearest distance from the middle line; none: the look's clearance
};

/// A stable hash of a name, for seeding a segment's scenery (never 0).
uint32_t SceneryHash(std::string_view name);

/// The ground square under a road, just below the road's surface.
void AddRoadGround(sw::Transform* road, const RoadsideLook& look);

/// A sand verge at side offset `z` along x from `fromX` down to `toX`.
void AddVerge(sw::Transform* segment, float fromX, float toX, float z, const RoadsideLook& look);

/// Trees, bushes, rocks, flowers and grass patches over the strips, in a
/// child "Scenery" of `segment`; `seed` picks the variety.
void AddScenery(sw::Transform* segment, const std::vector<RoadsideStrip>& strips, uint32_t seed,
                const RoadsideLook& look);

/// One tree at `at` (local to `parent`): a pine or a round tree by `pick`.
void AddTree(sw::Transform* parent, sw::Vector3 at, uint32_t pick, const RoadsideLook& look);

/// A rock, a short fence along the road, flowers or a cluster of bushes at
/// `at`, by `pick`.
void AddOffRoadProp(sw::Transform* parent, sw::Vector3 at, uint32_t pick, const RoadsideLook& look);

}  // namespace content
