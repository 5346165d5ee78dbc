// One animation update of a match: 22 footballer skeletons (clips, blends and the head
// look-at) and 22 ball holders dribbling.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/content/DribbleController.h"
#include "game/content/FootballerController.h"
#include "game/scenes/FootballerBuilder.h"

namespace {

struct Match {
  std::vector<Animator*> characters;
  std::vector<Animator*> holders;
  Node* ball = nullptr;
};

Match Build() {
  Application::Shutdown();
  Log::SetEcho(false);
  Match m;
  Scenes::BuildNow([&m](Scene& s) {
    m.ball = s.CreateNode("Ball");
    m.ball->SetPosition({0, 0.11f, 0});
    for (int i = 0; i < 22; ++i) {
      const Vec3 at{static_cast<float>(i % 6) * 8.0f - 20.0f, 0, static_cast<float>(i / 6) * 12.0f - 18.0f};
      const scenes::FootballerNodes f = scenes::BuildFootballerNodes(s, "Player" + std::to_string(i), at, 1);
      f.root->SetEulerAngles({0, static_cast<float>(i) * 37.0f, 0});
      Node* holder = f.holder;
      s.CreateNode("HeldBall", holder);
      Node* model = f.model;
      FootballerController::Settings settings;
      settings.goalkeeper = i == 0 || i == 11;
      m.characters.push_back(model->AddComponent<Animator>(std::make_unique<FootballerController>(settings)));
      m.holders.push_back(holder->AddComponent<Animator>(std::make_unique<DribbleController>()));
    }
  });
  // A match mix: standing, jogging, running, sprinting, and a few strikes under way.
  const float speeds[] = {0.0f, 4.0f, 9.0f, 16.0f};
  for (size_t i = 0; i < m.characters.size(); ++i) {
    m.characters[i]->SetFloat("MovementSpeed", speeds[i % 4]);
    m.holders[i]->SetInteger("speed", static_cast<int>(speeds[i % 4]));
  }
  Application::RunFrames(30, 1.0f / 60.0f);
  m.characters[3]->Play("kick");
  m.characters[8]->Play("SoccerPass");
  m.characters[15]->Play("throwin");
  return m;
}

// One frame's animation work; `lookAt` adds the look-at pass, `matrices` what a renderer
// would fetch afterwards.
void Update(benchmark::State& state, bool lookAt, bool matrices) {
  Match m = Build();
  AnimationSystem& system = AnimationSystem::Get();
  const Vec3 ballPosition = m.ball->Position();
  for (auto _ : state) {
    system.Animate(1.0f / 60.0f);
    // What the game's head script does in the look-at pass.
    if (lookAt)
      for (Animator* a : m.characters) {
        a->SetLookAtWeight(1.0f);
        a->SetLookAtPosition(ballPosition);
      }
    system.AfterLookAtPass();
    if (matrices)
      for (Animator* a : m.characters) benchmark::DoNotOptimize(a->ModelMatrices().data());
    benchmark::ClobberMemory();
  }
  state.counters["animators"] = static_cast<double>(system.AnimatorCount());
  Application::Shutdown();
}

// The figure that counts toward the frame: clips, blends, dribbles and the look-at.
void BM_AnimationUpdate(benchmark::State& state) { Update(state, true, false); }
// Its parts: without the look-at, and with every skeleton's matrices built for drawing.
void BM_AnimationClipsOnly(benchmark::State& state) { Update(state, false, false); }
void BM_AnimationUpdateWithMatrices(benchmark::State& state) { Update(state, true, true); }
BENCHMARK(BM_AnimationUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimationClipsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimationUpdateWithMatrices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
