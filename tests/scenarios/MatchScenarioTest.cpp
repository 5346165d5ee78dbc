// The real match scene driven headless with a fixed frame time: its contents, the opening
// timeline, kick-offs from either side, goals and the walk back, half and full time,
// pause, and whole matches to the result page.
#include <algorithm>
#include <fstream>
#include <ostream>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/Sound.h"
#include "engine/core/Prefs.h"
#include "engine/input/PlayerInput.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Overlays.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/ball/FootBallScript.h"
#include "game/run/HeadlessMatch.h"
#include "game/content/MatchArt.h"
#include "game/content/MatchView.h"
#include "game/localization/GameWords.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/model/Difficulty.h"
#include "game/model/Match.h"
#include "game/model/MatchLayout.h"
#include "game/model/PlayLevers.h"
#include "game/players/PlayerChildScript.h"
#include "game/players/PlayerFollowFootball.h"
#include "game/players/PlayerLookAt.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/FootballerBuilder.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MatchAudio.h"
#include "game/scenes/MatchFeedback.h"
#include "tests/support/TestSupport.h"

namespace {
constexpr float kDt = 0.02f;

struct Match : EngineTest {
  GameBasicInfo* hub = nullptr;
  ControlManager* cm = nullptr;
  FootBallScript* ball = nullptr;

