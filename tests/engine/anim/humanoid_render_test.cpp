// Characters drawn off-screen: a line-up of looks in their poses seen from
// the front, and a running crowd seen from the game's camera, high behind
// it. Checked tolerantly: each part's colour where that part should be, and
// few draw calls for many characters. Set SWARMWAY_SCREENSHOT_DIR to keep
// the pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/humanoid.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_system.h"
#include "tests/support/engine_fixture.h"

namespace sw {
namespace {

// Ground colours of the two pictures. Both scenes lie on grass; the road is laid over it only in
// the crowd scene.
constexpr Color kGrass = Color(0.45f, 0.78f, 0.42f);
constexpr Color kRoad = Color(0.86f, 0.85f, 0.92f);

// The arms take the body's colour. Head colour, eyes and sizes keep the defaults of HumanoidLook,
// which is why the crowd test can look for a single head colour across all skins.
HumanoidLook Look(uint32_t body, uint32_t legs, HeadShape head, Accessory accessory, uint32_t accessoryColor) {
  HumanoidLook look;
  look.body = Color::FromHex(body);
  look.arms = look.body;
  look.legs = Color::FromHex(legs);
  look.headShape = head;
  look.accessoryKind = accessory;
  look.accessory = Color::FromHex(accessoryColor);
  return look;
}

// Built on the first call and shared by both tests. The order matters: the line-up pairs skin i
// with poses[i], and the crowd deals the skins out by index modulo their number.
const std::vector<HumanoidLook>& Skins() {
  static const std::vector<HumanoidLook> skins = {
      Look(0x3FA7FF, 0x27366E, HeadShape::Sphere, Accessory::None, 0),
      Look(0xFF4D5E, 0x3A2E5C, HeadShape::Sphere, Accessory::Cap, 0xFFD23F),
      Look(0x8E5BFF, 0x2E2A40, HeadShape::Box, Accessory::Crown, 0xFFC629),
      Look(0xFF9F1C, 0x4A3020, HeadShape::Capsule, Accessory::Horns, 0xF4F1E8),
      Look(0x2EC27E, 0x1F3D33, HeadShape::Sphere, Accessory::Halo, 0xFFF07A),
      Look(0xFF6FB5, 0x3C2F6A, HeadShape::Sphere, Accessory::Antenna, 0x49E0FF),
      Look(0xF2E14C, 0x30407A, HeadShape::Sphere, Accessory::Backpack, 0xA0522D),
  };
  return skins;
}

class HumanoidPictures : public test::EngineTest {
 protected:
  // Without an off-screen renderer the skip returns from here with system_ still null. gtest then
  // leaves out the test body but still calls TearDown, where resetting a null pointer does
  // nothing.
  void SetUp() override {
    test::EngineTest::SetUp();
    std::string error;
    auto renderer = CreateOffscreenRenderer({}, &error);
    if (!renderer) GTEST_SKIP() << "no off-screen GL: " << error;
    system_ = std::make_unique<RenderSystem>(std::move(renderer));
  }
  void TearDown() override {
    test::EngineTest::TearDown();
    system_.reset();
  }

