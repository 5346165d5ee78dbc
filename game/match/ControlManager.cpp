/*
 * Runs a match from the opening cinematic to the result page. A kick-off goes from SkipButton to
 * SkipStart, which puts the footballers on their markers, and on to StartAfterSkip, which whistles
 * and calls ReadyToPlay to make the ball live. The fixed update advances the clock and calls
 * HalfTime and FullTime, which both go through ResetMatch; ALLReached then counts footballers
 * coming back and decides whether the next kick-off may begin. The flags halfTimeDone,
 * fulltimedone, canReady and forceReady tie these steps together, so the order in which they are
 * set matters. Scene objects that are missing are reported once and skipped.
 */
#include "game/match/ControlManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefs.h"
#include "engine/core/Quality.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/ball/FootBallScript.h"
#include "game/ball/SoundManager.h"
#include "game/localization/LanguageManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/match/GameManager.h"
#include "game/model/Match.h"
#include "game/players/PlayerScript.h"
#include "game/services/AdsManager.h"
#include "game/services/MultiplayerManager.h"

namespace {
// At this rate the 2700 game seconds of kHalfTimeClock take 2700 / 45 = 60 seconds of running
// clock.
constexpr float kClockSpeed = 45.0f;  // game seconds per second of running clock
// If nobody skips, the first whistle is due 8 + 1 + 1.5 = 10.5 seconds after creation: this delay,
// then kSkipToPlacement, then kPlacementToWhistle.
constexpr float kSkipAfter = 8.0f;
constexpr float kSkipToPlacement = 1.0f;
constexpr float kPlacementToWhistle = 1.5f;
constexpr float kPanelDelay = 3.0f;
constexpr float kSettleRetry = 0.1f;
constexpr float kAdNoticeTime = 1.0f;
constexpr int kArrivalsForKickOff = 21;  // all but one of the 22 footballers
// MatchTime is set to this and to kFullTimeClock when the whistles go, while the moment of each
// whistle comes from MatchLength. Changing MatchLength alone moves the whistles but not the times
// the clock then jumps to.
constexpr float kHalfTimeClock = 2700.0f;
constexpr float kFullTimeClock = 5400.0f;
constexpr int kClipKickOff = 0;
constexpr int kClipStoppage = 1;
// Word table columns.
constexpr int kFirstDisplayWord = 6;
// These are columns of LanguageManager's table and have to follow its order. The table has 17
// words, so kWordTie, 16, is the last valid column.
constexpr int kWordRestart = 12, kWordHome = 13;
constexpr int kWordWin = 14, kWordLose = 15, kWordTie = 16;
}  // namespace

// CallLater and CancelCalls name their method by string, so these names must stay the same as the
// ones used in the calls below.
ControlManager::ControlManager() {
  Callable("SkipButton", &ControlManager::SkipButton);
  Callable("SkipStart", &ControlManager::SkipStart);
  Callable("StartAfterSkip", &ControlManager::StartAfterSkip);
  Callable("firstwhistle", &ControlManager::firstwhistle);
  Callable("ReadyToPlay", &ControlManager::ReadyToPlay);
  Callable("ONHalfModeUI", &ControlManager::ONHalfModeUI);
  Callable("ONFullModeUI", &ControlManager::ONFullModeUI);
  Callable("ShowADs", &ControlManager::ShowADs);
}

// ---- lifecycle ----
void ControlManager::OnCreate() {
  Quality::SetLevel(Prefs::GetInt("Graphic"));
  Time::SetTargetFrameRate(300);
  if (Node* n = Node::Find("Floating Joystick")) joystick = n->GetComponent<FloatingJoystick>();
  if (!joystick) Warn("no FloatingJoystick on an object named \"Floating Joystick\": the stick is not read");
  if (Node* n = Node::Find("Ball")) football = n->GetComponent<FootBallScript>();
  if (!football) Warn("no FootBallScript on an object named \"Ball\": kick-offs make no ball live");
  // All controls stay hidden during the cinematic; ReadyToPlay brings back the pass button.
  SetButtons(false, false, false, false, false, false);
  // Starts the match when nobody presses skip. SkipButton cancels this call, so an early press
  // does not lead to a second skip.
  CallLater("SkipButton", kSkipAfter);
  if (GameManager* gm = GameManager::Instance()) {
    SetText(TeamAName, gm->TeamAName, "team A name (TeamAName)");
    SetText(TeamBName, gm->TeamBName, "team B name (TeamBName)");
  } else {
    Warn("no GameManager: team names and badges keep their scene values");
  }
}

