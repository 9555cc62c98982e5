// The crowd workload on Bullet 3 (float build): upright capsules, rotation
// locked and y locked (linear factor 1, 0, 1), no gravity, never sleeping;
// the pull is a velocity that covers the same distance in one step. The
// trigger is a static box without contact response.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "bench/physics/crowd_workload.h"

namespace sw::bench {

// Steps a dynamic capsule for each crowd member and one static box in a Bullet world, and gathers
// contact counts and positions through the recorder. Each step turns the shared pull into
// velocities, advances the world, then samples it after the recorder's End. The final positions
// are copied to a vector outside the inner scope, so the whole world is gone before Finish
// receives them.
CrowdResult RunBullet(const CrowdWorkload& w) {
  StepRecorder recorder(w);
  std::vector<float> xz;
  {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, 0, 0));

    // Bullet's capsule height excludes the two end caps, so a member 2.0 high with radius 0.25
    // passes 1.5 here.
    btCapsuleShape capsule(w.radius, w.height - 2.0f * w.radius);
    btVector3 inertia(0, 0, 0);
    capsule.calculateLocalInertia(1.0f, inertia);
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    const std::vector<float> start = w.StartPositions();
    for (int i = 0; i < w.members; ++i) {
      btTransform t;
      t.setIdentity();
      // A capsule's origin is its centre, so half the height puts its lower end at y = 0.
      t.setOrigin(btVector3(start[2 * i], w.height * 0.5f, start[2 * i + 1]));
      states.push_back(std::make_unique<btDefaultMotionState>(t));
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, states.back().get(), &capsule, inertia);
      info.m_friction = 0.0f;
      auto body = std::make_unique<btRigidBody>(info);
      body->setAngularFactor(btVector3(0, 0, 0));
      body->setLinearFactor(btVector3(1, 0, 1));
      body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body.get());
      bodies.push_back(std::move(body));
    }
    // btBoxShape takes half extents, hence the factor 0.5 on each dimension.
    btBoxShape gateShape(btVector3(w.triggerWidth * 0.5f, w.triggerHeight * 0.5f, w.triggerDepth * 0.5f));
    btCollisionObject gate;
    btTransform gateTransform;
    gateTransform.setIdentity();
    gateTransform.setOrigin(btVector3(0, w.triggerHeight * 0.5f, w.triggerZ));
    gate.setWorldTransform(gateTransform);
    gate.setCollisionShape(&gateShape);
    gate.setCollisionFlags(gate.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                           btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(&gate);

    for (int step = 0; step < w.steps; ++step) {
      const float centreZ = w.CentreZ(step);
      recorder.Begin(step);
      for (auto& body : bodies) {
        const btVector3& p = body->getWorldTransform().getOrigin();
        float x = p.x(), z = p.z();
        w.Pull(x, z, centreZ);
        // setLinearVelocity leaves the transform alone, so p still holds the old place: a pull
        // from 1.00 to 1.02 with dt 0.02 gives velocity 1.
        body->setLinearVelocity(btVector3((x - p.x()) / w.dt, 0, (z - p.z()) / w.dt));
      }
      // Zero substeps makes Bullet advance once by exactly dt, without its fixed-step accumulator
      // and interpolation.
      world.stepSimulation(w.dt, 0);
      recorder.End(step);
      int contacts = 0;
      for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
        contacts += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0 ? 1 : 0;
      recorder.Contacts(contacts);
      if (recorder.Measuring(step)) {
        std::vector<float>& now = recorder.Places();
        for (auto& body : bodies)
          now.insert(now.end(), {body->getWorldTransform().getOrigin().x(), body->getWorldTransform().getOrigin().z()});
        recorder.Shape();
      }
    }
    for (auto& body : bodies) {
      xz.push_back(body->getWorldTransform().getOrigin().x());
      xz.push_back(body->getWorldTransform().getOrigin().z());
    }
    // The bodies and the gate are declared after the world and so destroyed before it; they must
    // be taken out first, or the world's destructor would reach freed objects.
    world.removeCollisionObject(&gate);
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }
  return recorder.Finish("Bullet 3.24", xz);
}

}  // namespace sw::bench
