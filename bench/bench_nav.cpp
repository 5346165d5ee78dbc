// Cost of the navigation service: building the pitch mesh once, and one crowd update of
// 22 agents chasing play around the pitch at 1/60 s (paths, steering, moves on the mesh, node write-back).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "game/scenes/MatchNav.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The match's own mesh settings, with the crowd's steering varied per case.
NavMeshSettings Pitch() { return scenes::MatchNavSettings(); }

void BM_NavMeshBuild(benchmark::State& state) {
  const NavMeshSettings s = Pitch();
  for (auto _ : state) {
    std::unique_ptr<NavMesh> mesh = NavMesh::Build(s);
    benchmark::DoNotOptimize(mesh.get());
  }
  std::string label = std::to_string(NavMesh::Build(s)->PolygonCount());
  label += " polygons";
  state.SetLabel(label);
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

// Play moves every two seconds; each agent heads for a spot within `spread` metres of it,
// so agents close in on each other and avoidance has neighbours to work on.
struct Match {
  std::vector<NavAgent*> agents;
  Vec3 play{0.0f};
  float spread = 30.0f;
  int frame = 0;

  void Retarget(NavAgent* a) {
    a->SetDestination(play + Vec3(Random::Range(-spread, spread), 0.0f, Random::Range(-spread, spread)));
  }
  void Tick() {
    if (++frame % 120 == 0) {
      play = {Random::Range(-50.0f, 50.0f), 0.0f, Random::Range(-90.0f, 90.0f)};
      for (NavAgent* a : agents) Retarget(a);
    }
    for (NavAgent* a : agents)
      if (!a->HasPath()) Retarget(a);
  }
};

// Arguments: avoidance on, separation on, spread of the targets (m).
void BM_CrowdUpdate22(benchmark::State& state) {
  Application::Shutdown();
  Random::Seed(7);
  NavMeshSettings s = Pitch();
  s.crowd.avoidance = state.range(0) != 0;
  s.crowd.separation = state.range(1) != 0;
  if (!Navigation::Build(s)) {
    state.SkipWithError("navigation mesh build failed");
    return;
  }
  Match m;
  m.spread = static_cast<float>(state.range(2));
  for (int i = 0; i < 22; ++i) {
    std::string name = "p";
    name += std::to_string(i);  // (not "p" + ...: GCC 12's -Wrestrict misfires on it at -O3)
    Node* n = Node::Create(name);
    n->SetPosition({Random::Range(-30.0f, 30.0f), 0.0f, Random::Range(-40.0f, 40.0f)});
    NavAgent* a = n->AddComponent<NavAgent>();
    a->SetSpeed(Random::Range(5.0f, 7.0f));
    a->stoppingDistance = 0.5f;
    m.agents.push_back(a);
    m.Retarget(a);
  }
  Navigation& nav = Navigation::Get();
  for (int i = 0; i < 120; ++i) {  // past the first path requests
    m.Tick();
    nav.AfterUpdate(kDt);
  }
  for (auto _ : state) {
    m.Tick();
    nav.AfterUpdate(kDt);
  }
  state.counters["agents"] = static_cast<double>(nav.AgentCount());
  Application::Shutdown();
  Navigation::Clear();
}
BENCHMARK(BM_CrowdUpdate22)
    ->ArgNames({"avoid", "separate", "spread"})
    ->Args({1, 1, 30})  // the match's
    ->Args({1, 1, 12})  // everyone bunched round the ball
    ->Args({0, 0, 30})  // paths and moves alone: no steering around others
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
