#pragma once
// Game time. Delta() is the frame time scaled by Scale(); at a scale of 0 nothing advances.
class Time {
 public:
  // Inside a physics step this is the step length, as the step's code expects.
  static float Delta() { return inFixed_ ? kFixedStep : delta_; }
  static float UnscaledDelta() { return unscaledDelta_; }
  static float Scale() { return scale_; }
  static void SetScale(float s) { scale_ = s < 0.0f ? 0.0f : s; }
  // Seconds of scaled game time since the application started.
  static double Now() { return now_; }
  static double UnscaledNow() { return unscaledNow_; }
  // The physics step, in scaled seconds.
  static constexpr float kFixedStep = 0.02f;
  static float FixedDelta() { return kFixedStep; }
  static long long FrameCount() { return frameCount_; }
  // Requested frame rate of the windowed loop (0: as fast as vsync allows).
  static int TargetFrameRate() { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // Real seconds between the last two drawn frames (the frame-time display); drawing is
  // decoupled from the simulation's fixed frame time.
  static float DrawInterval() { return drawInterval_ > 0.0f ? drawInterval_ : unscaledDelta_; }
  static void SetDrawInterval(float seconds) { drawInterval_ = seconds; }
  // Where a drawn frame stands between the last two simulation frames: 0 on the one before
  // the last, 1 on the last. The window's loop sets it before each drawing; everything else
  // (screenshots, tests, headless) draws the last state as it is.
  static float DrawFraction() { return drawFraction_; }
  static void SetDrawFraction(float f) { drawFraction_ = f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f; }
  // True while the fixed steps of this frame are running.
  static bool InFixedStep() { return inFixed_; }

  // Driven by the application's frame loop only.
  static void BeginFrame(float unscaledDt);
  static void SetInFixedStep(bool v) { inFixed_ = v; }
  static void Reset();

 private:
  static inline float delta_ = 0.0f;
  static inline float unscaledDelta_ = 0.0f;
  static inline float scale_ = 1.0f;
  static inline double now_ = 0.0;
  static inline double unscaledNow_ = 0.0;
  static inline long long frameCount_ = 0;
  static inline int targetFrameRate_ = 0;
  static inline bool inFixed_ = false;
  static inline float drawInterval_ = 0.0f;
  static inline float drawFraction_ = 1.0f;
};