void ControlManager::OnStart() {
  // The scene is complete now; report what its creation found missing.
  for (const std::string& line : pendingWarnings_) Log::Debug(line);
  // The list is only for warnings raised before the start; from here on Warn logs directly.
  pendingWarnings_.clear();

  SetLanguage();
  StartCinematic();
  // The event is static and can outlive this object, so OnDestroy has to remove the handler.
  // subscribed_ records that it was added, for an object destroyed before it ever started.
  GameBasicInfo::updateOnFirstPass.Add(this, &ControlManager::FirstPassedByPlayer);
  subscribed_ = true;
  if (GameManager* gm = GameManager::Instance()) {
    if (TeamAImage)
      TeamAImage->sprite = gm->TeamASprite;
    else
      Warn("no team A badge (TeamAImage)");
    if (TeamBImage)
      TeamBImage->sprite = gm->TeamBSprite;
    else
      Warn("no team B badge (TeamBImage)");
  } else {
    Warn("no GameManager: team names and badges keep their scene values");
  }
  SetLanguage();
}

void ControlManager::OnDestroy() {
  if (subscribed_) GameBasicInfo::updateOnFirstPass.Remove(this, &ControlManager::FirstPassedByPlayer);
  subscribed_ = false;
}

// ---- kick-off sequence ----
void ControlManager::StartCinematic() {
  Show(cinemaView, true, "cinematic view (cinemaView)");
  if (AdsManager* ads = AdsManager::Instance()) {
    if (!ads->AdsOff) ads->HideBanner();
  } else {
    Warn("no AdsManager: no banner to hide and no interstitials");
  }
}

void ControlManager::SkipButton() {
  // Stays true until ReadyToPlay has made the ball live. ALLReached reads it so that late arrivals
  // do not begin another skip.
  skinpressed = true;
  CancelCalls("SkipButton");
  Show(FlashObj, true, "flash (FlashObj)");
  CallLater("SkipStart", kSkipToPlacement);
}

// Moves the footballers straight to their formation markers instead of waiting for them to walk.
// One without a PlayerScript or a marker is reported and left where he stands, and the others are
// still placed.
void ControlManager::SkipStart() {
  if (GameBasicInfo* hub = GameBasicInfo::Instance()) {
    auto place = [this](const std::array<Node*, 11>& team, int number) {
      for (size_t k = 0; k < team.size(); ++k) {
        Node* n = team[k];
        PlayerScript* p = n ? n->GetComponent<PlayerScript>() : nullptr;
        if (!p || !p->towhomFollow) {
          Warn("footballer " + std::to_string(k) + " of team " + std::to_string(number) +
               " has no formation marker: it is not placed at kick-offs");
          continue;
        }
        n->SetPosition(p->towhomFollow->Position());
      }
    };
    place(hub->TeamATrans, match::kTeamA);
    place(hub->TeamBTrans, match::kTeamB);
  } else {
    Warn("no match hub (GameBasicInfo): footballers are not placed, the match is not reset");
  }
  Show(cinemaView, false, "cinematic view (cinemaView)");
  // A ReadyToPlay retry may still be pending from an earlier attempt. Left alone, it could make
  // the ball live before the whistle that StartAfterSkip is about to give.
  CancelCalls("firstwhistle");
  CancelCalls("ReadyToPlay");
  CallLater("StartAfterSkip", kPlacementToWhistle);
}

