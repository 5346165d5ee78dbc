// The elevens program: the game in a window, or a whole match played headless.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/app/Application.h"
#include "engine/app/SystemLocale.h"
#include "engine/app/Window.h"
#include "engine/app/WindowMemory.h"
#include "engine/audio/Sound.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "game/bot/HeadlessMatch.h"
#include "engine/uidraw/UiRenderer.h"
#include "game/content/MatchView.h"
#include "game/match/ControlManager.h"
#include "game/content/Teams.h"
#include "game/icon/AppIcon.h"
#include "game/localization/FirstRunLanguage.h"

namespace {
constexpr const char* kVersion = "0.1.0";
using Clock = std::chrono::steady_clock;

struct WindowedOptions {
  bool bot = false;
  std::string screenshot;
  double at = 2.0;
  std::string when;  // or a moment of the match: throwin, halftime, result
  int quality = -1;
  long long benchmarkFrames = 0;
  int width = 1280, height = 720;
  bool sizeGiven = false;  // --width or --height: the remembered size is not used
};

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Whether the named moment of the match is on screen now.
bool MomentReached(const std::string& when, const ControlManager* cm, const Node* ball) {
  if (!cm) return false;
  if (when == "halftime") return cm->HalftimeObj && cm->HalftimeObj->ActiveInHierarchy();
  if (when == "result") return cm->ResultPAge && cm->ResultPAge->ActiveInHierarchy();
  if (when == "throwin") return ball && ball->Parent() && ball->Parent()->name == "Hand";
  return false;
}

// Steps the match at 1/60 s until the given game time (or moment), then writes that frame.
int TakeScreenshot(const WindowedOptions& w, double matchStart, MatchView& view) {
  constexpr float kDt = 1.0f / 60.0f;
  // A moment is looked for for up to 20 minutes of game time.
  const double until = w.when.empty() ? w.at : 1200.0;
  const long long limit = static_cast<long long>(until * 60.0 * 2.0) + 600;
  long long frames = 0;
  // Only the captured frame is drawn; the game plays the same either way.
  view.SetDrawing(false);
  Node* cmNode = Node::Find("ControlManager");
  const ControlManager* cm = cmNode ? cmNode->GetComponent<ControlManager>() : nullptr;
  const Node* ball = Node::Find("Ball");
  for (;;) {
    const bool due = w.when.empty() ? Time::Now() - matchStart + kDt + 1e-6 >= w.at : MomentReached(w.when, cm, ball);
    const bool last = due || frames + 1 >= limit;
    view.SetDrawing(last);
    Application::Step(kDt);
    ++frames;
    if (last || Application::QuitRequested()) break;
  }
  std::vector<unsigned char> rgba;
  int width = 0, height = 0;
  if (!Window::ReadPixels(rgba, width, height) || !WritePng(w.screenshot, rgba, width, height)) {
    std::cerr << "elevens: could not write the screenshot to " << w.screenshot << "\n";
    return 1;
  }
  Window::Present();
  std::printf("screenshot %s: %dx%d at %.2f s of game time (%lld frames)\n", w.screenshot.c_str(), width, height,
              Time::Now() - matchStart, frames);
  return 0;
}

// Renders frames as fast as they come and reports the rate (median of blocks of 60).
void Benchmark(long long frames, double firstFrameSeconds) {
  std::vector<double> rates;
  auto block = Clock::now();
  long long inBlock = 0;
  const auto start = Clock::now();
  for (long long i = 0; i < frames && !Application::QuitRequested(); ++i) {
    Application::Step(1.0f / 60.0f);
    Window::Present();
    if (++inBlock == 60) {
      rates.push_back(60.0 / Seconds(block));
      block = Clock::now();
      inBlock = 0;
    }
  }
  const double total = Seconds(start);
  std::sort(rates.begin(), rates.end());
  const double median = rates.empty() ? static_cast<double>(frames) / total : rates[rates.size() / 2];
  const Renderer::Stats st = Renderer::LastFrame();
  std::printf("quality %d, %dx%d: median %.1f fps (%lld frames in %.2f s), first frame %.3f s, %d draws, %d instances\n",
              Renderer::ActiveQuality(), Window::PixelWidth(), Window::PixelHeight(), median, frames, total,
              firstFrameSeconds, st.draws, st.instances);
}

int RunWindowed(const MatchOptions& match, const WindowedOptions& w, Clock::time_point launched) {
  const bool offline = !w.screenshot.empty() || w.benchmarkFrames > 0;
  WindowSettings ws;
  ws.width = w.width;
  ws.height = w.height;
  ws.hidden = !w.screenshot.empty();
  ws.vsync = !offline;
  // A person's window comes back where it was; captures keep their fixed size.
  if (!offline) window_memory::Restore(ws, w.sizeGiven);
  if (!Window::Open(ws)) return 2;
  Window::SetIcon(app_icon::Draw(64), 64);
  if (!Renderer::Init()) {
    std::cerr << "elevens: the renderer could not start (see the log)\n";
    Window::Close();
    return 2;
  }
  Renderer::ForceQuality(w.quality);
  ui::InstallOnWindow();  // the display over the pitch, and mouse, touch, keys and pad
  // Sound only for the game a person plays; captures stay silent and repeatable.
  if (!offline && !Sound::Init(Sound::Backend::Mixer)) Log::Debug("No sound device: playing silently");
  int rc = 0;
  {
    auto view = std::make_unique<MatchView>();
    Application::Shutdown();
    AnimationSystem::SetPosesNeeded(true);
    MatchOptions o = match;
    if (!offline) first_run::ChooseLanguage(system_locale::PreferredLanguages());
    StartMatch(o, w.bot || offline);
    const double matchStart = Time::Now();
    if (!w.screenshot.empty()) {
      rc = TakeScreenshot(w, matchStart, *view);
    } else {
      Application::Step(1.0f / 60.0f);
      Window::Present();
      const double first = Seconds(launched);
      Log::Debug("First frame after " + std::to_string(first) + " s");
      if (w.benchmarkFrames > 0)
        Benchmark(w.benchmarkFrames, first);
      else
        Window::RunLoop();
    }
    Application::Shutdown();
  }
  if (!offline) window_memory::Remember(Window::Place());
  Renderer::Shutdown();
  Window::Close();
  Sound::Shutdown();
  return rc;
}
}  // namespace