  void Start(MatchOptions o = {}, bool withBot = true) {
    StartMatch(o, withBot);
    Grab();
  }
  void Grab() {
    hub = GameBasicInfo::Instance();
    cm = Node::Find("ControlManager")->GetComponent<ControlManager>();
    ball = Node::Find("Ball")->GetComponent<FootBallScript>();
  }
  bool BallLive() const {
    auto* rb = ball->GetNode()->GetComponent<RigidBody>();
    auto* sc = ball->GetNode()->GetComponent<SphereCollider>();
    return !rb->IsKinematic() && sc->IsEnabled();
  }
  // Steps until `done` or `seconds` of game time; returns whether `done` came true.
  template <class F>
  bool Until(F done, double seconds) {
    const double end = Time::Now() + seconds;
    while (Time::Now() < end) {
      Application::Step(kDt);
      if (done()) return true;
    }
    return false;
  }
};

TEST_F(Match, SceneHoldsEveryObjectAndSceneValue) {
  Start({}, false);
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(Navigation::IsBuilt());
  EXPECT_EQ(ball->GetNode()->tag, "ball");
  EXPECT_NE(Node::Find("goalA"), nullptr);
  EXPECT_NE(Node::Find("goalB"), nullptr);
  EXPECT_EQ(Node::FindAll("goal").size(), 2u);
  EXPECT_NE(hub->goalpostA, nullptr);
  EXPECT_NE(hub->cam, nullptr);
  for (auto* trans : {&hub->TeamATrans, &hub->TeamBTrans}) {
    for (Node* n : *trans) {
      ASSERT_NE(n, nullptr);
      ASSERT_GE(n->ChildCount(), 2);
      auto* p = n->GetComponent<PlayerScript>();
      ASSERT_NE(p, nullptr);
      EXPECT_NE(p->BallHolder(), nullptr) << n->name;
      EXPECT_NE(p->BallHolder()->GetComponent<Animator>(), nullptr);
      EXPECT_NE(n->GetChild(1)->GetComponent<Animator>(), nullptr);
      EXPECT_NE(n->GetChild(1)->GetComponent<PlayerLookAt>(), nullptr);
      EXPECT_NE(n->GetComponentInChildren<PlayerChildScript>(), nullptr);
      EXPECT_NE(p->myHand, nullptr);
      EXPECT_TRUE(p->Team == 2 || p->powerSlider) << "team 1 shows the strike gauge";
    }
  }
  // Every slot any formation uses has a marker on both sides.
  std::set<int> slotsA, slotsB;
  for (auto* m : hub->playerFollowBallTeamA) slotsA.insert(m->playertype);
  for (auto* m : hub->playerFollowBallTeamB) slotsB.insert(m->playertype);
  for (const auto* table : {&hub->arr442, &hub->arr325, &hub->arr433, &hub->arr352, &hub->arr424})
    for (int slot : *table) {
      EXPECT_TRUE(slotsA.count(slot)) << slot;
      EXPECT_TRUE(slotsB.count(slot)) << slot;
    }
  EXPECT_EQ(hub->playerFollowBallTeamA.front()->GetNode()->Root()->name, "Team_Side_0");
  for (Node* n : {cm->shootButton_obj, cm->Sprintbutton_obj, cm->passbutton_obj, cm->SelectButton_obj,
                  cm->chaseButton_Obj, cm->throwInButton_Obj, cm->HalftimeObj, cm->ResultPAge, cm->cinemaView,
                  cm->pausePanelObj, cm->currplayerIndi})
    EXPECT_NE(n, nullptr);
  EXPECT_EQ(cm->languagetoconvert.size(), 6u);
  EXPECT_FLOAT_EQ(cm->MatchLength, 5400.0f);
}

TEST_F(Match, OpeningTimelineAndAnEarlySkip) {
  Start({}, false);
  EXPECT_FALSE(Until([&] { return BallLive(); }, 10.4)) << "the ball waits for the skip at 8 s";
  EXPECT_TRUE(Until([&] { return BallLive(); }, 0.2)) << "live at 10.5 s";

  Application::Shutdown();
  Start({}, false);
  Until([] { return false; }, 3.0);
  cm->cinemaView->FindChild("SkipButton")->GetComponent<Button>()->Click();
  EXPECT_FALSE(Until([&] { return BallLive(); }, 2.4));
  EXPECT_TRUE(Until([&] { return BallLive(); }, 0.2)) << "live at 5.5 s";
  EXPECT_FALSE(cm->IsCallPending("SkipButton")) << "the 8 s skip was cancelled";
}

// The kick-off pass must find a receiver for either team on either side and every formation.
struct KickOff {
  int team;  // who kicks off first
  int formation;
};

void PrintTo(const KickOff& k, std::ostream* os) { *os << "team " << k.team << ", formation " << k.formation; }

class KickOffs : public Match, public ::testing::WithParamInterface<KickOff> {};

TEST_P(KickOffs, FirstPassReachesATeammate) {
  const KickOff k = GetParam();
  scenes::RegisterAll();
  Scenes::Register(scenes::kMatch, "match", [k](Scene& s) {
    scenes::BuildMatch(s);
    auto* h = Node::Find("GameBasicInfo")->GetComponent<GameBasicInfo>();
    h->initWHoseTurn = k.team;
    h->curr_formation_oppo = k.formation;
  });
  MatchOptions o;
  o.formation = k.formation;
  o.seed = 7;
  o.trace = std::getenv("ELEVENS_TRACE") != nullptr;
  StartMatch(o, true);
  Grab();
  ASSERT_TRUE(Until([&] { return hub->firstPass; }, 20.0)) << "no kick-off pass";
  const int side = k.team == 1 ? hub->Team1Side : hub->Team2Side;
  EXPECT_EQ(ball->whichteam, k.team) << "the kicking team touched it first";
  // The next footballer to take the ball is a teammate of the taker.
  ASSERT_TRUE(Until([&] { return ball->GetNode()->Parent() != nullptr; }, 6.0)) << "nobody received it";
  EXPECT_EQ(ball->whichteam, k.team) << "side " << side;
}

INSTANTIATE_TEST_SUITE_P(BothTeamsAllFormations, KickOffs,
                         ::testing::Values(KickOff{1, 0}, KickOff{1, 1}, KickOff{1, 2}, KickOff{1, 3}, KickOff{1, 4},
                                           KickOff{2, 0}, KickOff{2, 1}, KickOff{2, 2}, KickOff{2, 3}, KickOff{2, 4}));

TEST_F(Match, GoalThenWalkBackAndTheTwentyFirstArrivalStartsTheKickOff) {
  Start();
  ASSERT_TRUE(Until([&] { return hub->firstPass; }, 20.0));
  Until([] { return false; }, 2.0);  // the kick-off pass's push is spent
  // Roll the ball over the +z goal line: team 2 (side 1) scores there.
  ball->GetNode()->SetParent(nullptr);
  ball->GetNode()->SetPosition({0.0f, 2.0f, 119.0f});
  ball->ReadyToPlay();
  ball->GetNode()->GetComponent<RigidBody>()->SetVelocity({0.0f, 0.0f, 25.0f});
  ASSERT_TRUE(Until([&] { return hub->TeamBGoalCount == 1; }, 1.0));
  const double goalAt = Time::Now();
  EXPECT_EQ(hub->whoseTurn, 1);
  EXPECT_EQ(hub->WhoCeleb, 2);
  EXPECT_FALSE(cm->updateTime);
  EXPECT_EQ(cm->oppScoreText->text, "1");
  // Nobody reports an arrival until the footballers may take the ball again after the
  // reset, so no kick-off can start then; the 21st report starts the skip sequence, and
  // the ball is live 2.5 s after it.
  const double closed = levers::kBackInPlayAfterReset;
  Until([] { return false; }, levers::kBallBackOnTheSpot + 0.1);
  EXPECT_FALSE(BallLive()) << "placed on the centre spot after the reset";
  EXPECT_FALSE(Until([&] { return BallLive(); }, closed + 2.5 - levers::kBallBackOnTheSpot - 0.3));
  EXPECT_TRUE(Until([&] { return BallLive(); }, 30.0)) << "the footballers never all got back";
  EXPECT_GT(Time::Now() - goalAt, closed + 2.5) << "closed arrivals, then the 2.5 s skip sequence";
  EXPECT_LT(Time::Now() - goalAt, closed + 2.5 + 3.0) << "the footballers hurry back: the kick-off comes quickly";
  EXPECT_TRUE(Until([&] { return hub->firstPass; }, 20.0)) << "team 1 kicks off again";
}

TEST_F(Match, HalfTimeFlipsSidesAndTheOtherTeamKicksOff) {
  Start();
  ASSERT_TRUE(Until([&] { return cm->updateTime; }, 30.0));
  cm->MatchTime = 2690.0f;
  ASSERT_TRUE(Until([&] { return cm->halftime; }, 60.0));
  EXPECT_EQ(hub->Team1Side, 1);
  EXPECT_EQ(hub->Team2Side, 0);
  EXPECT_EQ(hub->whoseTurn, 2);
  EXPECT_EQ(cm->timeText->text, "45:00");
  EXPECT_TRUE(Until([&] { return cm->HalftimeObj->ActiveSelf(); }, 3.5));
  // The bot presses continue; the second half starts with team 2's kick-off pass.
  ASSERT_TRUE(Until([&] { return hub->firstPass; }, 40.0));
  EXPECT_EQ(ball->whichteam, 2);
  EXPECT_FALSE(cm->HalftimeObj->ActiveSelf());
}

TEST_F(Match, FullTimeStoresTheCountersAndShowsTheResult) {
  Prefs::SetInt("TotalGoal", 5);
  Start();
  ASSERT_TRUE(Until([&] { return cm->updateTime; }, 30.0));
  cm->halftime = true;  // straight to the end
  cm->MatchTime = 5395.0f;
  hub->TeamAGoalCount = 3;
  hub->TeamBGoalCount = 1;
  ASSERT_TRUE(Until([&] { return cm->fulltimedone; }, 60.0));
  EXPECT_EQ(Prefs::GetInt("WinCount"), 1);
  EXPECT_EQ(Prefs::GetInt("LossCount"), 0);
  EXPECT_EQ(Prefs::GetInt("TotalGoal"), 5) << "only a greater count replaces it";
  EXPECT_EQ(cm->ResultText->text, "YOU WIN");
  EXPECT_EQ(cm->timeText->text, "90:00");
  EXPECT_TRUE(Until([&] { return cm->ResultPAge->ActiveSelf(); }, 3.5));
  Until([] { return false; }, 10.0);
  EXPECT_EQ(Prefs::GetInt("WinCount"), 1) << "counted once";
  EXPECT_FALSE(BallLive() && hub->firstPass) << "no kick-off after full time";
}

TEST_F(Match, AGoalJustBeforeTheEndLeavesNoSkipButtonOverTheResult) {
  Start();
  ASSERT_TRUE(Until([&] { return cm->updateTime; }, 30.0));
  cm->halftime = true;
  cm->MatchTime = 5398.0f;
  cm->StartCinematic();  // as the ball in the net does
  ASSERT_TRUE(Until([&] { return cm->ResultPAge->ActiveSelf(); }, 10.0));
  EXPECT_FALSE(cm->cinemaView->ActiveInHierarchy());
}

TEST_F(Match, PauseFreezesTheClockAndTheDelayedCalls) {
  Start();
  ASSERT_TRUE(Until([&] { return cm->updateTime; }, 30.0));
  Until([] { return false; }, 1.0);
  cm->PauseButton();
  const float clock = cm->MatchTime;
  Application::RunFrames(200, kDt);
  EXPECT_FLOAT_EQ(cm->MatchTime, clock);
  EXPECT_TRUE(cm->pausePanelObj->ActiveSelf());
  cm->ResumeButton();
  Application::RunFrames(10, kDt);
  EXPECT_GT(cm->MatchTime, clock);
}

TEST_F(Match, APromptComesUpAtEveryKindOfRestartThatWaitsForThePlayer) {
  using R = MatchFeedback::Restart;
  std::set<R> seen;
  const std::set<R> all{R::KickOff, R::GoalKick, R::Corner, R::ThrowIn};
  // The bot plays the user's side; seeds until every kind has come up at least once.
  for (unsigned long long seed = 1; seed <= 16 && seen != all; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Application::Shutdown();
    MatchOptions o;
    o.seed = seed;
    Start(o);
    auto* feedback = Node::Find("MatchFeedback")->GetComponent<MatchFeedback>();
    Node* prompt = Node::Find("RestartPrompt");
    auto* text = Node::Find("RestartPromptText")->GetComponent<Text>();
    int wrong = 0;
    Until(
        [&] {
          const R kind = feedback->Waiting();
          if (kind != R::None) {
            seen.insert(kind);
            const bool right = prompt->ActiveSelf() &&
                               text->text == MatchFeedback::PromptText(kind, PlayerInput::Get().LastDevice());
            if (!right && wrong++ == 0) ADD_FAILURE() << "no or a wrong prompt: \"" << text->text << "\"";
          } else if (prompt->ActiveSelf() && wrong++ == 0) {
            ADD_FAILURE() << "a prompt with nothing waiting: \"" << text->text << "\"";
          }
          return cm->fulltimedone || seen == all;
        },
        1200.0);
  }
  EXPECT_EQ(seen, all);
  EXPECT_EQ(MatchFeedback::PromptText(R::Corner, PlayerInput::Device::Keys), "hold Space to shoot the corner");
  EXPECT_EQ(MatchFeedback::PromptText(R::ThrowIn, PlayerInput::Device::Pad), "aim with the stick, hold Y to throw in");
  EXPECT_EQ(MatchFeedback::PromptText(R::None, PlayerInput::Device::Keys), "");
}

// The prompts, the goal banner and the result page's figure labels have no word in the
// word table: in Hindi and Bangla they read in English, in the English font (the others
// would draw Latin letters as other glyphs), while the table's words around them take
// their language.
TEST_F(Match, LabelsBeyondTheWordTableReadInTheLanguageInItsUnicodeFace) {
  const auto& fonts = art::LanguageFonts();
  for (int lang : {1, 2}) {
    SCOPED_TRACE("Lang " + std::to_string(lang));
    Application::Shutdown();
    Prefs::SetInt("Lang", lang);
    Start();
    const Font* face = &art::TextFont(lang);
    Node* promptPanel = Node::Find("RestartPrompt");
    auto* prompt = Node::Find("RestartPromptText")->GetComponent<Text>();
    auto* goal = Node::Find("GoalWord")->GetComponent<Text>();
    ASSERT_TRUE(Until([&] { return promptPanel->ActiveSelf(); }, 30.0)) << "the kick-off prompt";
    EXPECT_EQ(prompt->text, MatchFeedback::PromptText(MatchFeedback::Restart::KickOff, PlayerInput::Get().LastDevice(), lang));
    EXPECT_EQ(prompt->text.rfind("hold ", 0), std::string::npos) << "not English: " << prompt->text;
    EXPECT_EQ(prompt->font, face);
    EXPECT_EQ(goal->text, game_words::Say("GOAL!", lang));
    EXPECT_EQ(goal->font, face);
    EXPECT_EQ(Node::Find("TeamALabel")->GetComponent<Text>()->font, fonts[static_cast<size_t>(lang)]);

    cm->halftime = true;  // straight to the end
    cm->MatchTime = 5395.0f;
    ASSERT_TRUE(Until([&] { return cm->ResultPAge->ActiveSelf(); }, 70.0));
    const char* figures[] = {"SHOTS", "POSSESSION", "PASSES", "CORNERS"};
    for (int i = 0; i < 4; ++i) {
      Node* n = Node::Find("ResultStat" + std::to_string(i) + "Label");
      ASSERT_NE(n, nullptr);
      const Text* t = n->GetComponent<Text>();
      EXPECT_EQ(t->text, game_words::Say(figures[i], lang));
      EXPECT_NE(t->text, figures[i]);
      EXPECT_EQ(t->font, face);
    }
    EXPECT_EQ(cm->ResultText->font, fonts[static_cast<size_t>(lang)]);
    EXPECT_EQ(cm->timeText->text, "90:00");
  }
}

// Seen through the real match camera and projection at 16:9, in the default and the closer
// view, the taker of every restart that waits for the player stands inside the picture,
// feet and head, from the moment the wait begins (the camera still on its way) to the
// kick: kick-offs, goal kicks, and throw-ins and corners on both sides of the pitch.
TEST_F(Match, TheCameraKeepsTheTakerOnScreenAtEveryWaitingRestart) {
  using R = MatchFeedback::Restart;
  // A kind of restart and the side of the pitch (0 near the camera, 1 far; kick-offs and
  // goal kicks are in the middle).
  using Case = std::pair<R, int>;
  const std::set<Case> all{{R::KickOff, 0}, {R::GoalKick, 0}, {R::Corner, 0}, {R::Corner, 1}, {R::ThrowIn, 0}, {R::ThrowIn, 1}};
  std::set<Case> seen;
  const Vec2 canvas{1280.0f, 720.0f};
  int frames = 0;
  for (unsigned long long seed = 1; seed <= 24 && seen != all; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Application::Shutdown();
    MatchOptions o;
    o.seed = seed;
    Start(o);
    auto* feedback = Node::Find("MatchFeedback")->GetComponent<MatchFeedback>();
    const Node* camera = Node::Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    int off = 0;
    Until(
        [&] {
          const R kind = feedback->Waiting();
          if (kind == R::None) return cm->fulltimedone || seen == all;
          const Vec3 feet = cm->currPlayer->GetNode()->Position();
          const bool sided = kind == R::Corner || kind == R::ThrowIn;
          seen.insert({kind, sided && feet.x > 0.0f ? 1 : 0});
          ++frames;
          for (bool closer : {false, true}) {
            ui::Overlays::closeView = closer;
            for (const Vec3& p : {feet, feet + Vec3(0.0f, 2.0f, 0.0f)}) {
              Vec2 at;
              const bool inside = MatchFeedback::CanvasPoint(camera, p, canvas, at) && at.x >= 0.0f &&
                                  at.x <= canvas.x && at.y >= 0.0f && at.y <= canvas.y;
              if (!inside && off++ == 0)
                ADD_FAILURE() << "restart " << static_cast<int>(kind) << (closer ? ", closer view" : "") << ": the taker at ("
                              << p.x << ", " << p.y << ", " << p.z << ") shows at (" << at.x << ", " << at.y << ")";
            }
          }
          ui::Overlays::closeView = false;
          return false;
        },
        1200.0);
  }
  EXPECT_EQ(seen, all);
  EXPECT_GT(frames, 100) << "waiting frames looked at";
}

// Through the match camera and its lens at 1280x720, over five minutes of two bot-played
// matches, restarts and all: the footballer nearest the ball stands large and inside the
// picture with the ball (out only for moments, as when the ball is placed for a restart
// and the camera is on its way).
TEST_F(Match, TheCameraShowsTheFootballerNearestTheBallLargeAndInThePicture) {
  const Vec2 canvas{1280.0f, 720.0f};
  std::vector<float> heights;
  int samples = 0, ballOut = 0, footballerOut = 0;
  for (unsigned long long seed : {3ull, 8ull}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Application::Shutdown();
    MatchOptions o;
    o.seed = seed;
    o.pressSkip = true;
    Start(o);
    const Node* camera = Node::Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    std::vector<Node*> all;
    for (auto* team : {&hub->TeamATrans, &hub->TeamBTrans}) all.insert(all.end(), team->begin(), team->end());
    int frame = 0;
    Until(
        [&] {
          if (++frame % 10 != 0 || cm->cinemaView->ActiveInHierarchy()) return cm->fulltimedone;
          const Vec3 b = ball->GetNode()->Position();
          Node* nearest = *std::min_element(all.begin(), all.end(), [&](Node* x, Node* y) {
            return glm::distance(x->Position(), b) < glm::distance(y->Position(), b);
          });
          const Vec3 feet = nearest->Position() * Vec3(1, 0, 1);
          Vec2 f, h, at;
          auto inside = [&](Vec2 q) { return q.x >= 0 && q.x <= canvas.x && q.y >= 0 && q.y <= canvas.y; };
          ++samples;
          const bool seen = MatchFeedback::CanvasPoint(camera, feet, canvas, f) &&
                            MatchFeedback::CanvasPoint(camera, feet + Vec3(0, MatchView::kFootballerHeight, 0), canvas, h);
          if (seen) heights.push_back(f.y - h.y);
          footballerOut += !(seen && inside(f) && inside(h));
          ballOut += !(MatchFeedback::CanvasPoint(camera, b, canvas, at) && inside(at));
          return cm->fulltimedone;
        },
        300.0);
  }
  ASSERT_GT(samples, 500);
  std::sort(heights.begin(), heights.end());
  auto at = [](const std::vector<float>& v, double q) { return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))]; };
  ASSERT_FALSE(heights.empty());
  // Pixels from feet to head; with the camera's first lens they were 17 to 19.
  EXPECT_GT(at(heights, 0.5), 34.0f) << "the median";
  EXPECT_GT(at(heights, 0.1), 28.0f) << "the tenth percentile";
  EXPECT_LE(ballOut, samples / 100) << "the ball out of the picture";
  EXPECT_LE(footballerOut, samples / 50) << "the footballer nearest the ball not wholly in the picture";
}

