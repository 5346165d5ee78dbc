// The elevens program: parses the options and starts the mode they ask for.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/Options.h"
#include "engine/app/LeakSuppressions.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Prefs.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/WebDownload.h"
#include "game/run/WindowedMatch.h"
#include "game/content/Teams.h"
#include "game/frontend/MenuViews.h"
#include "game/model/Difficulty.h"
#include "game/services/ServiceSettings.h"

int main(int argc, char** argv) {
  const auto launched = std::chrono::steady_clock::now();
  // Sanitizer builds only: what Mesa leaves at exit stays nameable for the suppressions.
  leak_check::HoldGlDriver();
  ProgramOptions options;
  if (const int rc = ParseOptions(argc, argv, options, std::cout, std::cerr); rc >= 0) return rc;
  Log::SetEcho(std::getenv("ELEVENS_LOG") != nullptr);
  Log::StartRunLog(Log::DefaultStateFolder());
  Prefs::Open(options.configDir.empty() ? Prefs::DefaultFolder() : options.configDir);
  const WindowedOptions& windowed = options.program.windowed;
  // A match the player did not play (the bot's, headless or watched, a replay) stores no
  // result: its report still shows the counters it would have written.
  const bool notPlayed = !PlayerPlays(options.program);
  if (notPlayed) Prefs::SetMemoryOnly(true);
  if (!windowed.screenshot.empty()) {
    // Pictures never change a player's settings.
    Prefs::SetMemoryOnly(true);
    if (windowed.lang >= 0) Prefs::SetInt("Lang", windowed.lang);
  }
  // A picture or a benchmark of a menu view shows that view, not the first-run panel.
  if (windowed.menu && (!windowed.screenshot.empty() || windowed.benchmarkFrames > 0)) Prefs::SetInt("FTL", 1);
  {
    auto local = std::make_unique<LocalGameServices>(options.dataDir);  // empty: the default folder
    if (!windowed.screenshot.empty()) local->SetMemoryOnly(true);  // pictures store no profile either
    if (options.renameProfile) local->SetProfileName(options.profileName);
    if (options.setProfilePicture) local->SetPictureUrl(options.profilePicture);
    // A new name or picture asked for is kept; the match that follows stores no records.
    if (notPlayed) local->SetMemoryOnly(true);
    services::SetGames(std::move(local));
  }
  service_settings::SetAdsOffForRun(options.adsOff);
  const int rc = RunMatchProgram(options.program, launched);
  // Picture downloads were cancelled with their widgets; let their threads see it.
  web::WaitIdleFor(3000);
  platform::ProgramEnded(rc);
  return rc;
}
