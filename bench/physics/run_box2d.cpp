// The crowd workload on Box2D 2.4: circles in the x-y plane (our x-z), fixed
// rotation, no gravity, no continuous collision; the pull is a velocity that covers the same distance
// in one step. The trigger is a sensor box on a static body.
#include <box2d/box2d.h>

#include "bench/physics/crowd_workload.h"

namespace sw::bench {

CrowdResult RunBox2D(const CrowdWorkload& w) {
  StepRecorder recorder(w);
  std::vector<float> xz;
  {
    b2World world(b2Vec2(0.0f, 0.0f));
    // A crowd walking needs no continuous collision (nothing is fast or thin);
    // our world has none either.
    world.SetContinuousPhysics(false);
    std::vector<b2Body*> bodies;
    const std::vector<float> start = w.StartPositions();
    b2CircleShape circle;
    circle.m_radius = w.radius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.0f;
    fixture.friction = 0.0f;
    for (int i = 0; i < w.members; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.fixedRotation = true;
      def.allowSleep = false;
      def.position.Set(start[2 * i], start[2 * i + 1]);
      b2Body* body = world.CreateBody(&def);
      body->CreateFixture(&fixture);
      bodies.push_back(body);
    }
    b2BodyDef gateDef;
    gateDef.position.Set(0.0f, w.triggerZ);
    b2Body* gate = world.CreateBody(&gateDef);
    b2PolygonShape gateBox;
    gateBox.SetAsBox(w.triggerWidth * 0.5f, w.triggerDepth * 0.5f);
    b2FixtureDef gateFixture;
    gateFixture.shape = &gateBox;
    gateFixture.isSensor = true;
    gate->CreateFixture(&gateFixture);

    for (int step = 0; step < w.steps; ++step) {
      const float centreZ = w.CentreZ(step);
      recorder.Begin(step);
      for (b2Body* body : bodies) {
        b2Vec2 p = body->GetPosition();
        float x = p.x, z = p.y;
        w.Pull(x, z, centreZ);
        body->SetLinearVelocity(b2Vec2((x - p.x) / w.dt, (z - p.y) / w.dt));
      }
      world.Step(w.dt, 8, 3);
      recorder.End(step);
      int contacts = 0;
      for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) contacts += c->IsTouching() ? 1 : 0;
      recorder.Contacts(contacts);
      if (recorder.Measuring(step)) {
        std::vector<float>& now = recorder.Places();
        for (b2Body* body : bodies) now.insert(now.end(), {body->GetPosition().x, body->GetPosition().y});
        recorder.Shape();
      }
    }
    for (b2Body* body : bodies) {
      xz.push_back(body->GetPosition().x);
      xz.push_back(body->GetPosition().y);
    }
  }
  return recorder.Finish("Box2D 2.4", xz);
}

}  // namespace sw::bench
