/*
 * Turns the command line into a filled ProgramOptions in stages. CLI11 first checks each option by
 * itself and writes the values straight into the struct; then a few fields, such as whether the
 * menu opens, are derived from which options were given. Last, a table of rules tests the options
 * against each other, and OutputClash compares the files named. The stages must keep this order,
 * since the rules read the derived fields and OutputClash reads the finished paths. The first
 * refusal ends the parse with one message.
 */
#include "app/Options.h"
#include "app/OutputClash.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <vector>

#include "game/content/Teams.h"
#include "game/model/Difficulty.h"
#include "game/model/Match.h"
#include "engine/services/LocalGameServices.h"
#include "engine/input/InputTape.h"
#include "engine/services/WebDownload.h"
#include "game/frontend/MenuViews.h"
#include "game/services/ServiceScreens.h"

namespace {
constexpr const char* kVersion = "0.1.0";

// Numbers read whole (no "nan", no wrap-around), with the rule recordings follow too.
CLI::Validator WholeNumber(unsigned long long lo, unsigned long long hi) {
  // CLI11 hands a validator the raw text before converting it, and takes the returned string as
  // the error: an empty one accepts the value.
  return CLI::Validator(
      [lo, hi](std::string& s) {
        unsigned long long v = 0;
        // Only the verdict of ParseWhole is used here. The number in v is dropped, and CLI11
        // converts the same text again for the option's own variable.
        return ParseWhole(s, lo, hi, v) ? std::string()
                                        : "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
      },
      "");
}
// Accepts a finite decimal number between lo and hi, both included, with nothing before or after
// it.
CLI::Validator Seconds(double lo, double hi) {
  return CLI::Validator(
      [lo, hi](std::string& s) {
        char* end = nullptr;
        // strtod skips leading white space by itself, so text that is empty or starts with a space
        // is turned into NAN here and fails the next test.
        const double v = s.empty() || std::isspace(static_cast<unsigned char>(s[0])) ? NAN : std::strtod(s.c_str(), &end);
        // The finite test comes first because end is still null when strtod was not called. It
        // also refuses "inf", "nan" and overflow such as "1e999". The end test refuses leftovers:
        // "12.5" is read to its end, but "12x" stops after two of its three characters. The
        // message cuts the bounds to integers, so it is exact for whole bounds only.
        return std::isfinite(v) && end == s.c_str() + s.size() && v >= lo && v <= hi
                   ? std::string()
                   : "seconds from " + std::to_string(static_cast<int>(lo)) + " to " + std::to_string(static_cast<int>(hi));
      },
      "");
}

// One condition between options. broken returns true when the command line violates it, and
// message is the text then printed after "elevens: ".
struct Rule {
  std::function<bool()> broken;
  std::string message;
};
}  // namespace

