/*
 * Forwards frame work to the World singleton; the run loops share one static quit flag, tested
 * before each step.
 */
#include "engine/app/Application.h"

#include "engine/core/World.h"

void Application::Step(float unscaledDt) { World::Get().Frame(unscaledDt); }
void Application::Simulate(float unscaledDt) { World::Get().Simulate(unscaledDt); }
void Application::Draw() { World::Get().Draw(); }

void Application::RunFrames(int frames, float unscaledDt) {
  for (int i = 0; i < frames && !quit_; ++i) Step(unscaledDt);
}

long long Application::RunUntil(const std::function<bool()>& done, float unscaledDt, long long maxFrames) {
  long long n = 0;
  // The condition is tested before stepping, so one that already holds returns 0.
  while (n < maxFrames && !quit_ && !done()) {
    Step(unscaledDt);
    ++n;
  }
  return n;
}

void Application::Shutdown() {
  World::Get().Shutdown();
  // Cleared so that later run loops can step again.
  quit_ = false;
}

void Application::Reset() {
  World::Get().Reset();
  quit_ = false;
}
