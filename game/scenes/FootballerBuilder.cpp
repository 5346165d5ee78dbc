/*
 * Builds one footballer as a small tree of named nodes and then hangs components on it in stages.
 * The nodes come first because the later stages only attach to or point at them, and the stages
 * share nothing but that set of pointers. Collision, navigation and the main scripts go on the
 * root, while animation and the ball trigger sit on children. Team B's speeds are scaled last, on
 * top of base values the earlier stages wrote. The bare tree can also be built alone, without
 * components.
 */
#include "game/scenes/FootballerBuilder.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "game/ball/DirectionSCript.h"
#include "game/content/DribbleController.h"
#include "game/content/FootballerController.h"
#include "game/content/FootballerSkeleton.h"
#include "game/model/Difficulty.h"
#include "game/model/Match.h"
#include "game/model/MatchLayout.h"
#include "game/model/PlayLevers.h"
#include "game/players/PlayerChildScript.h"
#include "game/players/PlayerLookAt.h"
#include "game/players/PlayerScript.h"

namespace scenes {

std::string FootballerName(int team, int id) { return (team == match::kTeamA ? "TeamA_" : "TeamB_") + std::to_string(id); }

// Child offsets are local with +z ahead, so one set of numbers serves both sides. With side 0 the
// root faces -z: a footballer at z = 10 gets its aim node at z = -30.
FootballerNodes BuildFootballerNodes(Scene& s, const std::string& name, const Vec3& at, int side) {
  FootballerNodes f;
  f.root = s.CreateNode(name);
  f.root->SetPosition(at);
  f.root->SetRotation(math::LookRotation(Vec3(0, 0, side == 0 ? -1.0f : 1.0f)));
  f.rig = s.CreateNode("Rig", f.root);
  // Feet must be created before BallHolder, since the holder is expected to be the rig's second
  // child.
  f.feet = s.CreateNode("Feet", f.rig);
  f.holder = s.CreateNode("BallHolder", f.rig);
  f.holder->SetLocalPosition({0.0f, layout::kBallRestHeight, 1.9f});
  f.model = s.CreateNode("Model", f.root);
  // Only the model is doubled. Its siblings keep unscaled offsets, so the numbers here are in
  // world-sized units.
  f.model->SetLocalScale(Vec3(2.0f));
  f.pickup = s.CreateNode("Pickup", f.root);
  f.hand = s.CreateNode("Hand", f.root);
  f.hand->SetLocalPosition({0.0f, 4.4f, 0.4f});
  f.aim = s.CreateNode("DefaultLookTarget", f.root);
  f.aim->SetLocalPosition({0.0f, 0.0f, 40.0f});
  return f;
}

namespace {
void AddAnimators(const FootballerNodes& f, bool keeper) {
  f.holder->AddComponent<Animator>()->SetController(std::make_unique<DribbleController>());
  auto* anim = f.model->AddComponent<Animator>();
  anim->SetSkeleton(&humanoid::FootballerSkeleton());
  FootballerController::Settings fs;
  // The same 10 and 16 as the base speeds in AddScripts.
  fs.runSpeed = 10.0f;
  fs.sprintSpeed = 16.0f;
  fs.goalkeeper = keeper;
  anim->SetController(std::make_unique<FootballerController>(fs));
  f.model->AddComponent<PlayerLookAt>();
}

void AddPickup(const FootballerNodes& f, bool keeper) {
  auto* zone = f.pickup->AddComponent<SphereCollider>();
  zone->isTrigger = true;
  // The keeper's reach is a little short of an outfield footballer's: a longer one saved
  // nearly every shot and a match had hardly more than one goal.
  zone->radius = keeper ? levers::kKeeperPickupRadius : levers::kPickupRadius;
  // Ahead of the body and close to the holder's 1.9, so the ball is taken in front of the
  // footballer rather than around it.
  zone->center = {0.0f, 1.0f, 1.8f};
  f.pickup->AddComponent<PlayerChildScript>();
}

// The body is a trigger on the root, so the ball can tell who touched it.
void AddBody(const FootballerNodes& f) {
  auto* body = f.root->AddComponent<CapsuleCollider>();
  body->isTrigger = true;
  body->radius = 1.0f;
  body->height = 4.0f;
  // Half the height, so the capsule spans 0 to 4 above the root, which stands on the ground. The
  // controller below repeats the same shape.
  body->center = {0.0f, 2.0f, 0.0f};
  auto* cc = f.root->AddComponent<CharacterController>();
  cc->radius = 1.0f;
  cc->height = 4.0f;
  cc->center = {0.0f, 2.0f, 0.0f};
}

NavAgent* AddAgent(const FootballerNodes& f) {
  auto* agent = f.root->AddComponent<NavAgent>();
  agent->radius = 1.0f;
  agent->height = 4.0f;
  agent->speed = 10.0f;
  agent->acceleration = 40.0f;
  agent->angularSpeed = 540.0f;
  // Close enough that a restart taker ends up within 1 of its spot.
  agent->stoppingDistance = 0.3f;
  return agent;
}

PlayerScript* AddScripts(const FootballerNodes& f, int team, int id) {
  auto* dir = f.root->AddComponent<DirectionSCript>();
  dir->defaultlooktarget = f.aim;
  auto* p = f.root->AddComponent<PlayerScript>();
  p->Team = team;
  p->playeID = id;
  p->FinalMoveSpeed = 10.0f;
  p->FinalRunSpeed = 16.0f;
  // Team A's keeper and all of team B keep the script's own default turn speed.
  if (team == match::kTeamA && id != match::kGoalkeeperId) p->TurnSpeed = levers::kTeamATurnSpeed;
  p->myHand = f.hand;
  return p;
}

// The computer's side plays at the chosen difficulty.
void ScaleToDifficulty(PlayerScript* p, NavAgent* agent) {
  const difficulty::Scales k = difficulty::ScalesOf(difficulty::Current());
  // These multiply what is already there, so this must run exactly once, after AddAgent and
  // AddScripts. A speed scale of 0.9 turns 10 into 9 for both script and agent, keeping them
  // equal.
  p->FinalMoveSpeed *= k.speed;
  p->FinalRunSpeed *= k.speed;
  p->runningDifficulty *= k.speed;
  p->reactionScale = k.delay;
  p->shootRangeScale = k.shootRange;
  agent->speed *= k.speed;
}
}  // namespace

PlayerScript* BuildFootballer(Scene& s, int team, int id, const Vec3& at, int side, FootballerNodes* nodes) {
  const FootballerNodes f = BuildFootballerNodes(s, FootballerName(team, id), at, side);
  if (nodes) *nodes = f;
  AddAnimators(f, id == match::kGoalkeeperId);
  AddPickup(f, id == match::kGoalkeeperId);
  AddBody(f);
  NavAgent* agent = AddAgent(f);
  PlayerScript* p = AddScripts(f, team, id);
  if (team == match::kTeamB) ScaleToDifficulty(p, agent);
  return p;
}
}  // namespace scenes
