// The menu without a window: its start (scene built, first frame run), one of its frames
// with the footballers' poses built as for drawing, and the load from its start button
// to the match's first frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/anim/AnimationSystem.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/run/HeadlessMatch.h"
#include "game/frontend/UIManager.h"
#include "game/scenes/GameScenes.h"

namespace {
void UseScratchPrefs() {
  static const std::string dir = (std::filesystem::temp_directory_path() / "elevens-bench-menu-prefs").string();
  Prefs::Open(dir);
  Prefs::SetMemoryOnly(true);
  Prefs::SetInt("FTL", 1);
  Log::SetEcho(false);
}

UIManager* Menu() {
  Node* n = Node::Find("UIManager");
  return n ? n->GetComponent<UIManager>() : nullptr;
}

void BM_MenuStart(benchmark::State& state) {
  UseScratchPrefs();
  AnimationSystem::SetPosesNeeded(true);
  for (auto _ : state) {
    state.PauseTiming();
    Application::Shutdown();
    state.ResumeTiming();
    StartMenu();
    Application::Step(Application::kFrameTime);
    if (!Menu()) state.SkipWithError("no menu");
  }
  Application::Shutdown();
}
BENCHMARK(BM_MenuStart)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
  UseScratchPrefs();
  AnimationSystem::SetPosesNeeded(true);
  Application::Shutdown();
  StartMenu();
  Application::Step(Application::kFrameTime);
  if (UIManager* ui = Menu()) {
    ui->EnterButton();
    ui->Team_FormationSwitcher(1);  // the busiest view: eleven figures on the board
  }
  const double before = Time::Now();
  long long frames = 0;
  for (auto _ : state) {
    Application::Step(Application::kFrameTime);
    ++frames;
  }
  state.counters["animators"] = AnimationSystem::Get().AnimatorCount();
  state.counters["game_s_per_frame"] = frames ? (Time::Now() - before) / static_cast<double>(frames) : 0.0;
  Application::Shutdown();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_MenuToMatchLoad(benchmark::State& state) {
  UseScratchPrefs();
  AnimationSystem::SetPosesNeeded(true);
  for (auto _ : state) {
    state.PauseTiming();
    Application::Shutdown();
    StartMenu();
    Application::Step(Application::kFrameTime);
    UIManager* ui = Menu();
    if (!ui) {
      state.SkipWithError("no menu");
      break;
    }
    state.ResumeTiming();
    ui->Go();
    Application::Step(Application::kFrameTime);  // the load, at the end of this frame
    Application::Step(Application::kFrameTime);  // the match's first frame
    if (Scenes::ActiveIndex() != scenes::kMatch) state.SkipWithError("the match did not load");
  }
  Application::Shutdown();
}
BENCHMARK(BM_MenuToMatchLoad)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
