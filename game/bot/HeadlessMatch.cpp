/*
 * Sets up a match from its options, steps it frame by frame and gathers the outcome into a report.
 * StartMatch passes through the menu scene to hand teams and formation to the match, then adds a
 * spectator node with the statistics and, if wanted, the bot. MatchRun wraps that session: each
 * Advance simulates one frame and decides whether the match is finished, out of frames, stuck or
 * left. PlayHeadlessMatch drives a MatchRun to its end between two shutdowns, and the report can
 * be written as JSON or as a short text.
 */
#include "game/bot/HeadlessMatch.h"
#include "game/model/Difficulty.h"

#include <chrono>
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
#include "game/content/HudArt.h"
#include "game/content/Teams.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/match/GameManager.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/GameScenes.h"

namespace {
// The order matters: ToJson labels the three values by their index.
std::array<int, 3> Counters() {
  return {Prefs::GetInt("WinCount"), Prefs::GetInt("LossCount"), Prefs::GetInt("TotalGoal")};
}

// Builds the text for stuckIn when the watchdog fires. Either pointer may be null, and its part is
// then left out.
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
    // Counts players per playerstate, which indexes the array directly: its values must stay
    // within 0 to 8, and a further state needs a larger array and print loop.
    int states[9] = {};
    for (auto* list : {&hub->TeamATrans, &hub->TeamBTrans})
      for (Node* n : *list)
        if (n)
          if (auto* ps = n->GetComponent<PlayerScript>()) ++states[ps->playerstate];
    // Only players with a part in a restart or under control are listed in full; the others appear
    // just in the state counts.
    for (auto* list : {&hub->TeamATrans, &hub->TeamBTrans})
      for (Node* n : *list)
        if (n)
          if (auto* ps = n->GetComponent<PlayerScript>(); ps && (ps->Ithrowin || ps->IamREspGoalCOr || ps->inControl)) {
            const Vec3 q = n->Position();
            s << "; " << n->name << " at (" << q.x << ", " << q.z << ") taker " << ps->Ithrowin << " resp "
              << ps->IamREspGoalCOr << " control " << ps->inControl << " reached " << ps->throwinReached << " owner "
              << ps->ballOwner;
          }
    // Written as state, "x", number of players: "0x3 4x7" means three players in state 0 and seven
    // in state 4.
    s << "; states";
    for (int i = 0; i < 9; ++i)
      if (states[i]) s << " " << i << "x" << states[i];
  }
  return s.str();
}
}  // namespace

MatchSession StartMatch(const MatchOptions& o, bool withBot) {
  // Seeding comes before any scene loads, so random draws made during loading repeat with the seed
  // as well.
  Random::Seed(o.seed);
  difficulty::SetForRun(o.difficulty);
  if (!Sound::IsInitialised()) Sound::Init(Sound::Backend::Silent);
  // A caller (a test) may have registered its own variant of a scene.
  if (!Scenes::IsRegistered(scenes::kMenu) || !Scenes::IsRegistered(scenes::kMatch)) scenes::RegisterAll();
  MatchSession session;
  // An index out of range falls back to the default team A. Team B is also replaced when it equals
  // team A: 3 against 3 becomes 3 against (3 + 6) % kCount.
  const int a = o.teamA >= 0 && o.teamA < teams::kCount ? o.teamA : teams::kDefaultA;
  const int b = o.teamB >= 0 && o.teamB < teams::kCount && o.teamB != a ? o.teamB : (a + 6) % teams::kCount;
  session.teamAName = std::string(teams::kTeams[static_cast<size_t>(a)].name);
  session.teamBName = std::string(teams::kTeams[static_cast<size_t>(b)].name);
  Scenes::LoadNow(scenes::kMenu);
  Application::Step(Application::kFrameTime);  // the menu's first frame
  if (GameManager* gm = GameManager::Instance()) {
    gm->TeamAName = session.teamAName;
    gm->TeamBName = session.teamBName;
    // The manager holds plain pointers to the badges, so TeamBadge must return references that
    // outlive this call.
    gm->TeamASprite = &art::TeamBadge(session.teamAName);
    gm->TeamBSprite = &art::TeamBadge(session.teamBName);
    gm->Formation = o.formation;
  }
  Navigation::ResetCrowd();  // a seed replays the same match in any run
  Physics::World().Reset();  // the same for Bullet's pair order
  Scenes::LoadNow(scenes::kMatch);
  // Created after the match scene has loaded and gone when that scene goes; Advance takes the loss
  // of the statistics as the sign that the match was left.
  Node* watcher = Node::Create("Spectator");
  if (withBot) {
    session.bot = watcher->AddComponent<InputBot>();
    session.bot->pressSkip = o.pressSkip;
    // The bot gets the match's seed too, so its own choices repeat along with the rest of the run.
    session.bot->Seed(o.seed);
  }
  session.stats = watcher->AddComponent<MatchStats>();
  session.stats->trace = o.trace;
  return session;
}

// Does the same sound and scene setup as StartMatch but leaves the random seed and the difficulty
// untouched.
void StartMenu() {
  if (!Sound::IsInitialised()) Sound::Init(Sound::Backend::Silent);
  if (!Scenes::IsRegistered(scenes::kMenu) || !Scenes::IsRegistered(scenes::kMatch)) scenes::RegisterAll();
  Scenes::LoadNow(scenes::kMenu);
}

