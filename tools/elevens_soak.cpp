// elevens-soak: plays many seeded headless matches in parallel processes and sums them up.
//
//   elevens-soak --first 100000 --count 2000 --jobs 6
//
// Seed S plays team A = S mod T against team B = (A + 1 + (S / T) mod (T - 1)) mod T in
// formation (S / 7) mod F (T teams, F formations), so a run of consecutive seeds covers every pairing and formation.
// Each match runs in a child process of its own: a crash kills only that match, and is
// reported with its signal. A match the watchdog stops is a freeze, printed with what the
// match was doing. The figures at the end are those the balance work is measured by.
#include <CLI/CLI.hpp>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include "game/bot/HeadlessMatch.h"
#include "game/content/Teams.h"
#include "game/model/Match.h"
#include "game/model/Difficulty.h"

namespace {

struct Pairing {
  int teamA, teamB, formation;
};

Pairing PairingOf(unsigned long long seed) {
  const int n = teams::kCount;
  const int a = static_cast<int>(seed % static_cast<unsigned long long>(n));
  const int b = static_cast<int>((static_cast<unsigned long long>(a) + 1 + (seed / n) % (n - 1)) % n);
  return {a, b, static_cast<int>((seed / 7) % match::kFormationCount)};
}

// One line per match from the child to the parent: plain numbers, in a fixed order.
struct Line {
  unsigned long long seed = 0;
  int teamA = 0, teamB = 0, formation = 0;
  int finished = 0, goalsA = 0, goalsB = 0;
  int shotsA = 0, shotsB = 0, passesA = 0, passesB = 0;
  int throwInsA = 0, throwInsB = 0, cornersA = 0, cornersB = 0, goalKicksA = 0, goalKicksB = 0;
  double possessionA = 0, possessionB = 0, wallSeconds = 0;
  std::string stuckIn;
};

std::string Encode(const MatchReport& r, const Pairing& p) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%llu %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %.6f %.6f %.3f ", r.seed,
                p.teamA, p.teamB, p.formation, r.finished ? 1 : 0, r.goalsA, r.goalsB, r.counts[1].shots,
                r.counts[2].shots, r.counts[1].passes, r.counts[2].passes, r.counts[1].throwIns, r.counts[2].throwIns,
                r.counts[1].corners, r.counts[2].corners, r.counts[1].goalKicks, r.counts[2].goalKicks, r.possessionA,
                r.possessionB, r.wallSeconds);
  return std::string(buf) + r.stuckIn + "\n";
}

bool Decode(const std::string& s, Line& l) {
  int used = 0;
  const int got = std::sscanf(s.c_str(), "%llu %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %lf %lf %lf %n", &l.seed,
                              &l.teamA, &l.teamB, &l.formation, &l.finished, &l.goalsA, &l.goalsB, &l.shotsA, &l.shotsB,
                              &l.passesA, &l.passesB, &l.throwInsA, &l.throwInsB, &l.cornersA, &l.cornersB,
                              &l.goalKicksA, &l.goalKicksB, &l.possessionA, &l.possessionB, &l.wallSeconds, &used);
  if (got != 20) return false;
  l.stuckIn = s.substr(static_cast<size_t>(used));
  while (!l.stuckIn.empty() && (l.stuckIn.back() == '\n' || l.stuckIn.back() == ' ')) l.stuckIn.pop_back();
  return true;
}

struct Child {
  pid_t pid = -1;
  int fd = -1;
  unsigned long long seed = 0;
  std::string out;
};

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
  while (done < line.size()) {
    const ssize_t n = write(fd, line.data() + done, line.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  std::filesystem::remove_all(folder, ec);
  _exit(0);
}

double Percent(double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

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
  std::printf("wall time in matches %.0f s\n", wall);
  return crashes.empty() && freezes == 0 ? 0 : 1;
}
