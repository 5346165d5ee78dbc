// elevens-soak: plays many seeded headless matches in parallel processes and sums them up.
//
//   elevens-soak --first 100000 --count 2000 --jobs 6
//
// Seed S plays team A = S mod T against team B = (A + 1 + (S / T) mod (T - 1)) mod T in
// formation (S / 7) mod F (T teams, F formations), so a run of consecutive seeds covers every pairing and formation.
// Each match runs in a child process of its own: a crash kills only that match, and is
// reported with its signal. A match the watchdog stops is a freeze, printed with what the
// match was doing. The figures at the end are those the balance work is measured by.
//
// How the goals came, per scoring side (1 the bot's, 2 the computer's), in game seconds:
// - distance: from the spot where the ball last left a footballer (its last strike, or
//   the last frame it was held) to the middle of the goal line it crossed, on the ground;
// - quick: the conceding side took the last kick-off (its strike that raised the first
//   pass) less than 12 s before the goal;
// - own strike: the last strike before the goal (pass, shot or throw-in) was the
//   conceding side's, and no footballer held the ball between that strike and the goal.
// The longest hold is one footballer's unbroken hold of the ball counted while the clock
// runs. A restart's wait runs from the ball going out (or the goal, for the kick-off
// after it) to the next strike; an exit replaced by a later one before any strike, or
// cut short by half time, is not counted.
#include <CLI/CLI.hpp>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/ball/FootBallScript.h"
#include "game/run/HeadlessMatch.h"
#include "game/content/Teams.h"
#include "game/model/Match.h"
#include "game/model/Difficulty.h"

namespace {

// What a seed decides about a match besides its random numbers; kept apart from the report so that
// a match that never reported can still be described.
struct Pairing {
  int teamA, teamB, formation;
};

Pairing PairingOf(unsigned long long seed) {
  const int n = teams::kCount;
  const int a = static_cast<int>(seed % static_cast<unsigned long long>(n));
  const int b = static_cast<int>((static_cast<unsigned long long>(a) + 1 + (seed / n) % (n - 1)) % n);
  return {a, b, static_cast<int>((seed / 7) % match::kFormationCount)};
}

// What the child tells the parent about its match, line by line: "M" and plain numbers in
// a fixed order, "H" the longest holds, one "G" per goal, one "R" per restart taken, and
// "S" what a frozen match was doing.
struct Line {
  unsigned long long seed = 0;
  int teamA = 0, teamB = 0, formation = 0;
  int finished = 0, goalsA = 0, goalsB = 0;
  int shotsA = 0, shotsB = 0, passesA = 0, passesB = 0;
  int throwInsA = 0, throwInsB = 0, cornersA = 0, cornersB = 0, goalKicksA = 0, goalKicksB = 0;
  double possessionA = 0, possessionB = 0, wallSeconds = 0;
  double holdA = 0, holdB = 0;
  std::vector<GoalStory> goals;
  std::vector<RestartWait> waits;
  std::string stuckIn;
};

std::string Encode(const MatchReport& r, const Pairing& p) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "M %llu %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %.6f %.6f %.3f\n", r.seed,
                p.teamA, p.teamB, p.formation, r.finished ? 1 : 0, r.goalsA, r.goalsB, r.counts[1].shots,
                r.counts[2].shots, r.counts[1].passes, r.counts[2].passes, r.counts[1].throwIns, r.counts[2].throwIns,
                r.counts[1].corners, r.counts[2].corners, r.counts[1].goalKicks, r.counts[2].goalKicks, r.possessionA,
                r.possessionB, r.wallSeconds);
  std::string out = buf;
  std::snprintf(buf, sizeof buf, "H %.3f %.3f\n", static_cast<double>(r.longestHold[1]),
                static_cast<double>(r.longestHold[2]));
  out += buf;
  for (const GoalStory& g : r.goalStories) {
    std::snprintf(buf, sizeof buf, "G %d %d %.3f %.3f %d\n", g.team, g.minute, static_cast<double>(g.distance),
                  static_cast<double>(g.sinceConcederKickOff), g.concederStrike);
    out += buf;
  }
  for (const RestartWait& w : r.restartWaits) {
    std::snprintf(buf, sizeof buf, "R %d %d %.3f\n", w.kind, w.team, static_cast<double>(w.seconds));
    out += buf;
  }
  return out + "S " + r.stuckIn + "\n";
}

