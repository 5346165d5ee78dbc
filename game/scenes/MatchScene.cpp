// The match scene: pitch, goals, ball, 22 footballers, two groups of formation markers,
// the hub with its scene values, the camera, sounds and effects.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/ball/BallMaterial.h"
#include "game/ball/EffectManager.h"
#include "game/ball/FootBallScript.h"
#include "game/ball/SelfDestroyer.h"
#include "game/ball/SoundManager.h"
#include "game/content/SoundSynth.h"
#include "game/match/Camera_Script.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/match/GameManager.h"
#include "game/model/Match.h"
#include "game/model/MatchLayout.h"
#include "game/players/PlayerFollowFootball.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/FootballerBuilder.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MatchAudio.h"
#include "game/scenes/MatchFeedback.h"
#include "game/scenes/MatchHud.h"
#include "game/scenes/MatchNav.h"
#include "game/scenes/MatchSceneParts.h"

namespace scenes {
namespace {

// Sounds are made once per run and shared by every match.
// A backend that plays nothing (headless, captures) only times its voices: silence of the
// same lengths does, and is much quicker to make.
const GameSounds& MatchSounds() {
  if (Sound::Kind() == Sound::Backend::Silent) {
    static const GameSounds silent = GameSounds::Silent();
    return silent;
  }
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
  const float line = sz * layout::kGoalLineZ;
  const float w = layout::kGoalHalfWidth, h = layout::kGoalHeight, depth = layout::kNetDepth;
  Node* goal = s.CreateNode(sz > 0 ? "GoalFrameA" : "GoalFrameB");
  Box(s, "Post", goal, {-w - 0.25f, h * 0.5f, line}, {0.5f, h, 0.5f});
  Box(s, "Post", goal, {w + 0.25f, h * 0.5f, line}, {0.5f, h, 0.5f});
  Box(s, "Crossbar", goal, {0.0f, h + 0.25f, line}, {2 * w + 1.0f, 0.5f, 0.5f});
  Box(s, "NetBack", goal, {0.0f, h * 0.5f, line + sz * (depth + 0.25f)}, {2 * w + 1.0f, h, 0.5f});
  Box(s, "NetSide", goal, {-w - 0.5f, h * 0.5f, line + sz * depth * 0.5f}, {0.5f, h, depth});
  Box(s, "NetSide", goal, {w + 0.5f, h * 0.5f, line + sz * depth * 0.5f}, {0.5f, h, depth});
  Box(s, "NetRoof", goal, {0.0f, h + 0.25f, line + sz * depth * 0.5f}, {2 * w + 1.0f, 0.5f, depth});
  // The mouth behind the line, for whoever looks it up; the ball counts a goal by its own
  // path across the line, not by this box.
  Box(s, mouthName, goal, {0.0f, h * 0.5f, line + sz * depth * 0.5f}, {2 * w, h, depth}, true);
  Box(s, "goal", goal, {0.0f, h * 0.5f, line + sz * (depth - 0.6f)}, {2 * w, h, 1.0f}, true);
  return goal;
}

// The hub with this scene's values: team A kicks off, playing toward -z.
GameBasicInfo* BuildHub(Scene& scene) {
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
  return hub;
}

// Ground, boards and both goals, with the two points the markers measure from.
void BuildPitch(Scene& scene, GameBasicInfo& hub) {
  // Its top face is the playing surface at y = 0.
  Box(scene, "Pitch", nullptr, {0.0f, -1.0f, 0.0f}, {400.0f, 2.0f, 520.0f});
  // The boards keep a ball that leaves the pitch inside the walkable area, so every
  // restart spot can be reached by its taker.
  Node* boards = scene.CreateNode("Boards");
  {
    using namespace layout;
    const float y = kBoardHeight * 0.5f, t = kBoardThickness;
    const Vec3 alongZ{t, kBoardHeight, 2.0f * (kBoardZ + t)}, alongX{2.0f * (kBoardX + t), kBoardHeight, t};
    Box(scene, "BoardLeft", boards, {-kBoardX, y, 0.0f}, alongZ);
    Box(scene, "BoardRight", boards, {kBoardX, y, 0.0f}, alongZ);
    Box(scene, "BoardNear", boards, {0.0f, y, -kBoardZ}, alongX);
    Box(scene, "BoardFar", boards, {0.0f, y, kBoardZ}, alongX);
  }
  BuildGoal(scene, 1.0f, "goalA");
  BuildGoal(scene, -1.0f, "goalB");
  Node* goalA = scene.CreateNode("GoalPostA");
  goalA->SetPosition({0.0f, 0.0f, layout::kGoalPostZ});
  Node* goalB = scene.CreateNode("GoalPostB");
  goalB->SetPosition({0.0f, 0.0f, -layout::kGoalPostZ});
  hub.goalpostA = goalA;
  hub.goalpostB = goalB;
}

struct SoundsAndEffects {
  SoundManager* sound = nullptr;
  EffectManager* effects = nullptr;
  MatchAudio* audio = nullptr;
};

// The ball's sound manager, the crowd, the match's own sounds and the goal effect.
// Levels leave the mix headroom: a goal's roar and whistle over the whole crowd stay
// below full scale.
SoundsAndEffects BuildSoundsAndEffects(Scene& scene) {
  const GameSounds& clips = MatchSounds();
  Node* soundNode = scene.CreateNode("SoundManager");
  auto* sound = soundNode->AddComponent<SoundManager>();
  sound->audiosource = soundNode->AddComponent<SoundSource>();
  for (const SoundClip* c : clips.ByIndex()) sound->audioclip.push_back(c);
  Node* crowd = scene.CreateNode("Crowd");
  auto* crowdSource = crowd->AddComponent<SoundSource>();
  crowdSource->clip = &clips.crowdBed;
  crowdSource->loop = true;
  crowdSource->volume = 0.35f;
  crowd->AddComponent<CrowdBed>();
  sound->audiosource->volume = 0.5f;

  auto* audio = scene.CreateNode("MatchAudio")->AddComponent<MatchAudio>();
  audio->effects = audio->GetNode()->AddComponent<SoundSource>();
  audio->effects->volume = 0.55f;
  audio->murmur = scene.CreateNode("CrowdMurmur", crowd)->AddComponent<SoundSource>();
  audio->murmur->clip = &clips.crowdMurmur;
  audio->murmur->volume = 0.25f;
  audio->excited = scene.CreateNode("CrowdExcited", crowd)->AddComponent<SoundSource>();
  audio->excited->clip = &clips.crowdExcited;
  audio->excitedMax = 0.35f;
  audio->passClip = &clips.passKnock;
  audio->shotClip = &clips.shotStrike;
  audio->tackleClip = &clips.tackleScuff;
  audio->postClip = &clips.postClang;

  Node* effectTemplate = scene.CreateNode("GoalEffect");
  effectTemplate->AddComponent<SelfDestroyer>()->dietimer = 3.0f;
  effectTemplate->SetActive(false);
  auto* effects = scene.CreateNode("EffectManager")->AddComponent<EffectManager>();
  effects->GoalEffect = effectTemplate;
  effects->GoalEffectCount = 2;
  return {sound, effects, audio};
}

// The ball on the centre spot.
FootBallScript* BuildBall(Scene& scene, const SoundsAndEffects& fx) {
  Node* ballNode = scene.CreateNode("Ball");
  ballNode->tag = "ball";
  ballNode->SetPosition({0.0f, layout::kBallRestHeight, 0.0f});
  auto* rb = ballNode->AddComponent<RigidBody>();
  rb->mass = ball::kMass;
  rb->angularDrag = ball::kAngularDrag;
  auto* sphere = ballNode->AddComponent<SphereCollider>();
  sphere->radius = ball::kRadius;
  sphere->material = ball::kSurface;
  auto* football = ballNode->AddComponent<FootBallScript>();
  football->soundmanager = fx.sound;
  football->effectmanager = fx.effects;
  return football;
}

// The camera, following the ball from beside the x = -72 line.
Camera_Script* BuildCamera(Scene& scene, Node* ballNode) {
  const Vec3 offset{-160.0f, 92.0f, 0.0f};
  Node* camera = scene.CreateNode("Main Camera");
  camera->tag = "MainCamera";
  camera->SetPosition(offset);
  Node* lookAt = scene.CreateNode("CameraLookAt");
  auto* cam = camera->AddComponent<Camera_Script>();
  cam->secTarget = ballNode;
  cam->lookattarget = lookAt;
  cam->followspeed = 0.08f;
  cam->offset = offset;
  return cam;
}

// Formation markers: one per slot in each side's group (slot 10 is in no formation).
void BuildMarkers(Scene& scene, GameBasicInfo& hub) {
  for (int side = 0; side < 2; ++side) {
    Node* group = scene.CreateNode(side == 0 ? "Team_Side_0" : "Team_Side_1");
    for (int slot = 0; slot <= 16; ++slot) {
      if (slot == 10) continue;
      Node* m = scene.CreateNode("Marker_" + std::to_string(slot), group);
      m->SetPosition(layout::SlotSpot(slot, side));
      auto* follow = m->AddComponent<PlayerFollowFootball>();
      follow->playertype = slot;
      follow->goalpost = side == 0 ? hub.goalpostA : hub.goalpostB;
      (side == 0 ? hub.playerFollowBallTeamA : hub.playerFollowBallTeamB).push_back(follow);
      (side == 0 ? hub.Formation_position_0Team : hub.Formation_position_1Team).push_back(m);
    }
  }
}

using Team = std::array<PlayerScript*, match::kPlayersPerTeam>;

// Both teams, each footballer starting on the spot of its own slot; team A plays the
// formation chosen in the menu. Every footballer knows its team-mates.
std::array<Team, 2> BuildTeams(Scene& scene, GameBasicInfo& hub, FootBallScript* football,
                               std::vector<MatchSceneParts::Footballer>& parts) {
  const GameBasicInfo::SlotTable* tables[] = {&hub.arr442, &hub.arr325, &hub.arr433, &hub.arr352, &hub.arr424};
  auto tableOf = [&tables](int formation) { return tables[formation >= 0 && formation < 5 ? formation : 0]; };
  const int formationA = GameManager::Instance() ? GameManager::Instance()->Formation : hub.curr_formation;
  std::array<Team, 2> teams{};
  for (int team = match::kTeamA; team <= match::kTeamB; ++team) {
    const bool a = team == match::kTeamA;
    const int side = a ? hub.Team1Side : hub.Team2Side;
    const auto& table = *tableOf(a ? formationA : hub.curr_formation_oppo);
    for (int id = 0; id < match::kPlayersPerTeam; ++id) {
      FootballerNodes nodes;
      PlayerScript* p = BuildFootballer(scene, team, id, layout::SlotSpot(table[static_cast<size_t>(id)], side), side, &nodes);
      p->footballscript = football;
      parts.push_back({nodes.root, nodes.model, nodes.model->GetComponent<Animator>(), team, id});
      teams[a ? 0 : 1][static_cast<size_t>(id)] = p;
      (a ? hub.TeamATrans : hub.TeamBTrans)[static_cast<size_t>(id)] = p->GetNode();
    }
  }
  for (const Team& t : teams)
    for (auto* p : t)
      for (auto* q : t) p->TeamPlayer.push_back(q->GetNode());
  return teams;
}

// The on-screen stick and the controls of the user's team.
ControlManager* BuildControls(Scene& scene, SoundManager* sound, FootBallScript* football, const Team& teamA,
                              FloatingJoystick*& joystick) {
  joystick = scene.CreateNode("Floating Joystick")->AddComponent<FloatingJoystick>();
  auto* controls = scene.CreateNode("ControlManager")->AddComponent<ControlManager>();
  controls->soundmanager = sound;
  football->controlmanager = controls;
  for (auto* p : teamA) controls->allplayers.push_back(p);
  return controls;
}
}  // namespace

void BuildMatch(Scene& scene) {
  BuildNavigation();
  GameBasicInfo* hub = BuildHub(scene);
  BuildPitch(scene, *hub);
  const SoundsAndEffects fx = BuildSoundsAndEffects(scene);
  FootBallScript* football = BuildBall(scene, fx);
  hub->footBallScript = football;
  hub->cam = BuildCamera(scene, football->GetNode());
  BuildMarkers(scene, *hub);
  std::vector<MatchSceneParts::Footballer> footballers;
  const std::array<Team, 2> teams = BuildTeams(scene, *hub, football, footballers);
  FloatingJoystick* joystick = nullptr;
  ControlManager* controls = BuildControls(scene, fx.sound, football, teams[0], joystick);
  MatchFeedback* feedback = BuildMatchHud(scene, *controls, teams[0], *joystick);
  fx.audio->ball = football->GetNode();
  feedback->ball = football->GetNode();
  feedback->camera = hub->cam->GetNode();

  // The parts for the views and the runs; last in the scene, so that play's own objects
  // keep their order.
  auto* parts = scene.CreateNode("MatchSceneParts")->AddComponent<MatchSceneParts>();
  parts->football = football;
  parts->ball = football->GetNode();
  parts->camera = hub->cam->GetNode();
  parts->indicator = controls->currplayerIndi;
  parts->controls = controls;
  parts->effects = fx.effects;
  parts->joystick = joystick;
  parts->feedback = feedback;
  parts->footballers = std::move(footballers);
}
}  // namespace scenes
