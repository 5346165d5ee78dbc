// The match flow: creation, the kick-off timeline, arrivals after a reset, the clock with
// half time and full time, the stored counters, pause and the scene changes, the labels,
// and what happens when the scene lacks its values.
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Quality.h"
#include "game/localization/UnicodeToKrutidev.h"
#include "tests/game/match/ControlFixture.h"

namespace {

using Flow = ControlFixture;

// Renames onto `name` that the inotify descriptor has seen since the last call.
int RenamesOnto(int fd, const std::string& name) {
  // The descriptor must be non-blocking: once the queue is drained, read returns -1 and the loop
  // ends, where a blocking one would hang the test. Reading also consumes the events, so each call
  // counts afresh.
  int n = 0;
  // Events are read in place through a cast pointer, so the buffer needs the alignment of
  // inotify_event.
  alignas(inotify_event) char buf[4096];
  for (ssize_t len; (len = ::read(fd, buf, sizeof buf)) > 0;)
    for (char* p = buf; p < buf + len;) {
      // Events vary in length: a fixed header is followed by `len` bytes of name, padded with
      // zeros. The comparison stops at the first zero, and the step to the next event must include
      // the padding.
      const auto* e = reinterpret_cast<const inotify_event*>(p);
      if ((e->mask & IN_MOVED_TO) && e->len > 0 && name == e->name) ++n;
      p += sizeof(inotify_event) + e->len;
    }
  return n;
}

// A fatal size mismatch leaves only this helper, before the loop could index past the shorter
// list; the calling test carries on.
void ExpectTimes(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-3) << what << " " << k;
}

TEST_F(Flow, CreationAndFirstFramePrepareTheDisplay) {
  // The stored level differs from the one set by hand, so reading 2 after Build proves that
  // creation applied the preference.
  Prefs::SetInt("Graphic", 2);
  Quality::SetLevel(0);
  Build();
  EXPECT_EQ(Quality::Level(), 2);
  EXPECT_EQ(Time::TargetFrameRate(), 300);
  EXPECT_EQ(ButtonsShown(), std::vector<bool>(6, false));
  EXPECT_EQ(nameA->text, "Lions");
  EXPECT_EQ(nameB->text, "Tigers");
  EXPECT_FALSE(cinema->ActiveSelf()) << "the cinematic view comes at first frame";
  Frames(1);
  EXPECT_TRUE(cinema->ActiveSelf());
  EXPECT_EQ(badgeA->sprite, &crestA);
  EXPECT_EQ(badgeB->sprite, &crestB);
  EXPECT_EQ(GameBasicInfo::updateOnFirstPass.Count(), 1);
  Node::Destroy(cm->GetNode());
  Frames(1);
  EXPECT_EQ(GameBasicInfo::updateOnFirstPass.Count(), 0) << "unsubscribed at destruction";
}

TEST_F(Flow, WithoutGameManagerNamesAndBadgesKeepTheirSceneValues) {
  Build({.gameManager = false});
  Frames(1);
  EXPECT_EQ(nameA->text, "nameA");
  EXPECT_EQ(badgeA->sprite, nullptr);
  // The names are due at creation and the badges at the first frame, yet the missing manager may
  // be reported only once for both.
  EXPECT_EQ(Log::Count("ControlManager: no GameManager: team names and badges keep their scene values"), 1);
}

