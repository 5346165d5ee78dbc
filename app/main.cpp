// The elevens program: the game in a window, or a whole match played headless.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/bot/HeadlessMatch.h"
#include "game/content/Teams.h"

namespace {
constexpr const char* kVersion = "0.1.0";
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Elevens: an 11-a-side football match against the computer."};
  app.set_version_flag("--version", std::string("elevens ") + kVersion);

  std::string configDir, reportPath;
  bool headless = false;
  MatchOptions match;
  app.add_option("--config-dir", configDir,
                 "Folder for saved preferences (default: $ELEVENS_CONFIG_DIR, else $XDG_CONFIG_HOME/elevens)");
  app.add_flag("--headless", headless, "Play a whole match without window, GPU or sound: a bot plays your team");
  app.add_option("--seed", match.seed, "Seed of the match's random numbers");
  app.add_option("--team-a", match.teamA, "Your team, 0 to 10")->check(CLI::Range(0, teams::kCount - 1));
  app.add_option("--team-b", match.teamB, "The computer's team, 0 to 10")->check(CLI::Range(0, teams::kCount - 1));
  app.add_option("--formation", match.formation, "Your formation: 0 442, 1 325, 2 433, 3 352, 4 424")
      ->check(CLI::Range(0, 4));
  app.add_option("--frames", match.maxFrames, "Headless: stop after this many frames")->check(CLI::PositiveNumber);
  app.add_option("--frame-time", match.frameTime, "Headless: seconds per frame")->check(CLI::Range(0.001f, 0.1f));
  app.add_flag("--skip", match.pressSkip, "Headless: the bot skips the cinematic views");
  app.add_flag("--trace", match.trace, "Headless: print the match's events as they happen");
  app.add_option("--report", reportPath, "Headless: write the match report as JSON to this file");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (match.teamA == match.teamB) {
    std::cerr << "elevens: --team-a and --team-b must be different teams\n";
    return 2;
  }

  Prefs::Open(configDir.empty() ? Prefs::DefaultFolder() : configDir);

  if (!headless) {
    // The windowed game arrives with the renderer; until then say so plainly.
    std::cerr << "elevens: the windowed game is not available in this build yet; "
                 "run with --headless to play a match without a window.\n";
    return 2;
  }
  Log::SetEcho(std::getenv("ELEVENS_LOG") != nullptr);
  const MatchReport report = PlayHeadlessMatch(match);
  std::printf("%s\n", report.Summary().c_str());
  if (!reportPath.empty()) {
    std::ofstream out(reportPath);
    out << report.ToJson();
    if (!out) {
      std::cerr << "elevens: could not write the report to " << reportPath << "\n";
      return 1;
    }
  }
  return report.finished || match.maxFrames > 0 ? 0 : 3;
}
