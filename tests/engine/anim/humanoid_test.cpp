// The character builder, the re-skin of a pooled character, the humanoid
// controller's states and what its clips do to the figure.
#include "engine/anim/humanoid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "tests/support/engine_fixture.h"

namespace sw {
namespace {

// Starts the re-skin tests with an accessory that can be replaced. The head shape is left at its
// default, which the builder test expects to be a sphere.
HumanoidLook RedCap() {
  HumanoidLook look;
  look.body = Color::FromHex(0xFF4D5E);
  look.arms = Color::FromHex(0xFF8A95);
  look.legs = Color::FromHex(0x3A2E5C);
  look.head = Color::FromHex(0xF1C27D);
  look.accessoryKind = Accessory::Cap;
  look.accessory = Color::FromHex(0xFFD23F);
  return look;
}

class HumanoidTest : public test::EngineTest {
 protected:
  // The path starts below the character's root. Gives null when no such part exists, which the
  // accessory checks rely on.
  static Transform* Part(GameObject* c, const char* path) { return c->transform()->Find(path); }
  // A bone and its picture are separate objects: the renderer sits on a child called Shape. Gives
  // null if that child or its renderer is missing.
  static MeshRenderer* ShapeOf(GameObject* c, const char* bonePath) {
    Transform* shape = Part(c, (std::string(bonePath) + "/Shape").c_str());
    return shape ? shape->GetComponent<MeshRenderer>() : nullptr;
  }
  /// The far end of a limb: its capsule runs from y = 1 to y = -1 in the shape's space.
  static Vector3 Tip(GameObject* c, const char* bonePath) {
    // The path must name a bone that has a Shape, as the lookup is used unchecked.
    return Part(c, (std::string(bonePath) + "/Shape").c_str())->TransformPoint({0, -1, 0});
  }
  // Highest point of all renderers under the character, accessory included, not just the head. The
  // start value lies below any real bound, so the first renderer replaces it.
  static float Top(GameObject* c) {
    float top = -1e9f;
    std::vector<MeshRenderer*> all;
    c->GetComponentsInChildren(all);
    for (MeshRenderer* r : all) top = std::max(top, r->bounds().max().y);
    return top;
  }
  static float Bottom(GameObject* c) {
    float bottom = 1e9f;
    std::vector<MeshRenderer*> all;
    c->GetComponentsInChildren(all);
    for (MeshRenderer* r : all) bottom = std::min(bottom, r->bounds().min().y);
    return bottom;
  }
  static Animator* Anim(GameObject* c) { return c->GetComponent<Animator>(); }
  /// Freezes the character at a point of a state's clip.
  static void Pose(GameObject* c, const char* state, float t) {
    // Play poses the bones at once, so callers measure without stepping a frame. The speed stays 0
    // afterwards: another Pose call still works, but triggers would wait. A failed assert leaves
    // only this helper, not the calling test.
    ASSERT_TRUE(Anim(c)->Play(state, t));
    Anim(c)->speed = 0;
  }
};

// ---- the builder ------------------------------------------------------------------

TEST_F(HumanoidTest, BuildsTheSixNamedPartsEachDrawnByAPrimitive) {
  GameObject* parent = GameObject::Create("Member");
  GameObject* c = BuildHumanoid(parent->transform(), RedCap());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->transform()->parent(), parent->transform());
  const char* parts[] = {"Rig/Body", "Rig/Body/Head", "Rig/Body/ArmL", "Rig/Body/ArmR", "Rig/LegL", "Rig/LegR"};
  for (const char* path : parts) {
    MeshRenderer* r = ShapeOf(c, path);
    ASSERT_NE(r, nullptr) << path;
    // Relies on the order of the mesh ids: the four solid primitives come before Plane.
    EXPECT_LT(r->mesh, ToMeshId(PrimitiveMesh::Plane)) << path << " draws a box, sphere, capsule or cylinder";
  }
  EXPECT_EQ(ShapeOf(c, "Rig/Body/Head")->mesh, ToMeshId(PrimitiveMesh::Sphere));
  EXPECT_NE(Part(c, "Rig/Body/Head/Accessory"), nullptr) << "the cap";
  EXPECT_NE(Anim(c), nullptr);
  EXPECT_TRUE(Anim(c)->IsInState(kHumanoidIdle));
  // Left is -x for a figure facing +z.
  EXPECT_LT(Part(c, "Rig/Body/ArmL")->position().x, 0);
  EXPECT_GT(Part(c, "Rig/Body/ArmR")->position().x, 0);
}

TEST_F(HumanoidTest, StandsOnItsOriginAsTallAsTheLook) {
  // Tolerances grow with the height, so each size is held to the same proportions: at 1.8 the feet
  // may be off by 0.036 and the top by 0.054. The top must fit for every head shape.
  for (float height : {0.6f, 1.0f, 1.8f}) {
    for (HeadShape shape : {HeadShape::Sphere, HeadShape::Box, HeadShape::Capsule}) {
      HumanoidLook look;
      look.height = height;
      look.headShape = shape;
      GameObject* c = BuildHumanoid(nullptr, look);
      Pose(c, kHumanoidIdle, 0.0f);
      EXPECT_NEAR(Bottom(c), 0.0f, 0.02f * height) << height;
      EXPECT_NEAR(Top(c), height, 0.03f * height) << height << " head shape " << static_cast<int>(shape);
      // Removed at once, without waiting for a frame, before the next figure is built at the same
      // place.
      DestroyImmediate(c);
    }
  }
}

TEST_F(HumanoidTest, AnotherLookRecoloursReshapesAndSwapsTheAccessory) {
  GameObject* c = BuildHumanoid(nullptr, RedCap());
  // Kept so that the old cap itself can be checked after the re-skin; a new lookup by path could
  // find its replacement.
  Transform* cap = Part(c, "Rig/Body/Head/Accessory");
  ASSERT_NE(cap, nullptr);

  HumanoidLook look;
  look.body = Color::FromHex(0x3FA7FF);
  look.arms = Color::FromHex(0x2080E0);
  look.legs = Color::FromHex(0x202020);
  look.head = Color::FromHex(0x8D5524);
  look.eyes = Color::FromHex(0x00FF00);
  look.headShape = HeadShape::Box;
  look.accessoryKind = Accessory::Horns;
  look.accessory = Color::FromHex(0xEEEEEE);
  ApplyHumanoidLook(c, look);

  EXPECT_EQ(ShapeOf(c, "Rig/Body")->color, look.body);
  EXPECT_EQ(ShapeOf(c, "Rig/Body/ArmL")->color, look.arms);
  EXPECT_EQ(ShapeOf(c, "Rig/Body/ArmR")->color, look.arms);
  EXPECT_EQ(ShapeOf(c, "Rig/LegL")->color, look.legs);
  EXPECT_EQ(ShapeOf(c, "Rig/LegR")->color, look.legs);
  EXPECT_EQ(ShapeOf(c, "Rig/Body/Head")->color, look.head);
  EXPECT_EQ(ShapeOf(c, "Rig/Body/Head")->mesh, ToMeshId(PrimitiveMesh::Box));
  EXPECT_EQ(Part(c, "Rig/Body/Head/EyeL")->GetComponent<MeshRenderer>()->color, look.eyes);
  // The cap leaves the picture at once and the horns take its place.
  EXPECT_FALSE(cap->gameObject()->activeSelf());
  // Old and new accessory go by the same name under the head, so a frame is played before the
  // lookup to let the old one go.
  Step(1);
  Transform* horns = Part(c, "Rig/Body/Head/Accessory");
  ASSERT_NE(horns, nullptr);
  std::vector<MeshRenderer*> shapes;
  horns->gameObject()->GetComponentsInChildren(shapes);
  ASSERT_EQ(shapes.size(), 2u);
  for (MeshRenderer* r : shapes) EXPECT_EQ(r->color, look.accessory);

  // Same kind again: recoloured in place, not rebuilt.
  const ObjectId before = horns->gameObject()->id();
  look.accessory = Color::FromHex(0x111111);
  ApplyHumanoidLook(c, look);
  EXPECT_EQ(Part(c, "Rig/Body/Head/Accessory")->gameObject()->id(), before);
  for (MeshRenderer* r : shapes) EXPECT_EQ(r->color, look.accessory);

  // None: no accessory left; a backpack rides on the torso, not the head.
  look.accessoryKind = Accessory::None;
  ApplyHumanoidLook(c, look);
  // Removing an accessory is checked after a frame too, since only its disappearance from the
  // hierarchy makes the lookup give null.
  Step(1);
  EXPECT_EQ(Part(c, "Rig/Body/Head/Accessory"), nullptr);
  look.accessoryKind = Accessory::Backpack;
  ApplyHumanoidLook(c, look);
  EXPECT_NE(Part(c, "Rig/Body/Accessory"), nullptr);
}

TEST_F(HumanoidTest, ReSkinMidRunKeepsRunningAtTheNewSize) {
  GameObject* c = BuildHumanoid(nullptr, RedCap());
  Anim(c)->SetTrigger(kHumanoidRun);
  StepSeconds(0.6);
  ASSERT_TRUE(Anim(c)->IsInState(kHumanoidRun));
  // No frame is played between this reading and the comparison, so any difference would come from
  // the re-skin itself.
  const float time = Anim(c)->normalizedTime();
  HumanoidLook tall = RedCap();
  tall.height = 2.0f;
  tall.bodyWidth = 1.4f;
  ApplyHumanoidLook(c, tall);
  EXPECT_TRUE(Anim(c)->IsInState(kHumanoidRun));
  EXPECT_FLOAT_EQ(Anim(c)->normalizedTime(), time);
  Pose(c, kHumanoidRun, 0.25f);  // full stride
  EXPECT_GT(Tip(c, "Rig/LegL").z - Tip(c, "Rig/LegR").z, 0.3f) << "still striding, at the new size";
  // Height is measured in the idle pose, because a stride changes how high the head is. The 0.06
  // allowed is the same 3 percent as in the builder's height test.
  Pose(c, kHumanoidIdle, 0.0f);
  EXPECT_NEAR(Top(c), 2.0f, 0.06f);
}

TEST_F(HumanoidTest, ReSkinningSomethingElseLogsAndDoesNothing) {
  ScopedLogCapture log;
  GameObject* box = GameObject::Create("Crate");
  ApplyHumanoidLook(box, RedCap());
  // A null character must be tolerated as well: the call has to return without touching anything.
  ApplyHumanoidLook(nullptr, RedCap());
  EXPECT_TRUE(log.Contains("Crate"));
  EXPECT_EQ(box->transform()->childCount(), 0);
}

TEST_F(HumanoidTest, ACrowdDrawsWithAFewPrimitiveMeshes) {
  // The null renderer draws nothing. Collect only fills the draw list, which is all this test
  // counts, so no graphics context is needed.
  RenderSystem rs(std::make_unique<NullRenderer>());
  const Accessory kinds[] = {Accessory::None,     Accessory::Cap,     Accessory::Crown, Accessory::Horns,
                             Accessory::Backpack, Accessory::Antenna, Accessory::Halo};
  for (int i = 0; i < 70; ++i) {
    HumanoidLook look;
    // Seven accessories and three head shapes share no factor, so the first 21 members already
    // show every pairing, and 70 members show each at least three times. The cast relies on the
    // head shapes being numbered 0 to 2.
    look.accessoryKind = kinds[i % 7];
    look.headShape = static_cast<HeadShape>(i % 3);
    BuildHumanoid(nullptr, look)->transform()->SetPosition({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
  }
  DrawList list;
  rs.Collect(list);
  std::set<MeshId> meshes;
  for (const MeshInstance& m : list.meshes) meshes.insert(m.mesh);
  EXPECT_LE(meshes.size(), 4u) << "box, sphere, capsule, cylinder: one instanced batch each";
  EXPECT_EQ(list.shadows.size(), 70u) << "one blob shadow per character";
  // At most twelve shapes per character on average, accessory included: 840 for the crowd.
  EXPECT_LE(list.meshes.size(), 70u * 12u);
}

// ---- the controller ---------------------------------------------------------------

struct TriggerCase {
  const char* name;
  // Serves as trigger and as the name of the state it must lead to; the controller uses the same
  // string for both.
  const char* trigger;
};

class HumanoidStates : public HumanoidTest, public ::testing::WithParamInterface<TriggerCase> {};

// Tries each of the four triggers from four states, with a new character each time. Death is left
// out as a starting state because nothing leads out of it, which DeathIsFinal checks.
TEST_P(HumanoidStates, EachTriggerLeadsToItsStateFromEveryLiveState) {
  for (const char* from : {kHumanoidIdle, kHumanoidRun, kHumanoidAttack, kHumanoidVictory}) {
    GameObject* c = BuildHumanoid(nullptr, {});
    Anim(c)->Play(from);
    Anim(c)->SetTrigger(GetParam().trigger);
    Step(1);
    EXPECT_TRUE(Anim(c)->IsInState(GetParam().trigger)) << "from " << from;
    // Taken, except by a state that does not restart itself: there it waits.
    const bool restarts = std::string(from) != GetParam().trigger || std::string(from) == kHumanoidAttack;
    EXPECT_EQ(Anim(c)->IsTriggerSet(GetParam().trigger), !restarts) << "from " << from;
  }
}

INSTANTIATE_TEST_SUITE_P(Humanoid, HumanoidStates,
                         ::testing::Values(TriggerCase{"Run", kHumanoidRun}, TriggerCase{"Attack", kHumanoidAttack},
                                           TriggerCase{"Victory", kHumanoidVictory},
                                           TriggerCase{"Death", kHumanoidDeath}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HumanoidTest, IdleIsTheEntryAndAStartedRunGoesOn) {
  GameObject* c = BuildHumanoid(nullptr, {});
  StepSeconds(1.0);
  EXPECT_TRUE(Anim(c)->IsInState(kHumanoidIdle));
  Anim(c)->SetTrigger(kHumanoidRun);
  StepSeconds(0.3);
  // normalizedTime keeps counting past 1 as a clip loops, so the larger value expected below holds
  // even if the run wraps during the extra frame.
  const float time = Anim(c)->normalizedTime();
  Anim(c)->SetTrigger(kHumanoidRun);  // running already: the run is not restarted
  Step(1);
  EXPECT_GT(Anim(c)->normalizedTime(), time);
}

TEST_F(HumanoidTest, AttackRestartsOnANewAttackAndHitsOncePerPunch) {
  GameObject* c = BuildHumanoid(nullptr, {});
  int hits = 0;
  auto connection = Anim(c)->OnAnimationEvent.Subscribe([&](const std::string& e) { hits += e == kHumanoidHitEvent; });
  Anim(c)->SetTrigger(kHumanoidAttack);
  // 3.0 s divided by 0.6 s makes five loops with one hit event in each. The count is checked
  // before the next attack is triggered, which could add hits of its own.
  StepSeconds(3.0);  // 0.6 s punches: five of them
  EXPECT_EQ(hits, 5);
  Anim(c)->SetTrigger(kHumanoidAttack);
  Step(1);
  EXPECT_TRUE(Anim(c)->IsInState(kHumanoidAttack));
  // After five punches the time stands near 5, so a value below 0.1 can only come from a restart.
  EXPECT_LT(Anim(c)->normalizedTime(), 0.1f) << "a new fight starts with a new punch";
}

TEST_F(HumanoidTest, DeathIsFinal) {
  GameObject* c = BuildHumanoid(nullptr, {});
  Anim(c)->SetTrigger(kHumanoidDeath);
  Step(1);
  // Set only after Death has been entered, so each trigger, Death's own included, is tried against
  // the final state.
  for (const char* t : {kHumanoidRun, kHumanoidIdle, kHumanoidVictory, kHumanoidAttack, kHumanoidDeath})
    Anim(c)->SetTrigger(t);
  StepSeconds(2.0);
  EXPECT_TRUE(Anim(c)->IsInState(kHumanoidDeath));
  // A one-shot clip without an exit stops at exactly 1 and holds its last pose.
  EXPECT_FLOAT_EQ(Anim(c)->normalizedTime(), 1.0f);
}

TEST_F(HumanoidTest, CrowdMembersDoNotMoveInStep) {
  std::set<int> phases;
  for (int i = 0; i < 10; ++i) {
    GameObject* c = BuildHumanoid(nullptr, {});
    Anim(c)->SetTrigger(kHumanoidRun);
    Step(1);
    // Sorts the phase into 20 slots of 5 percent and drops whole loops: 0.37 and 1.37 both land in
    // slot 7. Each member is read right after its own first frame, so differing slots come from
    // differing starting points, not from some having run longer.
    phases.insert(static_cast<int>(Anim(c)->normalizedTime() * 20.0f) % 20);
  }
  // Some of the ten may share a slot by chance, so six different ones are enough.
  EXPECT_GE(phases.size(), 6u);
}

// ---- what the clips do -------------------------------------------------------------

TEST_F(HumanoidTest, ClipsPoseTheFigureAsTheirNamesSay) {
  GameObject* c = BuildHumanoid(nullptr, {});
  // Measured before any pose is forced, as the reference for the idle height below.
  const float headTop = Top(c);

  Pose(c, kHumanoidIdle, 0.3f);
  EXPECT_NEAR(Bottom(c), 0.0f, 0.02f) << "idle: standing on the ground";
  EXPECT_NEAR(Top(c), headTop, 0.03f);

  Pose(c, kHumanoidRun, 0.25f);  // left leg forward, left arm back
  // The figure faces +z, so the limb with the larger z is the one in front. Legs and arms are
  // compared with opposite signs because they swing against each other.
  EXPECT_GT(Tip(c, "Rig/LegL").z, Tip(c, "Rig/LegR").z + 0.2f);
  EXPECT_LT(Tip(c, "Rig/Body/ArmL").z, Tip(c, "Rig/Body/ArmR").z - 0.2f);
  Pose(c, kHumanoidRun, 0.75f);  // and the other way round
  EXPECT_LT(Tip(c, "Rig/LegL").z, Tip(c, "Rig/LegR").z - 0.2f);
  EXPECT_GT(Bottom(c), -0.05f) << "running feet stay above the road";

  Pose(c, kHumanoidAttack, 0.45f);  // the punch has landed
  const Vector3 chest = Part(c, "Rig/Body/Shape")->position();
  // Reach is measured from the chest, not from the origin, so a lean of the body does not count as
  // a punch.
  EXPECT_GT(Tip(c, "Rig/Body/ArmR").z, chest.z + 0.25f);
  EXPECT_GT(Tip(c, "Rig/Body/ArmR").z, Tip(c, "Rig/Body/ArmL").z);

  Pose(c, kHumanoidVictory, 0.45f);  // in the air, arms up
  // The lowest point of the whole figure is off the ground, so this is a jump and not just a
  // stretch.
  EXPECT_GT(Bottom(c), 0.2f);
  // The head bone's own position, not its shape's, serves as the neck. Raised hands must end
  // clearly above it.
  const float neck = Part(c, "Rig/Body/Head")->position().y;
  EXPECT_GT(Tip(c, "Rig/Body/ArmL").y, neck + 0.15f);
  EXPECT_GT(Tip(c, "Rig/Body/ArmR").y, neck + 0.15f);

  Pose(c, kHumanoidDeath, 0.45f);  // on its back
  // Low and well behind the origin together mean lying on the back; a figure that only sank or
  // crouched would fail the z check.
  EXPECT_LT(Part(c, "Rig/Body/Head/Shape")->position().y, 0.3f);
  EXPECT_LT(Part(c, "Rig/Body/Head/Shape")->position().z, -0.5f) << "falls backwards";
  Pose(c, kHumanoidDeath, 1.0f);  // and shrinks away
  // Read at the Rig because body and legs all hang below it, so its scale shrinks the whole
  // figure.
  EXPECT_LT(Part(c, "Rig")->lossyScale().y, 0.1f);
}

}  // namespace
}  // namespace sw