// Every strike of a bot-played stretch of match: when and what.
struct StrikeLog : Object {
  std::vector<std::pair<double, int>> strikes;
  void On(int, int kind) { strikes.push_back({Time::UnscaledNow(), kind}); }
};

TEST_F(Match, StrikesTacklesAndTheWoodworkAreHeard) {
  Sound::Init(Sound::Backend::Silent);
  StrikeLog log;
  FootBallScript::onStrike.Add(&log, &StrikeLog::On);
  Start();
  ASSERT_TRUE(Until([&] { return hub->firstPass; }, 30.0));
  Until([] { return false; }, 120.0);
  FootBallScript::onStrike.Remove(&log, &StrikeLog::On);
  auto plays = [](const std::string& clip) {
    std::vector<double> at;
    for (const SoundCall& c : Sound::Calls())
      if (c.kind == SoundCall::Kind::Play && c.clip == clip) at.push_back(c.time);
    return at;
  };
  ASSERT_GT(log.strikes.size(), 5u);
  const std::vector<double> passes = plays("pass"), shots = plays("shot_strike");
  size_t passStrikes = 0, shotStrikes = 0;
  for (const auto& [t, kind] : log.strikes) {
    const bool shot = kind == FootBallScript::kStrikeShot;
    (shot ? shotStrikes : passStrikes)++;
    const auto& heard = shot ? shots : passes;
    EXPECT_TRUE(std::find(heard.begin(), heard.end(), t) != heard.end()) << "a strike at " << t << " s made no sound";
  }
  EXPECT_EQ(passes.size(), passStrikes);
  EXPECT_EQ(shots.size(), shotStrikes);
  EXPECT_GT(plays("tackle").size(), 0u) << "two minutes without one tackle heard";

  // The woodwork: a ball driven at a post rings it once (nobody near to touch it first).
  // In open play: a restart under way would put the ball on its spot again.
  ASSERT_TRUE(Until([&] { return !ball->active; }, 60.0)) << "play never went on";
  auto clearTheEnd = [] {
    for (int t = 0; t < 2; ++t)
      for (int i = 0; i < 11; ++i) {
        Node* f = Node::Find((t == 0 ? "TeamA_" : "TeamB_") + std::to_string(i));
        if (f->Position().z > 60.0f) f->SetPosition({f->Position().x, 0.0f, 0.0f});
      }
  };
  Node* b = ball->GetNode();
  b->SetParent(nullptr);
  ball->ReadyToPlay();
  auto* rb = b->GetComponent<RigidBody>();
  // Counted from the second try: a strike its last holder had already begun lands on the first.
  size_t before = 0;
  for (int k = 0; k < 2; ++k) {
    clearTheEnd();  // whoever went for the ball since
    if (b->Parent()) {
      // Taken since: freed, and a step for the body to be dynamic again.
      b->SetParent(nullptr);
      ball->ReadyToPlay();
      Until([] { return false; }, 0.02);
    }
    b->SetPosition({layout::kGoalHalfWidth + 0.25f, 2.0f, layout::kGoalLineZ - 6.0f});
    rb->SetVelocity({0.0f, 0.0f, 25.0f});
    if (k == 0) {
      Until([] { return false; }, 0.35);
      // In open play again for the counted try (a ball out waits for its placement), and
      // past the quiet after a first ring.
      ASSERT_TRUE(Until([&] { return !ball->active && !ball->placementPending; }, 30.0));
      Until([] { return false; }, 0.5);
    }
    before = plays("post").size();
  }
  Until([] { return false; }, 0.5);
  EXPECT_EQ(plays("post").size(), before + 1);

  // The crowd rises with the ball near a goal and settles away from it.
  auto* audio = Node::Find("MatchAudio")->GetComponent<MatchAudio>();
  EXPECT_GT(MatchAudio::NearGoal({0.0f, 0.0f, layout::kGoalLineZ - 5.0f}), 0.7f);
  EXPECT_EQ(MatchAudio::NearGoal({0.0f, 0.0f, 0.0f}), 0.0f);
  EXPECT_GT(audio->Excitement(), 0.25f) << "half a second with the ball at the goal";
  bool louder = false;
  for (const SoundCall& c : Sound::Calls())
    louder |= c.kind == SoundCall::Kind::Volume && c.clip == "crowd_excited" && c.volume > 0.1f;
  EXPECT_TRUE(louder);
}