// Times of the skip sequence: flash at the skip, placement 1 s later, whistle and live
// ball 2.5 s after the skip.
TEST_F(Flow, OpeningTimelineWithAndWithoutTheUsersSkip) {
  struct Case {
    std::vector<double> skips;  // user presses, in seconds
    std::vector<double> whistles;
  };
  // Each whistle comes 2.5 s after its skip. With no press the opening skip at 8 s gives 8 + 2.5 =
  // 10.5; a press at 3 gives 5.5.
  const Case cases[] = {
      {{}, {10.5}},
      {{3.0}, {5.5}},
      {{3.0, 3.5}, {5.5, 6.0}},  // a second press within the second runs a second sequence
  };
  for (const Case& c : cases) {
    Application::Shutdown();
    // Recorded sounds are cleared for each case, so whistles from the case before cannot enter the
    // list compared at the end.
    Sound::ClearCalls();
    Build();
    double t = 0.0;
    for (double skip : c.skips) {
      // `t` holds the seconds already played, so only the difference is waited: 3 s for the first
      // press, then 0.5 s for the one at 3.5.
      Seconds(skip - t);
      t = skip;
      cm->SkipButton();
      EXPECT_TRUE(flash->ActiveSelf());
    }
    // The first skip sets the placement time even when a second follows. With presses at 3 and
    // 3.5, the wait below is 3 + 0.98 - 3.5 = 0.48 s, one frame short of the placement at 4.
    const double firstSkip = c.skips.empty() ? 8.0 : c.skips.front();
    if (c.skips.empty()) {
      Seconds(8.0 - 0.02);
      EXPECT_FALSE(flash->ActiveSelf());
      Frames(1);
      EXPECT_TRUE(flash->ActiveSelf()) << "the opening skip comes 8 s after creation";
      t = 8.0;
    }
    // Footballers stand where they are until the placement 1 s after the skip.
    Seconds(firstSkip + 0.98 - t);
    EXPECT_NE(a[3]->GetNode()->Position(), markA[3]->Position());
    Frames(1);
    EXPECT_EQ(a[3]->GetNode()->Position(), markA[3]->Position());
    EXPECT_EQ(b[10]->GetNode()->Position(), markB[10]->Position());
    EXPECT_FALSE(cinema->ActiveSelf());
    EXPECT_FALSE(BallLive());
    Seconds(c.whistles.front() - 0.02 - (firstSkip + 1.0));
    EXPECT_FALSE(BallLive());
    EXPECT_FALSE(buttons[2]->ActiveSelf());
    Frames(1);
    EXPECT_TRUE(BallLive());
    EXPECT_EQ(ButtonsShown(), (std::vector<bool>{false, false, true, false, false, false})) << "pass button alone";
    // Running on to 12 s passes 10.5, where an opening skip that a user's press had failed to
    // cancel would add a whistle.
    Seconds(12.0 - c.whistles.front());
    ExpectTimes(Plays("kickoff"), c.whistles, "kick-off whistles");
  }
}

TEST_F(Flow, ArrivalsStartTheKickOffOnlyAfterAReset) {
  Build();
  Frames(1);
  Arrivals(30);
  // Three seconds stay short of the opening skip at 8 s, so a flash here could only come from the
  // arrivals.
  Seconds(3.0);
  EXPECT_FALSE(flash->ActiveSelf()) << "no reset yet: arrivals are ignored";

  // The goal is written straight to the hub, so the score label can only show it if the reset
  // refreshes the labels.
  hub->TeamAGoalCount = 1;
  cm->ResetMatch();
  EXPECT_EQ(scoreA->text, "1");
  EXPECT_EQ(scoreB->text, "0");
  Seconds(3.1);  // the reset puts the ball back on the spot first
  // Twenty are not enough, which also shows that the 30 arrivals before the reset were not counted
  // toward the 21.
  Arrivals(20);
  EXPECT_FALSE(flash->ActiveSelf());
  Arrivals(1);
  EXPECT_TRUE(flash->ActiveSelf()) << "the 21st arrival starts the skip";
  const double skipAt = Time::UnscaledNow();
  Seconds(1.0);
  Arrivals(5);  // during the skip: nothing more
  Seconds(1.6);
  ExpectTimes(Plays("kickoff"), {skipAt + 2.5}, "one kick-off");
  EXPECT_TRUE(BallLive());
  // Waiting for the kick-off pass, another arrival runs the sequence once more; the
  // opening 8 s skip was cancelled by the first.
  Arrivals(1);
  Seconds(3.0);
  EXPECT_EQ(Plays("kickoff").size(), 2u);
  Seconds(8.0);
  EXPECT_EQ(Plays("kickoff").size(), 2u);
}

