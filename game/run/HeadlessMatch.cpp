/*
 * Sets up a match, steps it frame by frame and turns its outcome into a report. StartMatch seeds
 * the run, passes the teams through the menu's managers and loads the match; MatchRun then hooks
 * up the tapes and calls Simulate once per Advance until the result page, the frame limit or the
 * watchdog ends it. From that moment report_ is frozen, so the report can outlive the scene it was
 * read from. PlayHeadlessMatch wraps all this between two shutdowns, and OptionsFromTape rebuilds
 * the options from a recording's settings. The tapes are borrowed pointers installed globally, so
 * they must outlive the run, and StopTapes has to unhook them.
 */
#include "game/run/HeadlessMatch.h"
#include "game/model/Difficulty.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <sstream>

#include "engine/anim/AnimationSystem.h"
#include "engine/app/Application.h"
#include "engine/audio/Sound.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/AdService.h"
#include "game/ball/FootBallScript.h"
#include "game/bot/InputBot.h"
#include "game/run/TapePlayer.h"
#include "engine/input/InputTape.h"
#include "engine/input/PlayerInput.h"
#include "game/content/HudArt.h"
#include "game/content/Teams.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/match/GameManager.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MatchSceneParts.h"

namespace {
// As the preference file holds them: after a failed save the report shows what was kept.
// A run that stores nothing shows what it would have written.
std::array<int, 3> Counters() {
  if (Prefs::MemoryOnly()) return {Prefs::GetInt("WinCount"), Prefs::GetInt("LossCount"), Prefs::GetInt("TotalGoal")};
  return {Prefs::StoredInt("WinCount"), Prefs::StoredInt("LossCount"), Prefs::StoredInt("TotalGoal")};
}

// Builds the one-line text that ends up in stuckIn. Either pointer may be null: without a control
// manager the clock part is left out, and without a hub or its ball everything after it is.
std::string Describe(const ControlManager* cm, const GameBasicInfo* hub) {
  std::ostringstream s;
  if (cm) {
    s << "clock " << cm->MatchTime << (cm->updateTime ? " running" : " stopped") << ", halftime " << cm->halftime
      << ", halfTimeDone " << cm->halfTimeDone << ", fulltime " << cm->fulltimedone << ", firstpass " << cm->firstpass;
  }
  if (hub && hub->footBallScript) {
    const FootBallScript* b = hub->footBallScript;
    const Vec3 p = b->GetNode()->Position();
    s << "; ball at (" << p.x << ", " << p.y << ", " << p.z << ") active " << b->active << " owner " << b->hasOwner
      << " corOrGoal " << b->corOrGoal;
    // The ball hangs from a node inside the footballer who holds it, so the search climbs to the
    // root to reach the PlayerScript. A ball with no parent prints no holder.
    if (Node* holder = b->GetNode()->Parent())
      if (const auto* ps = holder->Root()->GetComponent<PlayerScript>()) {
        const Vec3 q = holder->Root()->Position();
        s << "; held by " << holder->Root()->name << " at (" << q.x << ", " << q.z << ") state " << ps->playerstate
          << " owner " << ps->ballOwner << " passing " << ps->prep_pass << " shooting " << ps->prep_kick;
      }
    // Counts footballers by playerstate, which indexes the array directly: its values must stay
    // within 0 to 8, and a further state needs a larger array and a longer loop below. Seven
    // players in state 2 print as "2x7"; empty states are skipped.
    int states[9] = {};
    for (auto* list : {&hub->TeamATrans, &hub->TeamBTrans})
      for (Node* n : *list)
        if (n)
          if (auto* ps = n->GetComponent<PlayerScript>()) ++states[ps->playerstate];
    // Lists just the players who matter to a stalled restart or to control: a taker, one
    // responsible for a goal kick or corner, or one under control.
    for (auto* list : {&hub->TeamATrans, &hub->TeamBTrans})
      for (Node* n : *list)
        if (n)
          if (auto* ps = n->GetComponent<PlayerScript>(); ps && (ps->Ithrowin || ps->IamREspGoalCOr || ps->inControl)) {
            const Vec3 q = n->Position();
            s << "; " << n->name << " at (" << q.x << ", " << q.z << ") taker " << ps->Ithrowin << " resp "
              << ps->IamREspGoalCOr << " control " << ps->inControl << " reached " << ps->throwinReached << " owner "
              << ps->ballOwner;
          }
    s << "; states";
    for (int i = 0; i < 9; ++i)
      if (states[i]) s << " " << i << "x" << states[i];
  }
  return s.str();
}
}  // namespace

