#pragma once
// Plays a whole match without window or sound: the input bot for the user's team against
// the computer, from the opening kick-off to the result page.
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/bot/MatchStats.h"

class ControlManager;
class InputBot;
class InputTape;
class TapePlayer;

struct MatchOptions {
  unsigned long long seed = 1;
  int teamA = 0;
  int teamB = 6;
  int formation = 0;
  bool pressSkip = false;
  // The bot looks again and decides only this often (0: every frame), holding the stick
  // and buttons as they were in between: a person's reaction time.
  static constexpr float kPersonReaction = 0.25f;
  float botReactionSeconds = kPersonReaction;
  bool trace = false;
  // Stop a match that has not reached its result after this much game time (0: never,
  // for a person who may leave the game paused).
  double watchdogSeconds = 1200.0;
  // 0: play to the result; otherwise stop after this many frames.
  long long maxFrames = 0;
  // The computer's difficulty for this match (difficulty::Level), or -1 for the stored choice.
  int difficulty = -1;
  // Keep the player's inputs (the bot's actions, or a person's events in the window)
  // frame by frame on this tape; or play this tape's inputs back in place of a player.
  InputTape* record = nullptr;
  const InputTape* replay = nullptr;
};

// A whole number written only with digits, from `lo` to `hi` (no sign, no spaces, no
// wrap-around): the rule for numbers on the command line and in a recording alike.
bool ParseWhole(const std::string& text, unsigned long long lo, unsigned long long hi, unsigned long long& out);
inline bool ParseSeed(const std::string& text, unsigned long long& seed) {
  return ParseWhole(text, 0, ~0ULL, seed);
}

// The match settings a recording was made with; false with `*error` set when the tape
// lacks them or they are out of range, or any of its lines is not one a run records.
// The replay stops where the recording stopped, or at the watchdog of a match.
bool OptionsFromTape(const InputTape& tape, MatchOptions& options, std::string* error);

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
  // Balance measures, kept out of the JSON report and the summary.
  std::vector<GoalStory> goalStories;
  std::vector<RestartWait> restartWaits;
  std::array<float, 3> longestHold{};

  std::string ToJson() const;
  std::string Summary() const;
};

// What StartMatch set up: the spectator's bot and statistics, and the match's team names.
struct MatchSession {
  InputBot* bot = nullptr;
  TapePlayer* tapePlayer = nullptr;
  MatchStats* stats = nullptr;
  std::string teamAName, teamBName;
};

// Registers the scenes, runs the menu's first frame (its managers carry the teams and the
// formation into the match), loads the match and seats the input bot (when `withBot`)
// and the statistics beside it. The world must be empty. Shared by the headless run, the
// windowed game and the tests. With `options.replay`, a tape player takes the bot's seat.
MatchSession StartMatch(const MatchOptions& options, bool withBot = true);

// Registers the scenes if needed and loads the menu, as the game starts. The world must
// be empty.
void StartMenu();

// One match from its kick-off to its result, one simulation frame at a time; the
// headless run and the windowed game both drive it. The world must be empty.
class MatchRun {
 public:
  explicit MatchRun(const MatchOptions& options, bool withBot = true);
  ~MatchRun();
  MatchRun(const MatchRun&) = delete;
  MatchRun& operator=(const MatchRun&) = delete;
  // One simulation frame (not drawn). False once the match is over: its result page is
  // up, the frame limit is reached or the watchdog fired; later calls do nothing.
  bool Advance();
  bool Over() const { return over_; }
  long long Frames() const { return frames_; }
  const MatchSession& Session() const { return session_; }
  // The report of the frames so far (kept from the moment the match ended, so it
  // survives the scene that held the statistics).
  MatchReport Report();

 private:
  MatchReport Collect() const;
  void StopTapes();
  MatchOptions options_;
  Ref<MatchStats> stats_;
  bool snapshots_ = false;
  MatchSession session_;
  MatchReport report_;
  Ref<ControlManager> cm_;
  double start_ = 0.0, unscaledStart_ = 0.0;
  long long frames_ = 0;
  bool over_ = false;
  std::chrono::steady_clock::time_point wallStart_;
};

// Registers the scenes if needed, plays one match and shuts the world down again.
MatchReport PlayHeadlessMatch(const MatchOptions& options);