bool Decode(const std::string& s, Line& l) {
  bool main = false, end = false;
  size_t at = 0;
  while (at < s.size()) {
    size_t eol = s.find('\n', at);
    if (eol == std::string::npos) eol = s.size();
    const std::string line = s.substr(at, eol - at);
    at = eol + 1;
    if (line.size() < 2 || line[1] != ' ') return false;
    const char* rest = line.c_str() + 2;
    switch (line[0]) {
      case 'M':
        main = std::sscanf(rest, "%llu %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %lf %lf %lf", &l.seed,
                           &l.teamA, &l.teamB, &l.formation, &l.finished, &l.goalsA, &l.goalsB, &l.shotsA,
                           &l.shotsB, &l.passesA, &l.passesB, &l.throwInsA, &l.throwInsB, &l.cornersA, &l.cornersB,
                           &l.goalKicksA, &l.goalKicksB, &l.possessionA, &l.possessionB, &l.wallSeconds) == 20;
        break;
      case 'H':
        if (std::sscanf(rest, "%lf %lf", &l.holdA, &l.holdB) != 2) return false;
        break;
      case 'G': {
        GoalStory g;
        if (std::sscanf(rest, "%d %d %f %f %d", &g.team, &g.minute, &g.distance, &g.sinceConcederKickOff,
                        &g.concederStrike) != 5)
          return false;
        l.goals.push_back(g);
        break;
      }
      case 'R': {
        RestartWait w;
        if (std::sscanf(rest, "%d %d %f", &w.kind, &w.team, &w.seconds) != 3 || w.kind < 0 ||
            w.kind >= RestartWait::kKinds)
          return false;
        l.waits.push_back(w);
        break;
      }
      case 'S':
        l.stuckIn = rest;
        end = true;
        break;
      default:
        return false;
    }
  }
  while (!l.stuckIn.empty() && l.stuckIn.back() == ' ') l.stuckIn.pop_back();
  return main && end;
}

// A match in progress as the parent sees it: fd is the read end of its pipe, and out collects the
// report, which may arrive in several reads.
struct Child {
  pid_t pid = -1;
  int fd = -1;
  unsigned long long seed = 0;
  std::string out;
};

