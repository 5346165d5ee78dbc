#include "game/run/WindowedMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/app/Application.h"
#include "engine/app/SystemLocale.h"
#include "engine/audio/Sound.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/OutputFile.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputTape.h"
#include "engine/input/PlayerInput.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/render/WindowMemory.h"
#include "engine/uidraw/UiRenderer.h"
#include "game/content/MatchView.h"
#include "game/content/MenuView.h"
#include "game/frontend/MenuViews.h"
#include "game/frontend/UIManager.h"
#include "game/icon/AppIcon.h"
#include "game/localization/FirstRunLanguage.h"
#include "game/match/ControlManager.h"
#include "game/match/GameManager.h"
#include "game/model/MatchLayout.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/MatchFeedback.h"
#include "game/scenes/MatchSceneParts.h"
#include "game/services/ServiceScreens.h"

namespace {
using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Whether the named moment of the match is on screen now.
bool MomentReached(const std::string& moment, const MatchSceneParts* match) {
  if (!match) return false;
  const MatchSceneParts& parts = *match;
  const ControlManager* cm = parts.controls.Get();
  const Node* ball = parts.ball.Get();
  if (!cm) return false;
  // "-near" / "-far": only with the ball on that side of the pitch.
  std::string when = moment;
  for (const char* side : {"-near", "-far"}) {
    const std::string suffix = side;
    if (when.size() > suffix.size() && when.compare(when.size() - suffix.size(), suffix.size(), suffix) == 0) {
      when.resize(when.size() - suffix.size());
      if (!ball || (ball->Position().x < 0.0f) != (suffix == "-near")) return false;
    }
  }
  if (when == "halftime") return cm->HalftimeObj && cm->HalftimeObj->ActiveInHierarchy();
  if (when == "result") return cm->ResultPAge && cm->ResultPAge->ActiveInHierarchy();
  if (when == "throwin") return ball && ball->Parent() && ball->Parent()->name == "Hand";
  if (when == "corner") {
    // The ball placed at a corner flag with its taker beside it.
    if (!ball || ball->Parent() || std::fabs(ball->Position().z) < layout::kCornerBallZ - 0.5f) return false;
    for (const MatchSceneParts::Footballer& footballer : parts.footballers) {
      const Node* f = footballer.root.Get();
      const auto* p = f && f->ActiveInHierarchy() ? f->GetComponent<PlayerScript>() : nullptr;
      if (!p || p->playerstate != PlayerScript::CornerState) continue;
      const Vec3 d = f->Position() - ball->Position();
      if (std::hypot(d.x, d.z) < 3.0f) return true;
    }
    return false;
  }
  if (when == "goal" || when == "restart") {
    // The banner or the prompt, a little after it comes up.
    const MatchFeedback* feedback = parts.feedback.Get();
    const Node* n = feedback ? (when == "goal" ? feedback->goalBanner : feedback->prompt) : nullptr;
    static double since = -1.0;
    if (!n || !n->ActiveInHierarchy()) {
      since = -1.0;
      return false;
    }
    if (since < 0.0) since = Time::Now();
    return Time::Now() - since >= (when == "goal" ? 0.6 : 0.2);
  }
  return false;
}

// Draws the current frame and writes it as a PNG; says why on stderr when it cannot.
bool DrawToPng(const std::string& path, int& width, int& height) {
  Application::Draw();
  std::vector<unsigned char> rgba;
  if (!Window::ReadPixels(rgba, width, height)) {
    std::cerr << "elevens: could not read the frame back for the screenshot\n";
    return false;
  }
  std::string error;
  if (!WritePng(path, rgba, width, height, &error)) {
    std::cerr << "elevens: could not write the screenshot to " << path << ": " << error << "\n";
    return false;
  }
  Window::Present();
  return true;
}

// Plays the match with the bot until the given game time (or moment), then draws and
// writes that one frame.
int TakeScreenshot(const WindowedOptions& w, MatchRun& run) {
  const double matchStart = Time::Now();
  // A moment is looked for for up to 20 minutes of game time.
  const double until = w.when.empty() ? w.at : 1200.0;
  const MatchSceneParts* parts = MatchSceneParts::Instance();
  bool reached = false;
  for (;;) {
    if (w.when.empty()) {
      reached = Time::Now() - matchStart + Application::kFrameTime + 1e-6 >= w.at;
    } else if ((reached = MomentReached(w.when, parts))) {
      break;  // on screen since the last frame
    }
    const bool going = run.Advance();
    if (reached) break;  // the frame just simulated is the one asked for
    if (!going || Application::QuitRequested() || Time::Now() - matchStart > until) {
      if (!w.when.empty()) reached = MomentReached(w.when, parts);
      break;
    }
  }
  if (!w.when.empty() && !reached) {
    std::cerr << "elevens: the moment '" << w.when << "' never came (" << run.Frames() << " frames, "
              << Time::Now() - matchStart << " s of game time, "
              << (run.Over() ? "the match ended" : "the match went on without it") << "); no screenshot written\n";
    return 3;
  }
  int width = 0, height = 0;
  if (!DrawToPng(w.screenshot, width, height)) return 1;
  std::printf("screenshot %s: %dx%d at %.2f s of game time (%lld frames)\n", w.screenshot.c_str(), width, height,
              Time::Now() - matchStart, run.Frames());
  return 0;
}


// Opens the menu view, lets it settle for a second (the board's move, the models' idle),
// then draws and writes that frame.
int TakeMenuScreenshot(const WindowedOptions& w) {
  Application::Simulate(Application::kFrameTime);  // the menu's first frame
  UIManager* ui = UIManager::Instance();
  if (!ui || !menuviews::Open(w.menuView, *ui)) {
    std::cerr << "elevens: no menu view " << w.menuView << "\n";
    return 1;
  }
  for (int i = 0; i < 50; ++i) Application::Simulate(Application::kFrameTime);
  int width = 0, height = 0;
  if (!DrawToPng(w.screenshot, width, height)) return 1;
  std::printf("screenshot %s: %dx%d of the menu view %s in language %d\n", w.screenshot.c_str(), width, height,
              w.menuView.c_str(), Prefs::GetInt("Lang"));
  return 0;
}

// A frame; a scene loaded in it goes to the log with the match's teams and
// formation (the browser test reads it to follow menu, match, restart and home).
template <class F>
auto NotingLoads(F&& frame) {
  const long long serial = Scenes::Active().serial;
  const auto start = Clock::now();
  const auto going = frame();
  if (Scenes::Active().serial == serial) return going;
  std::string line = "Scene " + std::to_string(Scenes::ActiveIndex()) + " loaded in " + std::to_string(Seconds(start)) + " s";
  if (const GameManager* gm = GameManager::Instance(); gm && Scenes::ActiveIndex() != 0)
    line += ": " + gm->TeamAName + " v " + gm->TeamBName + ", formation " + std::to_string(gm->Formation);
  Log::Debug(line);
  return going;
}
void SimulateNoting() {
  NotingLoads([] {
    Application::Simulate(Application::kFrameTime);
    return true;
  });
}

// The game from its menu, at the fixed simulation rate, until the window closes or the
// quit button is pressed.
int PlayFromMenu(const WindowedOptions& w, Clock::time_point launched) {
  bool first = true;
  if (!w.menuView.empty()) {
    Application::Simulate(Application::kFrameTime);
    if (UIManager* ui = UIManager::Instance()) menuviews::Open(w.menuView, *ui);
  }
  Window::RunLoop(
      Application::kFrameTime,
      [&] {
        SimulateNoting();
        return true;
      },
      [&] {
        // After the swap: the moment the player first sees the menu.
        if (first) {
          first = false;
          Log::Debug("First menu frame after " + std::to_string(Seconds(launched)) + " s");
        }
        return true;
      });
  return 0;
}

// The window's own loop for `frames` drawn frames (at the asked rate, or as fast as they
// come), simulating as real time asks: reports the drawing rate (median of blocks of 60),
// the simulation frames and how many drawn frames showed a picture of their own.
void Benchmark(long long frames, Clock::time_point launched, const MatchView* view, const std::function<bool()>& simulate) {
  std::vector<double> rates;
  auto block = Clock::now();
  long long inBlock = 0, drawn = 0, distinct = 0, simulated = 0, simulatedAtLastDraw = -1;
  // Drawn frames with no new simulation frame since the one before, and how many of them
  // still moved (blended further between the same two steps).
  long long between = 0, betweenMoved = 0;
  double lastKey = 0.0;
  auto step = [&] {
    ++simulated;
    return simulate();
  };
  double firstFrameSeconds = 0.0;
  const Window::LoopStats stats = Window::RunLoop(Application::kFrameTime, step, [&] {
    if (drawn == 0) firstFrameSeconds = Seconds(launched);  // the first frame is on screen
    const double key = view ? view->PictureKey() : 0.0;
    const bool moved = drawn == 0 || key != lastKey;
    if (moved) ++distinct;
    if (simulated == simulatedAtLastDraw) {
      ++between;
      if (moved) ++betweenMoved;
    }
    simulatedAtLastDraw = simulated;
    lastKey = key;
    if (++inBlock == 60) {
      rates.push_back(60.0 / Seconds(block));
      block = Clock::now();
      inBlock = 0;
    }
    return ++drawn < frames;
  });
  const double total = stats.seconds > 0.0 ? stats.seconds : 1e-9;
  std::sort(rates.begin(), rates.end());
  const double median = rates.empty() ? static_cast<double>(drawn) / total : rates[rates.size() / 2];
  const Renderer::Stats st = Renderer::LastFrame();
  const UiRenderer* uiDraw = ui::WindowRenderer();
  std::printf("quality %d, %dx%d: median %.1f fps (%lld drawn frames in %.2f s), %lld simulation frames (%.1f a second), "
              "%lld distinct pictures (%.1f a second), %lld drawn between the same two steps (%lld moved), "
              "first frame %.3f s, %d draws, %d instances, %d ui quads\n",
              Renderer::ActiveQuality(), Window::PixelWidth(), Window::PixelHeight(), median, drawn, total,
              stats.simulated, static_cast<double>(stats.simulated) / total, distinct,
              static_cast<double>(distinct) / total, between, betweenMoved, firstFrameSeconds, st.draws, st.instances,
              uiDraw ? uiDraw->LastQuads() : 0);
}

// The game at the fixed simulation rate, drawn as the display allows, until the window
// closes (or, watched with the bot and a frame limit, until the match run is over).
int Play(const MatchOptions& match, const WindowedOptions& w, MatchRun& run, Clock::time_point launched) {
  bool reportDone = false;
  int rc = 0;
  auto finish = [&] {
    if (reportDone) return;
    reportDone = true;
    if (!w.report.empty() && !WriteReport(w.report, run.Report())) rc = 1;
  };
  bool first = true;
  const Window::LoopStats stats = Window::RunLoop(Application::kFrameTime, [&] {
    if (run.Over()) {
      SimulateNoting();  // the result page, and the menu after HOME
    } else if (!NotingLoads([&] { return run.Advance(); })) {
      finish();
      // Watched to a frame limit, or a replay at the end of its recording: that is the
      // whole run.
      if ((w.bot && match.maxFrames > 0) || match.replay) return false;
    }
    return true;
  }, [&] {
    if (first) {  // shown, not only simulated
      first = false;
      Log::Debug("First frame after " + std::to_string(Seconds(launched)) + " s");
    }
    return true;
  });
  finish();
  if (match.replay && !run.Report().stuckIn.empty()) {
    std::fprintf(stderr, "elevens: the replay was stopped after %.0f s without reaching its result\n",
                 match.watchdogSeconds);
    if (rc == 0) rc = 3;
  }
  Log::Debug("Window loop: " + std::to_string(stats.simulated) + " simulated and " + std::to_string(stats.drawn) +
             " drawn frames in " + std::to_string(stats.seconds) + " s, at most " + std::to_string(stats.mostPerDraw) +
             " per drawn frame, " + std::to_string(stats.dropped) + " s of stalls dropped");
  return rc;
}
}  // namespace