// The order matters here: the seed and difficulty are set before any scene loads, the team choice
// is stored after the menu has run a frame and before the match scene reads it, and the watcher is
// created after the last load so that it lives in the match scene.
MatchSession StartMatch(const MatchOptions& o, bool withBot) {
  Random::Seed(o.seed);
  difficulty::SetForRun(o.difficulty);
  // A sound backend that is already running is kept, so a windowed game does not lose its mixer.
  if (!Sound::IsInitialised()) Sound::Init(Sound::Backend::Silent);
  // A caller (a test) may have registered its own variant of a scene.
  if (!Scenes::IsRegistered(scenes::kMenu) || !Scenes::IsRegistered(scenes::kMatch)) scenes::RegisterAll();
  MatchSession session;
  // An index out of range falls back to the default team. The second team must also differ from
  // the first: with teamA 2 and teamB 2, b becomes (2 + 6) % kCount.
  const int a = o.teamA >= 0 && o.teamA < teams::kCount ? o.teamA : teams::kDefaultA;
  const int b = o.teamB >= 0 && o.teamB < teams::kCount && o.teamB != a ? o.teamB : (a + 6) % teams::kCount;
  session.teamAName = std::string(teams::kTeams[static_cast<size_t>(a)].name);
  session.teamBName = std::string(teams::kTeams[static_cast<size_t>(b)].name);
  Scenes::LoadNow(scenes::kMenu);
  // The menu's first frame, not drawn: no one would see it before the match replaces it.
  Application::Simulate(Application::kFrameTime);
  if (GameManager* gm = GameManager::Instance()) {
    gm->TeamAName = session.teamAName;
    gm->TeamBName = session.teamBName;
    gm->TeamASprite = &art::TeamBadge(session.teamAName);
    gm->TeamBSprite = &art::TeamBadge(session.teamBName);
    gm->Formation = o.formation;
  }
  Navigation::ResetCrowd();  // a seed replays the same match in any run
  Physics::World().Reset();  // the same for Bullet's pair order
  Scenes::LoadNow(scenes::kMatch);
  Node* watcher = Node::Create("Spectator");
  // A tape takes precedence over withBot, so the two cannot both steer. With neither, both session
  // pointers stay null and a person plays.
  if (o.replay) {
    session.tapePlayer = watcher->AddComponent<TapePlayer>();
    session.tapePlayer->Play(o.replay);
  } else if (withBot) {
    session.bot = watcher->AddComponent<InputBot>();
    session.bot->pressSkip = o.pressSkip;
    session.bot->reactionSeconds = o.botReactionSeconds;
    session.bot->Seed(o.seed);
  }
  session.stats = watcher->AddComponent<MatchStats>();
  session.stats->trace = o.trace;
  if (MatchSceneParts* parts = MatchSceneParts::Instance()) parts->stats = session.stats;
  return session;
}

void StartMenu() {
  if (!Sound::IsInitialised()) Sound::Init(Sound::Backend::Silent);
  if (!Scenes::IsRegistered(scenes::kMenu) || !Scenes::IsRegistered(scenes::kMatch)) scenes::RegisterAll();
  Scenes::LoadNow(scenes::kMenu);
}