// The whistle sounds at once even if ReadyToPlay then finds the reset unfinished and puts the
// kick-off off.
void ControlManager::StartAfterSkip() {
  firstwhistle();
  ReadyToPlay();
}

void ControlManager::firstwhistle() { PlayClip(kClipKickOff); }

// True once neither the ball nor any footballer has a reset pending. A missing ball, hub or
// footballer counts as settled, since waiting for it would hold the kick-off back for ever.
bool ControlManager::RestartSettled() const {
  if (football && football->ResetPending()) return false;
  const GameBasicInfo* hub = GameBasicInfo::Instance();
  if (!hub) return true;
  for (const auto* team : {&hub->TeamATrans, &hub->TeamBTrans})
    for (Node* n : *team)
      if (const PlayerScript* p = n ? n->GetComponent<PlayerScript>() : nullptr; p && p->ResetPending()) return false;
  return true;
}

void ControlManager::ReadyToPlay() {
  Show(cinemaView, false, "cinematic view (cinemaView)");
  // A skip soon after a goal ends the cinematic before the reset has put the ball on the
  // spot and let the footballers take it again: the live ball would be placed dead
  // afterwards, or lie in the taker's reach before he may take it, and the kick-off would
  // never be taken. The kick-off waits for the reset.
  if (!RestartSettled()) {
    // ReadyToPlay can be reached by several routes, so the old retry is dropped first and just one
    // is waiting at a time.
    CancelCalls("ReadyToPlay");
    CallLater("ReadyToPlay", kSettleRetry);
    return;
  }
  canReady = false;
  // Ends the half-time stage: from now on ALLReached starts a kick-off without waiting for the
  // panel to be closed. The separate flag halftime stays set, so the first half cannot end twice.
  halfTimeDone = false;
  if (football)
    football->ReadyToPlay();
  else
    Warn("no FootBallScript on an object named \"Ball\": kick-offs make no ball live");
  Show(passbutton_obj, true, "pass button (passbutton_obj)");
  skinpressed = false;
}

void ControlManager::FirstPassedByPlayer() {
  firstpass = true;
  // A footballer already in control keeps it; the fallback to entry 0 is only for a first pass
  // made while nobody is selected.
  if (currPlayer) return;
  if (allplayers.empty() || !allplayers.front())
    Warn("allplayers has no entry 0: nobody takes control at the first pass");
  else
    currPlayer = allplayers.front();
  SelectcloseOne();
}

// Each call counts as one arrival, and only while a reset is under way. The first 20 return early
// and the 21st goes on. The 22nd gets past the count as well, but skinpressed then keeps it from
// skipping again.
void ControlManager::ALLReached() {
  if (!resetStatus) return;
  playerreachcount += 1;
  if (playerreachcount < kArrivalsForKickOff) return;
  // After a goal the kick-off follows directly. At half time the arrivals only set canReady, and
  // the kick-off waits until CanReadyCHeck has set forceReady. After full time this always
  // returns, so no further kick-off starts.
  if (halfTimeDone || fulltimedone) {
    canReady = true;
    if (!forceReady || fulltimedone) return;
  }
  if (!skinpressed) SkipButton();
}

// Begins the second half when the half-time panel is closed. If the footballers are already back,
// canReady is set and play starts now; otherwise forceReady lets ALLReached start it when enough
// have arrived.
void ControlManager::CanReadyCHeck() {
  StartCinematic();
  forceReady = true;
  Show(HalftimeObj, false, "half-time panel (HalftimeObj)");
  if (canReady) ReadyToPlay();
}