// Two conditions guard the second half, continue and the arrivals, and the loop tries both orders.
// Continue first leads to the cinematic view and a full skip sequence; arrivals first makes the
// ball live the moment continue is pressed.
TEST_F(Flow, HalfTimeSwapsSidesHandsOverTheKickOffAndWaitsForBothArrivalsAndContinue) {
  for (bool continueFirst : {true, false}) {
    Application::Shutdown();
    Sound::ClearCalls();
    Build();
    hub->initWHoseTurn = 1;
    // Whoever kicked off last, the second half goes to the team that did not open the match.
    hub->whoseTurn = continueFirst ? 1 : 2;
    Frames(1);
    // Skipping plays the first kick-off within 2.6 s, so one whistle is already recorded. The
    // later counts include it: 2 means a second whistle, 1 means none.
    cm->SkipButton();
    Seconds(2.6);
    ASSERT_TRUE(BallLive());
    cm->updateTime = true;
    // One physics step adds 0.02 s x 45 = 0.9, which would give 2700.4. The clock must be held at
    // exactly 2700.
    cm->MatchTime = 2699.5f;
    Frames(1);
    EXPECT_EQ(cm->MatchTime, 2700.0f);
    EXPECT_EQ(clock->text, "45:00");
    EXPECT_TRUE(cm->halftime);
    EXPECT_TRUE(cm->halfTimeDone);
    EXPECT_FALSE(cm->updateTime);
    EXPECT_EQ(hub->Team1Side, 1);
    EXPECT_EQ(hub->Team2Side, 0);
    EXPECT_EQ(hub->whoseTurn, 2);
    EXPECT_EQ(Plays("stoppage").size(), 1u);
    EXPECT_EQ(ButtonsShown(), std::vector<bool>(6, false));
    Seconds(2.9);
    EXPECT_FALSE(halftimePanel->ActiveSelf());
    Seconds(0.2);
    EXPECT_TRUE(halftimePanel->ActiveSelf()) << "panel 3 s after half time";
    EXPECT_EQ(cm->MatchTime, 2700.0f) << "the clock stands";
    ASSERT_FALSE(BallLive()) << "the ball's reset has placed it";

    if (continueFirst) {
      cm->CanReadyCHeck();
      EXPECT_FALSE(halftimePanel->ActiveSelf());
      EXPECT_TRUE(cinema->ActiveSelf());
      EXPECT_FALSE(BallLive());
      Arrivals(21);
      Seconds(2.6);
      EXPECT_TRUE(BallLive());
      EXPECT_EQ(Plays("kickoff").size(), 2u) << "the skip sequence whistles";
    } else {
      Arrivals(25);
      Seconds(3.0);
      EXPECT_FALSE(BallLive()) << "arrivals alone do not start the second half";
      cm->CanReadyCHeck();
      EXPECT_TRUE(BallLive()) << "continue after the arrivals: live at once";
      EXPECT_FALSE(cinema->ActiveSelf());
      EXPECT_EQ(Plays("kickoff").size(), 1u) << "no whistle";
    }
    EXPECT_FALSE(cm->halfTimeDone);
  }
}

