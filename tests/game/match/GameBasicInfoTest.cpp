// The match hub: events and their log lines, formations and kick-off roles, restarts,
// closest-footballer choices and marker lookups.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/ball/FootBallScript.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/match/GameManager.h"
#include "game/players/PlayerFollowFootball.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/FootballerBuilder.h"
#include "tests/support/TestSupport.h"

namespace {

// Scene for testing the hub by itself: footballers and markers exist but are disabled, so they
// keep the positions and fields a test gives them. The pointers refer to the latest Build, and
// calling it again replaces them all.
struct Hub : EngineTest {
  GameBasicInfo* hub = nullptr;
  FootBallScript* ball = nullptr;
  std::array<PlayerScript*, 11> teamA{}, teamB{};
  std::array<PlayerFollowFootball*, 11> markersA{}, markersB{};  // one per footballer, by id

  // A hub with 22 footballers, each following its own marker, and a ball.
  void Build(int formationA = 0, int formationB = 0) {
    // The hub's creation step runs after this lambda returns, so fields assigned after
    // AddComponent, such as the formations, are already in place when it reads them.
    Scenes::BuildNow([&](Scene& s) {
      hub = s.CreateNode("hub")->AddComponent<GameBasicInfo>();
      s.CreateNode("ControlManager")->AddComponent<ControlManager>();
      hub->curr_formation = formationA;
      hub->curr_formation_oppo = formationB;
      Node* b = s.CreateNode("Ball");
      ball = b->AddComponent<FootBallScript>();
      hub->footBallScript = ball;
      for (int t = 0; t < 2; ++t) {
        for (int id = 0; id < 11; ++id) {
          // Facing +z, unturned: the hub's tests place them by hand.
          Node* n = scenes::BuildFootballerNodes(s, "p" + std::to_string(t) + "_" + std::to_string(id), Vec3(0.0f), 1).root;
          auto* p = n->AddComponent<PlayerScript>();
          p->SetEnabled(false);  // the hub is under test: footballers only hold their fields
          // Teams are numbered 1 and 2 while t counts from 0. Ids run from 0 to 10, and 10 is the
          // goalkeeper.
          p->Team = t + 1;
          p->playeID = id;
          Node* m = s.CreateNode("m" + std::to_string(t) + "_" + std::to_string(id));
          auto* f = m->AddComponent<PlayerFollowFootball>();
          f->SetEnabled(false);  // markers stay where the test puts them
          // Each footballer finds its own marker by slot in its side's group.
          const GameBasicInfo::SlotTable* kTables[] = {&hub->arr442, &hub->arr325, &hub->arr433,
                                                               &hub->arr352, &hub->arr424};
          // The remainder keeps the table lookup in range when a test passes an unknown formation.
          // For 9 the markers use table 4, while the hub itself still receives the 9.
          f->playertype = (*kTables[(t == 0 ? formationA : formationB) % 5])[static_cast<size_t>(id)];
          (t == 0 ? hub->playerFollowBallTeamA : hub->playerFollowBallTeamB).push_back(f);
          p->towhomFollow = m;
          (t == 0 ? teamA : teamB)[id] = p;
          (t == 0 ? markersA : markersB)[id] = f;
          (t == 0 ? hub->TeamATrans : hub->TeamBTrans)[id] = n;
        }
      }
    });
  }
};

// ---- events ----
struct Subscriber : Object {
  // Records what each handler receives, so tests can check both the number of calls and their
  // arguments.
  int firstPass = 0, resets = 0;
  std::vector<std::pair<int, int>> states;
  void OnFirst() { ++firstPass; }
  void OnState(int t, int s) { states.emplace_back(t, s); }
  void OnReset() { ++resets; }
};

TEST_F(Hub, EventsWithoutHandlersLogTheirLinesAndChangeOnlyWhatTheyMust) {
  // No frame runs between Build and the calls, so the events still have no handlers although the
  // scene contains a ControlManager.
  Build();
  hub->firstPass = true;
  hub->MatchRestart();
  EXPECT_FALSE(hub->firstPass) << "a reset always clears firstPass";
  hub->UpdateOnFirstPassByPlayer();
  EXPECT_FALSE(hub->firstPass) << "no handler: firstPass stays as it was";
  hub->PlayerStateChange(1, PlayerScript::AttackState);
  // One line per event raised without a handler, in the order of the three calls above.
  EXPECT_EQ(Log::Captured(), (std::vector<std::string>{"Error in Match Restart", "Error in Firstpass",
                                                        "Error in UpdatePlayerState"}));
}

TEST_F(Hub, EventsReachTheirHandlersInOrderAndStopAfterRemoval) {
  Build();
  Subscriber a, b;
  GameBasicInfo::updateOnFirstPass.Add(&a, &Subscriber::OnFirst);
  GameBasicInfo::UpdateOnPlayerState.Add(&a, &Subscriber::OnState);
  GameBasicInfo::UpdateOnPlayerState.Add(&b, &Subscriber::OnState);
  GameBasicInfo::UpdateOnMatchReset.Add(&b, &Subscriber::OnReset);
  hub->UpdateOnFirstPassByPlayer();
  EXPECT_TRUE(hub->firstPass);
  EXPECT_EQ(a.firstPass, 1);
  hub->PlayerStateChange(2, PlayerScript::DefendState);
  // The pair is team 2 and DefendState, whose value is 2.
  EXPECT_EQ(a.states, (std::vector<std::pair<int, int>>{{2, 2}}));
  EXPECT_EQ(b.states, a.states);
  hub->MatchRestart();
  EXPECT_FALSE(hub->firstPass);
  EXPECT_EQ(b.resets, 1);
  GameBasicInfo::UpdateOnPlayerState.Remove(&a, &Subscriber::OnState);
  GameBasicInfo::UpdateOnPlayerState.Remove(&a, &Subscriber::OnState);  // harmless
  hub->PlayerStateChange(1, PlayerScript::AttackState);
  EXPECT_EQ(a.states.size(), 1u);
  EXPECT_EQ(b.states.size(), 2u);
  // The events are static and the subscribers are locals of this test, so leaving them registered
  // would keep pointers to dead objects for whichever test raises the events next.
  GameBasicInfo::updateOnFirstPass.Clear();
  GameBasicInfo::UpdateOnPlayerState.Clear();
  GameBasicInfo::UpdateOnMatchReset.Clear();
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(Hub, CreationSetsInstanceTimeScaleAndKickOffTeam) {
  // Starts from a frozen time scale, as a paused match would leave it, so the 1 expected below has
  // to come from the hub's creation.
  Time::SetScale(0.0f);
  Scenes::BuildNow([&](Scene& s) {
    hub = s.CreateNode("hub")->AddComponent<GameBasicInfo>();
    // Set after AddComponent and still copied to whoseTurn, which shows that creation runs once
    // the scene function has finished.
    hub->initWHoseTurn = 2;
  });
  EXPECT_EQ(GameBasicInfo::Instance(), hub);
  EXPECT_EQ(Time::Scale(), 1.0f);
  EXPECT_EQ(hub->whoseTurn, 2);
  Node::Destroy(hub->GetNode());
  Frames(1);
  EXPECT_EQ(GameBasicInfo::Instance(), nullptr);
}

// ---- formations ----
struct FormationCase {
  // One expected formation: slots[id] is the slot held by footballer id, so taker equals
  // slots[takerId] and receiver equals slots[receiverId]. In formation 0, footballer 9 holds slot
  // 15 and footballer 8 holds slot 14.
  int formation;
  std::array<int, 11> slots;
  int taker, receiver;        // kick-off slots
  int takerId, receiverId;    // footballers holding them
};

class Formations : public Hub, public ::testing::WithParamInterface<FormationCase> {};

TEST_P(Formations, SlotsAndKickOffRolesForEitherTeam) {
  const auto c = GetParam();
  // Shifting by 2 modulo 5 gives the other team a different formation in every case (4 pairs with
  // 1), so reading the wrong team's table cannot pass.
  Build(c.formation, (c.formation + 2) % 5);
  EXPECT_EQ(hub->curr_formationarray, hub->formationList[static_cast<size_t>(c.formation)])
      << "the very table, not a copy";
  for (int id = 0; id < 11; ++id) EXPECT_EQ(hub->GetPlayerType(1, id), c.slots[static_cast<size_t>(id)]) << id;
  EXPECT_EQ(hub->returnPlayerTypeMS(1), c.taker);
  EXPECT_EQ(hub->returnPlayerTypeRS(1), c.receiver);
  EXPECT_EQ(hub->GetPlayerType(1, c.takerId), c.taker);
  EXPECT_EQ(hub->GetPlayerType(1, c.receiverId), c.receiver);
  // Team 2 reads its own table through the same call; any team but 1 is team 2.
  Build((c.formation + 2) % 5, c.formation);
  // Team 7 is neither 1 nor 2, which checks that any other number is read as team 2.
  for (int id = 0; id < 11; ++id) EXPECT_EQ(hub->GetPlayerType(7, id), c.slots[static_cast<size_t>(id)]) << id;
  EXPECT_EQ(hub->returnPlayerTypeMS(2), c.taker);
}

INSTANTIATE_TEST_SUITE_P(
    AllFive, Formations,
    ::testing::Values(FormationCase{0, {0, 1, 2, 3, 5, 6, 8, 9, 14, 15, 16}, 15, 14, 9, 8},
                      FormationCase{1, {2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16}, 13, 14, 7, 8},
                      FormationCase{2, {0, 1, 2, 3, 5, 6, 7, 13, 14, 15, 16}, 13, 14, 7, 8},
                      FormationCase{3, {2, 3, 4, 5, 6, 7, 8, 9, 14, 15, 16}, 15, 14, 9, 8},
                      FormationCase{4, {0, 1, 2, 3, 5, 6, 11, 12, 14, 15, 16}, 15, 14, 9, 8}));

TEST_F(Hub, FormationFromGameManagerAndBadIndicesAreDefined) {
  // The manager outlives the next scene build, and its formation 3 overrides the 1 passed to
  // Build. Footballer 2 then holds slot 4, the third entry of that table.
  Scenes::BuildNow([](Scene& s) { s.CreateNode("gm")->AddComponent<GameManager>()->Formation = 3; });
  Build(1, 9);
  EXPECT_EQ(hub->curr_formation, 3);
  EXPECT_EQ(hub->GetPlayerType(1, 2), 4);
  EXPECT_EQ(hub->curr_formation_oppo, 0) << "an unknown formation falls back to 442";
  EXPECT_FALSE(Log::Captured().empty());
  // Ids end at 10, so 11 is the first one outside the table and is answered with -1.
  EXPECT_EQ(hub->GetPlayerType(1, 11), -1);
  hub->curr_formation_oppo = 9;  // the role lookups answer 0 for an unknown formation
  EXPECT_EQ(hub->returnPlayerTypeMS(2), 0);
  EXPECT_EQ(hub->returnPlayerTypeRS(2), 0);
}

// ---- restarts ----
TEST_F(Hub, ThrowInRanksMarkersByTruncatedDistanceWithTiesToTheLowerId) {
  Build();
  Frames(1);
  // Truncated, the distances of footballers 1 and 3 are both 12, so the lower id ranks second even
  // though 12.2 is nearer than 12.5. Footballer 4, at 8, ranks first and receives, and footballer
  // 1 throws.
  const float dist[10] = {30.9f, 12.5f, 40, 12.2f, 8, 50, 60, 70, 80, 90};
  ball->throwInPos = {72, 0, 0};
  // Only the ten outfield markers are placed, since the goalkeeper takes no part in this ranking.
  for (int k = 0; k < 10; ++k) markersB[k]->GetNode()->SetPosition({72 - dist[k], 0, 0});
  FootBallScript::updateOnBallOut.Raise(1, 1);  // team 1 touched last: team 2 throws
  EXPECT_EQ(hub->ballOuttm, 2);
  EXPECT_EQ(hub->ballOutstatus, 1);
  // The waits of 1.0 s and 0.2 s fall on either side of the 1.1 s delay.
  Seconds(1.0);
  EXPECT_FALSE(teamB[1]->Ithrowin) << "the choice comes 1.1 s after the event";
  Seconds(0.2);
  EXPECT_TRUE(teamB[1]->Ithrowin);
  EXPECT_EQ(teamB[1]->ThrowInToWhom, teamB[4]->GetNode());
  EXPECT_EQ(hub->throwinRecieve, teamB[4]->GetNode());
  for (int k = 0; k < 11; ++k)
    if (k != 1) {
      EXPECT_FALSE(teamB[k]->Ithrowin) << k;
    }
}

TEST_F(Hub, CornerAndGoalKickTakersAndTheUntouchedBall) {
  Build();
  Frames(1);
  // Distances rise by 10 with each id, so rank and id agree: rank 1 is footballer 0 and rank 3 is
  // footballer 2.
  for (int k = 0; k < 10; ++k) markersA[k]->GetNode()->SetPosition({0, 0, static_cast<float>(10 * k)});
  ball->throwInPos = {0, 0, 0};
  // With a ball-out status of 2, corOrGoal tells a corner (1) from a goal kick (2), and
  // whoseTeamres names the team that takes it.
  ball->corOrGoal = 1;
  ball->whoseTeamres = 1;
  FootBallScript::updateOnBallOut.Raise(2, 2);
  Seconds(1.2);
  EXPECT_TRUE(teamA[2]->Ithrowin) << "rank 3 from the corner spot takes the corner";
  EXPECT_EQ(teamA[2]->ThrowInToWhom, teamA[9]->GetNode()) << "the corner goes to footballer 9";

  ball->corOrGoal = 2;
  ball->whoseTeamres = 2;
  FootBallScript::updateOnBallOut.Raise(1, 2);
  Seconds(1.2);
  EXPECT_TRUE(teamB[10]->Ithrowin) << "goal kicks go to the goalkeeper";

  FootBallScript::updateOnBallOut.Raise(0, 1);
  EXPECT_EQ(hub->ballOuttm, 3) << "nobody touched it: 3 - 0";
  // Footballer 10 still carries the flag from the goal kick, so all flags are cleared before the
  // takers are counted.
  for (auto* p : teamB) p->Ithrowin = false;
  Seconds(1.2);
  int takers = 0;
  for (auto* p : teamB) takers += p->Ithrowin ? 1 : 0;
  EXPECT_EQ(takers, 1) << "an untouched ball gives the throw-in to team 2";
}

TEST_F(Hub, ThreeTiedMarkersMakeReceiverAndTakerTheSameFootballer) {
  Build();
  Frames(1);
  // Markers 0 to 3 share the truncated distance 5 and the others lie at 54 and beyond. The tie
  // goes to the lowest id for both roles, so footballer 0 is told to throw to himself.
  for (int k = 0; k < 10; ++k) markersA[k]->GetNode()->SetPosition({0, 0, k < 4 ? 5.5f : 50.0f + k});
  ball->throwInPos = {0, 0, 0};
  // Team 2 touched last, so the throw goes to team 3 - 2 = 1.
  FootBallScript::updateOnBallOut.Raise(2, 1);
  Seconds(1.2);
  EXPECT_TRUE(teamA[0]->Ithrowin);
  EXPECT_EQ(teamA[0]->ThrowInToWhom, teamA[0]->GetNode());
}

// ---- closest footballer and markers ----
TEST_F(Hub, ClosestFootballerSkipsTheCurrentOneAndNeverPicksTheGoalkeeper) {
  Build();
  ball->GetNode()->SetPosition({0, 0, 0});
  // Everyone starts at 20 or farther, then three are moved closer: the goalkeeper to 1, footballer
  // 3 to 5.2 and footballer 6 to 7.9. A lookup that considered the goalkeeper would return him
  // each time.
  for (int k = 0; k < 11; ++k) teamA[k]->GetNode()->SetPosition({0, 0, 20.0f + k});
  teamA[10]->GetNode()->SetPosition({0, 0, 1});  // keeper nearest of all
  teamA[3]->GetNode()->SetPosition({0, 0, 5.2f});
  teamA[6]->GetNode()->SetPosition({0, 0, 7.9f});
  EXPECT_EQ(hub->returnCLosePlayer(nullptr), teamA[3]);
  EXPECT_EQ(hub->returnCLosePlayer(teamA[3]), teamA[6]) << "the current one is closest: second closest";
  // The automatic variant does not skip the current footballer, so it returns him when he is the
  // closest.
  EXPECT_EQ(hub->returnCLosePlayerAUto(teamA[3]), teamA[3]);
  // Sharing the smallest distance with a higher id returns the current one again.
  teamA[6]->GetNode()->SetPosition({0, 0, 5.9f});
  // Distances are compared after truncation: 5.2 and 5.9 both become 5, so no strictly farther
  // second choice replaces the current footballer.
  EXPECT_EQ(hub->returnCLosePlayer(teamA[3]), teamA[3]);
}

TEST_F(Hub, MarkerLookupTakesTheLastMatchAndRefusesAMissingSlot) {
  Build();
  Node* first = Node::Create("a");
  Node* second = Node::Create("b");
  // Both markers claim slot 5 and the search does not stop at the first match, so the position in
  // the list decides which one is returned.
  first->AddComponent<PlayerFollowFootball>()->playertype = 5;
  second->AddComponent<PlayerFollowFootball>()->playertype = 5;
  hub->playerFollowBallTeamA = {first->GetComponent<PlayerFollowFootball>(), second->GetComponent<PlayerFollowFootball>()};
  hub->playerFollowBallTeamB = {first->GetComponent<PlayerFollowFootball>()};
  EXPECT_EQ(hub->returnTowhomfollowA(5), second);
  EXPECT_EQ(hub->whomtofollow, second);
  EXPECT_EQ(hub->returnTowhomfollowB(5), first);
  // No marker in this list holds slot 6, so the caller gets null and has to be ready for it.
  EXPECT_EQ(hub->returnTowhomfollowB(6), nullptr);
  EXPECT_EQ(hub->whomtofollow, first) << "a failed lookup keeps the last result";
  EXPECT_EQ(Log::Captured().back(), "No formation marker for slot 6");
}

// ---- the carry-over ----
TEST_F(Hub, DuplicateGameManagerRemovesOnlyItsOwnComponent) {
  Scenes::Register(0, "menu", [](Scene& s) {
    s.CreateNode("GameManager")->AddComponent<GameManager>();
    s.CreateNode("other");
  });
  Scenes::Register(1, "match", [](Scene& s) { s.CreateNode("pitch"); });
  Scenes::LoadNow(0);
  GameManager* first = GameManager::Instance();
  ASSERT_NE(first, nullptr);
  // Values given to the first manager before the scene changes, so that a duplicate taking over or
  // resetting them would be detected below.
  first->Formation = 4;
  first->TeamAName = "Lions";
  Scenes::LoadNow(1);
  // Loading the menu again creates a second GameManager beside the one carried over from the first
  // load. The frame that follows lets the duplicate's removal take effect before the checks.
  Scenes::LoadNow(0);
  Frames(1);
  EXPECT_EQ(GameManager::Instance(), first);
  EXPECT_EQ(first->Formation, 4);
  EXPECT_EQ(first->TeamAName, "Lions");
  // The duplicate's object stays (only its component went): two objects, one manager.
  const auto nodes = Node::FindAll("GameManager");
  ASSERT_EQ(nodes.size(), 2u);
  // The carried-over object is found first and still holds the manager, while the newly built one
  // is left as a bare node.
  EXPECT_EQ(nodes[0]->GetComponent<GameManager>(), first);
  EXPECT_EQ(nodes[1]->GetComponent<GameManager>(), nullptr);
}
}  // namespace
