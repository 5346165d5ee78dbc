// The match scene: pitch, goals, ball, 22 footballers, two groups of formation markers,
// the hub with its scene values, the camera, sounds and effects.
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/ball/BallMaterial.h"
#include "game/ball/DirectionSCript.h"
#include "game/ball/EffectManager.h"
#include "game/ball/FootBallScript.h"
#include "game/ball/SelfDestroyer.h"
#include "game/ball/SoundManager.h"
#include "game/content/DribbleController.h"
#include "game/content/FootballerController.h"
#include "game/content/FootballerSkeleton.h"
#include "game/content/SoundSynth.h"
#include "game/match/Camera_Script.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/match/GameManager.h"
#include "game/model/Difficulty.h"
#include "game/model/Match.h"
#include "game/players/PlayerChildScript.h"
#include "game/players/PlayerFollowFootball.h"
#include "game/players/PlayerLookAt.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/MatchAudio.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MatchHud.h"
#include "game/scenes/MatchLayout.h"
#include "game/scenes/MatchNav.h"

namespace scenes {
namespace {

// Sounds are made once per run and shared by every match.
const GameSounds& MatchSounds() {
  static const GameSounds sounds = GameSounds::Make();
  return sounds;
}

// Plays the crowd bed for as long as the match scene lives.
class CrowdBed final : public Component {
 public:
  void OnStart() override {
    if (auto* s = GetComponent<SoundSource>()) s->Play();
  }
};

BoxCollider* Box(Scene& s, const std::string& name, Node* parent, Vec3 center, Vec3 size, bool trigger = false) {
  Node* n = s.CreateNode(name, parent);
  n->SetPosition(center);
  auto* c = n->AddComponent<BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  c->material = ball::kPitchSurface;
  return c;
}

void BuildNavigation() {
  // Every match walks the same pitch: the mesh made at build time, once per run.
  static const NavMesh* built = nullptr;
  if (Navigation::IsBuilt() && Navigation::Mesh() == built) return;
  Navigation::Load(MatchNavSettings(), BakedMatchNav());
  built = Navigation::Mesh();
}

// One goal: posts, crossbar and net as solids, the mouth trigger and the net trigger.
Node* BuildGoal(Scene& s, float sz, const char* mouthName) {
  const float line = sz * match::kGoalLineZ;
  const float w = layout::kGoalHalfWidth, h = layout::kGoalHeight, depth = layout::kNetDepth;
  Node* goal = s.CreateNode(sz > 0 ? "GoalFrameA" : "GoalFrameB");
  Box(s, "Post", goal, {-w - 0.25f, h * 0.5f, line}, {0.5f, h, 0.5f});
  Box(s, "Post", goal, {w + 0.25f, h * 0.5f, line}, {0.5f, h, 0.5f});
  Box(s, "Crossbar", goal, {0.0f, h + 0.25f, line}, {2 * w + 1.0f, 0.5f, 0.5f});
  Box(s, "NetBack", goal, {0.0f, h * 0.5f, line + sz * (depth + 0.25f)}, {2 * w + 1.0f, h, 0.5f});
  Box(s, "NetSide", goal, {-w - 0.5f, h * 0.5f, line + sz * depth * 0.5f}, {0.5f, h, depth});
  Box(s, "NetSide", goal, {w + 0.5f, h * 0.5f, line + sz * depth * 0.5f}, {0.5f, h, depth});
  Box(s, "NetRoof", goal, {0.0f, h + 0.25f, line + sz * depth * 0.5f}, {2 * w + 1.0f, 0.5f, depth});
  // The mouth reaches 2.5 in front of the line and deep into the net, so even a fast
  // shot (3 units a step) is inside it on some step before its centre passes z = 122.
  Box(s, mouthName, goal, {0.0f, h * 0.5f, line + sz * 2.0f}, {2 * w, h, 9.0f}, true);
  Box(s, "goal", goal, {0.0f, h * 0.5f, line + sz * (depth - 0.6f)}, {2 * w, h, 1.0f}, true);
  return goal;
}

PlayerScript* BuildFootballer(Scene& s, int team, int id, const Vec3& at, int side) {
  const bool keeper = id == match::kGoalkeeperId;
  Node* root = s.CreateNode((team == match::kTeamA ? "TeamA_" : "TeamB_") + std::to_string(id));
  root->SetPosition(at);
  root->SetRotation(math::LookRotation(Vec3(0, 0, side == 0 ? -1.0f : 1.0f)));

  // First child: the rig, whose second child holds the carried ball.
  Node* rig = s.CreateNode("Rig", root);
  s.CreateNode("Feet", rig);
  Node* holder = s.CreateNode("BallHolder", rig);
  holder->SetLocalPosition({0.0f, match::kBallRestHeight, 1.9f});
  holder->AddComponent<Animator>()->SetController(std::make_unique<DribbleController>());

  // Second child: the character model, twice the skeleton's size (a footballer is 4 tall).
  Node* model = s.CreateNode("Model", root);
  model->SetLocalScale(Vec3(2.0f));
  auto* anim = model->AddComponent<Animator>();
  anim->SetSkeleton(&humanoid::FootballerSkeleton());
  FootballerController::Settings fs;
  fs.runSpeed = 10.0f;
  fs.sprintSpeed = 16.0f;
  fs.goalkeeper = keeper;
  anim->SetController(std::make_unique<FootballerController>(fs));
  model->AddComponent<PlayerLookAt>();

  Node* pickup = s.CreateNode("Pickup", root);
  auto* zone = pickup->AddComponent<SphereCollider>();
  zone->isTrigger = true;
  // A keeper reaches farther than an outfield footballer: it makes saves.
  zone->radius = keeper ? 3.3f : 2.2f;
  zone->center = {0.0f, 1.0f, 1.8f};
  pickup->AddComponent<PlayerChildScript>();

  Node* hand = s.CreateNode("Hand", root);
  hand->SetLocalPosition({0.0f, 4.4f, 0.4f});
  Node* aim = s.CreateNode("DefaultLookTarget", root);
  aim->SetLocalPosition({0.0f, 0.0f, 40.0f});

  // The body: a trigger on the root, so the ball can tell who touched it.
  auto* body = root->AddComponent<CapsuleCollider>();
  body->isTrigger = true;
  body->radius = 1.0f;
  body->height = 4.0f;
  body->center = {0.0f, 2.0f, 0.0f};
  auto* cc = root->AddComponent<CharacterController>();
  cc->radius = 1.0f;
  cc->height = 4.0f;
  cc->center = {0.0f, 2.0f, 0.0f};
  auto* agent = root->AddComponent<NavAgent>();
  agent->radius = 1.0f;
  agent->height = 4.0f;
  agent->speed = 10.0f;
  agent->acceleration = 40.0f;
  agent->angularSpeed = 540.0f;
  // Close enough that a restart taker ends up within 1 of its spot.
  agent->stoppingDistance = 0.3f;
  auto* dir = root->AddComponent<DirectionSCript>();
  dir->defaultlooktarget = aim;

  auto* p = root->AddComponent<PlayerScript>();
  p->Team = team;
  p->playeID = id;
  p->FinalMoveSpeed = 10.0f;
  p->FinalRunSpeed = 16.0f;
  if (team == match::kTeamB) {
    // The computer's side plays at the chosen difficulty.
    const difficulty::Scales k = difficulty::ScalesOf(difficulty::Current());
    p->FinalMoveSpeed *= k.speed;
    p->FinalRunSpeed *= k.speed;
    p->runningDifficulty *= k.speed;
    p->reactionScale = k.delay;
    p->shootRangeScale = k.shootRange;
    agent->speed *= k.speed;
  }
  p->myHand = hand;
  return p;
}
}  // namespace

void BuildMatch(Scene& scene) {
  BuildNavigation();

  Node* hubNode = scene.CreateNode("GameBasicInfo");
  auto* hub = hubNode->AddComponent<GameBasicInfo>();
  hub->audioSource = hubNode->AddComponent<SoundSource>();
  hub->initWHoseTurn = match::kTeamA;
  hub->Team1Side = 0;
  hub->Team2Side = 1;
  hub->curr_formation = 0;
  hub->curr_formation_oppo = 2;
  hub->firstTouchPos = layout::kFirstTouch;
  hub->recieveFirstTouch = layout::kReceiveFirstTouch;

  // Pitch ground: its top face is the playing surface at y = 0.
  Box(scene, "Pitch", nullptr, {0.0f, -1.0f, 0.0f}, {400.0f, 2.0f, 520.0f});
  // Boards around the pitch keep a ball that leaves it inside the walkable area, so every
  // restart spot can be reached by its taker.
  Node* boards = scene.CreateNode("Boards");
  Box(scene, "BoardLeft", boards, {-80.0f, 20.0f, 0.0f}, {1.0f, 40.0f, 262.0f});
  Box(scene, "BoardRight", boards, {80.0f, 20.0f, 0.0f}, {1.0f, 40.0f, 262.0f});
  Box(scene, "BoardNear", boards, {0.0f, 20.0f, -130.0f}, {162.0f, 40.0f, 1.0f});
  Box(scene, "BoardFar", boards, {0.0f, 20.0f, 130.0f}, {162.0f, 40.0f, 1.0f});
  BuildGoal(scene, 1.0f, "goalA");
  BuildGoal(scene, -1.0f, "goalB");
  Node* goalA = scene.CreateNode("GoalPostA");
  goalA->SetPosition({0.0f, 0.0f, layout::kGoalPostZ});
  Node* goalB = scene.CreateNode("GoalPostB");
  goalB->SetPosition({0.0f, 0.0f, -layout::kGoalPostZ});
  hub->goalpostA = goalA;
  hub->goalpostB = goalB;

  // Sounds and effects.
  Node* soundNode = scene.CreateNode("SoundManager");
  auto* sound = soundNode->AddComponent<SoundManager>();
  sound->audiosource = soundNode->AddComponent<SoundSource>();
  for (const SoundClip* c : MatchSounds().ByIndex()) sound->audioclip.push_back(c);
  Node* crowd = scene.CreateNode("Crowd");
  auto* crowdSource = crowd->AddComponent<SoundSource>();
  crowdSource->clip = &MatchSounds().crowdBed;
  crowdSource->loop = true;
  crowdSource->volume = 0.35f;
  crowd->AddComponent<CrowdBed>();
  // Levels leave the mix headroom: a goal's roar and whistle over the whole crowd stay
  // below full scale.
  sound->audiosource->volume = 0.5f;
  auto* audio = scene.CreateNode("MatchAudio")->AddComponent<MatchAudio>();
  audio->effects = audio->GetNode()->AddComponent<SoundSource>();
  audio->effects->volume = 0.55f;
  audio->murmur = scene.CreateNode("CrowdMurmur", crowd)->AddComponent<SoundSource>();
  audio->murmur->clip = &MatchSounds().crowdMurmur;
  audio->murmur->volume = 0.25f;
  audio->excited = scene.CreateNode("CrowdExcited", crowd)->AddComponent<SoundSource>();
  audio->excited->clip = &MatchSounds().crowdExcited;
  audio->excitedMax = 0.35f;
  audio->passClip = &MatchSounds().passKnock;
  audio->shotClip = &MatchSounds().shotStrike;
  audio->tackleClip = &MatchSounds().tackleScuff;
  audio->postClip = &MatchSounds().postClang;

  Node* effectTemplate = scene.CreateNode("GoalEffect");
  effectTemplate->AddComponent<SelfDestroyer>()->dietimer = 3.0f;
  effectTemplate->SetActive(false);
  auto* effects = scene.CreateNode("EffectManager")->AddComponent<EffectManager>();
  effects->GoalEffect = effectTemplate;
  effects->GoalEffectCount = 2;

  // The ball.
  Node* ballNode = scene.CreateNode("Ball");
  ballNode->tag = "ball";
  ballNode->SetPosition({0.0f, match::kBallRestHeight, 0.0f});
  auto* rb = ballNode->AddComponent<RigidBody>();
  rb->mass = ball::kMass;
  rb->angularDrag = ball::kAngularDrag;
  auto* sphere = ballNode->AddComponent<SphereCollider>();
  sphere->radius = ball::kRadius;
  sphere->material = ball::kSurface;
  auto* football = ballNode->AddComponent<FootBallScript>();
  football->soundmanager = sound;
  football->effectmanager = effects;
  hub->footBallScript = football;

  // Camera, following from beside the x = -72 line.
  Node* camera = scene.CreateNode("Main Camera");
  camera->tag = "MainCamera";
  camera->SetPosition({-160.0f, 92.0f, 0.0f});
  Node* lookAt = scene.CreateNode("CameraLookAt");
  auto* cam = camera->AddComponent<Camera_Script>();
  cam->secTarget = ballNode;
  cam->lookattarget = lookAt;
  cam->followspeed = 0.08f;
  cam->offset = {-160.0f, 92.0f, 0.0f};
  hub->cam = cam;

  // Formation markers: one per slot in each side's group.
  for (int side = 0; side < 2; ++side) {
    Node* group = scene.CreateNode(side == 0 ? "Team_Side_0" : "Team_Side_1");
    for (int slot = 0; slot <= 16; ++slot) {
      if (slot == 10) continue;
      Node* m = scene.CreateNode("Marker_" + std::to_string(slot), group);
      m->SetPosition(layout::SlotSpot(slot, side));
      auto* follow = m->AddComponent<PlayerFollowFootball>();
      follow->playertype = slot;
      follow->goalpost = side == 0 ? goalA : goalB;
      (side == 0 ? hub->playerFollowBallTeamA : hub->playerFollowBallTeamB).push_back(follow);
      (side == 0 ? hub->Formation_position_0Team : hub->Formation_position_1Team).push_back(m);
    }
  }

  // Footballers, each starting on the spot of its own slot.
  const GameBasicInfo::SlotTable* tables[] = {&hub->arr442, &hub->arr325, &hub->arr433, &hub->arr352, &hub->arr424};
  auto tableOf = [&tables](int formation) { return tables[formation >= 0 && formation < 5 ? formation : 0]; };
  const int formationA = GameManager::Instance() ? GameManager::Instance()->Formation : hub->curr_formation;
  std::array<PlayerScript*, 11> teamA{}, teamB{};
  for (int team = match::kTeamA; team <= match::kTeamB; ++team) {
    const int side = team == match::kTeamA ? hub->Team1Side : hub->Team2Side;
    const auto& table = *tableOf(team == match::kTeamA ? formationA : hub->curr_formation_oppo);
    for (int id = 0; id < match::kPlayersPerTeam; ++id) {
      PlayerScript* p = BuildFootballer(scene, team, id, layout::SlotSpot(table[static_cast<size_t>(id)], side), side);
      p->footballscript = football;
      (team == match::kTeamA ? teamA : teamB)[static_cast<size_t>(id)] = p;
      (team == match::kTeamA ? hub->TeamATrans : hub->TeamBTrans)[static_cast<size_t>(id)] = p->GetNode();
    }
  }
  for (auto* p : teamA)
    for (auto* q : teamA) p->TeamPlayer.push_back(q->GetNode());
  for (auto* p : teamB)
    for (auto* q : teamB) p->TeamPlayer.push_back(q->GetNode());

  // The controls and the display.
  scene.CreateNode("Floating Joystick")->AddComponent<FloatingJoystick>();
  auto* controls = scene.CreateNode("ControlManager")->AddComponent<ControlManager>();
  controls->soundmanager = sound;
  football->controlmanager = controls;
  for (auto* p : teamA) controls->allplayers.push_back(p);
  BuildMatchHud(scene, *controls, teamA);
}
}  // namespace scenes