  // The tag is needed by the crowd test, which does not keep the returned pointer and fetches the
  // camera again through Camera::main().
  static Camera* MakeCamera(Vector3 position, Quaternion rotation, Color sky) {
    GameObject* go = GameObject::Create("Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
    auto* cam = go->AddComponent<Camera>();
    cam->backgroundColor = sky;
    return cam;
  }
  static void Ground(Vector3 centre, Vector3 size, Color color) {
    GameObject* go = GameObject::Create("Ground");
    go->transform()->SetPosition(centre);
    go->transform()->SetLocalScale(size);
    go->AddComponent<MeshRenderer>(PrimitiveMesh::Plane, color);
  }

  /// Draws one frame and returns its pixels; keeps a PNG when asked to.
  Image Shoot(const std::string& name) {
    // The screenshot is requested before the step, so the frame drawn by that step is the one
    // written to the file. ReadPixels then returns the pixels of that frame for the checks. With
    // the variable unset the picture goes to gtest's temporary directory.
    const char* dir = std::getenv("SWARMWAY_SCREENSHOT_DIR");
    std::string path = (dir ? std::string(dir) : ::testing::TempDir()) + "/" + name;
    system_->RequestScreenshot(path);
    Step(1);
    EXPECT_TRUE(system_->screenshotWritten()) << path;
    Image img;
    EXPECT_TRUE(system_->renderer().ReadPixels(img));
    return img;
  }

  // Sum of the three channel differences, alpha left out: 0 for equal colours, up to 3 for
  // channels within 0 to 1.
  static float Distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }
  /// Share of the pixels around a world point, on screen, near `color` (lit or shaded).
  static float ShareNear(const Image& img, const Camera& cam, Vector3 world, int half, Color color) {
    Vector3 s = cam.WorldToScreenPoint(world);
    // Screen y counts up from the bottom while image rows count down from the top, hence the flip.
    // In a 540-row image, screen y 200 is row 339.
    const int cx = static_cast<int>(s.x), cy = img.height - 1 - static_cast<int>(s.y);
    int hit = 0, total = 0;
    for (int y = cy - half; y <= cy + half; ++y)
      for (int x = cx - half; x <= cx + half; ++x) {
        // Pixels outside the image count neither as hits nor in the total, so a part at the edge
        // is judged by what is visible of it.
        if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
        ++total;
        Color p = img.Pixel(x, y);
        // Same hue family: compare the colour with its brightness taken out.
        float pm = std::max({p.r, p.g, p.b, 1e-3f}), cm = std::max({color.r, color.g, color.b, 1e-3f});
        // Dividing by the largest channel removes the shading: lit (0.8, 0.4, 0.2) and shaded
        // (0.4, 0.2, 0.1) both become (1, 0.5, 0.25), distance 0. The 1e-3 floor avoids dividing
        // by zero on black, and the test on pm drops pixels too dark for their ratios to mean
        // much.
        Color pn(p.r / pm, p.g / pm, p.b / pm), cn(color.r / cm, color.g / cm, color.b / cm);
        if (Distance(pn, cn) < 0.35f && pm > 0.04f) ++hit;
      }
    // A point whose whole window is off the picture gives 0, which fails the callers' lower bounds
    // instead of dividing by zero.
    return total ? static_cast<float>(hit) / static_cast<float>(total) : 0.0f;
  }