TEST_F(Flow, FullTimeJudgesTheResultAndStoresTheCounters) {
  // The largest 32-bit signed value: one more win or loss added to it would overflow.
  constexpr int32_t kTop = 2147483647;
  struct Case {
    int goalsA, goalsB;
    int32_t winBefore, lossBefore, totalBefore;
    int32_t win, loss, total;
    const char* word;
    Sprite ControlFixture::*picture;
  };
  // TotalGoal is no sum: it keeps the larger of the stored value and team A's goals. A stored 5
  // stays 5 after 3-1 and becomes 6 after 6-6, while 1-2 from zero gives 1, team B's goals being
  // ignored.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 0, 0, "TIE", &ControlFixture::tie},
      {3, 1, 0, 0, 5, 1, 0, 5, "YOU WIN", &ControlFixture::win},
      {6, 6, 0, 0, 5, 0, 0, 6, "TIE", &ControlFixture::tie},
      {1, 2, 0, 0, 0, 0, 1, 1, "YOU LOSE", &ControlFixture::loss},
      // Counters at the top of their range stay there instead of wrapping.
      {4, 0, kTop, 7, 0, kTop, 7, 4, "YOU WIN", &ControlFixture::win},
      {0, 1, 7, kTop, 0, 7, kTop, 0, "YOU LOSE", &ControlFixture::loss},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.goalsA) + "-" + std::to_string(c.goalsB) + " from " + std::to_string(c.winBefore));
    Application::Shutdown();
    // The starting counters are stored before the watch opens, so that write is not counted as the
    // result's.
    Prefs::SetInts({{"WinCount", c.winBefore}, {"LossCount", c.lossBefore}, {"TotalGoal", c.totalBefore}});
    // Each replacement of the file is one rename onto prefs.txt: the result must be one.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The directory is watched and not the file, because a rename onto prefs.txt puts a new file
    // in its place and is reported as an entry moved into the directory.
    ASSERT_GE(::inotify_add_watch(watch, prefsDir_.Path().c_str(), IN_MOVED_TO), 0);
    Build();
    Frames(1);
    hub->TeamAGoalCount = c.goalsA;
    hub->TeamBGoalCount = c.goalsB;
    hub->whoseTurn = 2;
    // Half time is marked as played and continue pressed, which puts the manager in the second
    // half. One step then takes 5399.5 to 5400.4, and the clock is held at 5400.
    cm->halftime = true;
    cm->CanReadyCHeck();  // the user pressed continue at half time
    cm->MatchTime = 5399.5f;
    cm->updateTime = true;
    Frames(1);
    EXPECT_TRUE(cm->fulltimedone);
    EXPECT_FALSE(cm->updateTime);
    EXPECT_EQ(cm->MatchTime, 5400.0f);
    EXPECT_EQ(clock->text, "90:00") << "the final minute, not the clock wrapped to 00:00";
    EXPECT_EQ(hub->whoseTurn, 1);
    EXPECT_EQ(scoreA->text, std::to_string(c.goalsA));
    EXPECT_EQ(result->text, c.word);
    // The table names a member of the fixture, not an object, since its pictures belong to the
    // running test; `this->*` finds the actual one.
    EXPECT_EQ(status->sprite, &(this->*c.picture));
    EXPECT_EQ(Prefs::GetInt("WinCount"), c.win);
    EXPECT_EQ(Prefs::GetInt("LossCount"), c.loss);
    EXPECT_EQ(Prefs::GetInt("TotalGoal"), c.total);
    const bool changed = c.win != c.winBefore || c.loss != c.lossBefore || c.total != c.totalBefore;
    // A 0-0 with zero counters, and a loss with the loss counter already at its top, change
    // nothing, so no write at all is expected there.
    EXPECT_EQ(RenamesOnto(watch, "prefs.txt"), changed ? 1 : 0) << "the result is saved in one write";
    ::close(watch);
    // Closing and opening again makes the next reads come from the file and not from values held
    // in memory.
    Prefs::Close();
    Prefs::Open(prefsDir_.Path());
    EXPECT_EQ(Prefs::GetInt("WinCount"), c.win) << "on disk";
    EXPECT_EQ(Prefs::GetInt("LossCount"), c.loss) << "on disk";
    EXPECT_EQ(Prefs::GetInt("TotalGoal"), c.total) << "on disk";
    Seconds(2.9);
    EXPECT_FALSE(resultPage->ActiveSelf());
    Seconds(0.2);
    EXPECT_TRUE(resultPage->ActiveSelf());
    // After full time nothing starts again: arrivals only, and a clock restarted by
    // play does not end the match twice.
    Arrivals(30);
    cm->updateTime = true;
    Seconds(3.0);
    EXPECT_FALSE(BallLive());
    EXPECT_EQ(Plays("kickoff").size(), 0u);
    EXPECT_EQ(Prefs::GetInt("WinCount"), c.win);
    EXPECT_EQ(cm->MatchTime, 5400.0f);
  }
}

TEST_F(Flow, ClockRunsFortyFiveTimesFasterOnThePhysicsStepAndShowsMinutesAndSeconds) {
  Build();
  Frames(1);
  // Seconds are cut, not rounded, and minutes wrap at 90 except that 90 itself is shown: 5460 s is
  // minute 91, hence 01:00. As a float 1e12 is 999999995904, which is 16666666598 minutes and 24
  // s; that minute modulo 90 is 38.
  const struct {
    float t;
    const char* shown;
  } table[] = {{2700, "45:00"}, {90, "01:30"}, {5400, "90:00"}, {5459.5f, "90:59"}, {5460, "01:00"}, {0, "00:00"},
               {59.9f, "00:59"}, {5399.9f, "89:59"}, {6000, "10:00"}, {1e12f, "38:24"}};
  for (const auto& row : table) {
    cm->UpdateMatchTime(row.t);
    EXPECT_EQ(clock->text, row.shown) << row.t;
  }
  cm->UpdateMatchTime(NAN);
  EXPECT_EQ(clock->text, "38:24") << "not a number leaves the display";

  clock->text = "--";
  Seconds(1.0);
  // Drawing a time does not set it: after all the calls above the match time is still zero.
  EXPECT_EQ(cm->MatchTime, 0.0f);
  EXPECT_EQ(clock->text, "--") << "a stopped clock does not refresh the display";
  cm->updateTime = true;
  Seconds(2.1);  // 105 steps of 0.02 s
  // 105 steps of 0.9 make 94.5 match seconds, shown as one minute and 34 whole seconds.
  EXPECT_NEAR(cm->MatchTime, 94.5f, 1e-3f);
  EXPECT_EQ(clock->text, "01:34");
}