bool IsMoment(const std::string& name) {
  return std::any_of(std::begin(kMoments), std::end(kMoments), [&](const char* m) { return name == m; });
}

bool WriteReport(const std::string& path, const MatchReport& report) {
  std::string error;
  if (!output_file::Write(path, report.ToJson(), &error)) {
    std::cerr << "elevens: could not write the report to " << path << ": " << error << "\n";
    return false;
  }
  return true;
}

bool PlayerPlays(const MatchProgram& p) {
  const WindowedOptions& w = p.windowed;
  return !p.headless && p.replay.empty() && !w.bot && w.screenshot.empty() && w.benchmarkFrames == 0;
}

int RunMatchProgram(const MatchProgram& p, Clock::time_point launched) {
  MatchOptions match = p.match;
  InputTape replay, record;
  std::string error;
  if (!p.replay.empty()) {
    if (!replay.Load(p.replay, &error) || !OptionsFromTape(replay, match, &error)) {
      std::cerr << "elevens: cannot replay " << p.replay << ": " << error << "\n";
      return 1;
    }
    match.trace = p.match.trace;
  }
  if (!p.record.empty()) match.record = &record;
  WindowedOptions w = p.windowed;
  int rc = p.headless ? RunHeadless(match, w.report) : RunWindowed(match, w, launched);
  if (!p.record.empty()) {
    if (!record.Save(p.record, &error)) {
      std::cerr << "elevens: could not write the recording to " << p.record << ": " << error << "\n";
      if (rc == 0) rc = 1;
    } else {
      std::printf("recorded %lld frames of inputs in %s\n", record.Frames(), p.record.c_str());
    }
  }
  return rc;
}

