// Helpers for the physics tests: objects with colliders and a component that
// writes down every contact hook it receives.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/engine_fixture.h"

namespace sw::test {

struct ContactLog {
  std::vector<std::string> lines;  // "<receiver> <hook> <other object>"
  Collision lastCollision;
  void Clear() { lines.clear(); }
};

class ContactRecorder : public Component {
 public:
  explicit ContactRecorder(ContactLog* log) : log_(log) {}

 protected:
  void OnTriggerEnter(Collider* other) override { Add("trigger-enter", other); }
  void OnTriggerExit(Collider* other) override { Add("trigger-exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    log_->lastCollision = c;
    Add("collision-enter", c.collider);
  }
  void OnCollisionExit(const Collision& c) override {
    log_->lastCollision = c;
    Add("collision-exit", c.collider);
  }

 private:
  void Add(const char* hook, Collider* other) {
    log_->lines.push_back(gameObject()->name() + " " + hook + " " + other->gameObject()->name());
  }
  ContactLog* log_;
};

/// "m3" and the like (built in place: GCC 12 warns on "m" + std::to_string).
inline std::string Numbered(const char* prefix, int i) {
  std::string s(prefix);
  s.append(std::to_string(i));
  return s;
}

class PhysicsTest : public EngineTest {
 protected:
  /// Runs `steps` frames of exactly one physics step each.
  static void StepPhysics(int steps = 1) {
    for (int i = 0; i < steps; ++i) Engine::Get().Tick(0.02);
  }

  /// An upright capsule with a body, standing on y = 0.
  GameObject* Member(const std::string& name, Vector3 position, float radius = 0.25f, bool kinematic = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(radius);
    capsule->SetHeight(1.0f);
    capsule->SetCenter({0, 0.5f, 0});
    go->AddComponent<Rigidbody>()->SetIsKinematic(kinematic);
    return go;
  }

  /// A static box standing on y = 0 (no body).
  GameObject* Box(const std::string& name, Vector3 position, Vector3 size, bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter({0, size.y * 0.5f, 0});
    box->SetIsTrigger(trigger);
    return go;
  }

  ContactLog log;
  ContactRecorder* Record(GameObject* go) { return go->AddComponent<ContactRecorder>(&log); }
};

}  // namespace sw::test