TEST_F(Match, TheDifficultyScalesTheComputersFootballersOnly) {
  struct Case {
    int level;  // -1: from the stored preference
    int stored;
    int expect;
  };
  const Case cases[] = {{difficulty::Easy, -1, difficulty::Easy}, {difficulty::Hard, difficulty::Easy, difficulty::Hard},
                        {-1, difficulty::Hard, difficulty::Hard}, {-1, -1, difficulty::Normal},
                        {-1, 7, difficulty::Normal}};
  float lastSpeed = 0.0f, lastDelay = 1e9f, lastRange = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", stored " + std::to_string(c.stored));
    Application::Shutdown();
    if (c.stored < 0)
      Prefs::DeleteKey(difficulty::kPrefKey);
    else
      Prefs::SetInt(difficulty::kPrefKey, c.stored);
    MatchOptions o;
    o.difficulty = c.level;
    Start(o);
    EXPECT_EQ(difficulty::Current(), c.expect);
    const difficulty::Scales k = difficulty::ScalesOf(c.expect);
    for (int i = 0; i < 11; ++i) {
      const auto* a = Node::Find("TeamA_" + std::to_string(i))->GetComponent<PlayerScript>();
      const auto* b = Node::Find("TeamB_" + std::to_string(i))->GetComponent<PlayerScript>();
      EXPECT_EQ(a->FinalRunSpeed, 16.0f) << "the user's side is never scaled";
      EXPECT_EQ(a->reactionScale, 1.0f);
      EXPECT_FLOAT_EQ(b->FinalRunSpeed, 16.0f * k.speed);
      EXPECT_FLOAT_EQ(b->FinalMoveSpeed, 10.0f * k.speed);
      EXPECT_FLOAT_EQ(b->runningDifficulty, a->runningDifficulty * k.speed);
      EXPECT_EQ(b->reactionScale, k.delay);
      EXPECT_EQ(b->shootRangeScale, k.shootRange);
    }
  }
  // Each level harder than the one before: faster, quicker to act, shooting from farther.
  for (int level : {difficulty::Easy, difficulty::Normal, difficulty::Hard}) {
    const difficulty::Scales k = difficulty::ScalesOf(level);
    EXPECT_GT(k.speed, lastSpeed);
    EXPECT_LT(k.delay, lastDelay);
    EXPECT_GT(k.shootRange, lastRange);
    lastSpeed = k.speed, lastDelay = k.delay, lastRange = k.shootRange;
  }
  EXPECT_EQ(difficulty::Parse("hard"), difficulty::Hard);
  EXPECT_EQ(difficulty::Parse("HARD"), std::nullopt) << "as the command line takes it";
  EXPECT_EQ(difficulty::Parse("brutal"), std::nullopt);
  Prefs::DeleteKey(difficulty::kPrefKey);
}