int main(int argc, char** argv) {
  const auto launched = Clock::now();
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
  app.add_option("--frame-time", match.frameTime, "Headless: seconds per frame")->check(CLI::Range(0.001f, 0.1f));
  app.add_flag("--skip", match.pressSkip, "The bot skips the cinematic views");
  app.add_flag("--trace", match.trace, "Headless: print the match's events as they happen");
  app.add_option("--report", reportPath, "Headless: write the match report as JSON to this file");
  app.add_flag("--bot", windowed.bot, "Window: let the bot play your team (to watch a match)");
  app.add_option("--screenshot", windowed.screenshot,
                 "Play the seeded match with the bot in an off-screen window and write the frame at --at as PNG");
  app.add_option("--when", windowed.when, "Screenshot: at a moment of the match instead: throwin, halftime, result")
      ->check(CLI::IsMember({"throwin", "halftime", "result"}));
  app.add_option("--at", windowed.at, "Screenshot: seconds of game time into the match")->check(CLI::Range(0.0, 7200.0));
  app.add_option("--quality", windowed.quality, "Window: graphics quality 0 low, 1 medium, 2 high (default: saved)")
      ->check(CLI::Range(0, 2));
  app.add_option("--benchmark-frames", windowed.benchmarkFrames,
                 "Window: render this many frames as fast as possible with the bot, print the frame rate, quit")
      ->check(CLI::PositiveNumber);
  app.add_option("--width", windowed.width, "Window width")->check(CLI::Range(64, 8192));
  app.add_option("--height", windowed.height, "Window height")->check(CLI::Range(64, 8192));

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (match.teamA == match.teamB) {
    std::cerr << "elevens: --team-a and --team-b must be different teams\n";
    return 2;
  }

  Log::SetEcho(std::getenv("ELEVENS_LOG") != nullptr);
  Log::StartRunLog(Log::DefaultStateFolder());
  Prefs::Open(configDir.empty() ? Prefs::DefaultFolder() : configDir);

  windowed.sizeGiven = app.count("--width") + app.count("--height") > 0;
  if (!headless) return RunWindowed(match, windowed, launched);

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
