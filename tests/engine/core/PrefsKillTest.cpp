// Kills a process at random instants while it saves and repairs preferences: every key
// must read as before or after the write in flight, never lost or torn.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Prefs.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int kSpares = 7;

// Every step n writes WinCount = TotalGoal = n and Spare<n % 7> = n in one write.
std::vector<std::pair<std::string, int32_t>> Step(int32_t n) {
  return {{"WinCount", n}, {"TotalGoal", n}, {"Spare" + std::to_string(n % kSpares), n}};
}

// The child of a write run: counts up for ever, telling the parent each value that the
// store reported as stored.
[[noreturn]] void CountForever(const std::string& folder, int out) {
  Prefs::Close();
  Prefs::Open(folder);
  for (;;) {
    const int32_t next = Prefs::GetInt("WinCount") + 1;
    if (!Prefs::SetInts(Step(next))) ::_exit(3);
    if (::write(out, &next, sizeof next) != sizeof next) ::_exit(4);
  }
}

// The child of a repair run: says it is starting, opens (which repairs), says it is done, waits.
[[noreturn]] void RepairAndWait(const std::string& folder, int out) {
  const char start = 's', done = 'd';
  if (::write(out, &start, 1) != 1) ::_exit(4);
  Prefs::Close();
  Prefs::Open(folder);
  if (::write(out, &done, 1) != 1) ::_exit(4);
  for (;;) ::pause();
}

void Damage(const std::string& file) {
  // A torn last line, as another program or a failing disk could leave it.
  std::ofstream(file, std::ios::app | std::ios::binary) << "WinCount\t99";
}

// Files in `folder` whose names start with `prefix`; removed too when `remove` is set.
int CountFiles(const std::string& folder, const std::string& prefix, bool remove = false) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(prefix, 0) == 0) {
      ++n;
      if (remove) fs::remove(e.path());
    }
  return n;
}

bool EndsInNewline(const std::string& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in || in.tellg() == 0) return false;
  in.seekg(-1, std::ios::end);
  return in.get() == '\n';
}

// Mean time of one save and of one repair on this machine, so the kills are spread over
// them whatever its speed or load.
std::pair<Clock::duration, Clock::duration> MeasureSaveAndRepair() {
  TempDir dir;
  Prefs::Close();
  Prefs::Open(dir.Path());
  constexpr int kRounds = 20;
  auto t0 = Clock::now();
  for (int n = 1; n <= kRounds; ++n) Prefs::SetInts(Step(n));
  const auto save = (Clock::now() - t0) / kRounds;
  t0 = Clock::now();
  for (int n = 0; n < kRounds; ++n) {
    Prefs::Close();
    Damage(dir.File("prefs.txt"));
    Prefs::Open(dir.Path());
  }
  const auto repair = (Clock::now() - t0) / kRounds;
  Prefs::Close();
  return {save, repair};
}

// Reads whatever the child wrote before it died; the last value is kept in `last`.
template <typename T>
int Drain(int fd, T& last) {
  int n = 0;
  T v{};
  while (::read(fd, &v, sizeof v) == static_cast<ssize_t>(sizeof v)) {
    last = v;
    ++n;
  }
  return n;
}

TEST(PrefsKillTest, EveryKeySurvivesKillsAtAnyInstantOfWritesAndRepairs) {
  Log::SetEcho(false);
  const auto [saveTime, repairTime] = MeasureSaveAndRepair();
  TempDir dir;
  const std::string file = dir.File("prefs.txt");
  std::mt19937 rng(20240611);
  int32_t confirmed = 0;  // the last value a child was told was stored
  // Where the kills landed: inside a write (its temporary file left behind), inside a
  // repair before and after the repaired file was in place.
  int midWrite = 0, midRepairWrite = 0, repairedNoCopyYet = 0, repairsDone = 0;
  constexpr int kKills = 600;
  for (int i = 0; i < kKills; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i));
    const bool repair = i % 4 == 3;
    if (repair) Damage(file);
    const int copiesBefore = CountFiles(dir.Path(), "prefs.txt.bad-");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      if (repair) RepairAndWait(dir.Path(), fds[1]);
      CountForever(dir.Path(), fds[1]);
    }
    ::close(fds[1]);
    // Wait until the child is under way (its first stored value, or the start of its
    // repair), then kill it within a span of a few saves or about one repair.
    pollfd p{fds[0], POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 10000), 1) << "the child never started";
    int32_t v = 0;
    char mark = 0;
    if (repair)
      ASSERT_EQ(::read(fds[0], &mark, 1), 1);
    else
      ASSERT_EQ(::read(fds[0], &v, sizeof v), static_cast<ssize_t>(sizeof v));
    const auto span = repair ? repairTime * 3 / 2 : saveTime * 3;
    std::uniform_int_distribution<int64_t> delay(0, std::chrono::duration_cast<std::chrono::microseconds>(span).count());
    std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself (" << WEXITSTATUS(status) << ")";
    if (repair) {
      if (Drain(fds[0], mark) > 0) ++repairsDone;
    } else {
      confirmed = v;
      Drain(fds[0], confirmed);
    }
    ::close(fds[0]);

    const int temporaries = CountFiles(dir.Path(), "prefs.txt.tmp-", true);
    if (repair) {
      const bool repaired = EndsInNewline(file);
      if (temporaries > 0 && !repaired) ++midRepairWrite;
      if (repaired && CountFiles(dir.Path(), "prefs.txt.bad-") == copiesBefore) ++repairedNoCopyYet;
    } else if (temporaries > 0) {
      ++midWrite;
    }

    Prefs::Close();
    Prefs::Open(dir.Path());  // repairs, if the child did not get that far
    const int32_t wins = Prefs::GetInt("WinCount");
    ASSERT_EQ(Prefs::GetInt("TotalGoal"), wins) << "a torn write";
    ASSERT_TRUE(wins == confirmed || (!repair && wins == confirmed + 1))
        << "read " << wins << " after " << confirmed << " was stored";
    // Every key of earlier writes is still there with its last value.
    for (int r = 0; r < kSpares; ++r) {
      int32_t last = wins - ((wins % kSpares) - r + kSpares) % kSpares;
      if (last <= 0) last = 0;
      ASSERT_EQ(Prefs::GetInt("Spare" + std::to_string(r)), last) << "Spare" << r << " at WinCount " << wins;
    }
    ASSERT_TRUE(EndsInNewline(file)) << "the reopened file is still damaged";
    confirmed = wins;
    Prefs::Close();
  }
  // The kills must have landed inside the writes and repairs, not only between them.
  EXPECT_GT(midWrite, 0);
  EXPECT_GT(midRepairWrite, 0);
  EXPECT_GT(repairsDone, 0);
  EXPECT_GE(confirmed, kKills * 3 / 4) << "each write run stores at least one value";
  RecordProperty("kills_inside_a_write", midWrite);
  RecordProperty("kills_inside_a_repair_write", midRepairWrite);
  RecordProperty("kills_after_the_repair_before_the_copy", repairedNoCopyYet);
  RecordProperty("repairs_finished", repairsDone);
}
}  // namespace