// The kick-off receiver takes the pass with room for a person to react: no opponent near
// his spot. And the keepers reach a little less far than the outfield footballers.
TEST_F(Match, TheKickOffReceiverStandsClearOfTheOpponentsAndKeepersReachLess) {
  Start();
  ASSERT_TRUE(Until([this] { return cm->passbutton_obj->ActiveInHierarchy(); }, 60.0)) << "no kick-off";
  auto flat = [](Vec3 v) { return glm::length(Vec3(v.x, 0.0f, v.z)); };
  const Vec3 spot = layout::ReceiveFirstTouch(layout::kReceiveFirstTouch, GameBasicInfo::Instance()->Team1Side);
  const Node* receiver = nullptr;
  for (int i = 0; i < 11; ++i) {
    const Node* n = Node::Find("TeamA_" + std::to_string(i));
    if (!receiver || flat(n->Position() - spot) < flat(receiver->Position() - spot)) receiver = n;
  }
  ASSERT_NE(receiver, nullptr);
  EXPECT_LT(flat(receiver->Position() - spot), 3.0f) << receiver->name << " is not on the spot";
  for (int i = 0; i < 11; ++i) {
    const Node* n = Node::Find("TeamB_" + std::to_string(i));
    EXPECT_GT(flat(n->Position() - receiver->Position()), 20.0f) << n->name << " stands by the receiver";
  }
  for (const char* team : {"TeamA_", "TeamB_"})
    for (int i = 0; i < 11; ++i) {
      Node* n = Node::Find(team + std::to_string(i));
      const auto* zone = n->FindChild("Pickup")->GetComponent<SphereCollider>();
      EXPECT_EQ(zone->radius, i == match::kGoalkeeperId ? levers::kKeeperPickupRadius : levers::kPickupRadius) << n->name;
    }
  EXPECT_LT(levers::kKeeperPickupRadius, levers::kPickupRadius);
}

