#pragma once
// The footballer's objects, one builder for the match and the tests: the shape every
// footballer has (named children at their places), and the whole match footballer on it.
#include <string>

#include "engine/core/Math.h"

class Node;
class Scene;
class PlayerScript;

namespace scenes {
// The objects a footballer is made of. Scripts find them by these names.
struct FootballerNodes {
  Node* root = nullptr;    // on the ground, facing the goal it attacks
  Node* rig = nullptr;     // first child; its second child holds the carried ball
  Node* feet = nullptr;
  Node* holder = nullptr;  // "BallHolder": where a dribbled ball rides
  Node* model = nullptr;   // the character, twice the skeleton's size (4 tall)
  Node* pickup = nullptr;  // the trigger that takes the ball
  Node* hand = nullptr;    // where a throw-in ball is held
  Node* aim = nullptr;     // "DefaultLookTarget", straight ahead
};


// The objects alone, named and placed as in the match, with no components.
FootballerNodes BuildFootballerNodes(Scene& s, const std::string& name, const Vec3& at, int side);
// "TeamA_<id>" or "TeamB_<id>", as the match names footballers.
std::string FootballerName(int team, int id);
// The match footballer: the objects with their animators, triggers, body, navigation
// agent and scripts (the keeper is id match::kGoalkeeperId). `nodes`, when given, gets
// the objects it is made of.
PlayerScript* BuildFootballer(Scene& s, int team, int id, const Vec3& at, int side, FootballerNodes* nodes = nullptr);
}  // namespace scenes