// The fields of o are written while parsing goes on, so after a refusal o may be partly filled and
// must not be used to run anything.
int ParseOptions(int argc, const char* const* argv, ProgramOptions& o, std::ostream& out, std::ostream& err) {
  CLI::App app{
      "Elevens: an 11-a-side football match against the computer.\n"
      "Without options the game opens at its menu. The controls are listed in `man 6 elevens`,\n"
      "and in a match H or F1 shows them."};
  // The version flag, like --help, makes app.parse throw, so both leave through the catch block
  // below and never reach the rules.
  app.set_version_flag("--version", std::string("elevens ") + kVersion);
  // The log names listed here, elevens.log and .1 to .4, are the same ones OutputClash protects; a
  // change in how many are kept touches both.
  app.footer(
      "Environment:\n"
      "  ELEVENS_LOG=1        also print the debug log on standard error\n"
      "  ELEVENS_CONFIG_DIR   the preference folder, when --config-dir is not given\n"
      "  ELEVENS_DATA_DIR     the profile and records folder, when --data-dir is not given\n"
      "The debug log of the last five runs is kept in $XDG_STATE_HOME/elevens/\n"
      "(by default ~/.local/state/elevens/elevens.log, then elevens.log.1 to .4).");
  // These references reach into o, so the options bound to them below fill the caller's struct
  // directly.
  MatchProgram& p = o.program;
  MatchOptions& match = p.match;
  WindowedOptions& windowed = p.windowed;
  // The seed stays text during the parse; its rule in the table converts it into match.seed. CLI11
  // keeps a reference to this string, as it does to level, so both must live until app.parse has
  // returned.
  std::string seed;

  app.add_option("--config-dir", o.configDir,
                 "Folder for saved preferences (default: $ELEVENS_CONFIG_DIR, else $XDG_CONFIG_HOME/elevens)");
  app.add_option("--data-dir", o.dataDir,
                 "Folder for the local profile, leaderboard and achievements (default: $ELEVENS_DATA_DIR, else "
                 "$XDG_DATA_HOME/elevens)");
  app.add_flag("--ads-off", o.adsOff, "No advertisements in this run (the preference AdsOff = 1 does it for good)");
  app.add_option("--profile-name", o.profileName, "Rename this computer's local game profile (kept with its records)");
  app.add_option("--profile-picture", o.profilePicture,
                 "Web address (http or https) of the local profile's picture, shown on the menu; \"\" for none");
  app.add_flag("--headless", p.headless, "Play a whole match without window, GPU or sound: a bot plays your team");
  app.add_option("--seed", seed, "Seed of the match's random numbers, 0 to 18446744073709551615");
  const std::string teamRange = "0 to " + std::to_string(teams::kCount - 1);
  // CLI::Range includes both ends, hence kCount - 1 as the highest team number.
  app.add_option("--team-a", match.teamA, "Your team, " + teamRange)->check(CLI::Range(0, teams::kCount - 1));
  app.add_option("--team-b", match.teamB, "The computer's team, " + teamRange)->check(CLI::Range(0, teams::kCount - 1));
  std::string formations;
  // Builds a list of the form "0 name, 1 name" for the help text; the comma goes before each entry
  // but the first.
  for (int f = 0; f < match::kFormationCount; ++f)
    formations += (f ? ", " : "") + std::to_string(f) + " " + std::string(match::kFormationNames[f]);
  app.add_option("--formation", match.formation, "Your formation: " + formations)
      ->check(CLI::Range(0, match::kFormationCount - 1));
  // The upper limit is the highest frame an input tape allows. At 0.02 s a frame, 500 frames are
  // 10 s of game time.
  app.add_option("--frames", match.maxFrames, "With the bot playing: stop after this many frames of 0.02 s")
      ->check(WholeNumber(1, InputTape::kMaxFrame));
  app.add_flag("--skip", match.pressSkip, "The bot skips the cinematic views");
  app.add_option("--bot-reaction", match.botReactionSeconds,
                 "Seconds between the bot's looks at the pitch, as a person's reaction time (default 0.25; 0: every "
                 "frame)")
      ->check(CLI::Range(0.0f, 2.0f));
  // Stays empty when --difficulty is not given, which leaves match.difficulty as it was.
  std::string level;
  // IsMember compares exactly, so "Easy" is refused.
  app.add_option("--difficulty", level, "The computer's difficulty for this run: easy, normal or hard (default: saved)")
      ->check(CLI::IsMember({"easy", "normal", "hard"}));
  app.add_flag("--trace", match.trace, "With the bot playing: print the match's events as they happen");
  app.add_option("--report", windowed.report, "Write the match report as JSON to this file once the match is over");
  app.add_option("--record", p.record,
                 "Keep the match settings and the player's inputs, frame by frame, in this file (the bot's, headless)");
  app.add_option("--replay", p.replay, "Play a recorded match again, headless or in the window, with its inputs");
  app.add_flag("--bot", windowed.bot, "Window: let the bot play your team (to watch a match)");
  app.add_option("--screenshot", windowed.screenshot,
                 "Play the seeded match with the bot in an off-screen window and write the frame at --at as PNG");
  std::string moments;
  // The help text and the accepted values both come from kMoments, so a moment added there appears
  // in both.
  for (const char* m : kMoments) moments += (moments.empty() ? "" : ", ") + std::string(m);
  app.add_option("--when", windowed.when, "Screenshot: at a moment of the match instead: " + moments)
      ->check(CLI::IsMember(std::vector<std::string>(std::begin(kMoments), std::end(kMoments))));
  app.add_option("--at", windowed.at, "Screenshot: seconds of game time into the match")->check(Seconds(0.0, 7200.0));
  app.add_option("--quality", windowed.quality, "Window: graphics quality 0 low, 1 medium, 2 high (default: saved)")
      ->check(CLI::Range(0, 2));
  app.add_option("--benchmark-frames", windowed.benchmarkFrames,
                 "Window: draw this many frames with the bot playing (as fast as possible, or at --fps), print the drawing "
                 "rate, the simulation frames and the distinct pictures, quit")
      ->check(WholeNumber(1, InputTape::kMaxFrame));
  app.add_option("--fps", windowed.drawRate,
                 "Window: draw this many frames a second (default: the display's rate; a benchmark: as fast as it goes)")
      ->check(CLI::Range(1, 1000));
  app.add_option("--speed", windowed.speed,
                 "Window: run the game this many times faster than real time, 1 to 16, still drawing (to watch a "
                 "match quickly, or for tests)")
      ->check(CLI::Range(1, 16));
  // Must come before menuviews::Names() is read below, so that what it registers is in both the
  // help text and the accepted names.
  service_screens::RegisterMenuViews();
  std::string views;
  for (const std::string& v : menuviews::Names()) views += (views.empty() ? "" : ", ") + v;
  app.add_option("--menu", windowed.menuView, "Window: open the menu at this view (" + views + ")")
      ->check(CLI::IsMember(menuviews::Names()));
  app.add_option("--lang", windowed.lang, "Screenshot: language 0 English, 1 Hindi, 2 Bangla (nothing is stored)")
      ->check(CLI::Range(0, 2));
  app.add_option("--width", windowed.width, "Window width")->check(CLI::Range(64, 8192));
  app.add_option("--height", windowed.height, "Window height")->check(CLI::Range(64, 8192));

  try {
    // Throws for a bad option, and also for --help and --version, which CLI11 treats as errors
    // with exit code 0.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version are successes; every refusal, whichever check made it, is 2.
    const int rc = app.exit(e, out, err);
    // CLI11 has a different code for each kind of error; folding them into 2 gives the same status
    // as a broken rule below.
    return rc == 0 ? 0 : 2;
  }

  // Tells an option that was left out from one given with an empty value, which the bound string
  // alone cannot show. It works only after the parse. CLI11 throws for a name that was never
  // registered, and here that would be outside the try block, so the spelling must match an
  // add_option or add_flag above.
  auto given = [&](const char* name) { return app.count(name) > 0; };
  // Both flags are needed because an empty string is ambiguous: an empty --profile-picture asks
  // for no picture, while leaving the option out keeps the present one.
  o.renameProfile = given("--profile-name");
  o.setProfilePicture = given("--profile-picture");
  // IsMember has already limited the word to the three levels; -1 is the value used if Parse
  // returns nothing.
  if (!level.empty()) match.difficulty = difficulty::Parse(level).value_or(-1);
  windowed.sizeGiven = given("--width") || given("--height");
  // A person starts at the menu; the bot, captures of a match, chosen teams and a match to
  // report, record or replay go to a match.
  const bool matchChosen = given("--team-a") || given("--team-b") || given("--formation") || given("--report") ||
                           given("--record") || given("--replay");
  // A named view wins over everything else. Otherwise the menu opens only if nothing asks for a
  // match: --team-a 3 alone goes to a match, while --seed 5 alone still opens the menu, since the
  // seed is not part of matchChosen.
  windowed.menu = !windowed.menuView.empty() ||
                  (!windowed.bot && windowed.screenshot.empty() && windowed.benchmarkFrames == 0 && !matchChosen);
  // True for an option given as "", false for one left out, so a path that was not given passes
  // its rule.
  auto emptyPath = [&](const char* name, const std::string& value) { return given(name) && value.empty(); };
  // A bot plays the match: headless, watched in the window, or captured.
  const bool botPlays = p.headless || windowed.bot || given("--screenshot");
  // Options that only mean something with a window (the screenshot's own have rules above).
  auto WindowOnlyGiven = [&]() -> std::string {
    // Returns the first name in this list's order, not the order typed: --height 600 --width 800
    // gives "--width". The rule for --headless uses the result both as its test and as the start
    // of its message.
    for (const char* name : {"--bot", "--quality", "--width", "--height"})
      if (given(name)) return name;
    return "";
  };
  // The lambdas run later, but the messages are built right here on each run, broken rule or not,
  // so building one must work for any input. The --seed rule does more than test: its ParseSeed
  // call is what stores match.seed, so removing it would lose the seed. When several rules are
  // broken, the order of the table decides which message is shown.
  const std::vector<Rule> rules = {
      {[&] { return emptyPath("--config-dir", o.configDir); }, "--config-dir needs a folder name"},
      {[&] { return emptyPath("--data-dir", o.dataDir); }, "--data-dir needs a folder name"},
      {[&] { return o.renameProfile && LocalGameServices::CleanProfileName(o.profileName).empty(); },
       "--profile-name needs at least one printable character"},
      {[&] { return o.setProfilePicture && !o.profilePicture.empty() && !web::UrlProblem(o.profilePicture).empty(); },
       "--profile-picture takes an http or https address of at most " + std::to_string(web::kMaxUrlLength) +
           " characters, on one line and with no user name or password (or \"\" for none): " +
           web::UrlProblem(o.profilePicture)},
      {[&] { return emptyPath("--report", windowed.report); }, "--report needs a file name"},
      {[&] { return emptyPath("--screenshot", windowed.screenshot); }, "--screenshot needs a file name"},
      {[&] { return emptyPath("--record", p.record); }, "--record needs a file name"},
      {[&] { return emptyPath("--replay", p.replay); }, "--replay needs a file name"},
      {[&] { return given("--seed") && !ParseSeed(seed, match.seed); },
       "--seed must be a whole number from 0 to 18446744073709551615, not '" + seed + "'"},
      {[&] { return match.teamA == match.teamB; }, "--team-a and --team-b must be different teams"},
      {[&] { return given("--frames") && !botPlays; }, "--frames needs --headless or --bot (a match the bot plays)"},
      {[&] { return given("--trace") && !botPlays; }, "--trace needs --headless or --bot (a match the bot plays)"},
      {[&] { return given("--bot-reaction") && (!botPlays || given("--replay")); },
       "--bot-reaction needs --headless or --bot (a match the bot plays), not --replay"},
      {[&] { return given("--screenshot") && p.headless; }, "--screenshot cannot be used with --headless"},
      {[&] { return given("--at") && !given("--screenshot"); }, "--at needs --screenshot"},
      {[&] { return given("--when") && !given("--screenshot"); }, "--when needs --screenshot"},
      {[&] { return given("--at") && given("--when"); }, "--at and --when cannot be used together"},
      {[&] { return given("--report") && (given("--screenshot") || given("--benchmark-frames")); },
       "--report needs a match played to its end: not with --screenshot or --benchmark-frames"},
      {[&] { return given("--benchmark-frames") && (p.headless || given("--screenshot")); },
       "--benchmark-frames cannot be used with --headless or --screenshot"},
      {[&] { return given("--record") && given("--benchmark-frames"); }, "--record cannot be used with --benchmark-frames"},
      {[&] { return given("--fps") && (p.headless || given("--screenshot")); },
       "--fps is for the window: not with --headless or --screenshot"},
      {[&] { return given("--speed") && (p.headless || given("--screenshot") || given("--benchmark-frames")); },
       "--speed is for the window's own clock: not with --headless, --screenshot or --benchmark-frames"},
      {[&] {
         // The message lists the same eight options as this test, so the two must change together.
         // --bot-reaction is missing because an earlier rule already refuses it with --replay.
         return given("--replay") && (given("--seed") || given("--team-a") || given("--team-b") || given("--formation") ||
                                      given("--skip") || given("--frames") || given("--bot") || given("--difficulty"));
       },
       "--replay takes the seed, teams, formation, difficulty, length and player from the recording: drop --seed, "
       "--team-a, --team-b, --formation, --difficulty, --skip, --frames and --bot"},
      {[&] { return given("--replay") && (given("--screenshot") || given("--benchmark-frames")); },
       "--replay plays headless or in the window, not with --screenshot or --benchmark-frames"},
      {[&] { return given("--replay") && given("--record"); },
       "--record cannot be used with --replay (the recording is that file already)"},
      {[&] { return given("--lang") && !given("--screenshot"); },
       "--lang is for --screenshot (a person chooses the language in the menu)"},
      {[&] { return given("--menu") && p.headless; }, "--menu cannot be used with --headless"},
      {[&] { return p.headless && !WindowOnlyGiven().empty(); },
       WindowOnlyGiven() + " is for the window: not with --headless"},
      {[&] {
         // Team and formation options are not refused here: with --menu they are accepted, and the
         // named view still opens the menu.
         return given("--menu") && (given("--bot") || given("--report") || given("--record") || given("--replay") ||
                                    given("--frames"));
       },
       "--menu opens the menu: not with --bot, --report, --record, --replay or --frames"},
  };
  // Stops at the first broken rule, so one message is printed even when several apply.
  for (const Rule& r : rules)
    if (r.broken()) {
      err << "elevens: " << r.message << "\n";
      return 2;
    }
  // Runs after the rules because OutputClash takes an empty path as an option not given; --report
  // "" has to be refused before that.
  if (const std::string clash = OutputClash(o); !clash.empty()) {
    err << "elevens: " << clash << "\n";
    return 2;
  }
  // Cannot be mistaken for an exit status: the other returns give 0 or 2, and main ends the
  // program on anything from 0 up.
  return -1;
}