// ---- whole matches ----
struct Whole {
  unsigned long long seed;
  int formation;
};

void PrintTo(const Whole& w, std::ostream* os) { *os << "seed " << w.seed << ", formation " << w.formation; }

class WholeMatches : public EngineTest, public ::testing::WithParamInterface<Whole> {};

TEST_P(WholeMatches, ReachTheResultPage) {
  MatchOptions o;
  o.seed = GetParam().seed;
  o.formation = GetParam().formation;
  o.watchdogSeconds = 1200.0;
  const MatchReport r = PlayHeadlessMatch(o);
  ASSERT_TRUE(r.finished) << "stuck after " << r.gameSeconds << " game seconds: " << r.stuckIn;
  EXPECT_EQ(r.goalsA + r.goalsB, static_cast<int>(r.goals.size()));
  EXPECT_GT(r.counts[1].passes + r.counts[2].passes, 0);
  EXPECT_GT(r.counts[1].throwIns + r.counts[2].throwIns + r.counts[1].corners + r.counts[2].corners +
                r.counts[1].goalKicks + r.counts[2].goalKicks,
            0)
      << "a whole match without a single restart";
  const int win = r.goalsA > r.goalsB, loss = r.goalsA < r.goalsB;
  EXPECT_EQ(r.countersAfter[0], r.countersBefore[0] + win);
  EXPECT_EQ(r.countersAfter[1], r.countersBefore[1] + loss);
  EXPECT_EQ(r.countersAfter[2], std::max(r.countersBefore[2], r.goalsA));
}

