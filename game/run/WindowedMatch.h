#pragma once
// The match in a window: played by a person or watched with the bot, captured as one
// screenshot at a moment of the match, or rendered flat out as a benchmark. Every mode
// simulates at Application::kFrameTime, so a seed plays the same match as headless.
#include <chrono>
#include <string>

#include "game/run/HeadlessMatch.h"

struct WindowedOptions {
  bool bot = false;
  std::string screenshot;  // write the frame at `at` seconds (or at `when`) as PNG
  double at = 2.0;
  std::string when;  // a moment of the match instead: see kMoments
  int quality = -1;
  long long benchmarkFrames = 0;
  int drawRate = 0;  // drawn frames a second: 0 the display's (a benchmark: as fast as it goes)
  int speed = 1;     // game seconds per real second (the same fixed steps, only closer together)
  int width = 1280, height = 720;
  bool sizeGiven = false;  // --width or --height: the remembered size is not used
  std::string report;  // write the match report here once the match is over (or at quit)
  // Start at the menu instead of a match, at this view of it (game/frontend/MenuViews.h).
  bool menu = false;
  std::string menuView;
  int lang = -1;  // the language a picture is taken in (set in memory by the caller)
};

// The moments a screenshot can wait for.
// A throw-in or a corner may be asked for on the near side (x < 0, under the camera) or the far one.
inline constexpr const char* kMoments[] = {"throwin", "throwin-near", "throwin-far", "corner", "corner-near",
                                           "corner-far", "halftime", "result", "goal", "restart"};
bool IsMoment(const std::string& name);

// Plays the match headless and prints its summary; writes the report when asked.
// 0, or 1 when the report cannot be written, or 3 when the match did not finish.
int RunHeadless(const MatchOptions& match, const std::string& reportPath);

// Opens the window and runs the mode the options ask for. 0, or 1 when a file cannot be
// written, 2 when the window or the renderer cannot start, 3 when the screenshot's moment
// never came.
int RunWindowed(const MatchOptions& match, const WindowedOptions& options,
                std::chrono::steady_clock::time_point launched);

// Writes the match report as JSON; false with a message on standard error when it fails.
bool WriteReport(const std::string& path, const MatchReport& report);

// A run of the program as the options ask for it.
struct MatchProgram {
  bool headless = false;
  MatchOptions match;
  WindowedOptions windowed;  // its `report` is the report of every mode
  std::string record;        // keep the player's inputs in this file
  std::string replay;        // play the inputs of this recording (its settings replace match's)
};

// Whether a person plays this run's match (or the menu's): false for the bot's matches,
// headless, watched, captured or measured, and for replays, which store no result.
bool PlayerPlays(const MatchProgram& program);

// Loads the recording to replay, plays the mode, saves the recording. The exit status of
// the mode, or 1 when the recording cannot be read or written.
int RunMatchProgram(const MatchProgram& program, std::chrono::steady_clock::time_point launched);
