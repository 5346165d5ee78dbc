// A whole headless match, and one frame of open play in the real match scene.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/nav/Navigation.h"
#include "game/run/HeadlessMatch.h"
#include "game/match/ControlManager.h"

namespace {
void UseScratchPrefs() {
  static const std::string dir = (std::filesystem::temp_directory_path() / "elevens-bench-prefs").string();
  Prefs::Open(dir);
  Log::SetEcho(false);
}

void BM_WholeMatch(benchmark::State& state) {
  UseScratchPrefs();
  double gameSeconds = 0, frames = 0;
  unsigned long long seed = 1;
  for (auto _ : state) {
    MatchOptions o;
    o.seed = seed++;
    const MatchReport r = PlayHeadlessMatch(o);
    gameSeconds = r.gameSeconds;
    frames = static_cast<double>(r.frames);
    if (!r.finished) state.SkipWithError("the match did not finish");
  }
  state.counters["game_s"] = gameSeconds;
  state.counters["frames"] = frames;
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenPlayFrame(benchmark::State& state) {
  UseScratchPrefs();
  Application::Shutdown();
  AnimationSystem::SetPosesNeeded(false);
  MatchOptions o;
  o.seed = 3;
  StartMatch(o);
  const ControlManager* cm = Node::Find("ControlManager")->GetComponent<ControlManager>();
  // Play on to a running clock, then time frames while it runs.
  Application::RunUntil([&] { return cm->updateTime && Time::Now() > 20.0; }, 0.02f, 5000);
  for (auto _ : state) Application::Step(0.02f);
  Application::Shutdown();
  AnimationSystem::SetPosesNeeded(true);
}
BENCHMARK(BM_OpenPlayFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// From nothing to the first simulated frame of a match, the navigation mesh included (a
// fresh process also makes its sounds and HUD pictures once: see elevens --headless --frames 1).
void BM_StartMatch(benchmark::State& state) {
  UseScratchPrefs();
  MatchOptions o;
  o.seed = 1;
  for (auto _ : state) {
    Application::Shutdown();
    Navigation::Clear();
    StartMatch(o);
    Application::Step(0.02f);
  }
  Application::Shutdown();
}
BENCHMARK(BM_StartMatch)->Unit(benchmark::kMillisecond)->Iterations(20);
}  // namespace

BENCHMARK_MAIN();
