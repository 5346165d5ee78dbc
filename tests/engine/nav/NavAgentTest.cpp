// Agents on the test field: arrival, speed, enable/disable, warps, avoidance, clamping.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/engine/nav/NavFixture.h"

namespace navtest {
namespace {

// Drives agents over the test field in steps of kDt and checks where their nodes end up, how fast
// they move and whether they still have a path. Most tests make an agent, set a destination and
// call StepUntil, whose condition often also gathers samples and whose frame limit ends a run that
// never arrives. Agent and node have separate positions that normally agree; several tests pull
// them apart and check which one wins. Tests that loop over cases with agents destroy the nodes
// and step one frame, so that old agents cannot disturb the next case.
class NavAgentTest : public NavTest {};

// Node speed between two samples one frame apart (what the player sees).
struct SpeedProbe {
  explicit SpeedProbe(Node* n) : node(n), last(n->Position()) {}
  // Divides by a single kDt, so exactly one frame must have passed since the last call; after more
  // frames the result is too high. Height is ignored.
  float Sample() {
    const Vec3 p = node->Position();
    const float v = DistXZ(p, last) / kDt;
    last = p;
    return v;
  }
  // Speed over the next frame.
  float Frame() {
    // This result is thrown away: the call just moves `last` to the present, so that the second
    // one measures a single frame.
    Sample();
    Application::Step(kDt);
    return Sample();
  }
  Node* node;
  Vec3 last;
};

TEST_F(NavAgentTest, ReachesTheDestinationAndStopsAtStoppingDistanceWithoutCreepingOn) {
  struct Case {
    float stoppingDistance;
    float speed;
  };
  for (const Case c : {Case{0.0f, 5.0f}, Case{1.5f, 5.0f}, Case{0.5f, 8.0f}}) {
    SCOPED_TRACE(testing::Message() << "stoppingDistance " << c.stoppingDistance << ", speed " << c.speed);
    const Vec3 goal{10.0f, 0.0f, 30.0f};
    NavAgent* a = MakeAgent("walker", {0, 0, 0}, c.speed);
    a->stoppingDistance = c.stoppingDistance;
    ASSERT_TRUE(a->SetDestination(goal));
    EXPECT_TRUE(a->HasPath());
    // On open ground the path is the straight line: sqrt(100 + 900) = 31.62 m.
    EXPECT_NEAR(a->RemainingDistance(), glm::length(goal), 0.01f);

    SpeedProbe probe(a->GetNode());
    float peakNodeSpeed = 0.0f;
    float cruiseVelocity = 0.0f;
    const long long frames = StepUntil(
        [&] {
          peakNodeSpeed = std::max(peakNodeSpeed, probe.Sample());
          // Sampled well before braking starts: from 8 m/s at 8 m/s^2 the agent needs 64 / 16 = 4
          // m to stop. The last sample taken beyond 10 m is the one that counts.
          if (DistXZ(a->GetNode()->Position(), goal) > 10.0f) cruiseVelocity = glm::length(a->Velocity());
          return !a->HasPath();
        },
        60 * 20);
    EXPECT_LT(frames, 60 * 20) << "never arrived";
    EXPECT_NEAR(cruiseVelocity, c.speed, 0.05f * c.speed);
    EXPECT_LT(peakNodeSpeed, c.speed * 1.05f) << "the node moves as fast as the agent, no faster";

    // Braking ends within the stopping distance and the agent then stays put.
    Seconds(1.0, kDt);
    const Vec3 rest = a->GetNode()->Position();
    EXPECT_NEAR(DistXZ(rest, goal), c.stoppingDistance, 0.12f);
    EXPECT_LT(glm::length(a->Velocity()), 0.01f);
    Seconds(2.0, kDt);
    EXPECT_LT(DistXZ(a->GetNode()->Position(), rest), 0.01f) << "no jitter or orbiting at rest";
    EXPECT_FLOAT_EQ(a->GetNode()->Position().y, 0.0f) << "the node stands on the ground";
    EXPECT_FALSE(a->HasPath());
    Node::Destroy(a->GetNode());
    Frames(1, kDt);
  }
}

TEST_F(NavAgentTest, SpeedChangesTakeEffectMidPath) {
  // The 120 m run is far longer than these five seconds need, so braking for the goal cannot
  // disturb the speeds.
  NavAgent* a = MakeAgent("runner", {-40, 0, -60}, 3.0f);
  ASSERT_TRUE(a->SetDestination({-40, 0, 60}));
  Seconds(2.0, kDt);
  SpeedProbe probe(a->GetNode());
  EXPECT_NEAR(probe.Frame(), 3.0f, 0.1f);
  a->SetSpeed(7.0f);
  Seconds(1.5, kDt);  // accelerating at 8 m/s^2 takes half a second
  EXPECT_NEAR(probe.Frame(), 7.0f, 0.15f);
  EXPECT_NEAR(glm::length(a->Velocity()), 7.0f, 0.1f);
  a->speed = 2.0f;  // the field is read every frame as well
  // Slowing from 7 to 2 at 8 m/s^2 takes about 0.63 s, so the speed has settled by then.
  Seconds(1.5, kDt);
  EXPECT_NEAR(probe.Frame(), 2.0f, 0.1f);
}

TEST_F(NavAgentTest, DisabledAgentLeavesTheCrowdAndReenablingStartsFromTheNode) {
  NavAgent* a = MakeAgent("player", {0, 0, 0});
  ASSERT_TRUE(a->SetDestination({0, 0, 50}));
  Seconds(1.0, kDt);
  a->SetEnabled(false);
  EXPECT_FALSE(a->IsOnNavMesh());
  EXPECT_EQ(Navigation::Get().AgentCount(), 0);
  EXPECT_FALSE(a->HasPath());
  // The request is refused, not kept for later; after enabling, the test has to set a destination
  // again.
  EXPECT_FALSE(a->SetDestination({0, 0, 60}));

  // Other code (the user's controller) moves the node while the agent is off.
  const Vec3 placed{20.0f, 0.0f, -10.0f};
  a->GetNode()->SetPosition(placed);
  Seconds(1.0, kDt);
  // Compared exactly, since a single write to the node would already be wrong.
  EXPECT_EQ(a->GetNode()->Position(), placed) << "a disabled agent does not move its node";

  a->SetEnabled(true);
  EXPECT_TRUE(a->IsOnNavMesh());
  EXPECT_LT(DistXZ(a->AgentPosition(), placed), 1e-3f);
  ASSERT_TRUE(a->SetDestination({20, 0, -20}));
  Frames(10, kDt);
  const Vec3 p = a->GetNode()->Position();
  EXPECT_LT(DistXZ(p, placed), 2.0f) << "continued from where the node was, not from the old spot";
  // The goal is at z -20 and the node was placed at z -10, so the right way is toward smaller z.
  EXPECT_LT(p.z, placed.z);
}

TEST_F(NavAgentTest, WarpAndPlacementByOtherCodeTeleportAndKeepTheDestination) {
  NavAgent* a = MakeAgent("keeper", {0, 0, 0});
  const Vec3 goal{0, 0, 40};
  ASSERT_TRUE(a->SetDestination(goal));
  Seconds(1.0, kDt);

  ASSERT_TRUE(a->Warp({30, 0, 10}));
  EXPECT_LT(DistXZ(a->GetNode()->Position(), {30, 0, 10}), 1e-3f);
  EXPECT_LT(glm::length(a->Velocity()), 1e-4f) << "a warp starts from rest";
  EXPECT_TRUE(a->HasPath());
  Frames(1, kDt);
  EXPECT_LT(DistXZ(a->GetNode()->Position(), {30, 0, 10}), 0.1f) << "no sliding back to the old spot";

  // Placement on a marker by other code counts as a warp.
  a->GetNode()->SetPosition({-30, 0, 20});
  // Just the node was moved. This step has to notice that and bring the agent along, not write the
  // agent's old place back.
  Frames(1, kDt);
  EXPECT_LT(DistXZ(a->GetNode()->Position(), {-30, 0, 20}), 0.1f);
  StepUntil([&] { return !a->HasPath(); }, 60 * 20);
  EXPECT_LT(DistXZ(a->GetNode()->Position(), goal), 0.2f) << "the destination survived both moves";

  EXPECT_FALSE(a->Warp({400, 0, 0})) << "nothing walkable there";
  EXPECT_TRUE(Log::Contains("NavAgent on 'keeper': Warp found nothing walkable near the point"));
}

TEST_F(NavAgentTest, WithUpdatePositionOffTheAgentMovesButNotItsNode) {
  NavAgent* a = MakeAgent("rooted", {0, 0, 0});
  a->updatePosition = false;
  ASSERT_TRUE(a->SetDestination({0, 0, 30}));
  Seconds(1.0, kDt);
  EXPECT_EQ(a->GetNode()->Position(), Vec3(0, 0, 0));
  // Reaching 5 m/s at 8 m/s^2 takes 0.625 s and 1.56 m; the other 0.375 s add 1.88 m, so about 3.4
  // m is expected.
  EXPECT_GT(a->AgentPosition().z, 2.0f);
  EXPECT_GT(glm::length(a->Velocity()), 4.0f);

  // Back on: the node is far from the agent, so the node's place wins.
  a->updatePosition = true;
  Frames(1, kDt);
  // The agent was some 3.4 m ahead, so a value under 0.5 shows that it went back to the node and
  // not the node to it.
  EXPECT_LT(a->GetNode()->Position().z, 0.5f);
  EXPECT_LT(a->AgentPosition().z, 0.5f);
  StepUntil([&] { return !a->HasPath(); }, 60 * 20);
  EXPECT_LT(DistXZ(a->GetNode()->Position(), {0, 0, 30}), 0.2f);
}

TEST_F(NavAgentTest, AgentsCrossingPathsAvoidEachOther) {
  struct Case {
    Vec3 fromA, toA, fromB, toB;
  };
  // Exactly head on, the situation is symmetric and neither side is the obvious one to pass on.
  // The last row has lanes 0.6 m apart, too close for two agents to pass without giving way.
  const Case cases[] = {
      {{-15, 0, 0}, {15, 0, 0}, {15, 0, 0}, {-15, 0, 0}},                  // head on
      {{-15, 0, 0}, {15, 0, 0}, {0, 0, -15}, {0, 0, 15}},                  // at right angles
      {{-15, 0, 0.3f}, {15, 0, 0.3f}, {15, 0, -0.3f}, {-15, 0, -0.3f}},    // nearly head on
  };
  for (const Case& c : cases) {
    NavAgent* a = MakeAgent("a", c.fromA);
    NavAgent* b = MakeAgent("b", c.fromB);
    ASSERT_TRUE(a->SetDestination(c.toA));
    ASSERT_TRUE(b->SetDestination(c.toB));
    float closest = 1e9f;
    StepUntil(
        [&] {
          // Taken inside the condition because it runs during the whole walk; the closest moment
          // is long over once both have arrived.
          closest = std::min(closest, DistXZ(a->GetNode()->Position(), b->GetNode()->Position()));
          return !a->HasPath() && !b->HasPath();
        },
        60 * 30);
    // A distance below the sum of the radii means the agents overlap; up to a fifth is tolerated.
    // With radii of 1 m the limit is 1.6 m.
    EXPECT_GT(closest, (a->radius + b->radius) * 0.8f);
    EXPECT_LT(DistXZ(a->GetNode()->Position(), c.toA), 0.2f);
    EXPECT_LT(DistXZ(b->GetNode()->Position(), c.toB), 0.2f);
    Node::Destroy(a->GetNode());
    Node::Destroy(b->GetNode());
    Frames(1, kDt);
  }
}

TEST_F(NavAgentTest, TwentyTwoAgentsReachSpreadTargetsWithoutDeadlockOrJitter) {
  // Two lines of eleven swap ends across the centre, as teams do at a restart.
  std::vector<NavAgent*> agents;
  std::vector<Vec3> goals;
  for (int i = 0; i < 22; ++i) {
    const float x = -50.0f + 10.0f * static_cast<float>(i % 11);
    const float z = i < 11 ? -30.0f : 30.0f;
    agents.push_back(MakeAgent("p" + std::to_string(i), {x, 0, z}, 6.0f));
    // Mirrors each start across the centre and narrows the spacing from 10 m to 6 m. Agent 0 goes
    // from (-50, -30) to (30, 25), agent 1 from (-40, -30) to (24, 35); odd and even ones end in
    // different rows.
    goals.push_back({-x * 0.6f, 0.0f, -z + (i % 2 ? 5.0f : -5.0f)});
    agents.back()->stoppingDistance = 0.3f;
  }
  for (size_t i = 0; i < agents.size(); ++i) ASSERT_TRUE(agents[i]->SetDestination(goals[i]));

  std::vector<Vec3> lastStep(agents.size(), Vec3(0.0f));
  std::vector<Vec3> lastPos;
  for (NavAgent* a : agents) lastPos.push_back(a->GetNode()->Position());
  // Counts steps that turn by more than 120 degrees from the one before (a cosine under -0.5).
  // Steps of 1 mm or less are left out, since a zero step has no direction to normalise.
  int reversals = 0;
  const long long frames = StepUntil(
      [&] {
        bool all = true;
        for (size_t i = 0; i < agents.size(); ++i) {
          const Vec3 p = agents[i]->GetNode()->Position();
          const Vec3 step = p - lastPos[i];
          // Jitter shows as the node stepping back against its previous step.
          if (glm::length(step) > 1e-3f && glm::length(lastStep[i]) > 1e-3f &&
              glm::dot(glm::normalize(step), glm::normalize(lastStep[i])) < -0.5f)
            ++reversals;
          lastStep[i] = step;
          lastPos[i] = p;
          // The loop does not stop at the first agent still walking: the positions of the others
          // must be refreshed too, or their next step would span two frames.
          all = all && !agents[i]->HasPath();
        }
        return all;
      },
      60 * 40);
  EXPECT_LT(frames, 60 * 40) << "some agents never arrived";
  EXPECT_EQ(reversals, 0);
  Seconds(1.0, kDt);
  std::vector<Vec3> rest;
  for (size_t i = 0; i < agents.size(); ++i) {
    rest.push_back(agents[i]->GetNode()->Position());
    EXPECT_LT(DistXZ(rest[i], goals[i]), 1.0f) << agents[i]->GetNode()->name;
  }
  // Standing neighbours must not nudge each other about.
  Seconds(2.0, kDt);
  for (size_t i = 0; i < agents.size(); ++i)
    EXPECT_LT(DistXZ(agents[i]->GetNode()->Position(), rest[i]), 0.01f) << agents[i]->GetNode()->name;
}

TEST_F(NavAgentTest, DestinationsOffTheMeshOrInsideAnObstacleAreClampedToAReachablePoint) {
  struct Case {
    const char* what;
    Vec3 asked;
    Vec3 expected;    // the nearest walkable point
    float tolerance;
  };
  const Case cases[] = {
      // The mesh keeps the agent radius (1 m) inside the 80 m touch line.
      {"beyond the touch line", {200, 0, 10}, {79, 0, 10}, 0.05f},
      {"beyond the corner", {100, 0, 150}, {79, 0, 129}, 0.05f},
      // Inside the right side box of the +z pen (x 11.5..12.5): out to its outer edge.
      {"inside a pen's side box", {12.3f, 0, 124}, {13.5f, 0, 124}, 0.6f},
      {"inside the back box", {5, 0, 128}, {5, 0, 126.5f}, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavAgent* a = MakeAgent("chaser", {c.expected.x > 0 ? 40.0f : -40.0f, 0, 100});
    ASSERT_TRUE(a->SetDestination(c.asked));
    // Destination() reports the clamped point, not the one asked for. At the corner that is 80 - 1
    // = 79 in x and 130 - 1 = 129 in z.
    EXPECT_LT(DistXZ(a->Destination(), c.expected), c.tolerance);
    StepUntil([&] { return !a->HasPath(); }, 60 * 30);
    EXPECT_FALSE(a->HasPath());
    EXPECT_LT(DistXZ(a->GetNode()->Position(), a->Destination()), 0.2f) << "the clamped point is reachable";
    Node::Destroy(a->GetNode());
    Frames(1, kDt);
  }
}

// Distance in x/z from p to the nearest point of a box's footprint (0 inside it).
float DistToBox(const Vec3& p, const NavBox& b) {
  // How far p lies beyond the face on this axis, or 0 between the faces. For a box from x 11.5 to
  // 12.5 and p.x = 14.5: |14.5 - 12| - 0.5 = 2.
  const float dx = std::max(0.0f, std::abs(p.x - b.center.x) - b.halfExtents.x);
  const float dz = std::max(0.0f, std::abs(p.z - b.center.z) - b.halfExtents.z);
  return std::sqrt(dx * dx + dz * dz);
}

TEST_F(NavAgentTest, PathsGoRoundObstaclesAndReplanWhenTheAgentIsPushedOffThem) {
  struct Case {
    const char* what;
    Vec3 from, to;
    bool bends;  // the straight line is blocked
    bool shove;  // moved sideways by other code part way
  };
  const Case cases[] = {
      {"round a side box into the pen", {20, 0, 124}, {0, 0, 124}, true, false},
      {"out of the pen round the other side", {0, 0, 125}, {-20, 0, 126}, true, false},
      {"from beside one pen to beside the other", {20, 0, -124}, {-20, 0, 124}, false, false},
      {"shoved beside the side box on the way in", {25, 0, 110}, {0, 0, 125}, false, true},
  };
  const NavMeshSettings field = FieldSettings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavAgent* a = MakeAgent("rounder", c.from, 6.0f);
    ASSERT_TRUE(a->SetDestination(c.to));
    if (c.bends)
      EXPECT_GT(a->RemainingDistance(), DistXZ(c.from, c.to) + 0.5f) << "the planned way bends round the box";
    else
      EXPECT_NEAR(a->RemainingDistance(), DistXZ(c.from, c.to), 0.05f) << "a clear line is the way";
    // Cases without a shove start as done, so the node is left alone and the check after the run
    // still holds.
    bool shoved = !c.shove;
    float nearestBox = 1e9f;
    const long long frames = StepUntil(
        [&] {
          const Vec3 p = a->GetNode()->Position();
          for (const NavBox& b : field.obstacles) nearestBox = std::min(nearestBox, DistToBox(p, b));
          // Happens once, on the way in. The new place is 2 m outside the box face at x 12.5, and
          // the box now stands between the agent and its goal, so a fresh path is needed.
          if (!shoved && p.z > 118.0f) {
            // Beside the outer face of the pen's side box, where the old line is no use.
            a->GetNode()->SetPosition({14.5f, 0.0f, 125.0f});
            shoved = true;
          }
          return !a->HasPath();
        },
        60 * 60);
    EXPECT_LT(frames, 60 * 60) << "never arrived";
    EXPECT_TRUE(shoved);
    EXPECT_LT(DistXZ(a->GetNode()->Position(), c.to), 0.2f);
    // The mesh keeps agents one radius (1 m) off the boxes' faces; its outline cuts their
    // corners by up to a cell's diagonal.
    EXPECT_GT(nearestBox, 0.6f);
    Node::Destroy(a->GetNode());
    Frames(1, kDt);
  }
}

TEST_F(NavAgentTest, AStandingAgentPushedOffItsSpotWalksBackWhenAskedAgain) {
  // The game asks for its footballers' spots every frame; one shoved off by another agent must
  // not count as already standing there (a restart taker waiting on it would wait for ever).
  // Without steering round each other the pusher walks straight into the stander.
  NavMeshSettings s = FieldSettings();
  s.crowd.avoidance = false;
  s.crowd.separation = false;
  ASSERT_TRUE(Navigation::Build(s));
  const Vec3 spot{0.0f, 0.0f, 20.0f};
  NavAgent* stander = MakeAgent("stander", spot);
  ASSERT_TRUE(stander->SetDestination(spot));
  // A destination under the agent's feet is accepted but leaves no path to walk.
  EXPECT_FALSE(stander->HasPath()) << "already there";
  NavAgent* pusher = MakeAgent("pusher", {0, 0, 10});
  ASSERT_TRUE(pusher->SetDestination(spot));
  float pushedOff = 0.0f;
  StepUntil(
      [&] {
        // Asked again in each round, as the game does, so the stander keeps trying to hold its
        // spot while it is pushed.
        stander->SetDestination(spot);
        pushedOff = std::max(pushedOff, DistXZ(stander->GetNode()->Position(), spot));
        return pushedOff > 0.4f;
      },
      60 * 10);
  ASSERT_GT(pushedOff, 0.4f) << "the pusher never reached the stander";
  ASSERT_TRUE(pusher->Warp({30, 0, 0}));
  // A warp keeps the destination, so without this the pusher would walk back and shove the stander
  // again.
  pusher->ResetPath();
  StepUntil(
      [&] {
        stander->SetDestination(spot);
        // Never satisfied on purpose: the request is repeated for the full 180 frames, time enough
        // to walk back.
        return false;
      },
      60 * 3);
  EXPECT_LT(DistXZ(stander->GetNode()->Position(), spot), 0.2f);
  EXPECT_FALSE(stander->HasPath());
}

TEST_F(NavAgentTest, UpdateRotationTurnsTheNodeTowardItsMotionAtAngularSpeed) {
  NavAgent* turner = MakeAgent("turner", {0, 0, 0});
  NavAgent* fixed = MakeAgent("fixed", {20, 0, 0});
  turner->angularSpeed = 90.0f;
  fixed->updateRotation = false;
  ASSERT_TRUE(turner->SetDestination({30, 0, 0}));  // +x: a yaw of 90 from the start's +z
  ASSERT_TRUE(fixed->SetDestination({50, 0, 0}));
  Seconds(0.5, kDt);
  const float yawAfterHalfSecond = math::YawOf(turner->GetNode()->Forward());
  // Half a second at 90 deg/s allows 45 degrees at most; the lower bound leaves room for a late
  // start while the agent gets moving.
  EXPECT_GT(yawAfterHalfSecond, 30.0f);
  EXPECT_LT(yawAfterHalfSecond, 50.0f) << "no faster than 90 deg/s";
  Seconds(1.0, kDt);
  EXPECT_NEAR(math::YawOf(turner->GetNode()->Forward()), 90.0f, 1.0f);
  // It walks along +x as well but still faces +z.
  EXPECT_NEAR(math::YawOf(fixed->GetNode()->Forward()), 0.0f, 1e-3f);
}

TEST_F(NavAgentTest, DestroyedAgentLeavesTheCrowdAndItsSlotIsReusedWithoutMixingUpAgents) {
  NavAgent* a = MakeAgent("a", {-20, 0, 0});
  NavAgent* b = MakeAgent("b", {20, 0, 0});
  ASSERT_TRUE(a->SetDestination({-20, 0, 40}));
  ASSERT_TRUE(b->SetDestination({20, 0, -40}));
  Seconds(0.5, kDt);
  EXPECT_EQ(Navigation::Get().AgentCount(), 2);
  Node::Destroy(a->GetNode());
  Frames(1, kDt);
  EXPECT_EQ(Navigation::Get().AgentCount(), 1);

  // The newcomer takes the freed crowd slot; each node must still follow its own agent.
  NavAgent* c = MakeAgent("c", {0, 0, 60});
  EXPECT_EQ(Navigation::Get().AgentCount(), 2);
  const Vec3 cStart = c->GetNode()->Position();
  Seconds(1.0, kDt);
  // Had the newcomer inherited the old agent's target along with its slot, it would be walking by
  // now.
  EXPECT_LT(DistXZ(c->GetNode()->Position(), cStart), 0.01f) << "c has no destination yet";
  StepUntil([&] { return !b->HasPath(); }, 60 * 20);
  EXPECT_LT(DistXZ(b->GetNode()->Position(), {20, 0, -40}), 0.2f);
  ASSERT_TRUE(c->SetDestination({0, 0, 70}));
  StepUntil([&] { return !c->HasPath(); }, 60 * 20);
  EXPECT_LT(DistXZ(c->GetNode()->Position(), {0, 0, 70}), 0.2f);
}

TEST_F(NavAgentTest, WithoutAMeshAnAgentLogsOnceStaysInertAndJoinsWhenOneIsBuilt) {
  // The fixture starts with a mesh, so it is taken away before the agent is made.
  Navigation::Clear();
  Log::ClearCapture();
  NavAgent* a = MakeAgent("early", {5, 0, 5});
  const std::string line = "NavAgent on 'early': no navigation mesh is built; the agent stays inert until one is";
  EXPECT_FALSE(a->IsOnNavMesh());
  EXPECT_FALSE(a->SetDestination({5, 0, 20}));
  EXPECT_FALSE(a->Warp({0, 0, 0}));
  EXPECT_EQ(glm::length(a->Velocity()), 0.0f);
  Seconds(0.5, kDt);
  // Half a second of frames and two refused calls must not repeat the message.
  EXPECT_EQ(Log::Count(line), 1);
  EXPECT_EQ(a->GetNode()->Position(), Vec3(5, 0, 5));

  ASSERT_TRUE(Navigation::Build(FieldSettings()));
  // No frame runs in between, so Build itself has to take in the waiting agent.
  EXPECT_TRUE(a->IsOnNavMesh());
  ASSERT_TRUE(a->SetDestination({5, 0, 20}));
  StepUntil([&] { return !a->HasPath(); }, 60 * 10);
  EXPECT_LT(DistXZ(a->GetNode()->Position(), {5, 0, 20}), 0.2f);
  EXPECT_EQ(Log::Count(line), 1);
}

TEST_F(NavAgentTest, PausedTimeAndIsStoppedHoldTheAgent) {
  NavAgent* a = MakeAgent("a", {0, 0, 0});
  ASSERT_TRUE(a->SetDestination({0, 0, 50}));
  Seconds(1.0, kDt);
  const Vec3 p = a->GetNode()->Position();
  Time::SetScale(0.0f);
  Frames(30, kDt);
  // Frames still run at scale 0 but no game time passes, so the position must match exactly.
  EXPECT_EQ(a->GetNode()->Position(), p);
  Time::SetScale(1.0f);

  a->isStopped = true;
  Seconds(1.0, kDt);
  const Vec3 held = a->GetNode()->Position();
  // The braking distance is v^2 / 2a = 25 / 16 = 1.56 m, plus 0.2 m of slack.
  EXPECT_LT(DistXZ(held, p), 5.0f * 5.0f / (2.0f * 8.0f) + 0.2f) << "brakes at its acceleration";
  Seconds(1.0, kDt);
  EXPECT_LT(DistXZ(a->GetNode()->Position(), held), 1e-3f);
  EXPECT_TRUE(a->HasPath()) << "stopping keeps the path";
  a->isStopped = false;
  // No new SetDestination is needed: the kept path is simply walked to its end.
  StepUntil([&] { return !a->HasPath(); }, 60 * 20);
  EXPECT_LT(DistXZ(a->GetNode()->Position(), {0, 0, 50}), 0.2f);
}

}  // namespace
}  // namespace navtest
