#pragma once
// Drives the frame loop. Every mode simulates at one fixed frame time so a seed and the
// same inputs replay the same run; a window draws the latest state between them.
#include <functional>

#include "engine/core/Time.h"

class Application {
 public:
  // The one simulation frame of every mode: one physics step and one round of updates.
  static constexpr float kFrameTime = Time::kFixedStep;
  // One frame with the given unscaled frame time, in seconds.
  static void Step(float unscaledDt);
  // One simulation frame, not drawn; and a draw of the latest state. Step is both.
  static void Simulate(float unscaledDt);
  static void Draw();
  static void RunFrames(int frames, float unscaledDt);
  // Steps until `done` says so or `maxFrames` have run; returns the frames run.
  static long long RunUntil(const std::function<bool()>& done, float unscaledDt, long long maxFrames);
  // Destroys every node, kept ones too, and resets time; the scene registry, the systems'
  // settings and devices stay (between two matches of one run).
  static void Shutdown();
  // Shutdown, then every engine system back to its first state: physics, navigation mesh,
  // animation, input and overlays, sound (device closed), quality level, scene registry.
  // The end of the run and each test's set-up and tear-down call it.
  static void Reset();
  static void Quit() { quit_ = true; }
  static bool QuitRequested() { return quit_; }
  static void ClearQuit() { quit_ = false; }

 private:
  static inline bool quit_ = false;
};
