/*
 * Advances the clocks once per frame; the scale slows or stops game time but not the unscaled
 * clock.
 */
#include "engine/core/Time.h"

void Time::BeginFrame(float unscaledDt) {
  unscaledDelta_ = unscaledDt;
  delta_ = unscaledDt * scale_;
  now_ += delta_;
  unscaledNow_ += unscaledDt;
  ++frameCount_;
}

void Time::Reset() {
  delta_ = unscaledDelta_ = 0.0f;
  scale_ = 1.0f;
  now_ = unscaledNow_ = 0.0;
  frameCount_ = 0;
  targetFrameRate_ = 0;
  inFixed_ = false;
  drawFraction_ = 1.0f;
}