void ControlManager::ResetMatch() {
  // The count and resetStatus are set before MatchRestart, so an arrival reported as early as
  // during that call is counted, and counted from zero.
  playerreachcount = 0;
  updateTime = false;
  resetStatus = true;
  GameBasicInfo* hub = GameBasicInfo::Instance();
  if (hub)
    hub->MatchRestart();
  else
    Warn("no match hub (GameBasicInfo): footballers are not placed, the match is not reset");
  SetButtons(false, false, false, false, false, false);
  firstpass = false;
  // Clears the last movement input so that it does not carry over into the restart.
  horizontal = 0.0f;
  vertical = 0.0f;
  if (hub) {
    SetText(yourScoreText, std::to_string(hub->TeamAGoalCount), "team 1 score (yourScoreText)");
    SetText(oppScoreText, std::to_string(hub->TeamBGoalCount), "team 2 score (oppScoreText)");
  }
}

// ---- the clock ----
void ControlManager::OnFixedUpdate() {
  if (!updateTime) return;
  if (fulltimedone) {
    // The match is over; a late restart of the clock must not end it a second time.
    Warn("the clock was started after full time: it stays at full time");
    return;
  }
  MatchTime += Time::Delta() * kClockSpeed;
  // The halftime flag lets this branch run once. In the second half MatchTime is still past the
  // middle, but the flag sends the check on to MatchLength.
  if (MatchTime >= MatchLength * 0.5f && !halftime)
    HalfTime();
  else if (MatchTime >= MatchLength)
    FullTime();
  // Drawn after the whistles have adjusted MatchTime. With a MatchLength of 5400, a step that
  // reaches 2700.4 is set back to 2700 and shows 45:00.
  UpdateMatchTime(MatchTime);
}

void ControlManager::HalfTime() {
  PlayClip(kClipStoppage);
  CallLater("ONHalfModeUI", kPanelDelay);
  // Set before ResetMatch below, so that arrivals from this reset are treated as half-time ones
  // and wait for the panel.
  halfTimeDone = true;
  updateTime = false;
  halftime = true;
  MatchTime = kHalfTimeClock;
  if (GameBasicInfo* hub = GameBasicInfo::Instance()) {
    // Swaps ends, 0 becoming 1 and 1 becoming 0, and gives the kick-off to the team that did not
    // have the first one. This precedes ResetMatch so that its MatchRestart call finds the new
    // values.
    hub->Team1Side = 1 - hub->Team1Side;
    hub->Team2Side = 1 - hub->Team2Side;
    hub->whoseTurn = match::OtherTeam(hub->initWHoseTurn);
  }
  ResetMatch();
}

void ControlManager::FullTime() {
  PlayClip(kClipStoppage);
  updateTime = false;
  fulltimedone = true;
  MatchTime = kFullTimeClock;
  GameBasicInfo* hub = GameBasicInfo::Instance();
  if (hub) hub->whoseTurn = match::kTeamA;
  ResetMatch();
  CallLater("ONFullModeUI", kPanelDelay);
  // The result is worked out and stored now, not when the page opens three seconds later, so
  // leaving in between does not lose it.
  if (hub)
    ShowResult(hub->TeamAGoalCount, hub->TeamBGoalCount);
  else
    Warn("no match hub (GameBasicInfo): no result and no counters at full time");
  // Reported after ShowResult, when the stored counters already include this match.
  if (MultiplayerManager* mp = MultiplayerManager::Instance()) {
    mp->LeaderboardUpdate();
    mp->AchievementUpdate();
  } else {
    Warn("no MultiplayerManager: leaderboard and achievements are not reported");
  }
}