INSTANTIATE_TEST_SUITE_P(SeedsAndFormations, WholeMatches,
                         ::testing::Values(Whole{1, 0}, Whole{2, 1}, Whole{3, 2}, Whole{4, 3}, Whole{15, 4}, Whole{6, 0},
                                           Whole{10, 2}, Whole{24, 1}));

// A result the preference file could not take: the player is told once, and the report's
// counters are the stored ones, not the ones the game held in memory.
TEST(UnsavedResult, TheReportShowsWhatWasStoredAndTheFailureIsSaid) {
  TempDir dir;
  Log::SetEcho(false);
  MatchOptions o;
  o.watchdogSeconds = 1200.0;
  // A decided match, found first with a folder that works (which seeds are draws moves
  // with the balance of play).
  Prefs::Close();
  Prefs::Open(dir.File("good"));
  for (o.seed = 6; o.seed < 30; ++o.seed) {
    const MatchReport trial = PlayHeadlessMatch(o);
    if (trial.finished && trial.goalsA != trial.goalsB) break;
  }
  std::ofstream(dir.File("config")) << "a file where the folder should be";
  Prefs::Close();
  Prefs::Open(dir.File("config"));
  ::testing::internal::CaptureStderr();
  const MatchReport r = PlayHeadlessMatch(o);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(r.finished) << r.stuckIn;
  ASSERT_NE(r.goalsA, r.goalsB) << "this seed must change a counter";
  EXPECT_EQ(r.countersAfter, r.countersBefore) << "nothing reached the file";
  EXPECT_EQ(Prefs::GetInt(r.goalsA > r.goalsB ? "WinCount" : "LossCount"), 1) << "the running game still counts";
  EXPECT_FALSE(Prefs::Stored());
  EXPECT_EQ(err.find("elevens: warning: Preferences not saved: "), 0u) << err;
  EXPECT_EQ(err.find("warning", 20), std::string::npos) << "said once: " << err;
  Prefs::Close();
}

