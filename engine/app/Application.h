#pragma once
// Drives the frame loop. Headless runs step with a fixed frame time so a seed replays
// the same run; the windowed driver calls Step with the measured frame time.
#include <functional>

class Application {
 public:
  // One frame with the given unscaled frame time, in seconds.
  static void Step(float unscaledDt);
  static void RunFrames(int frames, float unscaledDt);
  // Steps until `done` says so or `maxFrames` have run; returns the frames run.
  static long long RunUntil(const std::function<bool()>& done, float unscaledDt, long long maxFrames);
  // Destroys every node, kept ones too, and resets time; the scene registry stays.
  static void Shutdown();
  static void Quit() { quit_ = true; }
  static bool QuitRequested() { return quit_; }
  static void ClearQuit() { quit_ = false; }

 private:
  static inline bool quit_ = false;
};