// The result is seen from team A. A 3-1 gives the win word and picture and one more WinCount; a
// 1-3 gives the loss ones and one more LossCount; a draw changes neither counter.
void ControlManager::ShowResult(int goalsA, int goalsB) {
  int word = kWordTie;
  const Sprite* picture = TieSprite;
  if (goalsA > goalsB) {
    word = kWordWin;
    picture = winSprite;
  } else if (goalsA < goalsB) {
    word = kWordLose;
    picture = lossSprite;
  }
  if (LanguageManager* lm = LanguageManager::Instance()) {
    SetText(ResultText, lm->returnConvLanguage(curLanguage, word), "result text (ResultText)");
    // The word is in the language's own encoding: only that language's font draws it.
    if (ResultText && static_cast<size_t>(curLanguage) < fonts.size()) ResultText->font = fonts[static_cast<size_t>(curLanguage)];
  } else
    Warn("no LanguageManager: labels keep their scene text");
  if (statusImage)
    statusImage->sprite = picture;
  else
    Warn("no result picture (statusImage)");
  // The result goes to disk in one write: a kill cannot keep the win and lose the goals.
  std::vector<std::pair<std::string, int32_t>> result;
  if (goalsA > goalsB) result.emplace_back("WinCount", Prefs::SaturatingAdd(Prefs::GetInt("WinCount"), 1));
  if (goalsA < goalsB) result.emplace_back("LossCount", Prefs::SaturatingAdd(Prefs::GetInt("LossCount"), 1));
  // TotalGoal holds the most goals team A has scored in one match, not a sum: with 4 stored, a
  // match of 3 leaves it and a match of 5 raises it to 5.
  if (Prefs::GetInt("TotalGoal") < goalsA) result.emplace_back("TotalGoal", goalsA);
  if (!result.empty()) Prefs::SetInts(result);
}

void ControlManager::UpdateMatchTime(float t) {
  // Converting a NaN or an infinity to int is undefined, so such a value is stopped before the
  // arithmetic.
  if (!std::isfinite(t)) {
    Warn("the clock reads a value that is not a number: the display is left as it is");
    return;
  }
  // fmod keeps the parts small, so the conversions below cannot overflow.
  int minutes = static_cast<int>(std::fmod(std::trunc(static_cast<double>(t) / 60.0), 90.0));
  // The final whistle's minute reads 90, not 00: the result page shows how the match ended.
  if (t >= kFullTimeClock && t < kFullTimeClock + 60.0f) minutes = 90;
  // For t = 1234.5 the minutes are trunc(20.575) = 20 and the seconds 1234 mod 60 = 34, shown as
  // 20:34.
  const int seconds = static_cast<int>(std::fmod(std::trunc(static_cast<double>(t)), 60.0));
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, seconds);
  SetText(timeText, buffer, "clock (timeText)");
}

// ---- panels ----
void ControlManager::ShowPanelWithAd(Node* panel, const char* what) {
  AdsManager* ads = AdsManager::Instance();
  if (!ads)
    Warn("no AdsManager: no banner to hide and no interstitials");
  else if (!ads->AdsOff)
    ads->HideBanner();
  Show(panel, true, what);
  // The panel is up whether or not there is an advertisement; the notice stands for a second
  // before ShowADs replaces it.
  if (ads && ads->isInterstitialReady()) {
    Show(AdsPanel, true, "advertisement notice (AdsPanel)");
    CallLater("ShowADs", kAdNoticeTime);
  }
}

void ControlManager::ONHalfModeUI() { ShowPanelWithAd(HalftimeObj, "half-time panel (HalftimeObj)"); }
void ControlManager::ONFullModeUI() {
  // A goal just before the end leaves its cinematic view up, and its skip button would
  // stand over the result page (pressed, it would blow a whistle after the match).
  if (cinemaView && cinemaView->ActiveSelf()) Show(cinemaView, false, "cinematic view (cinemaView)");
  ShowPanelWithAd(ResultPAge, "result page (ResultPAge)");
}

void ControlManager::ShowADs() {
  Show(AdsPanel, false, "advertisement notice (AdsPanel)");
  AdsManager* ads = AdsManager::Instance();
  // Asked again because a second has passed since the notice went up and the advertisement may no
  // longer be ready.
  if (ads && ads->isInterstitialReady()) ads->ShowInterstitialAd();
}

// ---- pause and leaving ----
void ControlManager::PauseButton() {
  Show(pausePanelObj, true, "pause panel (pausePanelObj)");
  // Only the time scale changes. updateTime and the kick-off flags are untouched, so resuming
  // carries on from the same stage.
  Time::SetScale(0.0f);
}