TEST_F(Flow, PauseFreezesTheClockAndDelayedCallsUntilResume) {
  Build();
  Frames(1);
  cm->updateTime = true;
  Seconds(1.0);
  const float before = cm->MatchTime;
  cm->PauseButton();
  EXPECT_TRUE(pausePanel->ActiveSelf());
  EXPECT_EQ(Time::Scale(), 0.0f);
  // Twenty seconds is well beyond the 8 s of the opening skip, so a delayed call that ignored the
  // time scale would have fired.
  Seconds(20.0);
  EXPECT_EQ(cm->MatchTime, before);
  EXPECT_FALSE(flash->ActiveSelf()) << "the 8 s skip waits in game time";
  cm->ResumeButton();
  EXPECT_FALSE(pausePanel->ActiveSelf());
  EXPECT_EQ(Time::Scale(), 1.0f);
  // Game time now adds up to 0.02 + 1 + 7 = 8.02 s, just past the opening skip; the paused seconds
  // do not count.
  Seconds(7.0);
  EXPECT_TRUE(flash->ActiveSelf());
  EXPECT_GT(cm->MatchTime, before);
}

TEST_F(Flow, RestartReloadsTheMatchAtNormalSpeedAndHomeLoadsTheMenu) {
  Scenes::Register(0, "menu", [](Scene& s) { s.CreateNode("Menu"); });
  Scenes::Register(1, "match", [](Scene& s) {
    s.CreateNode("hub")->AddComponent<GameBasicInfo>();
    s.CreateNode("ControlManager")->AddComponent<ControlManager>();
  });
  Scenes::LoadNow(1);
  Frames(1);
  // The reference turns false when its component is destroyed. A raw pointer would dangle after
  // the reload and could not be tested.
  Ref<ControlManager> first = Node::Find("ControlManager")->GetComponent<ControlManager>();
  first->MatchTime = 1234.0f;
  // Restart is pressed while paused, when the time scale is zero, so the new match would stand
  // still if the scale were not put back to 1.
  first->PauseButton();
  first->RestartButton();
  Frames(1);
  EXPECT_FALSE(first) << "the old match is gone";
  EXPECT_EQ(Scenes::ActiveIndex(), 1);
  ControlManager* fresh = Node::Find("ControlManager")->GetComponent<ControlManager>();
  EXPECT_EQ(fresh->MatchTime, 0.0f);
  EXPECT_EQ(Time::Scale(), 1.0f);
  fresh->Home();
  Frames(1);
  EXPECT_EQ(Scenes::ActiveIndex(), 0);
  EXPECT_NE(Node::Find("Menu"), nullptr);
  EXPECT_EQ(Node::Find("ControlManager"), nullptr);
}

TEST_F(Flow, LabelsFollowTheStoredLanguage) {
  const std::vector<std::string> words = {"TEAM A [YOU]", "TEAM B", "START",   "HALF-TIME",
                                            "SKIP",         "RESUME", "RESTART", "HOME"};
  // Word 10, "SKIP", in Devanagari before conversion.
  const std::string hindiSkip = UnicodeToKrutidev::UnicodeToKrutiDev("\u0938\u094D\u0915\u093F\u092A");
  struct Case {
    int lang;
    int fontCount;
    Font ControlFixture::*font;  // the font every label ends with
    int logLines;                       // lines about the language or the fonts
  };
  const Case cases[] = {
      {0, 3, &ControlFixture::english, 0},
      {1, 3, &ControlFixture::hindi, 0},
      {7, 3, &ControlFixture::english, 1},  // out of range: English, one line for both relabellings
      {2, 1, nullptr, 1},                   // no Bangla font: words change, fonts stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Lang " + std::to_string(c.lang));
    Application::Shutdown();
    // Captured lines are cleared for each case, as the count at the end must cover this language
    // alone.
    Log::ClearCapture();
    Prefs::SetInt("Lang", c.lang);
    Build({.fontCount = c.fontCount});
    Frames(1);
    // The two extra texts go behind the labels so that the list runs in the same order as `words`.
    std::vector<Text*> all(labels.begin(), labels.end());
    all.push_back(extra1);
    all.push_back(extra2);
    if (c.lang == 0 || c.lang == 7) {
      for (size_t k = 0; k < all.size(); ++k) EXPECT_EQ(all[k]->text, words[k]);
    } else if (c.lang == 1) {
      EXPECT_EQ(labels[4]->text, hindiSkip);
      EXPECT_NE(labels[4]->text, "\u0938\u094D\u0915\u093F\u092A") << "Hindi is shown in KrutiDev";
    } else {
      for (size_t k = 0; k < all.size(); ++k) EXPECT_NE(all[k]->text, words[k]);
    }
    // Without a font in the table row the expected font is null, the value the labels had before.
    const Font* want = c.font ? &(this->*c.font) : nullptr;
    for (Text* t : all) EXPECT_EQ(t->font, want);
    int lines = 0;
    for (const std::string& l : Log::Captured())
      lines += l.find("\"Lang\"") != std::string::npos || l.find("fonts") != std::string::npos;
    EXPECT_EQ(lines, c.logLines);
  }
}