MatchRun::MatchRun(const MatchOptions& o, bool withBot)
    : options_(o), wallStart_(std::chrono::steady_clock::now()) {
  // Read before StartMatch, so that nothing the menu or the match stores can slip into the
  // "before" figures.
  const std::array<int, 3> before = Counters();
  session_ = StartMatch(o, withBot);
  stats_ = session_.stats;
  // Frame 1 of a tape is the match's first frame.
  InputTape::Begin();
  // The caller's tape is emptied first, then given the settings under the keys that
  // OptionsFromTape reads back; a key renamed here must be renamed there too. Recording is
  // switched on last, after the screen size has been added as a frame 0 line.
  if (o.record) {
    InputTape& t = *o.record;
    t = InputTape();
    t.Set("seed", std::to_string(o.seed));
    t.Set("team-a", std::to_string(o.teamA));
    t.Set("team-b", std::to_string(o.teamB));
    t.Set("formation", std::to_string(o.formation));
    t.Set("skip", o.pressSkip ? "1" : "0");
    // The level this match is played at (the run's choice or the stored one).
    t.Set("difficulty", difficulty::Name(difficulty::Current()));
    t.Set("player", withBot ? "bot" : "person");
    // The screen the controls map pointers on, for a replay without this window.
    const Vec2 screen = PlayerInput::Get().ScreenSize();
    t.Add(0, 'w', "size " + std::to_string(static_cast<int>(screen.x)) + " " + std::to_string(static_cast<int>(screen.y)));
    InputTape::Record(o.record);
  }
  // The tape is installed in two places, and StopTapes has to clear both. The bot's lines are read
  // separately, by the TapePlayer that StartMatch created.
  if (o.replay) {
    InputTape::Play(o.replay);
    PlayerInput::Get().Replay(o.replay);
  }
  // A person may leave the match for the menu before its end: keep the story so far.
  snapshots_ = !withBot;
  report_.countersBefore = before;
  if (const MatchSceneParts* parts = MatchSceneParts::Instance()) cm_ = parts->controls;
  // Both clocks start after loading, so the menu frame and the scene loads count neither as game
  // time nor towards the watchdog. wallStart_ was taken before them, so wall time does include
  // loading.
  start_ = Time::Now();
  unscaledStart_ = Time::UnscaledNow();
}

bool MatchRun::Advance() {
  if (over_) return false;
  Application::Simulate(Application::kFrameTime);
  ++frames_;
  // stats_ goes null with the scene that owned the component. The match can no longer be read
  // then, so report_ keeps its last snapshot and just the stored counters are read again.
  if (!stats_) {
    // The match scene is gone (the person left it): the last frame's story stands.
    over_ = true;
    StopTapes();
    report_.countersAfter = Counters();
    return false;
  }
  const ControlManager* cm = cm_.Get();
  bool finished = false;
  // The tests run in order of precedence: a result page that comes up on the very last permitted
  // frame still counts as finished, not as cut off by the limit or the watchdog.
  if (cm && cm->fulltimedone && cm->ResultPAge && cm->ResultPAge->ActiveInHierarchy()) {
    finished = over_ = true;
  } else if (options_.maxFrames > 0 && frames_ >= options_.maxFrames) {
    over_ = true;
  } else if (options_.watchdogSeconds > 0.0 &&
             (options_.replay ? Time::UnscaledNow() - unscaledStart_ : Time::Now() - start_) > options_.watchdogSeconds) {
    // A replay counts its pauses too: a recording cannot hold the game for ever.
    over_ = true;
    report_.stuckIn = Describe(cm, GameBasicInfo::Instance());
  }
  if (over_) StopTapes();
  // A bot run skips the cost of a report on each frame and collects one at the end; with a person
  // playing, every frame refreshes the snapshot.
  if (!over_ && !snapshots_) return true;
  // Collect returns a fresh report without these two fields, so they are saved here and put back
  // after the assignment.
  const std::string stuck = report_.stuckIn;
  const std::array<int, 3> before = report_.countersBefore;
  report_ = Collect();
  report_.finished = finished;
  // The result is seen from team A: 2-1 is a win, 1-2 a loss and 1-1 a tie. A match cut short is
  // unfinished whatever its score.
  report_.result = !finished ? "unfinished" : report_.goalsA > report_.goalsB ? "win"
                               : report_.goalsA < report_.goalsB          ? "loss"
                                                                          : "tie";
  report_.stuckIn = stuck;
  report_.countersBefore = before;
  return !over_;
}

// Covers a run dropped before its end, which would otherwise leave global pointers to the caller's
// tapes.
MatchRun::~MatchRun() { StopTapes(); }

