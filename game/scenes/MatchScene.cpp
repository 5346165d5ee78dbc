#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/ball/FootBallScript.h"
#include "game/match/Camera_Script.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/model/Match.h"
#include "game/players/PlayerFollowFootball.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/GameScenes.h"

namespace scenes {
void BuildMatch(Scene& scene) {
  Node* hubNode = scene.CreateNode("GameBasicInfo");
  auto* hub = hubNode->AddComponent<GameBasicInfo>();
  scene.CreateNode("ControlManager")->AddComponent<ControlManager>();

  Node* ball = scene.CreateNode("Ball");
  ball->tag = "ball";
  ball->SetPosition({0.0f, match::kBallRestHeight, 0.0f});
  hub->footBallScript = ball->AddComponent<FootBallScript>();

  Node* camera = scene.CreateNode("Main Camera");
  hub->cam = camera->AddComponent<Camera_Script>();

  Node* goalA = scene.CreateNode("GoalPostA");
  goalA->SetPosition({0.0f, 0.0f, match::kGoalLineZ});
  Node* goalB = scene.CreateNode("GoalPostB");
  goalB->SetPosition({0.0f, 0.0f, -match::kGoalLineZ});
  hub->goalpostA = goalA;
  hub->goalpostB = goalB;

  // One marker per slot in each side's group.
  for (int side = 0; side < 2; ++side) {
    Node* group = scene.CreateNode(side == 0 ? "Team_Side_0" : "Team_Side_1");
    for (int slot = 0; slot <= 16; ++slot) {
      if (slot == 10) continue;
      Node* m = scene.CreateNode("Marker_" + std::to_string(slot), group);
      auto* follow = m->AddComponent<PlayerFollowFootball>();
      follow->playertype = slot;
      follow->goalpost = side == 0 ? goalA : goalB;
      (side == 0 ? hub->playerFollowBallTeamA : hub->playerFollowBallTeamB).push_back(follow);
    }
  }

  for (int team = match::kTeamA; team <= match::kTeamB; ++team) {
    for (int id = 0; id < match::kPlayersPerTeam; ++id) {
      Node* n = scene.CreateNode((team == match::kTeamA ? "TeamA_" : "TeamB_") + std::to_string(id));
      auto* p = n->AddComponent<PlayerScript>();
      p->Team = team;
      p->playeID = id;
      (team == match::kTeamA ? hub->TeamATrans : hub->TeamBTrans)[static_cast<size_t>(id)] = n;
    }
  }
}
}  // namespace scenes
