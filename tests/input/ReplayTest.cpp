// A match played through SDL events (keys and the mouse, as a person plays) is recorded
// frame by frame and replayed headless to the same report; so is the input bot's.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/core/Node.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/input/InputTape.h"
#include "engine/input/PlayerInput.h"
#include "game/run/HeadlessMatch.h"
#include "game/match/GameBasicInfo.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TestSupport.h"

namespace {
using sdl_events::Key;
using sdl_events::Mouse;

// Checks that a match's inputs, kept on a tape, drive the same match again, and that damaged tapes
// are turned away. The recording tests run a MatchRun with a tape in the options, build fresh
// options from that tape with OptionsFromTape, run again without bot or person, and compare the
// two reports as JSON. The remaining tests write tapes or single events by hand, to try limits,
// damage, an idle person and the watchdog. Application and PlayerInput are shared by the whole
// process, so a finished run shuts down the one and resets the other before another match starts.
class Replay : public SdlEventTest {
 protected:
  void SetUp() override {
    SdlEventTest::SetUp();
    PlayerInput::Get().Reset();
    // Person gives the mouse in pixels of this size, and the hand-written tapes below begin with
    // the same 1280 by 720.
    PlayerInput::Get().SetScreenSize(1280.0f, 720.0f);
    // Person only puts events in SDL's queue; PlayerInput has to pump that queue for them to reach
    // the match.
    PlayerInput::Get().SetPumpEvents(true);
  }

  // A person at the keyboard and mouse, the same every time: Enter early (the tour),
  // arrows changed every second and a half, pass (J) and shoot (Space) taps of different
  // lengths, switch (Q) now and then, a drag of the on-screen stick, Enter again late.
  static void Person(long long f) {
    const SDL_Scancode arrows[] = {SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT};
    if (f == 30 || f == 1700) Key(SDL_SCANCODE_RETURN, true);
    if (f == 32 || f == 1703) Key(SDL_SCANCODE_RETURN, false);
    // Adding 3 modulo 4 steps one arrow back, so the arrow pressed last time is let go before the
    // next goes down. At f = 150 the quotient is 2: index 1 (right) is released and index 2 (down)
    // pressed.
    if (f % 75 == 0) {
      Key(arrows[(f / 75 + 3) % 4], false);
      Key(arrows[(f / 75) % 4], true);
    }
    if (f % 97 == 10) Key(SDL_SCANCODE_J, true);
    // The hold grows by a frame with each round of 97, from 5 up to 24, then starts over: down at
    // 10 and up at 15, then down at 107 and up at 113. The latest release is at remainder 34, well
    // before the next press.
    if (f % 97 == 10 + 5 + (f / 97) % 20) Key(SDL_SCANCODE_J, false);
    if (f % 233 == 40) Key(SDL_SCANCODE_SPACE, true);
    if (f % 233 == 70) Key(SDL_SCANCODE_SPACE, false);
    if (f % 401 == 200) Key(SDL_SCANCODE_Q, true);
    if (f % 401 == 203) Key(SDL_SCANCODE_Q, false);
    if (f % 500 == 300) Mouse(SDL_MOUSEBUTTONDOWN, 200, 500);
    // Moves come on the 39 frames between button down and button up, from x = 203 to 317, three
    // pixels a frame, so the release at 320 continues the drag without a jump.
    if (f % 500 > 300 && f % 500 < 340) Mouse(SDL_MOUSEMOTION, 200 + static_cast<int>(f % 500 - 300) * 3, 480);
    if (f % 500 == 340) Mouse(SDL_MOUSEBUTTONUP, 320, 480);
  }