// Each tape is unhooked only while it is still the installed one. That makes a second call
// harmless, as when the destructor follows Advance, and leaves alone a tape that someone else has
// installed since.
void MatchRun::StopTapes() {
  if (options_.record && InputTape::Recording() == options_.record) {
    options_.record->SetFrames(frames_);
    InputTape::Record(nullptr);
  }
  if (options_.replay && InputTape::Playing() == options_.replay) {
    InputTape::Play(nullptr);
    PlayerInput::Get().Replay(nullptr);
  }
}

// The first character must be a digit, which refuses "", "-1" and " 5"; the end check refuses
// "12a", and from_chars reports 18446744073709551616 as out of range instead of wrapping it.
// Leading zeros pass, so "007" gives 7. On failure `out` is left untouched.
bool ParseWhole(const std::string& text, unsigned long long lo, unsigned long long hi, unsigned long long& out) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  unsigned long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Works on local copies and writes to `o` after the last check, so a refused tape leaves the
// caller's options as they were.
bool OptionsFromTape(const InputTape& tape, MatchOptions& o, std::string* error) {
  auto number = [&](const char* key, unsigned long long lo, unsigned long long hi, unsigned long long& out) {
    const std::string v = tape.Get(key);
    if (!ParseWhole(v, lo, hi, out)) {
      if (error) *error = std::string("the recording has no valid '") + key + "' (" + (v.empty() ? "none" : v) + ")";
      return false;
    }
    return true;
  };
  unsigned long long s = 0, a = 0, b = 0, f = 0, skip = 0;
  // The chain stops at the first bad setting, so that is the one the error names.
  if (!number("seed", 0, ~0ULL, s) || !number("team-a", 0, teams::kCount - 1, a) ||
      !number("team-b", 0, teams::kCount - 1, b) || !number("formation", 0, 4, f) || !number("skip", 0, 1, skip))
    return false;
  if (a == b) {
    if (error) *error = "the recording's teams are the same team";
    return false;
  }
  // A tape without a difficulty is taken as "normal"; one with an unknown name is refused.
  const std::optional<int> level = difficulty::Parse(tape.Get("difficulty", "normal"));
  if (!level) {
    if (error) *error = "the recording has no valid 'difficulty' (" + tape.Get("difficulty") + ")";
    return false;
  }
  if (!CheckTapeLines(tape, error)) return false;
  o.difficulty = *level;
  o.seed = s;
  o.teamA = static_cast<int>(a);
  o.teamB = static_cast<int>(b);
  o.formation = static_cast<int>(f);
  o.pressSkip = skip != 0;
  // The frame count ends the replay where the recording ended. A count of 0 means no limit to
  // Advance, which leaves the result page or the watchdog to stop it.
  o.maxFrames = tape.Frames();
  // The recording ran as long as it ran; a replay that still runs at the watchdog (a
  // damaged or made-up end count) is stopped there like any match.
  o.watchdogSeconds = MatchOptions{}.watchdogSeconds;
  // Stores the address, not a copy: the tape must outlive these options and any run made from
  // them.
  o.replay = &tape;
  return true;
}

// While the match is running this collects afresh and marks the report unfinished; once it is
// over, the frozen copy is returned.
MatchReport MatchRun::Report() {
  if (over_) return report_;
  MatchReport r = Collect();
  r.countersBefore = report_.countersBefore;
  r.result = "unfinished";
  return r;
}

// Leaves finished, result, stuckIn and countersBefore at their defaults; the callers fill in what
// they know. A missing hub or statistics component gives zeros.
MatchReport MatchRun::Collect() const {
  MatchReport r;
  r.seed = options_.seed;
  r.formation = options_.formation;
  r.teamAName = session_.teamAName;
  r.teamBName = session_.teamBName;
  const GameBasicInfo* hub = GameBasicInfo::Instance();
  r.goalsA = hub ? hub->TeamAGoalCount : 0;
  r.goalsB = hub ? hub->TeamBGoalCount : 0;
  if (const MatchStats* stats = stats_.Get()) {
    // A negative value means that no half-time score has been noted yet, so the current score
    // stands in: -1 with 2 goals reports 2.
    r.halfTimeA = stats->halfTimeA < 0 ? r.goalsA : stats->halfTimeA;
    r.halfTimeB = stats->halfTimeB < 0 ? r.goalsB : stats->halfTimeB;
    r.goals = stats->goals;
    r.counts = stats->counts;
    r.possessionA = stats->PossessionShare(1);
    r.possessionB = stats->PossessionShare(2);
    r.averageChasers = stats->AverageChasers();
    r.goalStories = stats->goalStories;
    r.restartWaits = stats->restartWaits;
    r.longestHold = stats->longestHold;
  }
  r.countersAfter = Counters();
  r.frames = frames_;
  r.gameSeconds = Time::Now() - start_;
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  return r;
}

