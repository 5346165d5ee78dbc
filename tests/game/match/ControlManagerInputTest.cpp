// The controls: the indicator, the joystick axes, the named and on-screen buttons, the
// choice of the current footballer and the button sets.
#include <string>
#include <vector>

#include "tests/game/match/ControlFixture.h"

namespace {

struct Controls : ControlFixture {
  void SetUp() override {
    ControlFixture::SetUp();
    // Options that aren't named keep their defaults, so a GameManager and all three fonts are
    // present.
    Build({.navAgents = true});
    // One frame lets the new components start before a test calls them.
    Frames(1);
  }
  // Team 1 lined up on the z axis: footballer k at distance d[k] from the ball.
  void LineUp(const std::vector<float>& d) {
    // The ball rests above the origin, so a smaller d[k] means a closer footballer, and the list
    // reads directly as the ranking. At most eleven values fit.
    for (size_t k = 0; k < d.size(); ++k) a[k]->GetNode()->SetPosition({0, 0, d[k]});
  }
  // The ball keeps its local offset when it is hung on the holder; these tests only care whose
  // child it is.
  void GiveBall(PlayerScript* p) { ball->GetNode()->SetParent(p->BallHolder(), false); }
  int InControl() const {
    int n = 0;
    // Adds each flag as 0 or 1. Tests expect 1 after a change of footballer, which shows that the
    // previous one was let go.
    for (PlayerScript* p : a) n += p->inControl;
    return n;
  }
};

TEST_F(Controls, WithoutCurrentFootballerNothingIsForwardedAndTheIndicatorSitsAtTheOrigin) {
  // Moves the indicator away first, so that finding it at the origin proves the controls put it
  // there.
  indicator->SetPosition({5, 5, 5});
  // A footballer holds the ball, so a wrongly forwarded kick or pass would have somebody to act on
  // it.
  GiveBall(a[0]);
  // Press and release fall in separate frames, so both the hold and the release of each named
  // button are tried. The direct calls below do the same for the on-screen buttons.
  for (const char* name : {"Jump", "Pass", "Fire3"}) {
    Input::Press(name);
    Frames(1);
    Input::Release(name);
    Frames(1);
  }
  cm->KickHold();
  cm->kick();
  cm->PassHold();
  cm->Pass();
  cm->SprintHold();
  cm->SprintRelease();
  cm->ThrowInHold();
  cm->ThrowInRelease();
  cm->ChaseHold();
  cm->ChaseRelease();
  cm->SelectcloseOne();
  cm->SelectCLoseOnAuto();
  EXPECT_EQ(cm->currPlayer, nullptr);
  EXPECT_EQ(indicator->Position(), Vec3(0.0f));
  for (PlayerScript* p : a) {
    EXPECT_FALSE(p->prep_kick || p->prep_pass || p->prep_thro_in || p->sprinting || p->chase || p->inControl)
        << p->GetNode()->name;
  }
  EXPECT_FALSE(cm->updateTime) << "no throw-in was released";
}

TEST_F(Controls, JoystickCountsOnlyFromTheFirstPassUntilTheNextReset) {
  // Footballer 10 is closest with 1 but is the goalkeeper, so the choice has to fall on footballer
  // 2 at distance 4.
  LineUp({30, 20, 4, 25, 26, 27, 28, 29, 31, 32, 1});
  stick->SetInput(0.6f, -0.8f);
  // The stick is already pushed during these frames, and the axes still read 0 because no first
  // pass has been made.
  Frames(3);
  EXPECT_EQ(cm->horizontal, 0.0f);
  EXPECT_EQ(cm->vertical, 0.0f);
  hub->UpdateOnFirstPassByPlayer();
  EXPECT_TRUE(cm->firstpass);
  EXPECT_EQ(cm->currPlayer, a[2]) << "team 1's closest to the ball, never the goalkeeper";
  EXPECT_EQ(InControl(), 1);
  EXPECT_TRUE(a[2]->inControl);
  Frames(1);
  EXPECT_FLOAT_EQ(cm->horizontal, 0.6f);
  EXPECT_FLOAT_EQ(cm->vertical, -0.8f);
  EXPECT_EQ(indicator->Position(), a[2]->GetNode()->Position());
  // Clears the axes at once. The stick stays pushed through the next two frames, so the zeros
  // after them show that the first-pass gate is closed again.
  cm->ResetMatch();
  EXPECT_EQ(cm->horizontal, 0.0f);
  Frames(2);
  EXPECT_FALSE(cm->firstpass);
  EXPECT_EQ(cm->horizontal, 0.0f);
  EXPECT_EQ(cm->vertical, 0.0f);
}

TEST_F(Controls, SelectTogglesBetweenClosestAndSecondClosestWhileAutoKeepsTheClosest) {
  // Without the goalkeeper at 1, footballer 3 at 5.2 is closest and footballer 6 at 7.9 second.
  LineUp({30, 20, 26, 5.2f, 25, 27, 7.9f, 28, 29, 31, 1});
  cm->ChangeCurrPlayer(a[3]);
  cm->SelectcloseOne();
  EXPECT_EQ(cm->currPlayer, a[6]) << "the current one is the closest: the second closest";
  // Now footballer 6 is current and not the closest, so the same call returns to footballer 3.
  cm->SelectcloseOne();
  EXPECT_EQ(cm->currPlayer, a[3]);
  EXPECT_EQ(InControl(), 1);
  EXPECT_TRUE(a[3]->inControl);
  // Starts from the second closest, so that the first automatic choice has to change something.
  cm->ChangeCurrPlayer(a[6]);
  cm->SelectCLoseOnAuto();
  EXPECT_EQ(cm->currPlayer, a[3]);
  cm->SelectCLoseOnAuto();
  EXPECT_EQ(cm->currPlayer, a[3]) << "auto keeps the closest even when it is current";
  EXPECT_EQ(InControl(), 1);
}

TEST_F(Controls, ChangeCurrPlayerTakesOnlyTeamOneFootballers) {
  cm->ChangeCurrPlayer(a[2]);
  ASSERT_TRUE(a[2]->inControl);
  // Works as a marker: taking a footballer clears it, so finding it still set shows that the two
  // calls below did nothing to footballer 2.
  a[2]->prep_kick = true;
  cm->ChangeCurrPlayer(b[0]);
  cm->ChangeCurrPlayer(nullptr);
  EXPECT_EQ(cm->currPlayer, a[2]);
  EXPECT_TRUE(a[2]->inControl);
  EXPECT_TRUE(a[2]->prep_kick) << "nobody's control state was reset";
  EXPECT_FALSE(b[0]->inControl);
  // Two calls were refused but the message counts one, because it belongs to the null argument and
  // not to the team 2 footballer.
  EXPECT_EQ(Log::Count("ControlManager: ChangeCurrPlayer was given no footballer: ignored"), 1);
  // Taking the current one again resets and re-takes it, dropping its pending calls.
  a[2]->CallLater("Kick", 0.5f);
  // A kick that was due in half a second has to go with the reset, or it would fire after the
  // footballer was taken anew.
  cm->ChangeCurrPlayer(a[2]);
  EXPECT_FALSE(a[2]->prep_kick);
  EXPECT_TRUE(a[2]->inControl);
  EXPECT_FALSE(a[2]->IsCallPending("Kick"));
}

TEST_F(Controls, NamedButtonsReachTheCurrentFootballerInTheirOrder) {
  cm->ChangeCurrPlayer(a[4]);
  GiveBall(a[4]);
  // Pressed and released within one frame: the hold comes first, so the pass is released.
  Input::Press("Pass");
  // Both events reach the controls in the same frame. Handled the other way round, the release
  // would come before there was a pass to let go, and passrelease would not be set by it.
  Input::Release("Pass");
  Frames(1);
  EXPECT_TRUE(a[4]->prep_pass);
  EXPECT_TRUE(a[4]->passrelease);

  // Pointers to members let one loop check different flags. A kick sets a second flag on release,
  // while a sprint turns its single flag off again, hence the separate expected values.
  struct Case {
    const char* name;
    bool PlayerScript::*afterPress;
    bool PlayerScript::*afterRelease;
    bool pressValue, releaseValue;
  };
  const Case cases[] = {
      {"Jump", &PlayerScript::prep_kick, &PlayerScript::kickrelease, true, true},
      {"Fire3", &PlayerScript::sprinting, &PlayerScript::sprinting, true, false},
  };
  for (const Case& c : cases) {
    Input::Press(c.name);
    Frames(1);
    EXPECT_EQ(a[4]->*c.afterPress, c.pressValue) << c.name;
    Input::Release(c.name);
    Frames(1);
    EXPECT_EQ(a[4]->*c.afterRelease, c.releaseValue) << c.name;
  }
}

TEST_F(Controls, ChaseAndThrowInButtonsDriveTheCurrentFootballer) {
  cm->ChangeCurrPlayer(a[1]);
  ASSERT_NE(a[1]->navAgent, nullptr);
  // The agent and the joystick would both steer the footballer, so only one may be active; chasing
  // hands the movement back to the agent until the button is let go.
  EXPECT_FALSE(a[1]->navAgent->IsEnabled()) << "user control takes the agent away";
  cm->ChaseHold();
  EXPECT_TRUE(a[1]->navAgent->IsEnabled());
  EXPECT_TRUE(a[1]->chase);
  cm->ChaseRelease();
  EXPECT_FALSE(a[1]->navAgent->IsEnabled());
  EXPECT_FALSE(a[1]->chase);

  // A throw is prepared only with the ball in the hands.
  cm->ThrowInHold();
  EXPECT_FALSE(a[1]->prep_thro_in) << "no ball in the hands";
  cm->ThrowInRelease();
  EXPECT_FALSE(cm->updateTime) << "nothing was thrown";
  // The hand, the ball reference and the call to DEactivateBall together put the ball in the
  // hands. After them the same ThrowInHold that did nothing above prepares a throw.
  Node* hand = Node::Create("Hand");
  hand->SetParent(a[1]->GetNode());
  a[1]->myHand = hand;
  a[1]->footballscript = ball;
  ball->DEactivateBall(hand);
  cm->ThrowInHold();
  EXPECT_TRUE(a[1]->prep_thro_in);
  cm->ThrowInRelease();
  EXPECT_TRUE(cm->updateTime) << "the released throw-in restarts the clock";
}

TEST_F(Controls, ButtonSetsForEachSituation) {
  using V = std::vector<bool>;
  struct Case {
    const char* name;
    void (ControlManager::*op)();
    V shown;  // shoot, sprint, pass, select, chase, throw-in
  };
  const Case cases[] = {
      {"AttackModeUI", &ControlManager::AttackModeUI, {true, true, true, true, false, false}},
      {"DefendModeUI", &ControlManager::DefendModeUI, {false, true, false, true, true, false}},
      {"ThrowinMode", &ControlManager::ThrowinMode, {false, false, false, false, false, true}},
      {"CornerMode", &ControlManager::CornerMode, {true, false, false, false, false, false}},
      {"ResetMatch", &ControlManager::ResetMatch, {false, false, false, false, false, false}},
  };
  ControlManager& controls = *cm;
  for (const Case& c : cases) {
    // Turns the previous set around, so a mode that left a button alone would be noticed. After
    // AttackModeUI only chase and throw-in are on, and DefendModeUI must then switch throw-in off
    // and sprint and select on.
    for (Node* n : buttons) n->SetActive(!n->ActiveSelf());  // start from a mixed set
    (controls.*c.op)();
    EXPECT_EQ(ButtonsShown(), c.shown) << c.name;
  }
}

}  // namespace
