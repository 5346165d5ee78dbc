// The elevens program: the game in a window, or a whole match played headless.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/services/LocalGameServices.h"
#include "game/bot/WindowedMatch.h"
#include "game/content/Teams.h"
#include "game/frontend/MenuViews.h"
#include "game/model/Difficulty.h"
#include "game/services/ServiceScreens.h"
#include "game/services/ServiceSettings.h"
#include "engine/services/WebDownload.h"

namespace {
constexpr const char* kVersion = "0.1.0";
}

int main(int argc, char** argv) {
  const auto launched = std::chrono::steady_clock::now();
  CLI::App app{"Elevens: an 11-a-side football match against the computer."};
  app.set_version_flag("--version", std::string("elevens ") + kVersion);
  app.footer(
      "Environment:\n"
      "  ELEVENS_LOG=1        also print the debug log on standard error\n"
      "  ELEVENS_CONFIG_DIR   the preference folder, when --config-dir is not given\n"
      "The debug log of the last five runs is kept in $XDG_STATE_HOME/elevens/\n"
      "(by default ~/.local/state/elevens/elevens.log, then elevens.log.1 to .4).");

  std::string configDir, reportPath;
  bool headless = false;
  MatchOptions match;
  WindowedOptions windowed;
  app.add_option("--config-dir", configDir,
                 "Folder for saved preferences (default: $ELEVENS_CONFIG_DIR, else $XDG_CONFIG_HOME/elevens)");
  app.add_flag("--headless", headless, "Play a whole match without window, GPU or sound: a bot plays your team");
  app.add_option("--seed", match.seed, "Seed of the match's random numbers");
  app.add_option("--team-a", match.teamA, "Your team, 0 to 10")->check(CLI::Range(0, teams::kCount - 1));
  app.add_option("--team-b", match.teamB, "The computer's team, 0 to 10")->check(CLI::Range(0, teams::kCount - 1));
  app.add_option("--formation", match.formation, "Your formation: 0 442, 1 325, 2 433, 3 352, 4 424")
      ->check(CLI::Range(0, 4));
  app.add_option("--frames", match.maxFrames, "Headless: stop after this many frames")->check(CLI::PositiveNumber);
  app.add_flag("--skip", match.pressSkip, "The bot skips the cinematic views");
  std::string level;
  app.add_option("--difficulty", level, "The computer's difficulty for this run: easy, normal or hard (default: saved)")
      ->check(CLI::IsMember({"easy", "normal", "hard"}));
  app.add_flag("--trace", match.trace, "Headless: print the match's events as they happen");
  app.add_option("--report", reportPath, "Write the match report as JSON to this file once the match is over");
  app.add_flag("--bot", windowed.bot, "Window: let the bot play your team (to watch a match)");
  app.add_option("--screenshot", windowed.screenshot,
                 "Play the seeded match with the bot in an off-screen window and write the frame at --at as PNG");
  app.add_option("--when", windowed.when, "Screenshot: at a moment of the match instead: throwin, halftime, result, goal, restart")
      ->check(CLI::IsMember(std::vector<std::string>(std::begin(kMoments), std::end(kMoments))));
  app.add_option("--at", windowed.at, "Screenshot: seconds of game time into the match")->check(CLI::Range(0.0, 7200.0));
  app.add_option("--quality", windowed.quality, "Window: graphics quality 0 low, 1 medium, 2 high (default: saved)")
      ->check(CLI::Range(0, 2));
  app.add_option("--benchmark-frames", windowed.benchmarkFrames,
                 "Window: render this many frames as fast as possible with the bot, print the frame rate, quit")
      ->check(CLI::PositiveNumber);
  std::string dataDir;
  bool adsOff = false;
  app.add_option("--data-dir", dataDir,
                 "Folder for the local profile, leaderboard and achievements (default: $ELEVENS_DATA_DIR, else "
                 "$XDG_DATA_HOME/elevens)");
  app.add_flag("--ads-off", adsOff, "No advertisements in this run (the preference AdsOff = 1 does it for good)");
  std::string profileName, profilePicture;
  app.add_option("--profile-name", profileName, "Rename this computer's local game profile (kept with its records)");
  app.add_option("--profile-picture", profilePicture,
                 "Web address (http or https) of the local profile's picture, shown on the menu; \"\" for none");
  service_screens::RegisterMenuViews();
  std::string views;
  for (const std::string& v : menuviews::Names()) views += (views.empty() ? "" : ", ") + v;
  app.add_option("--menu", windowed.menuView, "Window: open the menu at this view (" + views + ")")
      ->check(CLI::IsMember(menuviews::Names()));
  CLI::Option* langOpt =
      app.add_option("--lang", windowed.lang, "Screenshot: language 0 English, 1 Hindi, 2 Bangla (nothing is stored)")
          ->check(CLI::Range(0, 2));
  app.add_option("--width", windowed.width, "Window width")->check(CLI::Range(64, 8192));
  app.add_option("--height", windowed.height, "Window height")->check(CLI::Range(64, 8192));

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (!level.empty()) match.difficulty = *difficulty::Parse(level);
  if (match.teamA == match.teamB) {
    std::cerr << "elevens: --team-a and --team-b must be different teams\n";
    return 2;
  }

  if (langOpt->count() > 0 && windowed.screenshot.empty()) {
    std::cerr << "elevens: --lang is for --screenshot (a person chooses the language in the menu)\n";
    return 2;
  }

  Log::SetEcho(std::getenv("ELEVENS_LOG") != nullptr);
  Log::StartRunLog(Log::DefaultStateFolder());
  Prefs::Open(configDir.empty() ? Prefs::DefaultFolder() : configDir);
  // A person starts at the menu; the bot, captures of a match and chosen teams go to a match.
  const bool matchChosen = app.count("--team-a") + app.count("--team-b") + app.count("--formation") > 0;
  windowed.menu = !windowed.menuView.empty() ||
                  (!windowed.bot && windowed.screenshot.empty() && windowed.benchmarkFrames == 0 && !matchChosen);
  if (!windowed.screenshot.empty()) {
    // Pictures never change a player's settings.
    Prefs::SetMemoryOnly(true);
    if (windowed.lang >= 0) Prefs::SetInt("Lang", windowed.lang);
    if (windowed.menu) Prefs::SetInt("FTL", 1);  // the view asked for, not the first-run panel
  }
  {
    auto local = std::make_unique<LocalGameServices>(dataDir);  // empty: the default folder
    if (!windowed.screenshot.empty()) local->SetMemoryOnly(true);
    if (app.count("--profile-name") > 0 && !local->SetProfileName(profileName)) {
      std::cerr << "elevens: --profile-name needs at least one printable character\n";
      return 2;
    }
    if (app.count("--profile-picture") > 0) {
      if (!profilePicture.empty() && !web::AllowedUrl(profilePicture)) {
        std::cerr << "elevens: --profile-picture takes an http or https address\n";
        return 2;
      }
      local->SetPictureUrl(profilePicture);
    }
    services::SetGames(std::move(local));
  }
  service_settings::SetAdsOffForRun(adsOff);

  windowed.report = reportPath;
  windowed.sizeGiven = app.count("--width") + app.count("--height") > 0;
  if (!headless) return RunWindowed(match, windowed, launched);
  return RunHeadless(match, reportPath);
}
