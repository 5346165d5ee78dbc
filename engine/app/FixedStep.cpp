/*
 * Accumulates real time and pays it out in whole steps, up to a cap per call.
 */
#include "engine/app/FixedStep.h"

#include <algorithm>

FixedStep::FixedStep(double step, int maxPerAdvance) : step_(step > 0.0 ? step : 0.02), maxPerAdvance_(std::max(1, maxPerAdvance)) {}

int FixedStep::Advance(double realSeconds) {
  if (realSeconds > 0.0) accumulated_ += realSeconds;
  // A hair of slack: 0.02 s measured as 0.0199999 must still give its frame.
  constexpr double kSlack = 1e-9;
  int due = 0;
  while (accumulated_ + kSlack >= step_ && due < maxPerAdvance_) {
    accumulated_ -= step_;
    ++due;
  }
  // A whole step still due means the cap was hit: 0.5 s at step 0.02 and cap 10 drops 0.3 s.
  if (accumulated_ + kSlack >= step_) {
    dropped_ += accumulated_;
    accumulated_ = 0.0;
  }
  accumulated_ = std::max(0.0, accumulated_);
  return due;
}
