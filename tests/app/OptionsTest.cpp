// The command line's rules: what runs, and what is refused with which message.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "game/content/Teams.h"

namespace {
// One command line and its expected outcome. A refused row gives the exact exit status, 2 or 105
// in the table below, and a piece of the error text. A row that runs leaves message empty, and the
// test then wants no error text at all.
struct Line {
  std::vector<std::string> args;
  int status;           // -1: runs
  const char* message;  // part of the error text, when refused
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Line.
// A failing row is then shown as its command line instead of a dump of the struct's bytes.
void PrintTo(const Line& l, std::ostream* os) {
  for (const auto& a : l.args) *os << a << " ";
}

// Overwrites errText on each call, so one string can serve several parses in a row. What the
// parser prints to out is dropped.
int Parse(const std::vector<std::string>& args, ProgramOptions& o, std::string& errText) {
  // argv[0] is the program's own name, so the options start at index 1. The other entries point
  // into args, which must stay unchanged until ParseOptions returns.
  std::vector<const char*> argv{"elevens"};
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  const int rc = ParseOptions(static_cast<int>(argv.size()), argv.data(), o, out, err);
  errText = err.str();
  return rc;
}

class Options : public ::testing::TestWithParam<Line> {};

TEST_P(Options, RunOrRefuseWithAMessage) {
  const Line& l = GetParam();
  ProgramOptions o;
  std::string err;
  const int rc = Parse(l.args, o, err);
  if (l.status < 0) {
    EXPECT_EQ(rc, -1) << err;
    EXPECT_EQ(err, "");
  } else {
    EXPECT_EQ(rc, l.status);
    // Searching for a part lets a row fix as much of the wording as it needs: the row for seed -1
    // checks the whole range and the quoted value, the 105 rows just the option's name.
    EXPECT_NE(err.find(l.message), std::string::npos) << err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Options,
    ::testing::Values(
        // Modes that run.
        Line{{}, -1, ""}, Line{{"--headless", "--seed", "7", "--frames", "100", "--report", "r.json", "--trace"}, -1, ""},
        Line{{"--bot", "--frames", "10", "--report", "r.json"}, -1, ""},
        Line{{"--report", "r.json", "--record", "m.rec"}, -1, ""},
        Line{{"--screenshot", "a.png", "--at", "3"}, -1, ""},
        Line{{"--screenshot", "a.png", "--when", "halftime", "--frames", "200"}, -1, ""},
        Line{{"--headless", "--replay", "m.rec", "--report", "r.json"}, -1, ""},
        Line{{"--seed", "18446744073709551615"}, -1, ""},
        Line{{"--menu", "teams", "--screenshot", "m.png", "--lang", "2"}, -1, ""},
        Line{{"--lang", "1"}, 2, "--lang is for --screenshot"},
        Line{{"--headless", "--menu", "teams"}, 2, "--menu cannot be used with --headless"},
        Line{{"--menu", "teams", "--record", "m.rec"}, 2, "--menu opens the menu"},
        // Options that need a mode.
        Line{{"--report", "r.json", "--screenshot", "a.png"}, 2, "--report needs a match played to its end"},
        Line{{"--frames", "10"}, 2, "--frames needs --headless or --bot"},
        Line{{"--trace"}, 2, "--trace needs --headless or --bot"},
        Line{{"--at", "3"}, 2, "--at needs --screenshot"},
        Line{{"--when", "result"}, 2, "--when needs --screenshot"},
        Line{{"--screenshot", "a.png", "--at", "3", "--when", "result"}, 2, "--at and --when cannot be used together"},
        Line{{"--headless", "--screenshot", "a.png"}, 2, "--screenshot cannot be used with --headless"},
        Line{{"--headless", "--benchmark-frames", "10"}, 2, "--benchmark-frames cannot be used with --headless"},
        Line{{"--benchmark-frames", "10", "--record", "m.rec"}, 2, "--record cannot be used with --benchmark-frames"},
        Line{{"--headless", "--fps", "60"}, 2, "--fps is for the window"},
        Line{{"--fps", "0"}, 2, "--fps"},
        Line{{"--bot", "--seed", "5", "--speed", "8", "--report", "r.json"}, -1, ""}, Line{{"--speed", "16"}, -1, ""},
        Line{{"--headless", "--speed", "4"}, 2, "--speed is for the window's own clock"},
        Line{{"--screenshot", "a.png", "--speed", "4"}, 2, "--speed is for the window's own clock"},
        Line{{"--benchmark-frames", "10", "--speed", "4"}, 2, "--speed is for the window's own clock"},
        Line{{"--speed", "0"}, 2, "--speed"}, Line{{"--speed", "17"}, 2, "--speed"},
        Line{{"--replay", "m.rec", "--seed", "3"}, 2, "--replay takes the seed"},
        Line{{"--replay", "m.rec", "--screenshot", "a.png"}, 2, "--replay plays headless or in the window"},
        Line{{"--replay", "m.rec", "--record", "copy.rec"}, 2, "--record cannot be used with --replay"},
        // Values refused.
        Line{{"--headless", "--report", ""}, 2, "--report needs a file name"},
        Line{{"--screenshot", ""}, 2, "--screenshot needs a file name"},
        Line{{"--record", ""}, 2, "--record needs a file name"},
        Line{{"--replay", ""}, 2, "--replay needs a file name"},
        Line{{"--config-dir", ""}, 2, "--config-dir needs a folder name"},
        Line{{"--profile-name", "Asha", "--profile-picture", "https://pics.example/a.png"}, -1, ""},
        Line{{"--profile-picture", ""}, -1, ""},
        Line{{"--menu", "leaderboard", "--screenshot", "l.png"}, -1, ""},
        Line{{"--menu", "interstitial", "--screenshot", "i.png"}, -1, ""},
        Line{{"--profile-name", " \t"}, 2, "--profile-name needs at least one printable character"},
        Line{{"--profile-picture", "file:///etc/passwd"}, 2, "--profile-picture takes an http or https address"},
        Line{{"--seed", "-1"}, 2, "--seed must be a whole number from 0 to 18446744073709551615, not '-1'"},
        Line{{"--seed", "18446744073709551616"}, 2, "--seed must be a whole number"},
        Line{{"--seed", "12abc"}, 2, "--seed must be a whole number"},
        Line{{"--seed", ""}, 2, "--seed must be a whole number"},
        Line{{"--team-a", "4", "--team-b", "4"}, 2, "--team-a and --team-b must be different teams"},
        // Refusals from the parser's own checks exit 2 as well.
        Line{{"--team-a", std::to_string(teams::kCount)}, 2, "--team-a"}, Line{{"--when", "never"}, 2, "--when"},
        Line{{"--frames", "-3", "--headless"}, 2, "--frames"}, Line{{"--bogus"}, 2, "--bogus"},
        Line{{"--seed", "1", "--seed", "2"}, 2, "--seed"}, Line{{"--formation"}, 2, "--formation"},
        // What only a window shows is refused headless.
        Line{{"--headless", "--quality", "1"}, 2, "--quality is for the window"},
        Line{{"--headless", "--width", "800"}, 2, "--width is for the window"},
        Line{{"--headless", "--height", "600"}, 2, "--height is for the window"},
        Line{{"--headless", "--bot"}, 2, "--bot is for the window"},
        Line{{"--headless", "--lang", "1"}, 2, "--lang is for --screenshot"}));

TEST(OptionsValues, ReachTheProgram) {
  ProgramOptions o;
  std::string err;
  // ASSERT rather than EXPECT: after a refused parse the values below would mean nothing.
  ASSERT_EQ(Parse({"--headless", "--seed", "18446744073709551615", "--team-a", "3", "--team-b", "8", "--formation", "2",
                   "--frames", "1500", "--report", "r.json", "--record", "m.rec", "--skip"},
                  o, err),
            -1)
      << err;
  const MatchProgram& p = o.program;
  EXPECT_TRUE(p.headless);
  // The largest 64-bit value shows that the seed is not narrowed on its way; a signed 64-bit
  // integer or a double could not hold it exactly.
  EXPECT_EQ(p.match.seed, 18446744073709551615ull);
  EXPECT_EQ(p.match.teamA, 3);
  EXPECT_EQ(p.match.teamB, 8);
  EXPECT_EQ(p.match.formation, 2);
  EXPECT_EQ(p.match.maxFrames, 1500);
  EXPECT_TRUE(p.match.pressSkip);
  // The report name is kept in the windowed settings even for a headless run like this one.
  EXPECT_EQ(p.windowed.report, "r.json");
  EXPECT_EQ(p.record, "m.rec");

  EXPECT_FALSE(p.windowed.menu);

  // A person at the window starts at the menu, unless a match is asked for.
  ProgramOptions person, recorded;
  // With no arguments the menu flag is on; --record alone is enough to turn it off, as the next
  // case shows.
  ASSERT_EQ(Parse({}, person, err), -1);
  EXPECT_TRUE(person.program.windowed.menu);
  ASSERT_EQ(Parse({"--record", "m.rec"}, recorded, err), -1);
  EXPECT_FALSE(recorded.program.windowed.menu) << "a recording is of a match";

  ProgramOptions help;
  // Help is neither a run (-1) nor a refusal (2 or 105), so it has a status of its own.
  EXPECT_EQ(Parse({"--help"}, help, err), 0);
}
}  // namespace
