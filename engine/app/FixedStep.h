#pragma once
// Turns real time into whole simulation frames: the simulation always advances by the
// same step, however fast or unevenly the display runs.
class FixedStep {
 public:
  // `maxPerAdvance` bounds the frames one call asks for: after a long stall the game
  // slows down instead of running minutes of play in one go.
  explicit FixedStep(double step, int maxPerAdvance = 10);

  // Adds `realSeconds` of elapsed time; returns how many simulation frames are now due.
  int Advance(double realSeconds);
  // The share of a step already elapsed past the last due frame, in [0, 1).
  double Alpha() const { return accumulated_ / step_; }
  // Real seconds until the next frame is due.
  double UntilNext() const { return step_ - accumulated_; }
  double Step() const { return step_; }
  // Real time dropped because a stall asked for more frames than allowed.
  double Dropped() const { return dropped_; }

 private:
  double step_;
  int maxPerAdvance_;
  double accumulated_ = 0.0;
  double dropped_ = 0.0;
};
