// The peer: DetourCrowd agents on a flat square navmesh of one polygon,
// each seeking its own point, the same start and destinations as the fight.
#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <cstdio>

#include "bench/crowd/crowd_frames.h"

namespace crowd_bench {

namespace {

// Wide enough for the largest benchmark: 10,000 members start within 32.3 units of the origin and
// their targets reach x = -52.3, inside the area's -90 to 70.
constexpr float kHalfSize = 80.0f;  // the flat area: 160 x 160 units around (-10, 0)
constexpr float kCellSize = 0.5f;
constexpr float kCentreX = -10.0f;

class DetourCrowdWorkload : public Workload {
 public:
  DetourCrowdWorkload(int members, bool avoidance) {
    BuildNavMesh();
    crowd_ = dtAllocCrowd();
    // `members` is the agent capacity, so every addAgent below has a slot. The filter, extents and
    // query read later are set up by this call.
    crowd_->init(members, kMemberRadius, navMesh_);
    if (avoidance) {
      // Edits a copy, because the getter returns a const pointer, and writes it back to slot 0,
      // the slot obstacleAvoidanceType selects below.
      dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(0);
      params.adaptiveDivs = 5;  // DetourCrowd's sample defaults ("medium" quality)
      params.adaptiveRings = 2;
      params.adaptiveDepth = 1;
      crowd_->setObstacleAvoidanceParams(0, &params);
    }
    dtCrowdAgentParams ap{};
    ap.radius = kMemberRadius;
    ap.height = 1.0f;
    ap.maxAcceleration = 8.0f;
    // At this speed a 20 unit trip takes at least 5.7 s, about 286 frames, so such an agent is
    // still walking when the 150 warm-up frames end.
    ap.maxSpeed = 3.5f;
    ap.collisionQueryRange = 3.0f;  // as the boids' scan radius
    ap.pathOptimizationRange = 30.0f;
    ap.separationWeight = 2.0f;
    ap.updateFlags = DT_CROWD_SEPARATION | (avoidance ? DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_ANTICIPATE_TURNS : 0);
    ap.obstacleAvoidanceType = 0;

    const dtQueryFilter* filter = crowd_->getFilter(0);
    const float* extents = crowd_->getQueryHalfExtents();
    const dtNavMeshQuery* query = crowd_->getNavMeshQuery();
    FightLayout layout = MakeFightLayout(members);
    for (int i = 0; i < members; ++i) {
      float pos[3] = {layout.startXZ[2 * i], 0.0f, layout.startXZ[2 * i + 1]};
      int idx = crowd_->addAgent(pos, &ap);
      float target[3] = {layout.targetXZ[2 * i], 0.0f, layout.targetXZ[2 * i + 1]};
      dtPolyRef ref = 0;
      float nearest[3];
      query->findNearestPoly(target, extents, filter, &ref, nearest);
      // addAgent returns -1 on failure and ref stays 0 when no polygon is near the target; either
      // way no move is requested.
      if (idx >= 0 && ref) crowd_->requestMoveTarget(idx, ref, nearest);
    }
  }
  ~DetourCrowdWorkload() override {
    // The crowd goes first, as it and its query still point at the mesh.
    dtFreeCrowd(crowd_);
    dtFreeNavMesh(navMesh_);
  }
  void Frame() override { crowd_->update(kFrameS, nullptr); }
  std::vector<float> PlacesXZ() const override {
    std::vector<float> places;
    for (int i = 0; i < crowd_->getAgentCount(); ++i) {
      const dtCrowdAgent* agent = crowd_->getAgent(i);
      places.insert(places.end(), {agent->npos[0], agent->npos[2]});
    }
    return places;
  }

 private:
  void BuildNavMesh() {
    // Vertices are given in whole cells from bmin, not in units: 160 / 0.5 = 320 cells a side.
    const unsigned short n = static_cast<unsigned short>(2.0f * kHalfSize / kCellSize);
    const unsigned short verts[] = {0, 0, 0, 0, 0, n, n, 0, n, n, 0, 0};
    // With nvp 6 a polygon takes 12 entries: six vertex indices, the unused ones 0xffff, then six
    // edge neighbours, where 0xffff means a border.
    const unsigned short polys[] = {0, 1, 2, 3, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff};
    // The default filter passes a polygon only if it has one of the included flags, so 0 here
    // would hide the ground from the queries.
    const unsigned short flags[] = {1};
    const unsigned char areas[] = {0};
    dtNavMeshCreateParams p{};
    p.verts = verts;
    p.vertCount = 4;
    p.polys = polys;
    p.polyFlags = flags;
    p.polyAreas = areas;
    p.polyCount = 1;
    p.nvp = 6;
    p.bmin[0] = kCentreX - kHalfSize;
    p.bmin[1] = -1.0f;
    p.bmin[2] = -kHalfSize;
    p.bmax[0] = kCentreX + kHalfSize;
    p.bmax[1] = 1.0f;
    p.bmax[2] = kHalfSize;
    p.walkableHeight = 1.0f;
    p.walkableRadius = kMemberRadius;
    p.walkableClimb = 0.2f;
    p.cs = kCellSize;
    p.ch = 0.2f;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
      std::fprintf(stderr, "detour: dtCreateNavMeshData failed\n");
      return;
    }
    navMesh_ = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the data to the mesh, which frees it with itself, so it must not be
    // freed here as well.
    if (dtStatusFailed(navMesh_->init(data, size, DT_TILE_FREE_DATA))) std::fprintf(stderr, "detour: init failed\n");
  }

  dtNavMesh* navMesh_ = nullptr;
  dtCrowd* crowd_ = nullptr;
};

}  // namespace

// Takes the place of the null-returning version in crowd_frames.cpp, so SWARMWAY_BENCH_DETOUR must
// be defined there when this is linked in, or the function is defined twice.
std::unique_ptr<Workload> MakeDetourWorkload(int members, bool avoidance) {
  return std::make_unique<DetourCrowdWorkload>(members, avoidance);
}

}  // namespace crowd_bench