int RunHeadless(const MatchOptions& match, const std::string& reportPath) {
  const MatchReport report = PlayHeadlessMatch(match);
  std::printf("%s\n", report.Summary().c_str());
  if (!reportPath.empty() && !WriteReport(reportPath, report)) return 1;
  if (!report.stuckIn.empty()) {
    std::fprintf(stderr, "elevens: the %s was stopped after %.0f s without reaching its result\n",
                 match.replay ? "replay" : "match", match.watchdogSeconds);
    return 3;
  }
  // A replay ends where its recording ended, finished or not.
  return report.finished || match.maxFrames > 0 ? 0 : 3;
}

int RunWindowed(const MatchOptions& match, const WindowedOptions& w, Clock::time_point launched) {
  const bool offline = !w.screenshot.empty() || w.benchmarkFrames > 0;
  WindowSettings ws;
  ws.width = w.width;
  ws.height = w.height;
  ws.hidden = !w.screenshot.empty();
  ws.vsync = !offline;
  // A benchmark not told a rate draws as fast as it can.
  ws.drawRate = w.drawRate > 0 ? w.drawRate : w.benchmarkFrames > 0 ? 100000 : 0;
  ws.simulationSpeed = offline ? 1 : w.speed;
  // A person's window comes back where it was; captures keep their fixed size.
  if (!offline) window_memory::Restore(ws, w.sizeGiven);
  if (!Window::Open(ws)) {
    std::cerr << "elevens: no display available; run with --headless to play a match without a window.\n";
    return 2;
  }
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
    auto menuView = std::make_unique<MenuView>();
    Application::Shutdown();
    AnimationSystem::SetPosesNeeded(true);
    // The services' own screens (advertisement card, banner, leaderboard, achievements)
    // exist only where they can be seen and closed.
    Node::Create("ServiceScreens")->AddComponent<ServiceScreens>();
    if (w.menu) {
      if (!offline) first_run::ChooseLanguage(system_locale::PreferredLanguages());
      StartMenu();
      if (!w.screenshot.empty()) {
        rc = TakeMenuScreenshot(w);
      } else if (w.benchmarkFrames > 0) {
        Application::Simulate(Application::kFrameTime);  // the menu's first frame, then the view asked for
        UIManager* ui = UIManager::Instance();
        if (!w.menuView.empty() && (!ui || !menuviews::Open(w.menuView, *ui))) {
          std::cerr << "elevens: no menu view " << w.menuView << "\n";
          rc = 1;
        } else {
          Benchmark(w.benchmarkFrames, launched, nullptr, [] {
            Application::Simulate(Application::kFrameTime);
            return true;
          });
        }
      } else {
        rc = PlayFromMenu(w, launched);
      }
      Application::Shutdown();
    } else {
      MatchOptions o = match;
      if (!offline && !o.replay) first_run::ChooseLanguage(system_locale::PreferredLanguages());
      const bool bot = (w.bot || offline) && !o.replay;
      // A person may pause for as long as they like; a watched or replayed match has a watchdog.
      if (!bot && !o.replay) o.watchdogSeconds = 0.0;
      // Watched, captured or replayed, the window's keys, mouse and focus changes stay out
      // of the match, which then plays as it does headless.
      PlayerInput::Get().SetLive(!bot && !o.replay);
      MatchRun run(o, bot);
      if (!w.screenshot.empty()) {
        rc = TakeScreenshot(w, run);
      } else if (w.benchmarkFrames > 0) {
        Benchmark(w.benchmarkFrames, launched, view.get(), [&run] {
          if (!run.Advance()) Application::Simulate(Application::kFrameTime);  // the match over: the page stays
          return true;
        });
      } else {
        rc = Play(o, w, run, launched);
      }
      Application::Shutdown();
      PlayerInput::Get().SetLive(true);
    }
  }
  if (!offline) window_memory::Remember(Window::Place());
  Renderer::Shutdown();
  Window::Close();
  Application::Reset();  // every engine service closed, the sound device too
  return rc;
}
