/*
 * Runs two small scenes and counts what happens in them. The first holds wandering members and a
 * director whose routine loads the second in the background; the second holds one pulsing object.
 * Components and the scene callback all write to one shared report, which SetUpEngineDemo resets
 * and EngineDemoReport completes with the clock's values.
 */
#include "app/engine_demo.h"

#include <cmath>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/routines/routine.h"

namespace swarmway {

using namespace sw;

namespace {

DemoReport gReport;

// Walks in a circle around its start point.
class Wanderer : public Component {
 public:
  float radius = 1.0f;
  float speed = 1.0f;

 protected:
  void Start() override {
    origin_ = transform()->position();
    // A random start angle of about one full turn keeps the members from circling in step.
    phase_ = Random::Shared().Range(0.0f, 6.28f);
  }
  void Update() override {
    phase_ += speed * Time::deltaTime();
    transform()->SetPosition(origin_ + Vector3{std::cos(phase_), 0, std::sin(phase_)} * radius);
    ++gReport.memberUpdates;
  }

 private:
  Vector3 origin_;
  float phase_ = 0.0f;
};

// Waits, loads the finish scene in the background with activation held,
// then lets it in: the same dance the game's scene switch does.
class Director : public Component {
 protected:
  void Start() override { Routines::Start(this, SwitchScene()); }

 private:
  Routine SwitchScene() {
    ++gReport.routineSteps;
    co_await WaitSeconds(2.0f);
    auto load = SceneManager::LoadSceneAsync(1);
    // With no load to follow, the routine ends here and the first scene simply goes on.
    if (!load) co_return;
    load->allowSceneActivation = false;
    // Waits for 0.9 and not 1, because activation is held and the last part comes only once it is
    // allowed.
    while (load->progress() < 0.9f) {
      ++gReport.routineSteps;
      co_await NextFrame();
    }
    co_await WaitSeconds(0.5f);
    load->allowSceneActivation = true;
    ++gReport.routineSteps;
  }
};

// Grows in and out: a stand-in for the tween showcase.
class Pulse : public Component {
 protected:
  void Update() override {
    t_ += Time::deltaTime();
    float s = 1.0f + 0.25f * std::sin(t_ * 4.0f);
    transform()->SetLocalScale({s, s, s});
    // Swings between 0.75 and 1.25. A reported scale of 0 means the second scene has not updated
    // yet.
    gReport.tweenedScale = s;
  }

 private:
  float t_ = 0.0f;
};

}  // namespace

void SetUpEngineDemo() {
  gReport = {};
  SceneManager::Register(0, "DemoField", [](Scene&) {
    GameObject* director = GameObject::Create("Director");
    director->AddComponent<Director>();
    for (int i = 0; i < 20; ++i) {
      GameObject* member = GameObject::Create("Member");
      // A grid five wide and four deep. The integer division gives the row: member 7 stands at x
      // 0, z 1.
      member->transform()->SetPosition({(i % 5) * 1.0f - 2.0f, 0.0f, (i / 5) * 1.0f});
      auto* w = member->AddComponent<Wanderer>();
      w->radius = 0.3f;
      w->speed = 2.0f + i * 0.1f;
    }
  });
  SceneManager::Register(1, "DemoFinish", [](Scene&) {
    GameObject* wall = GameObject::Create("Wall");
    wall->AddComponent<Pulse>();
  });
  // Static so the subscription outlives this call, and made before LoadScene so that the first
  // scene is counted too.
  static ScopedConnection loaded;
  loaded = SceneManager::sceneLoaded().Subscribe([](Scene& scene, LoadSceneMode) {
    ++gReport.scenesLoaded;
    gReport.lastScene = scene.name();
    Log::Info("<color=#00FF00>Loaded scene " + scene.name() + "</color>");
  });
  SceneManager::LoadScene(0);
}

// Frames and time are read at the moment of the call. The result refers to the live report, so
// copy it to keep a snapshot.
const DemoReport& EngineDemoReport() {
  gReport.frames = static_cast<int>(Time::frameCount());
  gReport.gameSeconds = Time::time();
  return gReport;
}

std::string FormatDemoReport(const DemoReport& r) {
  std::ostringstream out;
  out << "demo report: frames=" << r.frames << " game_seconds=" << r.gameSeconds << " scenes_loaded=" << r.scenesLoaded
      << " last_scene=" << r.lastScene << " member_updates=" << r.memberUpdates << " routine_steps=" << r.routineSteps
      << " scale=" << r.tweenedScale;
  return out.str();
}

}  // namespace swarmway
