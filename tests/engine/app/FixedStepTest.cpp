// The window's clock: real time in, whole simulation frames out.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/FixedStep.h"

namespace {
// Feeds a FixedStep clock with real time intervals and counts the whole 0.02 s frames it reports
// as due. What is left of a step carries over to the next call, and time beyond the frame limit is
// dropped.
struct Display {
  const char* name;
  double interval;  // real seconds between calls
  int calls;
  int simulated;  // frames due over all the calls
};

TEST(FixedStep, AnyDisplayRateGivesTheSameFramesPerSecond) {
  const Display displays[] = {
      {"60 Hz", 1.0 / 60.0, 600, 500},  {"144 Hz", 1.0 / 144.0, 1440, 500}, {"50 Hz", 0.02, 500, 500},
      {"30 Hz", 1.0 / 30.0, 300, 500},  {"exactly the step, read short", 0.0199999999, 500, 500},
  };
  // In each row calls times interval is ten seconds; the last falls 0.00000005 s short and must
  // still give all 500 frames.
  for (const Display& d : displays) {
    SCOPED_TRACE(d.name);
    FixedStep clock(0.02);
    int total = 0, most = 0;
    for (int i = 0; i < d.calls; ++i) {
      const int due = clock.Advance(d.interval);
      total += due;
      most = std::max(most, due);
    }
    EXPECT_EQ(total, d.simulated) << "ten seconds of real time are 500 frames of 0.02 s";
    // At 30 Hz, 0.0333 / 0.02 is 1.67, so one call may give at most 2 frames.
    EXPECT_LE(most, static_cast<int>(std::ceil(d.interval / 0.02)));
    EXPECT_GE(clock.Alpha(), 0.0);
    EXPECT_LT(clock.Alpha(), 1.0);
    EXPECT_NEAR(clock.UntilNext(), 0.02 * (1.0 - clock.Alpha()), 1e-12);
    EXPECT_EQ(clock.Dropped(), 0.0);
  }
}

TEST(FixedStep, AStallRunsAFewFramesAndDropsTheRest) {
  FixedStep clock(0.02, 10);
  EXPECT_EQ(clock.Advance(0.005), 0);
  EXPECT_NEAR(clock.Alpha(), 0.25, 1e-9);
  EXPECT_EQ(clock.Advance(3.0), 10) << "three seconds away: ten frames, not 150 in one go";
  // The 0.005 s already waiting counts too: 3.005 s in, 0.2 s simulated, 2.805 s dropped.
  EXPECT_NEAR(clock.Dropped(), 3.005 - 0.2, 1e-9);
  EXPECT_EQ(clock.Alpha(), 0.0);
  EXPECT_EQ(clock.Advance(0.02), 1) << "then back to one frame per step";
  EXPECT_EQ(clock.Advance(-1.0), 0) << "time never runs backwards";
}
}  // namespace
