#include "game/bot/InputBot.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Widgets.h"
#include "game/bot/BotActions.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/model/Match.h"
#include "game/model/MatchLayout.h"
#include "game/players/PlayerScript.h"
#include "game/services/ServiceScreens.h"

namespace {
constexpr float kHaveBall = 3.6f;   // the ball sits this close in front of its carrier
// A person who wants to score carries the ball into the box and shoots from there, once
// facing the corner he picked (or a little sooner with a defender on him). Shooting from 55,
// or 70 under pressure, half his goals came from farther out than 56.
constexpr float kShootFrom = 40.0f;
constexpr float kShootUnderPressureFrom = 45.0f;
constexpr float kBoxDepth = 38.0f;
constexpr float kAimInsidePost = 5.0f;
constexpr float kShootFacing = 25.0f;
constexpr float kShootFacingUnderPressure = 50.0f;
constexpr float kAboutToBeTackled = 10.0f;
// Running from a defender: how hard it turns away from him, and how much of that goes
// sideways (keeping the run going forward) rather than back.
constexpr float kDodgeAway = 2.5f, kDodgeSideways = 1.5f;
constexpr float kChaseFrom = 22.0f;
// An open man has no opponent this near; a pass forward is worth it when it gains this much
// ground toward goal.
constexpr float kOpenMan = 10.0f;
constexpr float kWorthPassing = 15.0f;
constexpr float kTouchlineMargin = layout::kSideLineX - 12.0f;
// Near its own goal and facing it this closely, a person passes no more.
constexpr float kOwnGoalDanger = 80.0f;
constexpr float kOwnGoalCone = 70.0f;
// A short tap's pass reaches a receiver this far away.
constexpr float kSurePassRange = 34.0f;
// A team-mate this far off the way the carrier faces can take a pass.
constexpr float kPassCone = 75.0f;
// After our kick-off pass: for this long the receiver turns away from an opponent who comes
// this close, instead of running into the striker who closes him down.
constexpr double kKickOffLookUpSeconds = 3.0;
constexpr float kKickOffPressure = 35.0f;

Vec3 Flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}

Node* FindFootballer(int team, int id) {
  return Node::Find((team == match::kTeamA ? "TeamA_" : "TeamB_") + std::to_string(id));
}
}  // namespace

void InputBot::OnStart() {
  if (Node* n = Node::Find("ControlManager")) cm_ = n->GetComponent<ControlManager>();
  if (Node* n = Node::Find("Floating Joystick")) stick_ = n->GetComponent<FloatingJoystick>();
  ball_ = Node::Find("Ball");
  camera_ = Node::FindWithTag("MainCamera");
  for (int id = 0; id < match::kPlayersPerTeam; ++id) {
    mates_[static_cast<size_t>(id)] = FindFootballer(match::kTeamA, id);
    opponents_[static_cast<size_t>(id)] = FindFootballer(match::kTeamB, id);
  }
  keeperA_ = mates_[match::kGoalkeeperId];
  if (!cm_ || !stick_ || !ball_) Log::Debug("InputBot: the match has no controls, joystick or ball to play with");
}

bool InputBot::Visible(Node* n) const { return n && n->ActiveInHierarchy(); }

Button* InputBot::ButtonOn(Node* n) const { return n ? n->GetComponentInChildren<Button>() : nullptr; }

bool InputBot::Tap(Node* buttonNode, float holdSeconds) {
  Button* b = ButtonOn(buttonNode);
  if (!b || !Visible(buttonNode)) return false;
  bot_actions::Press(b);
  hold_ = {b, {}, Time::Now() + holdSeconds};
  ++presses_;
  return true;
}

bool InputBot::TapNamed(const std::string& name, float holdSeconds) {
  bot_actions::PressNamed(name);
  hold_ = {nullptr, name, Time::Now() + holdSeconds};
  ++presses_;
  return true;
}

void InputBot::ReleaseStick() {
  bot_actions::ClearStick(stick_);
  lastSteer_ = Vec3(0.0f);
}

void InputBot::Steer(const Vec3& worldDir) {
  if (!stick_) return;
  const Vec3 d = Flat(worldDir);
  if (glm::length(d) < 1e-3f) {
    ReleaseStick();
    return;
  }
  lastSteer_ = d;
  // Up on the stick runs along the camera's heading.
  const float camYaw = camera_ ? camera_->EulerAngles().y : 0.0f;
  const float rel = (math::YawOf(d) - camYaw) * math::kDegToRad;
  bot_actions::Stick(stick_, std::sin(rel), std::cos(rel));
}

