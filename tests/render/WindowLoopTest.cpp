// The window's frame loop: a faster game clock runs that many more fixed steps for each
// drawn frame, and the drawing rate stays what it was.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/Application.h"
#include "engine/render/Window.h"

namespace {
struct Loop {
  double stepsPerDraw = 0.0;
  double drawsPerSecond = 0.0;
};

// `drawn` frames at 20 a second with the given speed, in a small hidden window.
Loop RunAtSpeed(int speed, int drawn) {
  WindowSettings ws;
  ws.width = 64;
  ws.height = 64;
  ws.hidden = true;
  ws.vsync = false;
  ws.drawRate = 20;
  ws.simulationSpeed = speed;
  if (!Window::Open(ws)) return {};
  int left = drawn;
  const Window::LoopStats s = Window::RunLoop(Application::kFrameTime, [] { return true; }, [&] { return --left > 0; });
  Window::Close();
  return {static_cast<double>(s.simulated) / static_cast<double>(s.drawn), static_cast<double>(s.drawn) / s.seconds};
}

TEST(WindowLoop, AFasterClockRunsMoreStepsPerDrawnFrame) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the suite runs under xvfb-run)";
  const Loop real = RunAtSpeed(1, 20), fast = RunAtSpeed(6, 20);
  ASSERT_GT(real.stepsPerDraw, 0.0) << "no window";
  // 50 steps a second drawn 20 times a second: 2.5 per drawn frame, or more when drawing
  // falls behind; six times as many at six times the speed.
  EXPECT_GE(real.stepsPerDraw, 2.0);
  EXPECT_GE(fast.stepsPerDraw, 4.0 * real.stepsPerDraw);
  EXPECT_LE(fast.drawsPerSecond, 25.0) << "the drawing rate does not follow the game's clock";
}
}  // namespace