// Plays one match in the forked process, sends its report through fd and never returns, so the
// child cannot fall back into the parent's loop.
[[noreturn]] void RunChild(unsigned long long seed, int fd, const std::string& prefsRoot, double watchdog,
                           int level, float reaction) {
  // Each match keeps its saved counters apart, so parallel matches never share a file.
  const std::string folder = prefsRoot + "/" + std::to_string(seed);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  Prefs::Open(folder);
  Log::SetEcho(getenv("ELEVENS_LOG") != nullptr);  // thousands of matches would drown the figures
  const Pairing p = PairingOf(seed);
  MatchOptions o;
  o.seed = seed;
  o.teamA = p.teamA;
  o.teamB = p.teamB;
  o.formation = p.formation;
  o.watchdogSeconds = watchdog;
  o.difficulty = level;
  o.botReactionSeconds = reaction;
  const MatchReport r = PlayHeadlessMatch(o);
  const std::string line = Encode(r, p);
  size_t done = 0;
  // write may take only part of the line, so the rest is sent from where it stopped.
  while (done < line.size()) {
    const ssize_t n = write(fd, line.data() + done, line.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  std::filesystem::remove_all(folder, ec);
  // Leaves without running the exit handlers and destructors, or flushing the stdio buffers, that
  // were copied from the parent by fork. Exiting also closes the pipe, which is how the parent
  // learns that the match is over.
  _exit(0);
}

// A zero whole gives 0 instead of a division by zero, as for shot conversion when nobody shot.
double Percent(double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

// How the goals came and how long play waited, per side (1 the user's, 2 the computer's).
void PrintHowGoalsCame(const std::vector<Line>& lines) {
  constexpr double kFar = 80.0, kQuick = 12.0, kLongHold = 10.0;
  struct Side {
    std::vector<double> distances;
    int far = 0, quick = 0, own = 0, ownPass = 0, ownShot = 0, ownThrow = 0;
    double longest = 0, holdSum = 0;
    int longHolds = 0;
    // The first goal (in seed order) of each pattern and the longest hold, to replay.
    std::string farAt, quickAt, ownAt, longestAt;
    std::array<double, RestartWait::kKinds> wait{}, waitMax{};
    std::array<int, RestartWait::kKinds> waits{};
  };
  std::array<Side, 3> side{};
  int matches = 0;
  for (const Line& l : lines) {
    if (!l.finished) continue;
    ++matches;
    for (const GoalStory& g : l.goals) {
      if (g.team < 1 || g.team > 2) continue;
      Side& s = side[static_cast<size_t>(g.team)];
      const std::string at = "seed " + std::to_string(l.seed) + " minute " + std::to_string(g.minute);
      s.distances.push_back(g.distance);
      if (g.distance > kFar && !s.far++) s.farAt = at;
      if (g.sinceConcederKickOff >= 0 && g.sinceConcederKickOff < kQuick && !s.quick++) s.quickAt = at;
      if (g.concederStrike != 0 && !s.own++) s.ownAt = at;
      if (g.concederStrike == FootBallScript::kStrikePass) ++s.ownPass;
      if (g.concederStrike == FootBallScript::kStrikeShot) ++s.ownShot;
      if (g.concederStrike == FootBallScript::kStrikeThrowIn) ++s.ownThrow;
    }
    for (int t = 1; t <= 2; ++t) {
      Side& s = side[static_cast<size_t>(t)];
      const double hold = t == 1 ? l.holdA : l.holdB;
      if (hold > s.longest) s.longest = hold, s.longestAt = "seed " + std::to_string(l.seed);
      s.holdSum += hold;
      if (hold > kLongHold) ++s.longHolds;
    }
    for (const RestartWait& w : l.waits) {
      if (w.team < 1 || w.team > 2) continue;
      Side& s = side[static_cast<size_t>(w.team)];
      const auto k = static_cast<size_t>(w.kind);
      s.wait[k] += w.seconds;
      s.waitMax[k] = std::max(s.waitMax[k], static_cast<double>(w.seconds));
      ++s.waits[k];
    }
  }
  if (matches == 0) return;
  auto example = [&](const std::string Side::*at, const char* which = "first") {
    for (int t = 1; t <= 2; ++t)
      if (!(side[static_cast<size_t>(t)].*at).empty())
        std::printf("    %s %s: %s\n", which, t == 1 ? "user" : "computer", (side[static_cast<size_t>(t)].*at).c_str());
  };
  const double allGoals = static_cast<double>(side[1].distances.size() + side[2].distances.size());
  std::printf("how the goals came (user / computer):\n");
  std::printf("  goals %zu / %zu\n", side[1].distances.size(), side[2].distances.size());
  std::printf("  median distance from the goal it went into %.1f / %.1f units\n", Median(side[1].distances),
              Median(side[2].distances));
  std::printf("  from beyond %.0f units %.1f %% / %.1f %%\n", kFar,
              Percent(side[1].far, static_cast<double>(side[1].distances.size())),
              Percent(side[2].far, static_cast<double>(side[2].distances.size())));
  example(&Side::farAt);
  std::printf("  within %.0f s of the conceding side's kick-off %d / %d (%.1f %% of all goals)\n", kQuick,
              side[1].quick, side[2].quick, Percent(side[1].quick + side[2].quick, allGoals));
  example(&Side::quickAt);
  std::printf("  after the conceding side's own strike %d / %d (%.1f %% of all goals; passes %d / %d, shots %d / %d, "
              "throw-ins %d / %d)\n",
              side[1].own, side[2].own, Percent(side[1].own + side[2].own, allGoals), side[1].ownPass,
              side[2].ownPass, side[1].ownShot, side[2].ownShot, side[1].ownThrow, side[2].ownThrow);
  example(&Side::ownAt);
  std::printf("longest hold by one footballer, seconds of play: longest %.1f / %.1f, mean of the matches' longest "
              "%.1f / %.1f, matches over %.0f s %d / %d\n",
              side[1].longest, side[2].longest, side[1].holdSum / matches, side[2].holdSum / matches, kLongHold,
              side[1].longHolds, side[2].longHolds);
  example(&Side::longestAt, "longest");
  static constexpr const char* kKind[RestartWait::kKinds] = {"throw-in", "corner", "goal kick", "kick-off after a goal"};
  std::printf("ball out (or goal) to the restart taken, by the side taking it: mean (longest, count) user / computer\n");
  double sum = 0;
  int count = 0;
  for (size_t k = 0; k < RestartWait::kKinds; ++k) {
    std::printf("  %-22s %5.1f s (%5.1f, %5d) / %5.1f s (%5.1f, %5d)\n", kKind[k],
                side[1].waits[k] ? side[1].wait[k] / side[1].waits[k] : 0.0, side[1].waitMax[k], side[1].waits[k],
                side[2].waits[k] ? side[2].wait[k] / side[2].waits[k] : 0.0, side[2].waitMax[k], side[2].waits[k]);
    sum += side[1].wait[k] + side[2].wait[k];
    count += side[1].waits[k] + side[2].waits[k];
  }
  std::printf("  all restarts %.1f s (%d)\n", count ? sum / count : 0.0, count);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Plays seeded headless matches in parallel and prints crashes, freezes and figures."};
  unsigned long long first = 100000;
  int count = 100;
  int jobs = 6;
  double watchdog = 1200.0;
  bool quiet = false;
  std::string prefsRoot;
  app.add_option("--first", first, "First seed");
  app.add_option("--count", count, "Number of matches (consecutive seeds)")->check(CLI::PositiveNumber);
  app.add_option("--jobs,-j", jobs, "Matches played at once")->check(CLI::Range(1, 64));
  app.add_option("--watchdog", watchdog, "Game seconds after which a match counts as frozen")
      ->check(CLI::PositiveNumber);
  app.add_option("--prefs-dir", prefsRoot, "Scratch folder for the matches' saved counters (default: a temp folder)");
  app.add_flag("--quiet,-q", quiet, "Print only crashes, freezes and the summary");
  std::string level = "normal";
  app.add_option("--difficulty", level, "The computer's difficulty: easy, normal or hard")
      ->check(CLI::IsMember({"easy", "normal", "hard"}));
  float reaction = MatchOptions::kPersonReaction;
  app.add_option("--bot-reaction", reaction,
                 "Seconds between the bot's looks at the pitch, as a person's reaction time (default 0.25; 0: every "
                 "frame)")
      ->check(CLI::Range(0.0f, 2.0f));
  CLI11_PARSE(app, argc, argv);
  const int levelIndex = *difficulty::Parse(level);

  if (prefsRoot.empty()) {
    char tmpl[] = "/tmp/elevens-soak-XXXXXX";
    if (!mkdtemp(tmpl)) {
      std::perror("elevens-soak: mkdtemp");
      return 1;
    }
    prefsRoot = tmpl;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::fflush(nullptr);

  std::vector<Line> lines;
  std::vector<std::pair<unsigned long long, std::string>> crashes;
  std::vector<Child> running;
  unsigned long long next = first;
  const unsigned long long end = first + static_cast<unsigned long long>(count);

  auto reap = [&](Child& c) {
    int status = 0;
    while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
    }
    Line l;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && Decode(c.out, l)) {
      lines.push_back(l);
      if (!l.finished)
        std::printf("FREEZE seed %llu (teams %d-%d, formation %d): %s\n", l.seed, l.teamA, l.teamB, l.formation,
                    l.stuckIn.c_str());
      else if (!quiet)
        std::printf("seed %llu: %d-%d %d - %d, shots %d/%d, passes %d/%d, possession %.1f/%.1f %%, %.1f s\n",
                    l.seed, l.teamA, l.teamB, l.goalsA, l.goalsB, l.shotsA, l.shotsB, l.passesA, l.passesB,
                    100.0 * l.possessionA, 100.0 * l.possessionB, l.wallSeconds);
    } else {
      const Pairing p = PairingOf(c.seed);
      std::string why = WIFSIGNALED(status) ? std::string("signal ") + std::to_string(WTERMSIG(status)) + " (" +
                                                  strsignal(WTERMSIG(status)) + ")"
                                            : "exit " + std::to_string(WEXITSTATUS(status)) + " with no report";
      std::printf("CRASH seed %llu (teams %d-%d, formation %d): %s\n", c.seed, p.teamA, p.teamB, p.formation,
                  why.c_str());
      crashes.emplace_back(c.seed, why);
    }
    std::fflush(stdout);
    close(c.fd);
  };

  while (next < end || !running.empty()) {
    while (next < end && static_cast<int>(running.size()) < jobs) {
      int fds[2];
      if (pipe(fds) != 0) {
        std::perror("elevens-soak: pipe");
        return 1;
      }
      const pid_t pid = fork();
      if (pid < 0) {
        std::perror("elevens-soak: fork");
        return 1;
      }
      if (pid == 0) {
        close(fds[0]);
        RunChild(next, fds[1], prefsRoot, watchdog, levelIndex, reaction);
      }
      close(fds[1]);
      running.push_back({pid, fds[0], next, {}});
      ++next;
    }
    std::vector<pollfd> polls;
    for (const Child& c : running) polls.push_back({c.fd, POLLIN, 0});
    if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) {
      std::perror("elevens-soak: poll");
      return 1;
    }
    for (size_t k = 0; k < polls.size();) {
      Child& c = running[k];
      bool closed = false;
      if (polls[k].revents & (POLLIN | POLLHUP | POLLERR)) {
        char buf[4096];
        const ssize_t n = read(c.fd, buf, sizeof buf);
        if (n > 0)
          c.out.append(buf, static_cast<size_t>(n));
        else
          closed = true;
      }
      if (closed) {
        reap(c);
        running.erase(running.begin() + static_cast<long>(k));
        polls.erase(polls.begin() + static_cast<long>(k));
      } else {
        ++k;
      }
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(prefsRoot, ec);

  // ---- the figures ----
  std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.seed < b.seed; });
  int freezes = 0, finished = 0, wins = 0, draws = 0, losses = 0, noShotA = 0, noShotB = 0, weakPossession = 0;
  double goalsA = 0, goalsB = 0, shotsA = 0, shotsB = 0, passesA = 0, passesB = 0, possA = 0, wall = 0;
  double throwIns = 0, corners = 0, goalKicks = 0;
  std::map<int, std::array<double, 4>> perTeam;  // matches, goals for, goals against, shots
  std::map<int, std::array<double, 5>> perFormation;  // matches, wins, user possession, weak, user shots
  for (const Line& l : lines) {
    wall += l.wallSeconds;
    if (!l.finished) {
      ++freezes;
      continue;
    }
    ++finished;
    goalsA += l.goalsA;
    goalsB += l.goalsB;
    shotsA += l.shotsA;
    shotsB += l.shotsB;
    passesA += l.passesA;
    passesB += l.passesB;
    possA += l.possessionA;
    throwIns += l.throwInsA + l.throwInsB;
    corners += l.cornersA + l.cornersB;
    goalKicks += l.goalKicksA + l.goalKicksB;
    if (l.goalsA > l.goalsB)
      ++wins;
    else if (l.goalsA == l.goalsB)
      ++draws;
    else
      ++losses;
    if (l.shotsA == 0) ++noShotA;
    if (l.shotsB == 0) ++noShotB;
    const bool weak = std::min(l.possessionA, l.possessionB) < 0.35;
    if (weak) ++weakPossession;
    auto& f = perFormation[l.formation];
    f[0] += 1, f[1] += l.goalsA > l.goalsB ? 1 : 0, f[2] += l.possessionA, f[3] += weak ? 1 : 0, f[4] += l.shotsA;
    auto& a = perTeam[l.teamA];
    auto& b = perTeam[l.teamB];
    a[0] += 1, a[1] += l.goalsA, a[2] += l.goalsB, a[3] += l.shotsA;
    b[0] += 1, b[1] += l.goalsB, b[2] += l.goalsA, b[3] += l.shotsB;
  }
  const double n = finished;
  const double per = n > 0 ? 1.0 / n : 0.0;
  std::printf("\n== %d matches, seeds %llu to %llu, %d at once ==\n", count, first, end - 1, jobs);
  std::printf("crashes %zu, freezes %d, finished %d\n", crashes.size(), freezes, finished);
  for (const auto& [seed, why] : crashes) std::printf("  crash: seed %llu, %s\n", seed, why.c_str());
  for (const Line& l : lines)
    if (!l.finished) std::printf("  freeze: seed %llu\n", l.seed);
  if (finished > 0) {
    std::printf("user side (team 1, the bot): wins %.1f %%, draws %.1f %%, losses %.1f %%\n", Percent(wins, n),
                Percent(draws, n), Percent(losses, n));
    std::printf("goals per match %.2f (user %.2f, computer %.2f)\n", (goalsA + goalsB) * per, goalsA * per,
                goalsB * per);
    std::printf("shots per match user %.2f / computer %.2f\n", shotsA * per, shotsB * per);
    std::printf("shot conversion %.1f %% (user %.1f %%, computer %.1f %%)\n", Percent(goalsA + goalsB, shotsA + shotsB),
                Percent(goalsA, shotsA), Percent(goalsB, shotsB));
    std::printf("matches with no shot: user %.1f %%, computer %.1f %%\n", Percent(noShotA, n), Percent(noShotB, n));
    std::printf("possession user %.1f %%; weaker side below 35 %% in %.1f %% of matches\n", 100.0 * possA * per,
                Percent(weakPossession, n));
    std::printf("passes per match user %.1f / computer %.1f\n", passesA * per, passesB * per);
    std::printf("restarts per match: throw-ins %.1f, corners %.1f, goal kicks %.1f\n", throwIns * per, corners * per,
                goalKicks * per);
    std::printf("per team (matches, goals for, goals against, shots per match):\n");
    for (const auto& [team, v] : perTeam)
      std::printf("  %2d %-16s %4.0f  %5.2f  %5.2f  %5.2f\n", team,
                  std::string(teams::kTeams[static_cast<size_t>(team)].name).c_str(), v[0], v[1] / v[0], v[2] / v[0],
                  v[3] / v[0]);
    // The user's formation against the computer's fixed one: where the balance is thinnest.
    std::printf("per user formation (matches, user wins %%, user possession %%, weaker below 35 %%, user shots):\n");
    for (const auto& [formation, v] : perFormation)
      std::printf("  %d %4.0f  %5.1f  %5.1f  %5.1f  %5.2f\n", formation, v[0], Percent(v[1], v[0]),
                  Percent(v[2], v[0]), Percent(v[3], v[0]), v[4] / v[0]);
  }
  PrintHowGoalsCame(lines);
  std::printf("wall time in matches %.0f s\n", wall);
  return crashes.empty() && freezes == 0 ? 0 : 1;
}
