/*
 * Builds the demo as a tree of game objects under one root and attaches a single component that
 * animates it. BuildDemoScene makes the objects and hands references to the director, whose Update
 * sways the members, scrolls the dashes and moves the gate. When the gate reaches the crowd, Pass
 * changes the count, turns the gate into the next kind and shows or hides pooled members. Numbers
 * in the two halves depend on each other, such as the dash spacing and the wrap distance.
 */
#include "engine/showcase/demo_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/text_label.h"
#include "engine/showcase/demo_draw_list.h"

namespace sw {

namespace {

// The gate covers the 26 metres from its start to the crowd in about 4.3 seconds.
constexpr float kGateSpeed = 6.0f;  // metres per second towards the crowd
constexpr float kGateStartZ = 30.0f;

// Drives the whole demo from one component: member wobble, lane dashes
// scrolling by, the gate coming closer and what happens when it passes.
class DemoDirector final : public Component {
 public:
  std::vector<Ref<GameObject>> members;
  // Runs parallel to `members`: Update reads homes[i] for members[i], so both must grow together.
  // Positions are local to the crowd object.
  std::vector<Vector3> homes;
  std::vector<Ref<GameObject>> dashes;
  Ref<GameObject> gate;
  Ref<TextLabel> countLabel;
  Ref<TextLabel> gateLabel;
  Ref<ParticleSystem> confetti;
  // Negative means there is no clip, and Pass then plays nothing.
  ClipId cheer = -1;
  // The number on the label. It may exceed the pool, while `visible` is capped at the pool size.
  int count = 0;
  int visible = 0;
  bool sound = true;

 protected:
  void Update() override {
    float t = Time::time();
    // Hidden members are moved as well, so they are already in place when Pass shows them again.
    for (size_t i = 0; i < members.size(); ++i) {
      GameObject* m = members[i].Get();
      if (!m) continue;
      float phase = static_cast<float>(i) * 0.7f;
      Vector3 p = homes[i] + Vector3(0.06f * std::sin(t * 2.3f + phase), 0.06f * std::fabs(std::sin(t * 9.0f + phase)),
                                     0.06f * std::cos(t * 1.9f + phase));
      m->transform()->SetLocalPosition(p);
    }
    for (Ref<GameObject>& d : dashes) {
      if (!d) continue;
      Vector3 p = d->transform()->localPosition();
      p.z -= kGateSpeed * Time::deltaTime();
      // The wrap of 180 is 30 dashes times their spacing of 6. Adding it, rather than setting a
      // fixed z, keeps the overshoot and so the even gaps: -12.1 becomes 167.9. Change it together
      // with the dash loop in BuildDemoScene.
      if (p.z < -12.0f) p.z += 180.0f;
      d->transform()->SetLocalPosition(p);
    }
    if (GameObject* g = gate.Get()) {
      Vector3 p = g->transform()->position();
      p.z -= kGateSpeed * Time::deltaTime();
      // The gate jumps back in the same update in which Pass changes its text and colour, so the
      // new look first appears at the far end.
      if (p.z < DemoLayout::kCrowdZ) {
        p.z = kGateStartZ;
        Pass();
      }
      g->transform()->SetPosition(p);
    }
  }

 private:
  // `good` describes the gate just passed, while the text and colour set below belong to the next
  // one. From 200 the count runs 250, 125, 175, 87.
  void Pass() {
    // Alternate a good and a bad gate so the count goes up and down.
    bool good = (++passes_ % 2) == 1;
    // Halving 1 would give 0, so the count is held at 1 or more and one member stays visible.
    count = good ? count + 50 : std::max(1, count / 2);
    if (countLabel) countLabel->text = std::to_string(count);
    if (gateLabel)
      gateLabel->text = good ? "\xC3\xB7"
                               "2"
                             : "+50";
    // The panel is made before the posts, and this lookup relies on finding it first; otherwise a
    // post would be recoloured.
    if (GameObject* g = gate.Get())
      if (auto* r = g->GetComponentInChildren<MeshRenderer>())
        r->color = good ? Color::FromHex(0xFF3B57, 0.6f) : Color::FromHex(0x19D35E, 0.6f);
    if (confetti) confetti->Play();
    if (sound && cheer >= 0) Audio::mixer().Play(cheer, {.volume = 0.6f});
    // Show as many members as the count allows (hidden ones stay pooled).
    visible = std::min<int>(static_cast<int>(members.size()), count);
    for (size_t i = 0; i < members.size(); ++i)
      if (GameObject* m = members[i].Get()) m->SetActive(static_cast<int>(i) < visible);
  }
  int passes_ = 0;
};

// Position and scale are relative to `parent`. The result has a MeshRenderer, which is why callers
// use GetComponent on it without a null test.
GameObject* Box(const char* name, Transform* parent, Vector3 pos, Vector3 scale, Color c,
                PrimitiveMesh mesh = PrimitiveMesh::Box) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(pos);
  go->transform()->SetLocalScale(scale);
  go->AddComponent<MeshRenderer>(mesh, c);
  return go;
}

}  // namespace

