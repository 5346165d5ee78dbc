// Cost of the navigation service: building the pitch mesh once, and one crowd update of
// 22 agents chasing play around the pitch at 1/60 s (sync, Detour step, node write-back).
#include <DetourCrowd.h>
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
constexpr unsigned char kAllFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

// The match's own mesh settings, with the crowd's quality and flags varied per case.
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

// Arguments: avoidance quality (0 low .. 3 high), update flags, spread of the targets (m).
void BM_CrowdUpdate22(benchmark::State& state) {
  Application::Shutdown();
  Random::Seed(7);
  NavMeshSettings s = Pitch();
  s.crowd.avoidance = static_cast<AvoidanceQuality>(state.range(0));
  s.crowd.updateFlags = static_cast<unsigned char>(state.range(1));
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
constexpr unsigned char kDefaultFlags = CrowdSettings{}.updateFlags;  // all but OPTIMIZE_VIS
BENCHMARK(BM_CrowdUpdate22)
    ->ArgNames({"quality", "flags", "spread"})
    ->Args({0, kAllFlags, 30})
    ->Args({1, kAllFlags, 30})
    ->Args({2, kAllFlags, 30})
    ->Args({3, kAllFlags, 30})
    ->Args({2, kDefaultFlags, 30})  // the engine's default
    ->Args({2, kDefaultFlags, 12})  // everyone bunched round the ball
    ->Args({0, 0, 30})              // bookkeeping alone: no steering at all
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