MatchRun::MatchRun(const MatchOptions& o, bool withBot)
    : options_(o), wallStart_(std::chrono::steady_clock::now()) {
  // Read before StartMatch, so that whatever loading the scenes does to the stored counters shows
  // up as a difference in the report.
  const std::array<int, 3> before = Counters();
  session_ = StartMatch(o, withBot);
  stats_ = session_.stats;
  // A person may leave the match for the menu before its end: keep the story so far.
  snapshots_ = !withBot;
  report_.countersBefore = before;
  if (Node* n = Node::Find("ControlManager")) cm_ = n->GetComponent<ControlManager>();
  // Game time counts from here, after loading, while wallStart_ was taken before it: wallSeconds
  // includes the setup and gameSeconds does not.
  start_ = Time::Now();
}

// Simulates one frame and returns whether there is more to play. Once it has returned false,
// further calls do nothing and the report stays fixed.
bool MatchRun::Advance() {
  if (over_) return false;
  Application::Simulate(Application::kFrameTime);
  ++frames_;
  if (!stats_) {
    // The match scene is gone (the person left it): the last frame's story stands.
    over_ = true;
    // Only the counters are read afresh, since the statistics can no longer be asked.
    report_.countersAfter = Counters();
    return false;
  }
  const ControlManager* cm = cm_.Get();
  bool finished = false;
  // Full time alone is not the end: the result page must be showing too. This test comes first, so
  // a match that ends on its last permitted frame still counts as finished.
  if (cm && cm->fulltimedone && cm->ResultPAge && cm->ResultPAge->ActiveInHierarchy()) {
    finished = over_ = true;
  } else if (options_.maxFrames > 0 && frames_ >= options_.maxFrames) {
    // With maxFrames 500 the 500th call lands here and the result is "unfinished". Zero turns this
    // limit off, as zero or less does for the watchdog.
    over_ = true;
  } else if (options_.watchdogSeconds > 0.0 && Time::Now() - start_ > options_.watchdogSeconds) {
    over_ = true;
    report_.stuckIn = Describe(cm, GameBasicInfo::Instance());
  }
  if (!over_ && !snapshots_) return true;
  // Collect starts from an empty report, so the two values it cannot know are saved here and put
  // back below.
  const std::string stuck = report_.stuckIn;
  const std::array<int, 3> before = report_.countersBefore;
  report_ = Collect();
  report_.finished = finished;
  // Seen from team A: 2 - 1 is a "win". Snapshots taken during play say "unfinished", which is
  // what remains if the match is left early.
  report_.result = !finished ? "unfinished" : report_.goalsA > report_.goalsB ? "win"
                               : report_.goalsA < report_.goalsB          ? "loss"
                                                                          : "tie";
  report_.stuckIn = stuck;
  report_.countersBefore = before;
  return !over_;
}

// Can be called at any moment: a match still running gets a fresh report marked "unfinished",
// without changing the stored one.
MatchReport MatchRun::Report() {
  if (over_) return report_;
  MatchReport r = Collect();
  r.countersBefore = report_.countersBefore;
  r.result = "unfinished";
  return r;
}

// Leaves finished, result, stuckIn and countersBefore at their defaults; the callers fill in those
// they need.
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
    // A negative value means that no half-time score has been taken yet, so the current score
    // stands in: stopped at 1 - 0 in the first half, the half-time score is 1 - 0 as well.
    r.halfTimeA = stats->halfTimeA < 0 ? r.goalsA : stats->halfTimeA;
    r.halfTimeB = stats->halfTimeB < 0 ? r.goalsB : stats->halfTimeB;
    r.goals = stats->goals;
    r.counts = stats->counts;
    r.possessionA = stats->PossessionShare(1);
    r.possessionB = stats->PossessionShare(2);
    r.averageChasers = stats->AverageChasers();
  }
  r.countersAfter = Counters();
  r.frames = frames_;
  r.gameSeconds = Time::Now() - start_;
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  return r;
}

MatchReport PlayHeadlessMatch(const MatchOptions& o) {
  // StartMatch needs an empty world, so anything still loaded is shut down first.
  Application::Shutdown();
  AnimationSystem::SetPosesNeeded(false);  // nothing is drawn
  services::SetAds(nullptr);  // every match starts a run with a fresh advertising service
  MatchReport r;
  {
    // The inner block ends the run before the shutdown below, and the report is copied out while
    // the world still exists. The frame on which Advance returns false is not drawn.
    MatchRun run(o);
    while (run.Advance()) Application::Draw();
    r = run.Report();
  }
  Application::Shutdown();
  // The switch is global, so it is turned back on for whatever runs next in this process.
  AnimationSystem::SetPosesNeeded(true);
  return r;
}

std::string MatchReport::ToJson() const {
  std::ostringstream s;
  // Teams are numbered 1 and 2, and counts is indexed by that number; slot 0 is not printed.
  auto team = [&](int t) {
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
  // The separator goes before each goal but the first, so an empty list gives a valid "[]".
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
  // Streams print six significant digits by default, so 1234.567 seconds appears as 1234.57.
  s << ",\n  \"frames\": " << frames << ",\n  \"gameSeconds\": " << gameSeconds << ",\n  \"wallSeconds\": " << wallSeconds;
  // The key is present only when the watchdog fired, so readers must treat it as optional.
  if (!stuckIn.empty()) s << ",\n  \"stuckIn\": \"" << stuckIn << "\"";
  s << "\n}\n";
  return s.str();
}

// Pairs with a slash give team A first. The text is one line, plus a second when the match got
// stuck.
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