// Returns the root, under which every object made here is placed. The fog settings and the sound
// clip go to the render system and the mixer instead.
GameObject* BuildDemoScene(const DemoSceneOptions& options) {
  GameObject* root = GameObject::Create("Demo");
  Transform* rt = root->transform();

  GameObject* camera = GameObject::Create("Main Camera", rt);
  camera->SetTag("MainCamera");
  // The size only shapes the projection, which is not used here; the position, view and clear
  // colour are.
  CameraData cd = DemoCamera(540, 960);
  // The inverse of the view matrix holds the camera's axes in the world. Its forward and up
  // vectors give the rotation, so the angle follows DemoCamera without a second set of numbers.
  Matrix4x4 camWorld = cd.view.inverse();
  camera->transform()->SetPosition(cd.position);
  camera->transform()->SetRotation(
      Quaternion::LookRotation(Vector3(camWorld.m[2][0], camWorld.m[2][1], camWorld.m[2][2]),
                               Vector3(camWorld.m[1][0], camWorld.m[1][1], camWorld.m[1][2])));
  Camera* cam = camera->AddComponent<Camera>();
  cam->backgroundColor = cd.clearColor;
  cam->farClipPlane = 300.0f;
  // Without a render system the fog is skipped and the rest of the scene is still built.
  if (RenderSystem* rs = RenderSystem::Instance()) {
    rs->lighting().fogColor = Color::FromHex(0xBDE8FF);
    rs->lighting().fogStart = 45.0f;
    rs->lighting().fogEnd = 140.0f;
  }

  const float L = DemoLayout::kRoadLength, W = DemoLayout::kRoadWidth;
  Box("Ground", rt, {0, -0.05f, L * 0.4f}, {80, 1, L}, kDemoGroundColor, PrimitiveMesh::Plane);
  Box("Road", rt, {0, 0, L * 0.4f}, {W, 1, L}, kDemoRoadColor, PrimitiveMesh::Plane);
  for (float side : {-1.0f, 1.0f})
    Box("Kerb", rt, {side * (W * 0.5f + 0.2f), 0.15f, L * 0.4f}, {0.4f, 0.3f, L}, Color::FromHex(0xFF7AA8));

  auto* director = root->AddComponent<DemoDirector>();
  director->sound = options.sound;
  for (int k = 0; k < 30; ++k) {
    GameObject* dash =
        Box("Dash", rt, {0, 0.005f, -6.0f + k * 6.0f}, {0.18f, 1, 2.2f}, Color(1, 1, 1), PrimitiveMesh::Plane);
    dash->GetComponent<MeshRenderer>()->unlit = true;
    director->dashes.push_back(dash);
  }

  // The gate: a see-through panel on two posts with its number.
  GameObject* gate = GameObject::Create("Gate", rt);
  // The +50 text and green panel must match the first Pass, which counts as a good gate.
  gate->transform()->SetPosition({-W * 0.25f, 0, kGateStartZ});
  Box("Panel", gate->transform(), {0, 1.4f, 0}, {W * 0.5f - 0.3f, 2.8f, 0.15f}, Color::FromHex(0x19D35E, 0.6f));
  for (float side : {-1.0f, 1.0f})
    Box("Post", gate->transform(), {side * (W * 0.25f - 0.15f), 1.5f, 0}, {0.3f, 1.5f, 0.3f}, Color(1, 1, 1),
        PrimitiveMesh::Cylinder);
  GameObject* gateText = GameObject::Create("GateText", gate->transform());
  gateText->transform()->SetLocalPosition({0, 1.5f, -0.2f});
  auto* gateLabel = gateText->AddComponent<TextLabel>("+50", 1.6f);
  gateLabel->billboard = false;
  gateLabel->outline = 0.1f;
  director->gate = gate;
  director->gateLabel = gateLabel;

  // The crowd: a pool of capsule members on a sunflower spiral.
  GameObject* crowd = GameObject::Create("Crowd", rt);
  crowd->transform()->SetPosition({0, 0, DemoLayout::kCrowdZ});
  // A request for 0 or fewer members still makes one, in line with the lowest count Pass allows.
  const int pool = std::max(1, options.members);
  for (int i = 0; i < pool; ++i) {
    // The spacing is fixed at 0.26 for any pool size, so 200 members reach about 3.7 from the
    // centre.
    float r = 0.26f * std::sqrt(static_cast<float>(i) + 0.5f);
    float a = static_cast<float>(i) * 2.39996323f;
    Vector3 home(r * std::cos(a), 0, r * std::sin(a) * 0.85f);
    GameObject* m =
        Box("Member", crowd->transform(), home, {0.3f, 0.4f, 0.3f}, kDemoMemberColor, PrimitiveMesh::Capsule);
    auto* mr = m->GetComponent<MeshRenderer>();
    mr->contactShade = true;
    mr->castShadow = true;
    mr->shadowRadius = 0.24f;
    director->members.push_back(m);
    // The stored home is 0.4 higher than the position given to Box; the first Update lifts the
    // member to it.
    director->homes.push_back(home + Vector3(0, 0.4f, 0));
  }
  director->count = pool;
  director->visible = pool;
  GameObject* leader = Box("Leader", crowd->transform(), {0, 0.95f, 0}, {0.26f, 0.26f, 0.26f}, Color::FromHex(0xFFD23F),
                           PrimitiveMesh::Sphere);
  (void)leader;
  GameObject* countObj = GameObject::Create("Count", crowd->transform());
  countObj->transform()->SetLocalPosition({0, DemoLayout::kLabelHeight, 0});
  auto* count = countObj->AddComponent<TextLabel>(std::to_string(pool), 1.3f);
  count->outlineColor = Color::FromHex(0x1B3A8C);
  count->onTop = true;
  director->countLabel = count;

  // Confetti above the crowd when a gate is passed.
  GameObject* fx = GameObject::Create("Confetti", crowd->transform());
  // Relative to the crowd, so the burst starts 1.5 above the ground and 1 in front of the crowd's
  // centre.
  fx->transform()->SetLocalPosition({0, 1.5f, 1.0f});
  ParticleSettings s;
  s.burstCount = 90;
  s.startSpeed = 7.0f;
  s.spreadAngle = 35.0f;
  s.startLifetime = 1.4f;
  s.startSize = 0.28f;
  s.endSizeFactor = 0.6f;
  s.gravity = 9.0f;
  s.startColor = Color::FromHex(0xFFD23F);
  s.startColor2 = Color::FromHex(0xFF4D8D);
  // Zero alpha at the end lets the pieces fade out instead of vanishing at once.
  s.endColor = Color::FromHex(0x44C7FF, 0.0f);
  s.duration = 0.1f;
  auto* ps = fx->AddComponent<ParticleSystem>(s);
  ps->playOnAwake = true;
  director->confetti = ps;

  // A short square-wave tone that rises one octave, from 520 to 1040. It is made even when sound
  // is off, as Pass checks the flag only when it is about to play.
  ClipParams cheer;
  cheer.waveform = Waveform::Square;
  cheer.frequency = 520;
  cheer.frequencyEnd = 1040;
  cheer.duration = 0.25f;
  cheer.dutyCycle = 0.3f;
  cheer.volume = 0.5f;
  director->cheer = Audio::mixer().AddClip(AudioClip::Synthesize(cheer, Audio::mixer().sampleRate(), "demo_pass"));
  return root;
}

}  // namespace sw
