// The crowd workload on our world, built the way the game builds its crowd:
// members are children of a container, each with a capsule and a body, and
// the pull moves their transforms before the physics step.
#include "bench/physics/crowd_workload.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace sw::bench {

CrowdResult RunOurs(const CrowdWorkload& w) {
  Engine::Get().Reset();
  PhysicsWorld& world = PhysicsWorld::Get();
  // As the game's member template does: members push each other apart but
  // raise no collision hooks among themselves (the trigger still reports).
  Layers::SetLayerCollisionEvents(0, 0, false);
  GameObject* container = GameObject::Create("crowd");
  std::vector<Transform*> members;
  const std::vector<float> start = w.StartPositions();
  for (int i = 0; i < w.members; ++i) {
    GameObject* go = GameObject::Create("member", container->transform());
    go->transform()->SetLocalPosition({start[2 * i], 0.0f, start[2 * i + 1]});
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(w.radius);
    capsule->SetHeight(w.height);
    capsule->SetCenter({0, w.height * 0.5f, 0});
    go->AddComponent<Rigidbody>();
    members.push_back(go->transform());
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
  }
  std::vector<float> xz;
  for (Transform* t : members) {
    xz.push_back(t->position().x);
    xz.push_back(t->position().z);
  }
  CrowdResult result = recorder.Finish("ours", xz);
  Engine::Get().Reset();
  return result;
}

}  // namespace sw::bench
