// World labels with a UICameraFollower turn the way the main camera looks.
#include "game/camera/ui_camera_follower.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "tests/support/engine_fixture.h"

namespace {

using sw::Quaternion;
using sw::Vector3;

// Both vectors are normalised first, so only direction counts and length does not. A dot product
// above 0.9999 allows an angle of about 0.8 degrees, which absorbs rounding in the quaternion
// maths.
void ExpectSameDirection(Vector3 a, Vector3 b, const char* what) {
  EXPECT_GT(Vector3::Dot(a.normalized(), b.normalized()), 0.9999f)
      << what << ": " << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

class UICameraFollowerTest : public sw::test::EngineTest {
 protected:
  static sw::Camera* MakeCamera(Quaternion rotation) {
    sw::GameObject* go = sw::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPositionAndRotation({15.0f, 19.0f, 0.0f}, rotation);
    return go->AddComponent<sw::Camera>();
  }
  static UICameraFollower* MakeLabel(Vector3 position) {
    sw::GameObject* go = sw::GameObject::Create("Label");
    // The starting yaw of 45 and roll of 20 match none of the cameras used here, so a label that
    // never turned would fail the forward check, and one that kept its roll would fail the up
    // check.
    go->transform()->SetPositionAndRotation(position, Quaternion::Euler(0.0f, 45.0f, 20.0f));
    return go->AddComponent<UICameraFollower>();
  }
};

TEST_F(UICameraFollowerTest, FacesTheWayTheCameraLooksWithTheCameraUpAndFollowsItsTurns) {
  sw::Camera* cam = MakeCamera(Quaternion::Euler(38.0f, 270.0f, 0.0f));
  UICameraFollower* label = MakeLabel({-4.0f, 2.2f, 3.0f});
  // The camera is already cached before the first Step, so the lookup happens while the component
  // is being added.
  EXPECT_EQ(label->CachedCamera(), cam);
  const Vector3 place = label->transform()->position();
  Step();
  ExpectSameDirection(label->transform()->forward(), cam->transform()->forward(), "forward");
  ExpectSameDirection(label->transform()->up(), cam->transform()->up(), "up");
  EXPECT_EQ(label->transform()->position(), place) << "it only turns";

  // Only the yaw changes, from 270 to 0. A follower that copied the rotation once and then stopped
  // would still point the old way after the next Step.
  cam->transform()->SetRotation(Quaternion::Euler(38.0f, 0.0f, 0.0f));  // after a right bend
  Step();
  ExpectSameDirection(label->transform()->forward(), cam->transform()->forward(), "forward after the turn");
  ExpectSameDirection(label->transform()->up(), cam->transform()->up(), "up after the turn");
}

TEST_F(UICameraFollowerTest, ALabelMadeBeforeTheCameraTurnsOnceThereIsOne) {
  UICameraFollower* label = MakeLabel({0.0f, 2.0f, 0.0f});
  EXPECT_EQ(label->CachedCamera(), nullptr);
  const Quaternion before = label->transform()->rotation();
  Step();
  EXPECT_EQ(label->transform()->rotation(), before) << "no camera: nothing to face";
  sw::Camera* cam = MakeCamera(Quaternion::Euler(30.0f, 90.0f, 0.0f));
  Step();
  // The cache was null when the label was made, so the follower has to look for a camera again
  // during a later frame.
  EXPECT_EQ(label->CachedCamera(), cam);
  ExpectSameDirection(label->transform()->forward(), cam->transform()->forward(), "forward");
}

}  // namespace