// The first shutdown provides the empty world MatchRun needs. The inner block ends the run, and so
// unhooks its tapes, before the second shutdown, with the report already copied out.
MatchReport PlayHeadlessMatch(const MatchOptions& o) {
  Application::Shutdown();
  AnimationSystem::SetPosesNeeded(false);  // nothing is drawn
  services::SetAds(nullptr);  // every match starts a run with a fresh advertising service
  MatchReport r;
  {
    MatchRun run(o);
    while (run.Advance()) Application::Draw();
    r = run.Report();
  }
  Application::Shutdown();
  AnimationSystem::SetPosesNeeded(true);
  return r;
}

std::string MatchReport::ToJson() const {
  std::ostringstream s;
  auto team = [&](int t) {
    // Teams are numbered 1 and 2, matching the array; slot 0 is not written out.
    const TeamCounts& c = counts[static_cast<size_t>(t)];
    s << "{\"passes\": " << c.passes << ", \"shots\": " << c.shots << ", \"throwIns\": " << c.throwIns
      << ", \"corners\": " << c.corners << ", \"goalKicks\": " << c.goalKicks
      << ", \"possession\": " << (t == 1 ? possessionA : possessionB) << "}";
  };
  auto counters = [&](const std::array<int, 3>& c) {
    s << "{\"WinCount\": " << c[0] << ", \"LossCount\": " << c[1] << ", \"TotalGoal\": " << c[2] << "}";
  };
  // Team names are ours and plain ASCII, so no escaping is needed.
  s << "{\n  \"seed\": " << seed << ",\n  \"teamA\": \"" << teamAName << "\",\n  \"teamB\": \"" << teamBName
    << "\",\n  \"formation\": " << formation << ",\n  \"score\": [" << goalsA << ", " << goalsB
    << "],\n  \"halfTimeScore\": [" << halfTimeA << ", " << halfTimeB << "],\n  \"goals\": [";
  for (size_t i = 0; i < goals.size(); ++i)
    s << (i ? ", " : "") << "{\"minute\": " << goals[i].minute << ", \"team\": " << goals[i].team << "}";
  s << "],\n  \"teamAStats\": ";
  team(1);
  s << ",\n  \"teamBStats\": ";
  team(2);
  s << ",\n  \"averageChasers\": " << averageChasers << ",\n  \"result\": \"" << result << "\",\n  \"countersBefore\": ";
  counters(countersBefore);
  s << ",\n  \"countersAfter\": ";
  counters(countersAfter);
  s << ",\n  \"frames\": " << frames << ",\n  \"gameSeconds\": " << gameSeconds << ",\n  \"wallSeconds\": " << wallSeconds;
  // The key appears only after the watchdog has fired, so its presence alone marks a stuck match.
  if (!stuckIn.empty()) s << ",\n  \"stuckIn\": \"" << stuckIn << "\"";
  s << "\n}\n";
  return s.str();
}

// Figures in pairs are team A's, then team B's. A stuck match adds a second line.
std::string MatchReport::Summary() const {
  std::ostringstream s;
  s << teamAName << " " << goalsA << " - " << goalsB << " " << teamBName << " (half time " << halfTimeA << " - "
    << halfTimeB << "), " << result << "; passes " << counts[1].passes << "/" << counts[2].passes << ", shots "
    << counts[1].shots << "/" << counts[2].shots << ", throw-ins " << counts[1].throwIns << "/" << counts[2].throwIns
    << ", corners " << counts[1].corners << "/" << counts[2].corners << ", goal kicks " << counts[1].goalKicks << "/"
    << counts[2].goalKicks << "; " << frames << " frames, " << gameSeconds << " game s, " << wallSeconds << " wall s";
  if (!stuckIn.empty()) s << "\nstuck: " << stuckIn;
  return s.str();
}