Node* InputBot::Current() const {
  if (!cm_ || !cm_->currplayerIndi) return nullptr;
  const Vec3 marker = cm_->currplayerIndi->Position();
  for (int id = 0; id < match::kPlayersPerTeam; ++id) {
    Node* n = mates_[static_cast<size_t>(id)];
    if (n && glm::distance(Flat(n->Position()), Flat(marker)) < 0.5f) return n;
  }
  return nullptr;
}

Vec3 InputBot::AttackGoal() const {
  // We defend the end our goalkeeper stands at.
  const float own = keeperA_ && keeperA_->Position().z < 0.0f ? -1.0f : 1.0f;
  return {0.0f, 0.0f, -own * layout::kGoalLineZ};
}

Node* InputBot::OpponentNear(const Vec3& at, float radius) const {
  for (int id = 0; id < match::kPlayersPerTeam; ++id) {
    Node* n = opponents_[static_cast<size_t>(id)];
    if (n && glm::distance(Flat(n->Position()), Flat(at)) < radius) return n;
  }
  return nullptr;
}

Node* InputBot::MateAhead(Node* me, float range) const {
  for (int id = 0; id < match::kGoalkeeperId; ++id) {
    Node* n = mates_[static_cast<size_t>(id)];
    if (!n || n == me) continue;
    const Vec3 d = Flat(n->Position() - me->Position());
    const float dist = glm::length(d);
    if (dist < 8.0f || dist > range) continue;
    const float a = math::Angle(Flat(me->Forward()), d);
    if (a > 5.0f && a < kPassCone) return n;
  }
  return nullptr;
}

void InputBot::OnUpdate() {
  if (!cm_ || !stick_ || !ball_) return;
  const double now = Time::Now();
  if ((hold_.button || !hold_.named.empty()) && now >= hold_.releaseAt) {
    if (hold_.button) bot_actions::Release(hold_.button);
    if (!hold_.named.empty()) bot_actions::ReleaseNamed(hold_.named);
    hold_ = {};
  }

  // The advertisement card: closed as soon as it lets itself be, as a person would.
  if (ServiceScreens* screens = ServiceScreens::Instance(); panels && screens && screens->CloseAllowed()) screens->CloseCard();

  if (Visible(cm_->HalftimeObj)) {
    ReleaseStick();
    if (!panels) return;
    // A second to read the panel, as a person would, before pressing continue.
    if (panelSince_ < 0.0) panelSince_ = now;
    if (now - panelSince_ >= 1.0 && now >= nextDecision_) {
      if (Node* cont = cm_->HalftimeObj->FindChild("ContinueButton"))
        if (Button* b = cont->GetComponent<Button>()) bot_actions::Click(b);
      nextDecision_ = now + 0.5;
    }
    return;
  }
  panelSince_ = -1.0;
  if (pressSkip && Visible(cm_->cinemaView)) {
    if (cinemaSince_ < 0.0) cinemaSince_ = now;
    if (now - cinemaSince_ > 1.5) {
      if (Node* skip = cm_->cinemaView->FindChild("SkipButton"))
        if (Button* b = skip->GetComponent<Button>()) bot_actions::Click(b);
      cinemaSince_ = -1.0;
    }
  } else {
    cinemaSince_ = -1.0;
  }

  if (cm_->firstpass && !kickOffTaken_) {
    const GameBasicInfo* hub = GameBasicInfo::Instance();
    if (hub && hub->whoseTurn == match::kTeamA) ownKickOffUntil_ = now + kKickOffLookUpSeconds;
  }
  kickOffTaken_ = cm_->firstpass;

  Node* me = Current();
  if (!me) {
    ReleaseStick();
    if (chaseHeld_) {
      if (Button* b = ButtonOn(cm_->chaseButton_Obj)) bot_actions::Release(b);
      chaseHeld_ = false;
    }
    return;
  }
  if (hold_.button || !hold_.named.empty()) return;  // finishing a press
  if (reactionSeconds > 0.0f) {
    if (now < nextLook_) return;  // still doing what it chose at its last look
    nextLook_ = now + reactionSeconds * random_.Range(0.8f, 1.2f);
  }
  Think(me);
}