void ControlManager::ResumeButton() {
  Show(pausePanelObj, false, "pause panel (pausePanelObj)");
  Time::SetScale(1.0f);
}

// Reloads the scene instead of calling ResetMatch, which would keep the clock and the half-time
// and full-time flags.
void ControlManager::RestartButton() { Scenes::Load(Scenes::ActiveIndex()); }
void ControlManager::Home() { Scenes::Load(0); }

// ---- labels ----
void ControlManager::SetLanguage() {
  int lang = Prefs::GetInt("Lang");
  if (lang < 0 || lang >= LanguageManager::kLanguages) {
    Warn("preference \"Lang\" is " + std::to_string(lang) + ", not 0, 1 or 2: English is used");
    lang = 0;
  }
  // Stored before the LanguageManager check because ShowResult uses it later to choose the word
  // and its font.
  curLanguage = lang;
  LanguageManager* lm = LanguageManager::Instance();
  if (!lm) {
    Warn("no LanguageManager: labels keep their scene text");
    return;
  }
  const bool haveFont = static_cast<size_t>(lang) < fonts.size();
  if (!haveFont)
    Warn("fonts has no entry for language " + std::to_string(lang) + ": labels keep their fonts");
  auto relabel = [&](Text* text, int word, const std::string& what) {
    if (!text) {
      Warn("no " + what + " to label");
      return;
    }
    text->text = lm->returnConvLanguage(lang, word);
    if (haveFont) text->font = fonts[static_cast<size_t>(lang)];
  };
  for (size_t k = 0; k < languagetoconvert.size(); ++k) {
    const int word = kFirstDisplayWord + static_cast<int>(k);
    // Entry k shows column 6 + k, so entry 10 gets the last word, 16. An entry 11 would ask for
    // column 17, where returnConvLanguage throws; the loop stops with one warning instead.
    if (word >= LanguageManager::kWords) {
      Warn("languagetoconvert has " + std::to_string(languagetoconvert.size()) + " texts; those past word " +
           std::to_string(LanguageManager::kWords - 1) + " keep their text");
      break;
    }
    relabel(languagetoconvert[k], word, "text " + std::to_string(k) + " of languagetoconvert");
  }
  relabel(ExtraCOnvText1, kWordRestart, "ExtraCOnvText1");
  relabel(ExtraCOnvText2, kWordHome, "ExtraCOnvText2");
}

// ---- helpers ----
void ControlManager::Show(Node* n, bool shown, const char* what) {
  if (n)
    n->SetActive(shown);
  else
    Warn(std::string("no ") + what);
}

void ControlManager::SetButtons(bool shoot, bool sprint, bool pass, bool select, bool chase, bool throwIn) {
  Show(shootButton_obj, shoot, "shoot button (shootButton_obj)");
  Show(Sprintbutton_obj, sprint, "sprint button (Sprintbutton_obj)");
  Show(passbutton_obj, pass, "pass button (passbutton_obj)");
  Show(SelectButton_obj, select, "select button (SelectButton_obj)");
  Show(chaseButton_Obj, chase, "chase button (chaseButton_Obj)");
  Show(throwInButton_Obj, throwIn, "throw-in button (throwInButton_Obj)");
}

void ControlManager::SetText(Text* t, const std::string& s, const char* what) {
  if (t)
    t->text = s;
  else
    Warn(std::string("no ") + what);
}

void ControlManager::PlayClip(int clip) {
  if (soundmanager)
    soundmanager->PlayOnShot(clip);
  else
    Warn("no SoundManager (soundmanager): whistles are not played");
}

void ControlManager::Warn(const std::string& what) {
  // Many of these checks run again at every restart or clock step, so a message with the same text
  // is logged once per instance.
  if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
  warned_.push_back(what);
  std::string line = "ControlManager: " + what;
  // Before the start the line is kept back, and OnStart logs it.
  if (HasStarted())
    Log::Debug(line);
  else
    pendingWarnings_.push_back(std::move(line));
}
