#pragma once
// What the match scene is made of, handed over by its builder: the views that draw the
// match and the runs that drive it read their objects here instead of looking them up
// by name. Weak handles: a part that went reads as null.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"

class Animator;
class ControlManager;
class EffectManager;
class FloatingJoystick;
class FootBallScript;
class MatchFeedback;
class MatchStats;

class MatchSceneParts final : public Component, public Singleton<MatchSceneParts> {
 public:
  struct Footballer {
    Ref<Node> root;
    Ref<Node> model;  // the animated character
    Ref<Animator> anim;
    int team = 0;  // match::kTeamA or match::kTeamB
    int id = 0;
  };

  Ref<Node> ball;
  Ref<FootBallScript> football;
  Ref<Node> camera;
  Ref<Node> indicator;  // the marker under the current footballer
  Ref<ControlManager> controls;
  Ref<EffectManager> effects;
  Ref<FloatingJoystick> joystick;
  Ref<MatchFeedback> feedback;
  // Team A's footballers by id, then team B's.
  std::vector<Footballer> footballers;
  // The statistics of the run that watches this match (set by that run, after the scene
  // is built); null when nobody watches.
  Ref<MatchStats> stats;

  // The root of a footballer (team match::kTeamA or kTeamB), or null.
  Node* FootballerRoot(int team, int id) const;

  void OnCreate() override { Track(this); }
  void OnDestroy() override { Release(this); }
};
