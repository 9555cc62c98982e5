// The effects manager: the death effect pool under load, gate break effects
// that remove themselves, and the camera's effects across the level cycle.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/core/game_manager.h"
#include "game/effects/effect_playback.h"
#include "game/effects/vfx_manager.h"
#include "game/effects/zombie_death_particle.h"
#include "game/levelflow/game_play_manager.h"
#include "game/levelflow/gameplay_events.h"
#include "game/ui/pop_up_manager.h"
#include "tests/game/effects/effects_test_support.h"

namespace {

using effects_test::CameraStandIn;
using sw::Vector3;

// Runs an effects manager through engine steps and checks the objects it leaves in the scene.
// SpawnManager supplies an initialized manager from its template, while the two tests that need a
// missing or unsuitable death template build one by hand. A test then calls the manager's Do
// methods and steps the engine, which is when particles appear and finished effects return to the
// pool or vanish. The camera tests instead spawn a game root that brings up the manager and the
// level flow together, and call LoadContent once a camera exists.
class VFXManagerTest : public effects_test::EffectsTest {
 protected:
  VFXManager* SpawnManager() {
    VFXManager* manager = sw::Templates::Spawn(content::kVFXManagerName)->GetComponent<VFXManager>();
    manager->Initialize();
    return manager;
  }
  // Passing true includes inactive objects, and idle pooled effects are inactive. Without it, only
  // effects now playing would be counted.
  static std::vector<ZombieDeathParticle*> DeathEffects(const VFXManager& manager) {
    std::vector<ZombieDeathParticle*> all;
    manager.gameObject()->GetComponentsInChildren(all, true);
    return all;
  }
  static int Active(const std::vector<ZombieDeathParticle*>& effects) {
    int n = 0;
    for (ZombieDeathParticle* e : effects) n += e->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }
  // Distinct live effects in the pool: a double return would show as a repeat.
  static size_t DistinctPooled(const VFXManager& manager) {
    // The result equals the pool's size only if no entry is dead or repeated. With sixty entries
    // and one effect returned twice, it would be 59.
    std::set<ZombieDeathParticle*> seen;
    for (const auto& ref : manager.DeathParticlesPool())
      if (ref) seen.insert(ref.Get());
    return seen.size();
  }
};

TEST_F(VFXManagerTest, InitializeMakesFiftyIdleDeathEffectsUnderTheManager) {
  VFXManager* manager = SpawnManager();
  std::vector<ZombieDeathParticle*> effects = DeathEffects(*manager);
  ASSERT_EQ(effects.size(), 50u);
  EXPECT_EQ(manager->DeathParticlesPool().size(), 50u);
  EXPECT_EQ(DistinctPooled(*manager), 50u);
  EXPECT_EQ(Active(effects), 0);
  for (ZombieDeathParticle* e : effects) EXPECT_EQ(e->transform()->parent(), manager->transform());
  // Stepping gives an effect that wrongly plays from the start time to emit something.
  Step(5);
  EXPECT_EQ(Particles(manager->gameObject()), 0) << "idle effects show nothing";
}

TEST_F(VFXManagerTest, SixtyDeathsInOneFrameTakeTheFiftyThenGrowByTenAndAllComeBack) {
  VFXManager* manager = SpawnManager();
  // No engine step happens inside the loop, so no effect can finish and be reused: the first fifty
  // requests empty the pool and the last ten must create. The x values run 0, 2, 4 up to 118, all
  // different, which the count of places below relies on.
  for (int i = 0; i < 60; ++i) manager->DoZombieDeathParticle({i * 2.0f, 0.0f, 5.0f});
  // The pool lists idle effects only; one that is playing is out of it until it finishes.
  EXPECT_EQ(manager->DeathParticlesPool().size(), 0u);
  // This counts effects ever created: fifty at initialization and ten when the pool ran dry.
  EXPECT_EQ(manager->DeathParticlesMade(), 60);
  std::vector<ZombieDeathParticle*> effects = DeathEffects(*manager);
  ASSERT_EQ(effects.size(), 60u);
  EXPECT_EQ(Active(effects), 60);

  // Each burst plays where its member died.
  Step(1);
  for (ZombieDeathParticle* e : effects) {
    EXPECT_TRUE(e->IsPlaying());
    EXPECT_GT(Particles(e->gameObject()), 0);
  }
  std::set<float> places;
  for (ZombieDeathParticle* e : effects) places.insert(e->transform()->position().x);
  // Multiples of two are exact in a float, so a set of x values needs no tolerance here.
  EXPECT_EQ(places.size(), 60u);

  // This wait outlasts the death effect, so all sixty have had time to go back.
  StepSeconds(1.5);
  EXPECT_EQ(manager->DeathParticlesPool().size(), 60u);
  EXPECT_EQ(DistinctPooled(*manager), 60u);
  EXPECT_EQ(Active(DeathEffects(*manager)), 0);

  // The pool kept its growth: the next sixty make nothing new.
  for (int i = 0; i < 60; ++i) manager->DoZombieDeathParticle({0.0f, 0.0f, i * 1.0f});
  // The second wave is also requested without a step between, so no effect can return midway and
  // hide a pool that had shrunk to fifty.
  EXPECT_EQ(manager->DeathParticlesMade(), 60);
  EXPECT_EQ(DeathEffects(*manager).size(), 60u);
  StepSeconds(1.5);
  EXPECT_EQ(manager->DeathParticlesPool().size(), 60u);
}

TEST_F(VFXManagerTest, AReusedDeathEffectPlaysAtItsNewPlace) {
  VFXManager* manager = SpawnManager();
  manager->DoZombieDeathParticle({0.0f, 0.0f, 0.0f});
  StepSeconds(1.5);
  ASSERT_EQ(manager->DeathParticlesPool().size(), 50u);

  // The test relies on the manager taking from the back of the pool, and reads that entry before
  // the request removes it. If another effect were taken, this one would have no particles and the
  // check on the total would fail.
  ZombieDeathParticle* next = manager->DeathParticlesPool().back().Get();
  manager->DoZombieDeathParticle({30.0f, 0.0f, 40.0f});
  Step(1);
  std::vector<sw::ParticleSystem*> systems;
  next->gameObject()->GetComponentsInChildren(systems, true);
  int near = 0, total = 0;
  for (sw::ParticleSystem* ps : systems)
    for (const sw::Particle& p : ps->emitter().particles()) {
      ++total;
      // The centre is half a unit above the requested point. A particle left from the first play
      // at the origin would be about 50 units away, far outside the 1.5 radius.
      near += Vector3::Distance(p.position, {30.0f, 0.5f, 40.0f}) < 1.5f ? 1 : 0;
    }
  // This guards the next check, which would pass as 0 == 0 if nothing had been emitted.
  EXPECT_GT(total, 5);
  EXPECT_EQ(near, total) << "no particle left over from the last play or born at the old place";
}

TEST_F(VFXManagerTest, WithoutADeathTemplateDeathsShowNothingAndSayItOnce) {
  // The capture starts before Initialize, so a message logged while filling the pool counts
  // towards the single one allowed.
  sw::ScopedLogCapture log;
  // The component is added to a bare object rather than spawned from the manager's template, so no
  // death template is assigned.
  sw::GameObject* go = sw::GameObject::Create("VFXManager");
  VFXManager* manager = go->AddComponent<VFXManager>();
  manager->Initialize();
  for (int i = 0; i < 5; ++i) manager->DoZombieDeathParticle({});
  EXPECT_EQ(manager->DeathParticlesMade(), 0);
  EXPECT_EQ(go->transform()->childCount(), 0);
  int lines = 0;
  // Each entry containing the text adds one, however often the text occurs within it.
  for (const sw::LogEntry& e : log.sink().entries) lines += e.text.find("death effect") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(VFXManagerTest, ADeathTemplateWithoutTheEffectComponentIsRefusedOnce) {
  sw::ScopedLogCapture log;
  // This template has particles but no ZombieDeathParticle, so it spawns correctly yet cannot
  // serve as a death effect.
  sw::Templates::Register("PlainPuff", [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create("PlainPuff", parent);
    go->AddComponent<sw::ParticleSystem>();
    return go;
  });
  sw::GameObject* go = sw::GameObject::Create("VFXManager");
  VFXManager* manager = go->AddComponent<VFXManager>();
  manager->zombieDeathParticle = {"PlainPuff"};
  manager->Initialize();
  manager->DoZombieDeathParticle({});
  EXPECT_EQ(manager->DeathParticlesMade(), 0);
  // The children are counted after a step, because a destroyed object may stay attached until the
  // frame ends.
  Step(1);
  EXPECT_EQ(go->transform()->childCount(), 0) << "the refused copy is removed";
  int lines = 0;
  for (const sw::LogEntry& e : log.sink().entries) lines += e.text.find("PlainPuff") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// ---- gate break effects ------------------------------------------------------

struct BreakCase {
  // This becomes the suffix of the test's name, so it may hold only letters, digits and
  // underscores and must differ between cases.
  const char* name;
  const char* templateName;
};

class BarrierDestroyVFXTest : public VFXManagerTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BarrierDestroyVFXTest, ABreakEffectPlaysWhereTheGateBrokeThenRemovesItself) {
  // A template that only holds a particle burst must clean up after itself too.
  sw::Templates::Register("BareBurst", [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create("BareBurst", parent);
    sw::ParticleSettings s;
    // The short lifetime lets the burst finish well within the two seconds waited below.
    s.startLifetime = 0.3f;
    // Nothing on this object would remove it, so its disappearance has to be arranged by the
    // manager.
    go->AddComponent<sw::ParticleSystem>(s);
    return go;
  });
  VFXManager* manager = SpawnManager();
  const Vector3 at(-12.0f, 1.7f, 2.0f);
  // A Ref turns false once its object is destroyed, which lets the test ask later whether the
  // effect is gone; a raw pointer could not be checked.
  sw::Ref<sw::GameObject> effect = manager->DoBarrierDestroyVFX({GetParam().templateName}, at);
  ASSERT_TRUE(effect);
  EXPECT_TRUE(effect->activeInHierarchy());
  EXPECT_EQ(effect->transform()->parent(), manager->transform());
  EXPECT_LT(Vector3::Distance(effect->transform()->position(), at), 1e-4f);

  Step(1);
  EXPECT_GT(Particles(effect.Get()), 0);
  // A second break is a fresh copy, not the first one again.
  sw::Ref<sw::GameObject> second = manager->DoBarrierDestroyVFX({GetParam().templateName}, at);
  // Both copies are alive at this point, so different addresses do mean different objects.
  EXPECT_NE(second.Get(), effect.Get());

  StepSeconds(2.0);
  EXPECT_FALSE(effect) << "gone once its particles have finished";
  EXPECT_FALSE(second);
  EXPECT_EQ(manager->DeathParticlesPool().size(), 50u) << "break effects never touch the death pool";
}

INSTANTIATE_TEST_SUITE_P(Templates, BarrierDestroyVFXTest,
                         ::testing::Values(BreakCase{"Neutral", content::kGateBreakVFXName},
                                           BreakCase{"GoodGate", content::kGateBreakGoodVFXName},
                                           BreakCase{"BadGate", content::kGateBreakBadVFXName},
                                           BreakCase{"TemplateWithoutCleanUp", "BareBurst"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VFXManagerTest, ABreakWithNoEffectOrAnUnknownOneSpawnsNothing) {
  sw::ScopedLogCapture log;
  VFXManager* manager = SpawnManager();
  // The idle death effects are already children, so the test compares with this count rather than
  // with zero.
  const int children = manager->transform()->childCount();
  // An empty reference means no effect was chosen. An unknown name is also survivable, but must be
  // reported in the log.
  EXPECT_EQ(manager->DoBarrierDestroyVFX({}, {}), nullptr);
  EXPECT_EQ(manager->DoBarrierDestroyVFX({"NoSuchEffect"}, {}), nullptr);
  EXPECT_EQ(manager->transform()->childCount(), children);
  EXPECT_TRUE(log.Contains("NoSuchEffect"));
}

// ---- camera effects across the level cycle ------------------------------------

class CameraVFXTest : public VFXManagerTest {
 protected:
  // The order matters: the root refers to its parts by template name, so they are registered
  // before it is spawned. The camera comes after the root, so LoadContent is called last to let
  // the manager find it.
  void SetUp() override {
    VFXManagerTest::SetUp();
    Register<GameplayEvents>("GameplayEvents");
    Register<PopUpManager>("PopUpManager");
    Register<GamePlayManager>("GamePlayManager");
    sw::Templates::Register("Root", [](sw::Transform* parent) {
      sw::GameObject* go = sw::GameObject::Create("Root", parent);
      auto* root = go->AddComponent<GameManager>();
      root->eventsCollection = {{"GameplayEvents"}};
      root->managersCollection = {{content::kVFXManagerName}, {"PopUpManager"}, {"GamePlayManager"}};
      return go;
    });
    sw::Templates::Spawn("Root");
    camera = MakeCamera();
    vfx = VFXManager::Instance();
    flow = GamePlayManager::Instance();
    ASSERT_NE(vfx, nullptr);
    ASSERT_NE(flow, nullptr);
    vfx->LoadContent();
  }
  template <typename T>
  static void Register(const std::string& name) {
    // The name is captured by value because the stored factory outlives this call and the
    // reference passed in.
    sw::Templates::Register(name, [name](sw::Transform* parent) {
      sw::GameObject* go = sw::GameObject::Create(name, parent);
      go->AddComponent<T>();
      return go;
    });
  }
  // A missing effect counts as not shown, and so does one whose parent is hidden.
  bool Shown(sw::GameObject* effect) const { return effect && effect->activeInHierarchy(); }

  // Tests that destroy the camera leave this pointer dangling, so they must not use it afterwards.
  CameraStandIn* camera = nullptr;
  VFXManager* vfx = nullptr;
  GamePlayManager* flow = nullptr;
};

TEST_F(CameraVFXTest, LoadContentFindsTheCameraAndBothEffectsStartHidden) {
  EXPECT_EQ(vfx->GameCamera(), static_cast<ICameraEffectsHost*>(camera));
  EXPECT_FALSE(Shown(camera->SuccessVfx()));
  EXPECT_FALSE(Shown(camera->ConfettiVfx()));
}

TEST_F(CameraVFXTest, AWonLevelShowsTheSuccessEffectAndItPlays) {
  // The manager is not called here, so the effect can show only if the manager reacts to the
  // flow's win.
  flow->LvlSuccess(3);
  EXPECT_TRUE(Shown(camera->SuccessVfx()));
  EXPECT_FALSE(Shown(camera->ConfettiVfx())) << "nothing in the level flow asks for confetti";
  Step(2);
  EXPECT_GT(Particles(camera->SuccessVfx()), 20);
}

TEST_F(CameraVFXTest, ConfettiShowsOnRequestAndKeepsFalling) {
  vfx->DoConfettiVFX();
  EXPECT_TRUE(Shown(camera->ConfettiVfx()));
  StepSeconds(6.0);
  EXPECT_GT(Particles(camera->ConfettiVfx()), 40) << "a stream, not a single burst";
}

struct CycleCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the list below capture nothing.
  void (*operation)(GamePlayManager&);
};

class CameraVFXCycleTest : public CameraVFXTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(CameraVFXCycleTest, ARebuiltLevelHidesBothCameraEffects) {
  vfx->DoSuccessCameraVFX();
  vfx->DoConfettiVFX();
  // Both effects get time to emit, so the later count of zero shows that particles were cleared.
  Step(3);
  ASSERT_TRUE(Shown(camera->SuccessVfx()));
  ASSERT_TRUE(Shown(camera->ConfettiVfx()));

  GetParam().operation(*flow);
  // No step comes between the operation and this check: hiding must happen within the call itself.
  EXPECT_FALSE(Shown(camera->SuccessVfx()));
  EXPECT_FALSE(Shown(camera->ConfettiVfx()));
  Step(1);
  EXPECT_EQ(Particles(camera->SuccessVfx()) + Particles(camera->ConfettiVfx()), 0) << "hidden effects keep nothing";

  // Hiding twice is harmless, and the next win plays the effect from the start.
  GetParam().operation(*flow);
  flow->LvlSuccess(1);
  Step(1);
  EXPECT_GT(Particles(camera->SuccessVfx()), 20);
}

INSTANTIATE_TEST_SUITE_P(Transitions, CameraVFXCycleTest,
                         ::testing::Values(CycleCase{"LoadNextLvl", [](GamePlayManager& f) { f.LoadNextLvl(); }},
                                           CycleCase{"ResetLvl", [](GamePlayManager& f) { f.ResetLvl(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraVFXTest, ANewSceneCameraReplacesTheOldOne) {
  // The old camera must be gone before LoadContent searches; a deferred destroy could leave it
  // there to be found.
  sw::DestroyImmediate(camera->gameObject());
  CameraStandIn* next = MakeCamera({5, 3, -8});
  vfx->LoadContent();
  EXPECT_EQ(vfx->GameCamera(), static_cast<ICameraEffectsHost*>(next));
  vfx->DoSuccessCameraVFX();
  EXPECT_TRUE(Shown(next->SuccessVfx()));
}

TEST_F(CameraVFXTest, WithoutACameraTheEffectsDoNothing) {
  sw::DestroyImmediate(camera->gameObject());
  vfx->LoadContent();
  EXPECT_EQ(vfx->GameCamera(), nullptr);
  vfx->DoSuccessCameraVFX();
  vfx->DoConfettiVFX();
  // Loading a level also hides both camera effects, so this covers the hiding path with no camera.
  // The pool check then shows the manager came through intact.
  flow->LoadNextLvl();
  EXPECT_EQ(vfx->DeathParticlesPool().size(), 50u);
}

}  // namespace