TEST_F(Flow, TheResultWordTakesTheFontOfItsLanguage) {
  // The word leaves the table in its language's encoding, so only that font draws it.
  struct Case {
    int lang;
    Font ControlFixture::*font;
  };
  for (const Case& c : {Case{0, &ControlFixture::english}, Case{1, &ControlFixture::hindi}, Case{2, &ControlFixture::bangla}}) {
    SCOPED_TRACE("Lang " + std::to_string(c.lang));
    Application::Shutdown();
    Prefs::SetInt("Lang", c.lang);
    Build();
    Frames(1);
    // With the font emptied, the right one at the end can only have been set together with the
    // word at full time.
    result->font = nullptr;  // as the scene left it
    hub->TeamAGoalCount = 0;
    hub->TeamBGoalCount = 2;
    cm->halftime = true;
    cm->CanReadyCHeck();
    cm->MatchTime = 5399.5f;
    cm->updateTime = true;
    Frames(1);
    ASSERT_TRUE(cm->fulltimedone);
    EXPECT_EQ(result->text, LanguageManager::Instance()->returnConvLanguage(c.lang, 15));
    EXPECT_EQ(result->font, &(this->*c.font));
  }
}

TEST_F(Flow, AnEmptySceneLogsEachGapOnceAndGoesOn) {
  Scenes::BuildNow([](Scene& s) { s.CreateNode("ControlManager")->AddComponent<ControlManager>(); });
  EXPECT_TRUE(Log::Captured().empty()) << "creation's findings wait for the first frame";
  ControlManager* lone = Node::Find("ControlManager")->GetComponent<ControlManager>();
  // The list has one entry, but it is null: it must be reported like an absent footballer, not
  // followed.
  lone->allplayers = {nullptr};
  Frames(2);
  lone->SkipButton();
  lone->ALLReached();
  lone->ResetMatch();
  lone->FirstPassedByPlayer();
  lone->PauseButton();
  lone->ResumeButton();
  // Three seconds let the skip sequence started above run through its placement and whistle, the
  // steps that need the hub and the sounds.
  Seconds(3.0);
  lone->updateTime = true;
  lone->MatchTime = 5399.9f;
  // With half time marked as done, the clock passes 5400 into full time, and the 4 s that follow
  // cover the result page's 3 s delay.
  lone->halftime = true;
  Seconds(4.0);
  lone->AttackModeUI();
  lone->CanReadyCHeck();
  EXPECT_TRUE(lone->fulltimedone);
  const auto& lines = Log::Captured();
  for (const char* expected :
       {"ControlManager: no FloatingJoystick on an object named \"Floating Joystick\": the stick is not read",
        "ControlManager: no FootBallScript on an object named \"Ball\": kick-offs make no ball live",
        "ControlManager: no shoot button (shootButton_obj)", "ControlManager: no LanguageManager: labels keep their scene text",
        "ControlManager: no match hub (GameBasicInfo): footballers are not placed, the match is not reset",
        "ControlManager: no SoundManager (soundmanager): whistles are not played",
        "ControlManager: allplayers has no entry 0: nobody takes control at the first pass",
        "ControlManager: no current-footballer marker (currplayerIndi)", "ControlManager: no clock (timeText)"})
    EXPECT_EQ(std::count(lines.begin(), lines.end(), expected), 1) << expected;
  // The list above names known gaps; this loop covers the rest, so that no message of the manager
  // appears twice, whichever gap it reports.
  for (const std::string& l : lines)
    if (l.rfind("ControlManager:", 0) == 0) {
      EXPECT_EQ(std::count(lines.begin(), lines.end(), l), 1) << l;
    }
}

}  // namespace
