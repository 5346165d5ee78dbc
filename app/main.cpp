// The elevens program: parses the options and starts the mode they ask for.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Prefs.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/WebDownload.h"
#include "game/bot/WindowedMatch.h"
#include "game/content/Teams.h"
#include "game/frontend/MenuViews.h"
#include "game/model/Difficulty.h"
#include "game/services/ServiceSettings.h"

int main(int argc, char** argv) {
  const auto launched = std::chrono::steady_clock::now();
  ProgramOptions options;
  if (const int rc = ParseOptions(argc, argv, options, std::cout, std::cerr); rc >= 0) return rc;
  Log::SetEcho(std::getenv("ELEVENS_LOG") != nullptr);
  Log::StartRunLog(Log::DefaultStateFolder());
  Prefs::Open(options.configDir.empty() ? Prefs::DefaultFolder() : options.configDir);
  const WindowedOptions& windowed = options.program.windowed;
  if (!windowed.screenshot.empty()) {
    // Pictures never change a player's settings.
    Prefs::SetMemoryOnly(true);
    if (windowed.lang >= 0) Prefs::SetInt("Lang", windowed.lang);
    if (windowed.menu) Prefs::SetInt("FTL", 1);  // the view asked for, not the first-run panel
  }
  {
    auto local = std::make_unique<LocalGameServices>(options.dataDir);  // empty: the default folder
    if (!windowed.screenshot.empty()) local->SetMemoryOnly(true);  // pictures store no profile either
    if (options.renameProfile) local->SetProfileName(options.profileName);
    if (options.setProfilePicture) local->SetPictureUrl(options.profilePicture);
    services::SetGames(std::move(local));
  }
  service_settings::SetAdsOffForRun(options.adsOff);
  const int rc = RunMatchProgram(options.program, launched);
  // Picture downloads were cancelled with their widgets; let their threads see it.
  web::WaitIdleFor(3000);
  platform::ProgramEnded(rc);
  return rc;
}
