// The crowd workload on our world, built the way the game builds its crowd:
// members are children of a container, each with a capsule and a body, and
// the pull moves their transforms before the physics step.
#include <algorithm>
#include <chrono>

#include "bench/physics/crowd_workload.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace sw::bench {

namespace {

// A member as the game's template has it: a capsule and a body under the crowd.
Transform* AddMember(GameObject* container, Vector3 at, const CrowdWorkload& w) {
  GameObject* go = GameObject::Create("member", container->transform());
  go->transform()->SetLocalPosition(at);
  auto* capsule = go->AddComponent<CapsuleCollider>();
  capsule->SetRadius(w.radius);
  capsule->SetHeight(w.height);
  capsule->SetCenter({0, w.height * 0.5f, 0});
  go->AddComponent<Rigidbody>();
  return go->transform();
}

}  // namespace

CrowdResult RunOurs(const CrowdWorkload& w) {
  Engine::Get().Reset();
  PhysicsWorld& world = PhysicsWorld::Get();
  // As the game's member template does: members push each other apart but
  // raise no collision hooks among themselves (the trigger still reports).
  Layers::SetLayerCollisionEvents(0, 0, false);
  if (w.solverIterations > 0) Physics::settings().solverIterations = w.solverIterations;
  const int iterations = Physics::settings().solverIterations;
  GameObject* container = GameObject::Create("crowd");
  std::vector<Transform*> members;
  const std::vector<float> start = w.StartPositions();
  for (int i = 0; i < w.members; ++i) {
    members.push_back(AddMember(container, {start[2 * i], 0.0f, start[2 * i + 1]}, w));
  }
  GameObject* gate = GameObject::Create("gate");
  gate->transform()->SetPosition({0, 0, w.triggerZ});
  auto* box = gate->AddComponent<BoxCollider>();
  box->SetSize({w.triggerWidth, w.triggerHeight, w.triggerDepth});
  box->SetCenter({0, w.triggerHeight * 0.5f, 0});
  box->SetIsTrigger(true);

  StepRecorder recorder(w);
  for (int step = 0; step < w.steps; ++step) {
    const float centreZ = w.CentreZ(step);
    recorder.Begin(step);
    for (Transform* t : members) {
      Vector3 p = t->position();
      w.Pull(p.x, p.z, centreZ);
      t->SetPosition(p);
    }
    world.Step(w.dt);
    recorder.End(step);
    recorder.Contacts(Physics::stats().contacts);
    if (recorder.Measuring(step)) {
      std::vector<float>& now = recorder.Places();
      for (Transform* t : members) now.insert(now.end(), {t->position().x, t->position().z});
      recorder.Shape();
    }
  }
  std::vector<float> xz;
  for (Transform* t : members) {
    xz.push_back(t->position().x);
    xz.push_back(t->position().z);
  }
  CrowdResult result = recorder.Finish("ours", xz);
  result.solverIterations = iterations;
  Engine::Get().Reset();
  return result;
}

PileResult RunOursPile(const CrowdWorkload& w, float spread) {
  Engine::Get().Reset();
  ResetPeakMemory();
  const double startMb = ResidentMemoryMb();
  PhysicsWorld& world = PhysicsWorld::Get();
  Layers::SetLayerCollisionEvents(0, 0, false);
  GameObject* container = GameObject::Create("crowd");
  std::vector<Transform*> members;
  members.reserve(static_cast<size_t>(w.members));
  Random random(0x9115);
  for (int i = 0; i < w.members; ++i) {
    const Vector3 p = random.InsideUnitSphere() * spread;
    members.push_back(AddMember(container, {p.x, 0.0f, p.z}, w));
  }
  PileResult r;
  r.members = w.members;
  std::vector<double> times;
  std::vector<float> xz;
  const int checkpoints[3] = {1, 5, 20};
  for (int step = 0; step < w.steps; ++step) {
    // The centre stands still: the pile spreads around it.
    const auto t0 = std::chrono::steady_clock::now();
    for (Transform* t : members) {
      Vector3 p = t->position();
      w.Pull(p.x, p.z, 0.0f);
      t->SetPosition(p);
    }
    world.Step(w.dt);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    r.mostSolverPairs = std::max(r.mostSolverPairs, Physics::stats().solverPairs);
    for (int c = 0; c < 3; ++c) {
      if (step + 1 != checkpoints[c] && !(c == 0 && step + 1 == w.steps)) continue;
      xz.clear();
      for (Transform* t : members) xz.insert(xz.end(), {t->position().x, t->position().z});
      r.overlapAfter[step + 1 == w.steps ? 3 : c] = MeasureCrowd(xz, w.radius).meanOverlap;
    }
  }
  r.peakGrowthMb = PeakMemoryMb() - startMb;
  r.firstMs = times.front();
  const auto worst = std::max_element(times.begin(), times.end());
  r.worstMs = *worst;
  r.worstStep = static_cast<int>(worst - times.begin());
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  r.medianMs = sorted[sorted.size() / 2];
  Engine::Get().Reset();
  return r;
}

}  // namespace sw::bench
