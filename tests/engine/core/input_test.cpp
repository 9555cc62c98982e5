/*
 * Each test stages pointer or key changes on a ScriptedInput, then calls Input::Sample to advance
 * one frame and checks the down, held and up states. The source is static and the script lives on
 * the stack, so it is set back to null before the test returns.
 */
#include <gtest/gtest.h>

#include "engine/core/input.h"

namespace sw {
namespace {

TEST(InputTest, ScriptedPointerPressDragRelease) {
  ScriptedInput script;
  Input::SetSource(&script);
  script.Press({100, 200});
  Input::Sample();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  script.MoveTo({120, 200});
  Input::Sample();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vector2{120, 200}));
  script.Release();
  Input::Sample();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // Nothing new is staged here, which shows that the up edge lasts one frame.
  Input::Sample();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  Input::SetSource(nullptr);
}

TEST(InputTest, KeyIsDownForOneFrame) {
  ScriptedInput script;
  Input::SetSource(&script);
  script.PressKey(Key::F11);
  Input::Sample();
  EXPECT_TRUE(Input::GetKeyDown(Key::F11));
  // PressKey needs no matching release: the second sample turns the key up by itself.
  Input::Sample();
  EXPECT_FALSE(Input::GetKeyDown(Key::F11));
  EXPECT_TRUE(Input::GetKeyUp(Key::F11));
  EXPECT_FALSE(Input::GetKey(Key::F11));
  Input::SetSource(nullptr);
}

}  // namespace
}  // namespace sw
