#pragma once
// Plays the user's side the way a person would: it looks at the pitch and the display
// (the ball, the footballers, the current-footballer marker, which buttons and panels are
// shown) and answers only through the joystick and the buttons.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

class Button;
class ControlManager;
class FloatingJoystick;

class InputBot : public Component {
 public:
  // Press the cinematic view's skip button instead of waiting for the game to skip.
  bool pressSkip = false;
  // Off: the advertisement card and the half-time panel are left to the player's keys.
  bool panels = true;
  // Seconds between looks at the pitch, each within 20 % of it (0: every frame).
  float reactionSeconds = 0.0f;
  // The bot's own draws (hold times, the odd pass), apart from the game's stream: a
  // replay of its presses without the bot must leave the game's draws as they were.
  void Seed(uint64_t seed) { random_.Seed(seed ^ 0xB0B5EED5B0B5EED5ull); }

  void OnStart() override;
  void OnUpdate() override;

  int Presses() const { return presses_; }

 private:
  struct Hold {
    Button* button = nullptr;
    std::string named;  // or a named input
    double releaseAt = 0.0;
  };
  bool Visible(Node* n) const;
  Button* ButtonOn(Node* n) const;
  bool Tap(Node* buttonNode, float holdSeconds);
  bool TapNamed(const std::string& name, float holdSeconds);
  void Steer(const Vec3& worldDir);
  void ReleaseStick();
  Node* Current() const;
  Vec3 AttackGoal() const;
  Node* OpponentNear(const Vec3& at, float radius) const;
  Node* MateAhead(Node* me, float range) const;
  void Think(Node* me);

  ControlManager* cm_ = nullptr;
  FloatingJoystick* stick_ = nullptr;
  Node* ball_ = nullptr;
  Node* camera_ = nullptr;
  Node* keeperA_ = nullptr;
  std::array<Node*, 11> mates_{}, opponents_{};
  Hold hold_;
  double nextDecision_ = 0.0;
  double cinemaSince_ = -1.0;
  double panelSince_ = -1.0;
  double restartSince_ = -1.0;
  double nextLook_ = 0.0;
  // Just after our kick-off pass the receiver looks up for a closing opponent, as a person does.
  bool kickOffTaken_ = false;
  double ownKickOffUntil_ = 0.0;
  bool sprintHeld_ = false;
  Vec3 lastSteer_{0.0f};  // the way the stick was last pushed, on the pitch
  bool chaseHeld_ = false;
  int presses_ = 0;
  RandomStream random_;
};