// What two plays of one match must agree on: all but the wall time and the saved counters,
// which the earlier plays in the same folder move.
std::string Comparable(MatchReport r) {
  r.wallSeconds = 0;
  r.countersBefore = r.countersAfter = {};
  return r.ToJson();
}

TEST(Determinism, TheSameSeedPlaysTheSameMatch) {
  TempDir dir;
  Prefs::Open(dir.Path());
  MatchOptions o;
  o.seed = 9;
  o.maxFrames = 4000;
  const std::string a = Comparable(PlayHeadlessMatch(o));
  Prefs::Open(dir.Path());
  EXPECT_EQ(a, Comparable(PlayHeadlessMatch(o)));
  Prefs::Close();
}

// A bot with a person's reaction time plays another match than the every-frame bot, and
// the same one again for the same seed.
TEST(Determinism, TheBotsReactionTimeChangesItsPlayButNotItsRepeatability) {
  TempDir dir;
  auto play = [&](float reaction) {
    MatchOptions o;
    o.seed = 9;
    o.maxFrames = 4000;
    o.botReactionSeconds = reaction;
    Prefs::Open(dir.Path());
    return Comparable(PlayHeadlessMatch(o));
  };
  const std::string slow = play(0.3f);
  EXPECT_EQ(slow, play(0.3f));
  EXPECT_NE(slow, play(0.0f));
  Prefs::Close();
}

// A match played after another in the same process plays as in a fresh one: nothing the
// first left behind (a press still held at its end, say) reaches the second. Each seed is
// played after a match that stops at a different moment.
TEST(Determinism, AMatchPlaysTheSameAfterAnotherInTheSameProcess) {
  TempDir dir;
  for (const int before : {900, 1700, 2600}) {
    SCOPED_TRACE("after a match of " + std::to_string(before) + " frames");
    MatchOptions o;
    o.seed = 31;
    o.maxFrames = 2500;
    Prefs::Open(dir.Path());
    const std::string alone = Comparable(PlayHeadlessMatch(o));
    MatchOptions first = o;
    first.seed = 57;
    first.maxFrames = before;
    Prefs::Open(dir.Path());
    PlayHeadlessMatch(first);
    Prefs::Open(dir.Path());
    EXPECT_EQ(alone, Comparable(PlayHeadlessMatch(o)));
  }
  Prefs::Close();
}
}  // namespace
