// A drawn frame of the match lies between the last two simulation frames by the share of
// the step that has passed: the ball, the footballers and the camera at 0, halfway and 1.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/app/Application.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/run/HeadlessMatch.h"
#include "game/content/MatchView.h"
#include "tests/support/GlWindow.h"
#include "tests/support/TestSupport.h"

namespace {
// Plays a match up to a frame in which the ball rolls, then draws that same moment at several
// shares of the step and compares the drawn ball with its two simulated positions. One hidden
// window serves the whole suite, and its outcome in opened_ decides whether tests run or are
// skipped. The simulation stands still while the pictures are taken.
class Interpolation : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (!opened_) GTEST_SKIP() << "no display with GL 3.3 (the suite runs under xvfb-run)";
  }
  static void SetUpTestSuite() { opened_ = OpenHiddenGlWindow(320, 180); }
  static void TearDownTestSuite() {
    if (!opened_) return;
    // The renderer goes first, while the window and its GL context still exist.
    Renderer::Shutdown();
    Window::Close();
    opened_ = false;
  }
  static inline bool opened_ = false;
};

TEST_F(Interpolation, ADrawnFrameLiesBetweenTheLastTwoSimulationFrames) {
  auto view = std::make_unique<MatchView>();
  AnimationSystem::SetPosesNeeded(true);
  {
    MatchOptions o;
    o.seed = 11;
    o.pressSkip = true;
    MatchRun run(o, true);
    Node* ball = Node::Find("Ball");
    ASSERT_NE(ball, nullptr);
    // On to open play: a frame in which the ball rolls.
    Vec3 before{0.0f}, after{0.0f};
    bool rolling = false;
    for (int i = 0; i < 4000 && !rolling; ++i) {
      before = ball->Position();
      ASSERT_TRUE(run.Advance());
      after = ball->Position();
      const float step = glm::distance(before, after);
      // The step must be far larger than the 1e-3 tolerance, or all three shares would look alike;
      // the upper bound leaves out jumps. The loop stops at once, so before and after remain the
      // last two frames.
      rolling = step > 0.2f && step < 2.0f;
    }
    ASSERT_TRUE(rolling) << "the ball never rolled";

    auto drawAt = [&](float f) {
      Time::SetDrawFraction(f);
      Application::Draw();
      return std::pair{view->DrawnBall(), view->PictureKey()};
    };
    const auto [at0, key0] = drawAt(0.0f);
    const auto [atHalf, keyHalf] = drawAt(0.5f);
    const auto [at1, key1] = drawAt(1.0f);
    EXPECT_LT(glm::distance(at0, before), 1e-3f) << "0: the frame before the last";
    EXPECT_LT(glm::distance(at1, after), 1e-3f) << "1: the last frame";
    EXPECT_LT(glm::distance(atHalf, glm::mix(before, after, 0.5f)), 1e-3f) << "halfway between";
    EXPECT_NE(key0, keyHalf) << "the picture moves on between two simulation frames";
    EXPECT_NE(keyHalf, key1);
    // Drawn again after share 1, this shows that drawing itself moves nothing on.
    EXPECT_EQ(drawAt(0.5f).second, keyHalf) << "the same share draws the same picture";
    // The share is global, so it is put back for whatever draws next.
    Time::SetDrawFraction(1.0f);
  }
  Application::Shutdown();
}
}  // namespace
