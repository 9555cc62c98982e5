// Flocking of one crowd member toward its own destination: separation from
// neighbours closer than the member's diameter, alignment with the
// neighbours' velocities, and a seek at full speed (no arrival slow-down).
//
// Off while the crowd runs; switched on when the crowd is sent to attack.
// Positions, the destination and velocities are in the frame of the member's
// parent (the crowd's member container); neighbours are found by world
// position. Velocity and force are per frame, not per second.
//
// The whole flock steps at once, at the first boid's Update of a frame: the
// boids' places and velocities are copied into flat arrays, sorted into a
// grid of cells a third of the scan radius wide, and each moving boid takes
// its nearest boids (up to the buffer's size, within the scan radius, on its
// layers) from the cells around it, nearest ring first. Every boid reads the
// places and velocities as they stood at the start of the step, so the
// order of the boids changes nothing. A boid whose Update comes after the
// step without having been part of it (enabled later in the frame) steps on
// its own the same way.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layers.h"

class BoidBehaviour3D : public sw::Component {
 public:
  static constexpr int kCollidersBufferSize = 10;

  // ---- editor fields ----
  sw::Vector3 destinationLocalPosition;
  sw::Ref<sw::CapsuleCollider> collider;  // its radius sets the member's diameter
  float scanRadius = 3.0f;                // neighbour query, world units
  sw::LayerMask boidsLayer = sw::kAllLayers;
  bool canMove = false;
  bool isFreezYPosition = false;
  float maxForce = 0.1f;  // local units per frame per frame
  float maxSpeed = 2.0f;  // local units per frame
  float separationWeight = 2.5f;
  float alignmentWeight = 1.0f;
  float cohesionWeight = 1.0f;

  sw::CapsuleCollider* Collider() const { return collider.Get(); }
  sw::Vector3 BoidVelocity() const { return boidVelocity_; }
  sw::Vector3 Acceleration() const { return acceleration_; }
  bool CanMove() const { return canMove; }
  /// Off keeps the velocity; on again resumes with it.
  void SetCanMove(bool value) { canMove = value; }
  bool IsFreezYPosition() const { return isFreezYPosition; }
  void SetIsFreezYPosition(bool value) { isFreezYPosition = value; }
  int NeighboursCount() const { return neighboursCount_; }
  const std::vector<BoidBehaviour3D*>& NeighboursBoids() const { return neighboursBoids_; }
  float ColliderDiameter() const { return colliderDiameter_; }

  /// Destination from a world point, in the parent's ground plane (y = 0).
  void SetDestinationWorld(sw::Vector3 worldPosition);

  /// The boid whose capsule is `collider`, or null: the neighbour scan's
  /// lookup, without searching the components of every hit.
  static BoidBehaviour3D* OfCollider(const sw::Collider* collider);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct FlockStep;
  static void StepFlock();
  void Join();
  void Leave();
  sw::Vector3 SteerTowards(sw::Vector3 direction) const;
  sw::Vector3 Separation(sw::Vector3 own) const;
  sw::Vector3 Alignment(sw::Vector3 own) const;
  sw::Vector3 Seek(sw::Vector3 own, sw::Vector3 target) const;
  sw::Vector3 Limited(sw::Vector3 velocity) const;
  void Register();
  void Unregister();

  sw::Vector3 boidVelocity_;
  sw::Vector3 acceleration_;
  // Neighbours of this frame only: cleared at the next scan, never kept longer.
  std::vector<BoidBehaviour3D*> neighboursBoids_;
  // Their positions and velocities as the scan found them, read once for
  // all three forces.
  struct Seen {
    sw::Vector3 localPosition, velocity;
  };
  std::array<Seen, kCollidersBufferSize> seen_{};
  int seenCount_ = 0;
  int neighboursCount_ = 0;
  float colliderDiameter_ = 0.0f;
  sw::ObjectId registeredCollider_;
  int64_t steppedFrame_ = -1;  // the frame this boid last moved in
  int flockIndex_ = -1;        // place in the flock's list
  bool started_ = false;
};
