// What the command line and the files around a run can do to it: numbers that are not
// numbers, outputs over inputs, passwords in addresses; and runs of the built game that
// the player did not play, which store no result.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/dyn/Library.h"
#include "tests/support/TestSupport.h"

namespace {
int Parse(const std::vector<std::string>& args, std::string& errText) {
  std::vector<const char*> argv{"elevens"};
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  ProgramOptions o;
  const int rc = ParseOptions(static_cast<int>(argv.size()), argv.data(), o, out, err);
  errText = err.str();
  return rc;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(OutsideInput, NumbersThatAreNotNumbersOrDoNotFitAreRefused) {
  const std::vector<std::vector<std::string>> refused = {
      {"--screenshot", "a.png", "--at", "nan"},
      {"--screenshot", "a.png", "--at", "inf"},
      {"--screenshot", "a.png", "--at", "7200.5"},
      {"--headless", "--frames", "9223372036854775808"},
      {"--headless", "--frames", "+5"},
      {"--headless", "--frames", "0"},
      {"--benchmark-frames", "18446744073709551617"},
      {"--seed", " 5"},
      {"--seed", "+5"},
      {"--headless", "--difficulty", "HARD"},
  };
  for (const auto& args : refused) {
    SCOPED_TRACE(args[args.size() - 1]);
    std::string err;
    EXPECT_GT(Parse(args, err), 0);
    EXPECT_NE(err.find(args[args.size() - 2]), std::string::npos) << err;
  }
  std::string err;
  EXPECT_EQ(Parse({"--screenshot", "a.png", "--at", "12.5"}, err), -1) << err;
  EXPECT_EQ(Parse({"--headless", "--frames", "10000000000"}, err), -1) << err;
}

TEST(OutsideInput, PictureAddressesThatCannotBeKeptAreRefusedAndNoPasswordIsShown) {
  const std::string tooLong = "https://pics.example/" + std::string(2048, 'a') + ".png";
  for (const std::string& url : {tooLong, std::string("https://pics.example/a\n.png"),
                                 std::string("https://me:s3cr?t@pics.example/a.png"),
                                 std::string("https://me:s3/cr#t@pics.example/a.png"),
                                 std::string("https://me@pics.example/a.png")}) {
    SCOPED_TRACE(url.substr(0, 60));
    std::string err;
    EXPECT_EQ(Parse({"--profile-picture", url}, err), 2);
    EXPECT_NE(err.find("--profile-picture"), std::string::npos) << err;
    EXPECT_EQ(err.find("s3"), std::string::npos) << "the password stays out of messages: " << err;
  }
  std::string err;
  EXPECT_EQ(Parse({"--profile-picture", "https://pics.example/a@2x.png?size=1#top"}, err), -1) << err;
}

TEST(OutsideInput, AnOutputNeverReplacesAnInputAnotherOutputOrTheGamesFiles) {
  TempDir dir;
  const std::string rec = dir.File("m.rec");
  { std::ofstream(rec) << "elevens-inputs 1\nend 1\n"; }
  std::filesystem::create_directory(dir.File("cfg"));
  { std::ofstream(dir.File("cfg/prefs.txt")) << "elevens-prefs 1\n"; }
  std::filesystem::create_directory(dir.File("sub"));
  const std::string cfg = dir.File("cfg");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--headless", "--replay", rec, "--report", rec}, "the recording given to --replay"},
      {{"--headless", "--replay", rec, "--report", dir.File("sub/../m.rec")}, "the recording given to --replay"},
      {{"--headless", "--config-dir", cfg, "--report", dir.File("cfg/prefs.txt")}, "preferences file"},
      {{"--headless", "--data-dir", cfg, "--record", dir.File("cfg/services.txt")}, "profile and records"},
      {{"--headless", "--report", dir.File("out"), "--record", dir.File("out")}, "name the same file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::string err;
    EXPECT_EQ(Parse(c.args, err), 2);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  std::string err;
  EXPECT_EQ(Parse({"--headless", "--replay", rec, "--report", "/dev/null"}, err), -1) << err;
}

// The built game, headless: a bot's match and a replay leave the player's files as they
// were, and the report shows the counters they would have written.
class Program : public ::testing::Test {
 protected:
  int Run(const std::string& args, const std::string& env = "") {
    const std::string cmd = env + " SDL_AUDIODRIVER=dummy ELEVENS_LOG_QUIET=1 '" + std::string(ELEVENS_BIN) + "' --config-dir '" +
                            dir_.File("cfg") + "' --data-dir '" + dir_.File("data") + "' " + args + " >'" +
                            dir_.File("out.txt") + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  TempDir dir_;
};

TEST_F(Program, MatchesThePlayerDidNotPlayStoreNoResult) {
  ASSERT_EQ(Run("--headless --seed 4 --report '" + dir_.File("first.json") + "' --record '" + dir_.File("m.rec") + "'"), 0)
      << Read(dir_.File("out.txt"));
  const std::string report = Read(dir_.File("first.json"));
  // Whatever the result, the report shows the counters the match would have written.
  const bool won = report.find("\"result\": \"win\"") != std::string::npos;
  const bool lost = report.find("\"result\": \"loss\"") != std::string::npos;
  const std::string after = "\"countersAfter\": {\"WinCount\": " + std::to_string(won ? 1 : 0) +
                            ", \"LossCount\": " + std::to_string(lost ? 1 : 0);
  EXPECT_NE(report.find(after), std::string::npos) << "the counters it would have written: " << report;
  EXPECT_FALSE(std::filesystem::exists(dir_.File("cfg/prefs.txt")) &&
               Read(dir_.File("cfg/prefs.txt")).find("LossCount") != std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("data/services.txt")));
  // Three replays of it: still nothing stored.
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(Run("--headless --replay '" + dir_.File("m.rec") + "' --report '" + dir_.File("again.json") + "'"), 0)
        << Read(dir_.File("out.txt"));
  EXPECT_NE(Read(dir_.File("again.json")).find("\"countersBefore\": {\"WinCount\": 0, \"LossCount\": 0"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("cfg/prefs.txt")) &&
               Read(dir_.File("cfg/prefs.txt")).find("LossCount") != std::string::npos);
}

TEST_F(Program, ARecordingThatIsNotAFileOrNotARecordingEndsWithAMessage) {
  EXPECT_EQ(Run("--headless --replay /dev/zero"), 1);
  EXPECT_NE(Read(dir_.File("out.txt")).find("not a regular file"), std::string::npos) << Read(dir_.File("out.txt"));
  { std::ofstream(dir_.File("nan.rec")) << "elevens-inputs 1\nset seed 1\nset team-a 0\nset team-b 6\nset formation 0\nset skip 0\n3 b stick nan 0 Canvas/0:Stick\nend 50\n"; }
  EXPECT_EQ(Run("--headless --replay '" + dir_.File("nan.rec") + "'"), 1);
  EXPECT_NE(Read(dir_.File("out.txt")).find("line 7"), std::string::npos) << Read(dir_.File("out.txt"));
}
// A headless match starts without the window's, sound's, text's and downloads' libraries:
// the loader's own account of the files it opens names none of them.
TEST_F(Program, AHeadlessMatchLoadsNoWindowSoundTextOrDownloadLibrary) {
  ASSERT_EQ(Run("--headless --seed 2 --frames 200", "LD_DEBUG=files"), 0) << Read(dir_.File("out.txt"));
  const std::string log = Read(dir_.File("out.txt"));
  ASSERT_NE(log.find("file=libBulletDynamics"), std::string::npos) << "no loader log: " << log.substr(0, 2000);
  for (dyn::Lib lib : dyn::kAll)
    EXPECT_EQ(log.find(std::string("file=") + dyn::SoName(lib)), std::string::npos) << dyn::SoName(lib) << " was loaded";
}
}  // namespace