  // Runs one match from a clean application to its end and returns the report. Bot and person are
  // separate switches; with both off, input can come only from a tape named in the options.
  static MatchReport Play(const MatchOptions& o, bool withBot, bool person) {
    Application::Shutdown();
    MatchReport r;
    {
      MatchRun run(o, withBot);
      long long f = 0;
      do {
        // Events are queued before Advance, so the frame about to run can take them. The count is
        // raised first, which makes 1 the first frame Person sees.
        if (person) Person(++f);
      } while (run.Advance());
      // The report is taken while the run still exists; the block then destroys the run before the
      // application is shut down.
      r = run.Report();
    }
    Application::Shutdown();
    // Person may have queued events that no frame took. Left there, they would become input to the
    // next match and spoil the comparison.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    PlayerInput::Get().Reset();
    // Real time differs from run to run, so it is cleared to keep it out of the JSON comparison.
    r.wallSeconds = 0;
    return r;
  }

  static int Count(const InputTape& t, char channel, const std::string& prefix) {
    int n = 0;
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test: "key down" counts "key down 13 0" but not a text that has it further in.
    for (const auto& e : t.Entries()) n += e.channel == channel && e.text.rfind(prefix, 0) == 0;
    return n;
  }
};

TEST_F(Replay, APersonsKeysAndMouseReplayToTheSameReport) {
  MatchOptions o;
  o.seed = 17;
  o.teamA = 2;
  o.teamB = 9;
  o.formation = 3;
  o.maxFrames = 3000;
  o.watchdogSeconds = 0.0;
  InputTape tape;
  o.record = &tape;
  const MatchReport played = Play(o, false, true);
  EXPECT_EQ(tape.Frames(), 3000);
  // Over 3000 frames Person presses about 93 keys (40 arrows, 31 J, 13 Space, 7 Q, 2 Enter), so 60
  // leaves room without letting a mostly empty tape pass.
  EXPECT_GT(Count(tape, 'p', "key down"), 60) << "the keys went on the tape";
  EXPECT_GT(Count(tape, 'p', "mmotion"), 100) << "so did the mouse";

  // Through the file, as a person hands it on.
  TempDir dir;
  std::string error;
  ASSERT_TRUE(tape.Save(dir.File("match.rec"), &error)) << error;
  InputTape loaded;
  ASSERT_TRUE(loaded.Load(dir.File("match.rec"), &error)) << error;
  MatchOptions again;
  ASSERT_TRUE(OptionsFromTape(loaded, again, &error)) << error;
  EXPECT_EQ(again.seed, 17u);
  EXPECT_EQ(again.formation, 3);
  // Neither Person nor the bot acts here. The loaded tape has to stay alive until this call
  // returns.
  const MatchReport replayed = Play(again, false, false);
  EXPECT_EQ(played.ToJson(), replayed.ToJson());

  // The inputs matter: the same seed with nobody at the controls plays otherwise.
  MatchOptions idle = o;
  // The copied options still point at the first tape; clearing the pointer keeps the idle match
  // from recording onto it.
  idle.record = nullptr;
  // Without this check the equality above could hold even if the report took no notice of input.
  EXPECT_NE(Play(idle, false, false).ToJson(), played.ToJson());
}

TEST_F(Replay, TheBotsRecordedMatchReplaysWithoutTheBot) {
  MatchOptions o;
  o.seed = 23;
  o.maxFrames = 4000;
  InputTape tape;
  o.record = &tape;
  const MatchReport played = Play(o, true, false);
  // The bot's actions are counted on channel 'b', apart from the 'p' entries that SDL events leave
  // in the test above.
  EXPECT_GT(Count(tape, 'b', "press"), 5);
  EXPECT_GT(Count(tape, 'b', "stick"), 100);
  MatchOptions again;
  std::string error;
  ASSERT_TRUE(OptionsFromTape(tape, again, &error)) << error;
  EXPECT_EQ(Play(again, false, false).ToJson(), played.ToJson());
}

TEST(InputTapeText, EveryKindOfEventSurvivesItsLineOfText) {
  std::vector<SDL_Event> events(11);
  for (auto& e : events) e = SDL_Event{};
  events[0].type = SDL_KEYDOWN, events[0].key.keysym.scancode = SDL_SCANCODE_J;
  events[1].type = SDL_KEYUP, events[1].key.keysym.scancode = SDL_SCANCODE_LEFT;
  events[2].type = SDL_MOUSEBUTTONDOWN, events[2].button.button = SDL_BUTTON_LEFT, events[2].button.x = 17,
  events[2].button.y = 700;
  events[3].type = SDL_MOUSEMOTION, events[3].motion.x = -3, events[3].motion.y = 44;
  // The finger id needs more than 32 bits and the coordinates have nine decimals, so a narrowed id
  // or shortened floats would show up in the exact checks below.
  events[4].type = SDL_FINGERDOWN, events[4].tfinger.touchId = 7, events[4].tfinger.fingerId = 123456789012LL,
  events[4].tfinger.x = 0.123456789f, events[4].tfinger.y = 0.987654321f;
  events[5].type = SDL_FINGERMOTION, events[5].tfinger.x = 1.0f / 3.0f;
  events[6].type = SDL_CONTROLLERBUTTONUP, events[6].cbutton.which = 2, events[6].cbutton.button = SDL_CONTROLLER_BUTTON_Y;
  events[7].type = SDL_CONTROLLERAXISMOTION, events[7].caxis.axis = SDL_CONTROLLER_AXIS_LEFTY,
  events[7].caxis.value = -32768;
  events[8].type = SDL_CONTROLLERDEVICEREMOVED, events[8].cdevice.which = 4;
  events[9].type = SDL_WINDOWEVENT, events[9].window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  events[10].type = SDL_WINDOWEVENT, events[10].window.event = SDL_WINDOWEVENT_SIZE_CHANGED,
  events[10].window.data1 = 800, events[10].window.data2 = 600;
  for (const SDL_Event& e : events) {
    const std::string text = PlayerInput::EventText(e);
    SCOPED_TRACE(text);
    ASSERT_FALSE(text.empty());
    SDL_Event back;
    ASSERT_TRUE(PlayerInput::EventFromText(text, back));
    EXPECT_EQ(back.type, e.type);
    // Writing the event a second time compares every field the text carries, whatever the event's
    // type, without comparing the raw bytes of the union.
    EXPECT_EQ(PlayerInput::EventText(back), text);
    // Equal texts alone would not reveal a value rounded on the first writing, so the finger's
    // numbers are also compared with the original event.
    if (e.type == SDL_FINGERDOWN) {
      EXPECT_EQ(back.tfinger.x, e.tfinger.x) << "floats exactly";
      EXPECT_EQ(back.tfinger.fingerId, e.tfinger.fingerId);
    }
  }
  SDL_Event other{};
  other.type = SDL_TEXTINPUT;
  EXPECT_EQ(PlayerInput::EventText(other), "") << "events the controls ignore stay off the tape";
  SDL_Event junk;
  EXPECT_FALSE(PlayerInput::EventFromText("key sideways", junk));
}

TEST(InputTapeText, DamagedRecordingsAreRefusedWithTheLine) {
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"not a recording", "hello\n", "not an input recording"},
      {"cut short", "elevens-inputs 1\nset seed 1\n3 b clearstick X:X\n", "no end line"},
      {"frames out of order", "elevens-inputs 1\n5 b a\n4 b b\nend 9\n", "line 3: frames out of order"},
      {"a bad frame", "elevens-inputs 1\n-5 b a\nend 9\n", "line 2: expected a frame number"},
      {"empty", "", "empty file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputTape t;
    std::string error;
    EXPECT_FALSE(t.FromText(c.text, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  InputTape t;
  // The tape itself takes any text as a setting; the number is judged when options are made from
  // it. Both teams are valid, leaving the seed as the setting to refuse.
  t.Set("seed", "-4");
  t.Set("team-a", "0");
  t.Set("team-b", "0");
  MatchOptions o;
  std::string error;
  EXPECT_FALSE(OptionsFromTape(t, o, &error));
  EXPECT_NE(error.find("'seed'"), std::string::npos) << error;
}
}  // namespace

// A person who takes the kick-off and then presses nothing: the computer comes for the
// ball and takes it, whoever the pass found. A carrier nobody came near once kept the
// ball until half time.
TEST_F(Replay, AnIdlePersonWithTheBallIsClosedDownAndLosesIt) {
  for (const int seed : {1, 2, 3}) {
    Application::Shutdown();
    InputTape tape;
    std::string error;
    // Seeds 1 to 3 also choose the teams, from 0 against 6 up to 2 against 8. Key 13 is SDL's
    // scancode for J, the pass, held from frame 594 to 611; after that the tape is silent until
    // 1500.
    const std::string text = "elevens-inputs 1\nset seed " + std::to_string(seed) + "\nset team-a " +
                             std::to_string(seed - 1) + "\nset team-b " + std::to_string(seed + 5) +
                             "\nset formation 0\nset skip 0\nset difficulty normal\nset player person\n"
                             "0 w size 1280 720\n594 w key down 13 0\n611 w key up 13 0\nend 1500\n";
    ASSERT_TRUE(tape.FromText(text, &error)) << error;
    MatchOptions o;
    ASSERT_TRUE(OptionsFromTape(tape, o, &error)) << error;
    o.replay = &tape;
    MatchRun run(o, false);
    double heldSince = -1.0, longest = 0.0;
    bool userHeld = false, takenByTheComputer = false;
    while (run.Advance()) {
      Node* ball = Node::Find("Ball");
      // The ball hangs under whoever holds it, so the name at the top of that branch tells the
      // side. A loose ball gives an empty name, which matches neither team.
      Node* holder = ball ? ball->Parent() : nullptr;
      const std::string who = holder ? holder->Root()->name : "";
      const bool userHolds = who.rfind("TeamA_", 0) == 0 && GameBasicInfo::Instance()->firstPass;
      // A negative heldSince means no spell is running. A spell from 12.0 to 15.5 is closed on the
      // first frame without the ball and counts 3.5.
      if (userHolds && heldSince < 0.0) heldSince = Time::Now();
      if (!userHolds && heldSince >= 0.0) {
        longest = std::max(longest, Time::Now() - heldSince);
        heldSince = -1.0;
      }
      userHeld |= userHolds;
      // The computer's side counts only after the person's side has had the ball, so this records
      // a loss, not an earlier possession.
      takenByTheComputer |= userHeld && who.rfind("TeamB_", 0) == 0;
    }
    // A spell still running when the match stops was not closed in the loop; without this line,
    // keeping the ball to the end would go unnoticed.
    if (heldSince >= 0.0) longest = std::max(longest, Time::Now() - heldSince);
    EXPECT_TRUE(userHeld) << "seed " << seed << ": the kick-off pass never reached the person's side";
    EXPECT_TRUE(takenByTheComputer) << "seed " << seed;
    EXPECT_LT(longest, 10.0) << "seed " << seed << ": the idle person kept the ball";
    Application::Shutdown();
    PlayerInput::Get().Reset();
  }
}

namespace {
// A recording a run could have written, with one line of the body changed.
std::string Recording(const std::string& body, const std::string& header = "set seed 5\nset difficulty normal\n",
                      const std::string& end = "50") {
  return "elevens-inputs 1\n" + header + "set team-a 0\nset team-b 6\nset formation 0\nset skip 0\n0 w size 1280 720\n" +
         body + "end " + end + "\n";
}

// Every number of a recording is checked before the replay starts: not finite, out of its
// range or not written the way a run writes it refuses the file, naming the line.
TEST(InputTapeText, NumbersOutOfRangeRefuseTheRecordingWithTheirLine) {
  // The wrapping key code is 4294967296 + 40: cut to 32 bits it would become 40, a valid key, so
  // the range must be checked on the full number.
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"a stick of NaN", Recording("3 b stick nan 0.5 Canvas/0:Stick\n"), "line 9"},
      {"a stick off its square", Recording("3 b stick 4 0 Canvas/0:Stick\n"), "line 9"},
      {"a key code SDL does not have", Recording("4 w key down 100000 0\n"), "line 9"},
      {"a key code that wraps", Recording("4 w key down 4294967336 0\n"), "line 9"},
      {"a finger at infinity", Recording("4 w finger down 1 2 inf 0.5\n"), "line 9"},
      {"an axis out of range", Recording("4 p axis 0 1 99999\n"), "line 9"},
      {"a size of zero", Recording("4 w size 0 720\n"), "line 9"},
      {"an unknown channel", Recording("4 z key down 4 0\n"), "line 9"},
      {"an unknown action", Recording("4 b dance Canvas/0:Stick\n"), "line 9"},
      {"a seed with a space", Recording("", "set seed  5\n"), "'seed'"},
      {"a seed with a sign", Recording("", "set seed +5\n"), "'seed'"},
      {"a difficulty in capitals", Recording("", "set seed 5\nset difficulty HARD\n"), "'difficulty'"},
      {"an end count past any match", "elevens-inputs 1\nend 99999999999999999\n", "line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputTape t;
    MatchOptions o;
    std::string error;
    // A tape may be refused while its text is read or when options are made from it. The second
    // step is skipped if the first fails, so the error belongs to the step that refused.
    EXPECT_FALSE(t.FromText(c.text, &error) && OptionsFromTape(t, o, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  InputTape good;
  MatchOptions o;
  std::string error;
  // The same frame of lines with values in range, the stick at its edge of -1 included, must pass;
  // otherwise the refusals above could come from the frame itself.
  ASSERT_TRUE(good.FromText(Recording("3 b stick -1 0.25 Canvas/0:Stick\n4 w key down 40 0\n"), &error)) << error;
  EXPECT_TRUE(OptionsFromTape(good, o, &error)) << error;
  EXPECT_GT(o.watchdogSeconds, 0.0) << "a replay has the watchdog of a match";
}

// A made-up end count far past the match: the watchdog ends the replay, paused or not.
TEST(InputTapeText, AReplayThatNeverEndsIsStoppedByTheWatchdog) {
  TempDir prefs;
  // This test has no fixture to open the preferences, so it opens them in its own folder and
  // closes them before that folder goes out of scope.
  Prefs::Open(prefs.Path());
  InputTape t;
  std::string error;
  // Escape pauses the match at once and the tape never resumes it.
  ASSERT_TRUE(t.FromText(Recording("2 w key down 41 0\n3 w key up 41 0\n", "set seed 5\n", "9000000000"), &error))
      << error;
  MatchOptions o;
  ASSERT_TRUE(OptionsFromTape(t, o, &error)) << error;
  o.watchdogSeconds = 30.0;
  MatchReport r;
  // The loop's cap of 100000 frames ends the test even if the watchdog does not. At 50 frames a
  // second, 30 s is 1500 frames, within the 2000 allowed below.
  long long frames = 0;
  {
    Application::Shutdown();
    MatchRun run(o, false);
    while (run.Advance() && frames < 100000) ++frames;
    r = run.Report();
  }
  Application::Shutdown();
  PlayerInput::Get().Reset();
  Prefs::Close();
  EXPECT_LT(frames, 2000) << "30 s of frames, then the watchdog";
  EXPECT_FALSE(r.stuckIn.empty());
}

TEST(InputTapeFile, OnlyARegularFileOfAReasonableSizeIsRead) {
  TempDir dir;
  InputTape t;
  std::string error;
  EXPECT_FALSE(t.Load("/dev/zero", &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  const std::string fifo = dir.File("pipe");
  // Opening a pipe for reading normally blocks until a writer appears, so the kind of file must be
  // known before a plain open.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(t.Load(fifo, &error)) << "a pipe nobody writes is refused, not waited on";
  const std::string big = dir.File("big");
  {
    std::ofstream out(big, std::ios::binary);
    out << "elevens-inputs 1\n";
    // Seeking past the limit makes a file of kMaxBytes + 16 bytes without writing them all. The
    // block closes the stream, so the full length is on disk before Load looks.
    out.seekp(static_cast<std::streamoff>(InputTape::kMaxBytes) + 10);
    out << "end 1\n";
  }
  EXPECT_FALSE(t.Load(big, &error));
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}
}  // namespace