  std::unique_ptr<RenderSystem> system_;
};

TEST_F(HumanoidPictures, LineUpShowsEveryPartInItsColourAndPose) {
  Screen::SetSize(960, 540);
  Ground({0, 0, 0}, {40, 1, 40}, kGrass);
  struct Pose {
    const char* state;
    float time;
  };
  // One entry per skin, read with the same index. A skin added to Skins() needs a pose here too,
  // or the loop reads past the end.
  const Pose poses[] = {{kHumanoidIdle, 0.1f},     {kHumanoidRun, 0.25f},  {kHumanoidAttack, 0.45f},
                        {kHumanoidVictory, 0.45f}, {kHumanoidDeath, 0.3f}, {kHumanoidAttack, 0.2f},
                        {kHumanoidVictory, 0.1f}};
  std::vector<GameObject*> characters;
  const size_t n = Skins().size();
  for (size_t i = 0; i < n; ++i) {
    GameObject* c = BuildHumanoid(nullptr, Skins()[i]);
    // Centres the row on x = 0. With seven skins the middle index is 3, so x runs from -2.7 to 2.7
    // in steps of 0.9.
    c->transform()->SetPosition({(static_cast<float>(i) - (n - 1) * 0.5f) * 0.9f, 0, 0});
    c->transform()->SetRotation(Quaternion::Euler(0, 28.0f, 0));  // three-quarter view: limbs show
    auto* anim = c->GetComponent<Animator>();
    ASSERT_TRUE(anim->Play(poses[i].state, poses[i].time));
    // Holds the chosen pose through the frames stepped below, which would otherwise move the clip
    // on.
    anim->speed = 0;
    characters.push_back(c);
  }
  // The figures face +z, so the camera stands at positive z and looks back and slightly down at a
  // point 0.55 above the origin.
  Camera* cam = MakeCamera({0, 1.5f, 5.4f}, Quaternion::LookRotation(Vector3(0, 0.55f, 0) - Vector3(0, 1.5f, 5.4f)),
                           Color::FromHex(0x8FD3FF));
  cam->fieldOfView = 40.0f;
  Step(1);
  Image img = Shoot("humanoid_lineup.png");
  ASSERT_EQ(img.width, 960);

  for (size_t i = 0; i < n; ++i) {
    const HumanoidLook& look = Skins()[i];
    Transform* body = characters[i]->transform()->Find("Rig/Body/Shape");
    Transform* head = characters[i]->transform()->Find("Rig/Body/Head/Shape");
    Transform* leg = characters[i]->transform()->Find("Rig/LegR/Shape");
    // The paths must match the names the builder gives its bones. A missing one ends the test
    // here, before its position is read.
    ASSERT_TRUE(body && head && leg);
    // A half size of 4 is a 9 by 9 window, so at least 41 of 81 pixels must match. The windows
    // shrink for the head (7 by 7) and the thin leg (5 by 5, at least 11 of 25), so that less
    // background falls inside them.
    EXPECT_GT(ShareNear(img, *cam, body->position(), 4, look.body), 0.5f) << "torso of " << i;
    // Off the eyes: the lower half of the face.
    EXPECT_GT(ShareNear(img, *cam, head->position() + Vector3(0, -0.08f, 0), 3, look.head), 0.5f) << "head of " << i;
    EXPECT_GT(ShareNear(img, *cam, leg->position(), 2, look.legs), 0.4f) << "leg of " << i;
  }
}

TEST_F(HumanoidPictures, RunningCrowdFromTheGameCameraIsFewDrawCalls) {
  Screen::SetSize(540, 960);
  // The grass lies a centimetre under the road. At equal height the two overlapping planes would
  // compete for the same depth and flicker through each other.
  Ground({0, -0.01f, 20}, {80, 1, 120}, kGrass);
  Ground({0, 0, 20}, {8, 1, 120}, kRoad);
  constexpr int kMembers = 60;
  std::vector<GameObject*> crowd;
  for (int i = 0; i < kMembers; ++i) {
    // A sunflower spiral: turning by the golden angle with a radius growing as the square root of
    // the index gives each member about the same ground area. The radius goes from about 0.25 for
    // the first to 2.78 for the last, around z = 4.
    const float r = 0.36f * std::sqrt(static_cast<float>(i) + 0.5f);
    const float a = static_cast<float>(i) * 2.39996323f;
    GameObject* c = BuildHumanoid(nullptr, Skins()[static_cast<size_t>(i) % Skins().size()]);
    c->transform()->SetPosition({r * std::cos(a), 0, 4.0f + r * std::sin(a)});
    c->GetComponent<Animator>()->SetTrigger(kHumanoidRun);
    crowd.push_back(c);
  }
  // Where the game's camera rides: 15 m behind the crowd, 19 m above it, 38 degrees down.
  MakeCamera({0, 19.0f, 4.0f - 15.0f}, Quaternion::Euler(38.0f, 0, 0), Color::FromHex(0x8FD3FF));
  // The Run triggers are only taken once frames are played. Every member must have reached the
  // state before the picture is taken.
  Step(20);
  for (GameObject* c : crowd) EXPECT_TRUE(c->GetComponent<Animator>()->IsInState(kHumanoidRun));
  Image img = Shoot("humanoid_crowd.png");
  // Around the crowd: the skins' torsos and the heads' colour, each plainly there.
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  const Vector3 centre = cam->WorldToScreenPoint({0, 0.5f, 4.0f});
  // Screen y counts from the bottom, so the crowd's centre must lie between 144 and 432 of 960.
  EXPECT_GT(centre.y, 960 * 0.15f);
  EXPECT_LT(centre.y, 960 * 0.45f) << "the crowd sits in the lower part of a portrait screen";
  const int half = 120;
  auto count = [&](Color color) {
    int n = 0;
    for (int y = -half; y <= half; ++y)
      for (int x = -half; x <= half; ++x) {
        const int px = static_cast<int>(centre.x) + x, py = img.height - 1 - static_cast<int>(centre.y) + y;
        if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
        Color p = img.Pixel(px, py);
        float pm = std::max({p.r, p.g, p.b, 1e-3f}), cm = std::max({color.r, color.g, color.b, 1e-3f});
        // Same brightness-free comparison as ShareNear, but stricter: pixels with no channel above
        // 0.3 are left out. Each match adds 1 to the count.
        n += Distance(Color(p.r / pm, p.g / pm, p.b / pm), Color(color.r / cm, color.g / cm, color.b / cm)) < 0.3f &&
             pm > 0.3f;
      }
    return n;
  };
  for (const HumanoidLook& skin : Skins()) EXPECT_GT(count(skin.body), 200) << "torsos of one skin";
  EXPECT_GT(count(HumanoidLook{}.head), 400) << "heads";
  const RenderStats stats = system_->renderer().LastStats();
  EXPECT_LE(stats.drawCalls, 20) << "one instanced call per primitive, whatever the crowd";
  // At least eight shapes per member, 480 in all. Without this lower bound, a crowd that was not
  // drawn would pass the draw call limit as well.
  EXPECT_GE(stats.instances, kMembers * 8);
}

}  // namespace
}  // namespace sw
