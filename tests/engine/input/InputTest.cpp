// Named buttons: presses and releases show as edges from the next frame on.
#include "engine/input/Input.h"
#include "tests/support/TestSupport.h"

namespace {
// Checks that Press and Release take effect at the next frame, where an edge shows for that one
// frame while GetButton reports whether the button is still held.
class InputTest : public EngineTest {};

TEST_F(InputTest, PressAndReleaseInOneFrameAreBothSeenNextFrame) {
  Input::Press("Pass");
  Input::Release("Pass");
  EXPECT_FALSE(Input::GetButtonDown("Pass")) << "edges show from the next frame on";
  Frames(1);
  EXPECT_TRUE(Input::GetButtonDown("Pass"));
  EXPECT_TRUE(Input::GetButtonUp("Pass"));
  EXPECT_FALSE(Input::GetButton("Pass"));
  Frames(1);
  EXPECT_FALSE(Input::GetButtonDown("Pass"));
  EXPECT_FALSE(Input::GetButtonUp("Pass"));
}

TEST_F(InputTest, HeldButtonReportsOneDownEdge) {
  Input::Press("Fire3");
  // Pressing a button that is already down must not add a second edge in a later frame.
  Input::Press("Fire3");
  Frames(1);
  EXPECT_TRUE(Input::GetButtonDown("Fire3"));
  Frames(1);
  EXPECT_FALSE(Input::GetButtonDown("Fire3"));
  EXPECT_TRUE(Input::GetButton("Fire3"));
  Input::Release("Fire3");
  Frames(1);
  EXPECT_TRUE(Input::GetButtonUp("Fire3"));
}
}  // namespace
