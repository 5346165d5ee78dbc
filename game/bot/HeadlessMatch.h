#pragma once
// Plays a whole match without window or sound: the input bot for the user's team against
// the computer, from the opening kick-off to the result page.
#include <array>
#include <string>
#include <vector>

#include "game/bot/MatchStats.h"

class InputBot;

struct MatchOptions {
  unsigned long long seed = 1;
  int teamA = 0;
  int teamB = 6;
  int formation = 0;
  float frameTime = 0.02f;
  bool pressSkip = false;
  bool trace = false;
  // Stop a match that has not reached its result after this much game time.
  double watchdogSeconds = 1200.0;
  // 0: play to the result; otherwise stop after this many frames.
  long long maxFrames = 0;
};

struct MatchReport {
  std::string teamAName, teamBName;
  int formation = 0;
  unsigned long long seed = 0;
  int goalsA = 0, goalsB = 0, halfTimeA = 0, halfTimeB = 0;
  std::vector<GoalRecord> goals;
  std::array<TeamCounts, 3> counts{};
  double possessionA = 0, possessionB = 0;
  double averageChasers = 0;
  std::string result;  // "win", "loss", "tie", or "unfinished"
  std::array<int, 3> countersBefore{}, countersAfter{};  // WinCount, LossCount, TotalGoal
  long long frames = 0;
  double gameSeconds = 0, wallSeconds = 0;
  bool finished = false;
  std::string stuckIn;  // what the match was doing when the watchdog fired

  std::string ToJson() const;
  std::string Summary() const;
};

// What StartMatch set up: the spectator's bot and statistics, and the match's team names.
struct MatchSession {
  InputBot* bot = nullptr;
  MatchStats* stats = nullptr;
  std::string teamAName, teamBName;
};

// Registers the scenes, runs the menu's first frame (its managers carry the teams and the
// formation into the match), loads the match and seats the input bot (when `withBot`)
// and the statistics beside it. The world must be empty. Shared by the headless run, the
// windowed game and the tests.
MatchSession StartMatch(const MatchOptions& options, bool withBot = true);

// Registers the scenes if needed and loads the menu, as the game starts. The world must
// be empty.
void StartMenu();

// Registers the scenes if needed, plays one match and shuts the world down again.
MatchReport PlayHeadlessMatch(const MatchOptions& options);
