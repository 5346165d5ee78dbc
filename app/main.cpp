// The elevens program: the game, or a headless run of its scenes.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/scenes/GameScenes.h"

namespace {
constexpr const char* kVersion = "0.1.0";

int RunHeadless(int scene, long long frames, float dt) {
  scenes::RegisterAll();
  Scenes::LoadNow(scene);
  for (long long i = 0; i < frames && !Application::QuitRequested(); ++i) Application::Step(dt);
  std::printf("Ran scene %d for %lld frames of %.4f s\n", scene, frames, static_cast<double>(dt));
  Application::Shutdown();
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Elevens: an 11-a-side football match against the computer."};
  app.set_version_flag("--version", std::string("elevens ") + kVersion);

  std::string configDir;
  bool headless = false;
  long long frames = 600;
  float frameTime = 0.02f;
  int scene = scenes::kMenu;
  unsigned long long seed = 1;
  app.add_option("--config-dir", configDir,
                 "Folder for saved preferences (default: $ELEVENS_CONFIG_DIR, else $XDG_CONFIG_HOME/elevens)");
  app.add_flag("--headless", headless, "Run without a window, GPU or sound device");
  app.add_option("--frames", frames, "Frames to run in headless mode")->check(CLI::PositiveNumber);
  app.add_option("--frame-time", frameTime, "Seconds per headless frame")->check(CLI::Range(0.001f, 0.1f));
  app.add_option("--scene", scene, "Build index to start with: 0 menu, 1 match")->check(CLI::Range(0, 1));
  app.add_option("--seed", seed, "Seed of the game's random numbers");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }

  Prefs::Open(configDir.empty() ? Prefs::DefaultFolder() : configDir);
  Random::Seed(seed);

  if (!headless) {
    // The windowed game arrives with the renderer; until then say so plainly.
    std::cerr << "elevens: the windowed game is not available in this build yet; "
                 "run with --headless to simulate the scenes.\n";
    return 2;
  }
  return RunHeadless(scene, frames, frameTime);
}