void InputBot::Think(Node* me) {
  const double now = Time::Now();
  const Vec3 mePos = me->Position();
  const Vec3 ballPos = ball_->Position();
  const Vec3 goal = AttackGoal();
  const float toBall = glm::length(Flat(ballPos - mePos));
  const bool haveBall = toBall < kHaveBall && ballPos.y < 3.0f;
  const bool shootV = Visible(cm_->shootButton_obj), passV = Visible(cm_->passbutton_obj);
  const bool sprintV = Visible(cm_->Sprintbutton_obj), chaseV = Visible(cm_->chaseButton_Obj);
  const bool selectV = Visible(cm_->SelectButton_obj), throwV = Visible(cm_->throwInButton_Obj);

  // A throw-in: turn toward a teammate, then throw (once the ball is in our hands; the
  // button stays on show after the throw).
  if (throwV && glm::length(Flat(ballPos - mePos)) < 1.5f && ballPos.y > 3.0f) {
    if (restartSince_ < 0.0) restartSince_ = now;
    Node* mate = nullptr;
    float best = 1e9f;
    for (int id = 0; id < match::kGoalkeeperId; ++id) {
      Node* n = mates_[static_cast<size_t>(id)];
      if (!n || n == me) continue;
      const float d = glm::distance(n->Position(), mePos);
      if (d < best) best = d, mate = n;
    }
    if (mate) Steer(mate->Position() - mePos);
    if (now - restartSince_ > 0.6) {
      ReleaseStick();
      Tap(cm_->throwInButton_Obj, 0.4f);
      restartSince_ = -1.0;
    }
    return;
  }
  // A corner: only the shot is offered.
  if (shootV && !passV && !sprintV) {
    ReleaseStick();
    Tap(cm_->shootButton_obj, random_.Range(0.3f, 0.7f));
    return;
  }
  // A kick-off or goal-kick pass: only the pass is offered.
  if (passV && !shootV) {
    ReleaseStick();
    // Held as the prompt asks: a longer hold reaches a receiver farther out.
    if (haveBall) Tap(cm_->passbutton_obj, random_.Range(0.8f, 1.2f));
    return;
  }
  restartSince_ = -1.0;

  if (chaseHeld_ && (!chaseV || haveBall || toBall > 30.0f)) {
    if (Button* b = ButtonOn(cm_->chaseButton_Obj)) bot_actions::Release(b);
    chaseHeld_ = false;
  }

  // The keeper with the ball (a goal kick, or one he caught): a person plays it up to a
  // team-mate at once. Run up the pitch instead, the keeper kept the clock stopped for as
  // long as 25 s, as it only runs again with a strike.
  if (haveBall && me == keeperA_ && passV) {
    ReleaseStick();
    Tap(cm_->passbutton_obj, random_.Range(0.8f, 1.2f));
    return;
  }
  if (haveBall) {
    const Vec3 toGoal = goal - mePos;
    // Aim inside the post away from the keeper, as a person picks a corner.
    const Node* keeper = opponents_[match::kGoalkeeperId];
    const float farPost = keeper && keeper->Position().x > 0.0f ? -1.0f : 1.0f;
    const Vec3 target = goal + Vec3(farPost * kAimInsidePost, 0.0f, 0.0f);
    const float toGoalDist = glm::length(Flat(toGoal));
    const bool tackled = OpponentNear(mePos, kAboutToBeTackled) != nullptr;
    const float off = math::Angle(Flat(me->Forward()), Flat(target - mePos));
    // About to lose it a little outside the box: a person shoots rather than lose it.
    if (shootV && tackled && toGoalDist < kShootUnderPressureFrom && off < kShootFacingUnderPressure) {
      Tap(cm_->shootButton_obj, random_.Range(0.15f, 0.45f));
      return;
    }
    if (toGoalDist < kShootFrom && shootV) {
      Steer(target - mePos);
      if (off < kShootFacing) Tap(cm_->shootButton_obj, random_.Range(0.15f, 0.45f));
      return;
    }
    // A person runs straight at goal as the computer's carriers do: running round every
    // defender near the line and passing whenever one came close lost the ball more often
    // than it kept it. Only the kick-off's receiver turns away from the striker who closes
    // him down (passing on then, sideways into the middle, gave the computer one goal in
    // twelve within 12 s of our kick-off).
    Node* pressure = now < ownKickOffUntil_ ? OpponentNear(mePos, kKickOffPressure) : nullptr;
    Node* mate = MateAhead(me, 45.0f);
    // A team-mate ahead with nobody on him and nearer the goal is worth the pass, as a
    // person sees an open man up the pitch.
    const bool openAhead = mate && !OpponentNear(mate->Position(), kOpenMan) &&
                           glm::length(Flat(goal - mate->Position())) + kWorthPassing < glm::length(Flat(toGoal));
    // Never a pass back across the own goal: one that ran past the keeper went in.
    const Vec3 ownGoal = -goal;
    // Facing it, or turning toward it with the stick as last set: he turns on through the press.
    const bool nearOwnGoal = glm::length(Flat(ownGoal - mePos)) < kOwnGoalDanger;
    const bool facingOwnGoal =
        nearOwnGoal && (math::Angle(Flat(me->Forward()), Flat(ownGoal - mePos)) < kOwnGoalCone ||
                        (glm::length(lastSteer_) > 0.0f && math::Angle(lastSteer_, Flat(ownGoal - mePos)) < kOwnGoalCone));
    // Only with a team-mate where the pass will go, and never back to the keeper: with none
    // the ball is struck straight ahead, and a hard pass back ran past the keeper; from a
    // defender turned toward his own goal both were own goals.
    const PlayerScript* mePlayer = me->GetComponent<PlayerScript>();
    const PlayerScript* receiver = mePlayer ? mePlayer->ReceiverSearch(kSurePassRange) : nullptr;
    const bool receiverThere = receiver && receiver->GetNode() != keeperA_;
    if (passV && mate && receiverThere && !facingOwnGoal && (openAhead || random_.Value() < 0.006f)) {
      Tap(cm_->passbutton_obj, random_.Range(0.15f, 0.45f));
      return;
    }
    // Run at goal (toward the box in front of it, not the goal line from out wide); the
    // kick-off's receiver turns away from the striker who closes him down.
    const Vec3 goalDir = glm::normalize(Flat(goal + (mePos.z < goal.z ? -1.0f : 1.0f) * Vec3(0.0f, 0.0f, kBoxDepth) * 0.7f - mePos));
    Vec3 dir = goalDir;
    if (pressure) {
      const Vec3 away = Flat(mePos - pressure->Position());
      if (glm::length(away) > 1e-3f) {
        const Vec3 awayDir = glm::normalize(away);
        const Vec3 side = awayDir - goalDir * glm::dot(awayDir, goalDir);
        // Neither sum can vanish: unit vectors weighted 1 and 2.5, then 1 and 1.5.
        dir = glm::normalize(goalDir + kDodgeAway * awayDir);
        if (glm::length(side) > 1e-3f) dir = glm::normalize(dir + kDodgeSideways * glm::normalize(side));
      }
    }
    // Never off the pitch: near a touchline the run bends back inside.
    if (std::abs(mePos.x) > kTouchlineMargin && dir.x * mePos.x > 0.0f) {
      dir.x = 0.0f;
      if (glm::length(dir) < 1e-3f) dir = goalDir;
      dir = glm::normalize(dir);
    }
    Steer(dir);
    // Sprint whenever carrying: the defenders chase at sprint speed.
    if (sprintV && !sprintHeld_) {
      bot_actions::PressNamed("Fire3");
      sprintHeld_ = true;
    }
    return;
  }

  if (sprintHeld_) {
    bot_actions::ReleaseNamed("Fire3");
    sprintHeld_ = false;
  }
  // Without the ball: go at it, lean on chase when close, switch when a teammate is nearer.
  if (selectV && now >= nextDecision_) {
    for (int id = 0; id < match::kGoalkeeperId; ++id) {
      Node* n = mates_[static_cast<size_t>(id)];
      if (n && n != me && glm::length(Flat(ballPos - n->Position())) + 15.0f < toBall) {
        Tap(cm_->SelectButton_obj, 0.05f);
        nextDecision_ = now + 1.0;
        return;
      }
    }
  }
  if (chaseV && !chaseHeld_ && toBall < kChaseFrom) {
    if (Button* b = ButtonOn(cm_->chaseButton_Obj)) {
      bot_actions::Press(b);
      chaseHeld_ = true;
      ++presses_;
    }
  }
  Steer(ballPos - mePos);
}
