// The real match scene driven through SDL events, as a player's fingers, mouse, keys
// and pad would drive it.
#include <algorithm>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/PlayerInput.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Overlays.h"
#include "engine/ui/Widgets.h"
#include "game/ball/FootBallScript.h"
#include "engine/core/Random.h"
#include "game/bot/InputBot.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/model/Match.h"
#include "game/model/MatchLayout.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/MatchFeedback.h"
#include "engine/ui/MiniMap.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TestSupport.h"

namespace {
using sdl_events::Key;
using sdl_events::Finger;
using sdl_events::Mouse;
using sdl_events::Pad;

class MatchInput : public SdlEventTest {
 protected:

  void SetUp() override {
    SdlEventTest::SetUp();
    scenes::RegisterAll();
    Scenes::LoadNow(scenes::kMenu);
    Frames(1);
    Scenes::LoadNow(scenes::kMatch);
    Frames(1);
    Node* n = Node::Find("ControlManager");
    ASSERT_NE(n, nullptr);
    cm = n->GetComponent<ControlManager>();
    stick = FloatingJoystick::Current();
    ASSERT_NE(stick, nullptr);
  }

  static void Tap(SDL_Scancode sc) {
    Key(sc, true);
    Frames(1);
    Key(sc, false);
    Frames(1);
  }
  static bool Shown(Node* n) { return n && n->ActiveInHierarchy(); }
  // Centre of a widget in normalised screen coordinates (for finger events).
  static Vec2 Where(Node* n) {
    UiRect r;
    EXPECT_TRUE(ui::RectOf(n, {1920.0f, 1080.0f}, r));
    return r.Center() / Vec2(1920.0f, 1080.0f);
  }
  // Skips the opening with Enter, then waits for the pass button of the kick-off.
  void ToKickOff() {
    Tap(SDL_SCANCODE_RETURN);
    Seconds(3.0);
    for (int i = 0; i < 600 && !Shown(cm->passbutton_obj); ++i) Frames(1);
    ASSERT_TRUE(Shown(cm->passbutton_obj));
    for (int i = 0; i < 600 && !(cm->currPlayer || AnyTeamAHolds()); ++i) Frames(1);
  }
  bool AnyTeamAHolds() const {
    for (int i = 0; i < 11; ++i)
      if (Node* n = Node::Find("TeamA_" + std::to_string(i)))
        if (auto* p = n->GetComponent<PlayerScript>(); p && p->ballOwner) return true;
    return false;
  }

  // Plays the kick-off pass with J, then rolls the ball over the user's own goal line
  // between the posts: the computer scores.
  void Concede() {
    Key(SDL_SCANCODE_J, true);
    Frames(5);
    Key(SDL_SCANCODE_J, false);
    for (int i = 0; i < 200 && !cm->firstpass; ++i) Frames(1);
    ASSERT_TRUE(cm->firstpass);
    GameBasicInfo* hub = GameBasicInfo::Instance();
    Node* ball = Node::Find("Ball");
    ASSERT_TRUE(hub && ball);
    const int before = hub->TeamBGoalCount;
    const float sz = hub->Team1Side == 0 ? 1.0f : -1.0f;
    for (int i = 0; i < 600 && hub->TeamBGoalCount == before; ++i) {
      // A roll from 2 in front of the line, tried again every second until it goes in; the
      // ball is taken off whoever holds it.
      FootBallScript* fb = ball->GetComponent<FootBallScript>();
      if (i % 50 == 0 && !fb->active) {
        if (ball->Parent()) {
          ball->SetParent(nullptr);
          fb->ReadyToPlay();
        }
        ball->SetPosition({0.0f, 2.0f, sz * (layout::kGoalLineZ - 2.0f)});
        ball->GetComponent<RigidBody>()->SetVelocity({0.0f, 0.0f, sz * 25.0f});
      }
      Frames(1);
    }
    ASSERT_EQ(hub->TeamBGoalCount, before + 1);
  }

  ControlManager* cm = nullptr;
  FloatingJoystick* stick = nullptr;
};

// Players skip the goal's replay and press pass the moment its button appears, or hammer
// keys all through the restart (during the replay too): the kick-off is always taken.
// A skip used to make the ball live before the reset had put it on the spot, or inside the
// taker's reach while he might not take it yet, and nothing moved it again.
TEST_F(MatchInput, KickOffAfterConcedingTakesKeysAtAnyMoment) {
  struct Case {
    const char* name;
    double enterAfter;                     // seconds after the goal when Enter skips the replay (< 0: never)
    std::vector<SDL_Scancode> mash;        // pressed in turn every few frames from the goal on
  };
  const std::vector<SDL_Scancode> all = {SDL_SCANCODE_J,     SDL_SCANCODE_RETURN, SDL_SCANCODE_Q,
                                         SDL_SCANCODE_E,     SDL_SCANCODE_T,      SDL_SCANCODE_SPACE,
                                         SDL_SCANCODE_LEFT,  SDL_SCANCODE_UP,     SDL_SCANCODE_LSHIFT};
  const Case cases[] = {
      {"skip at once, J when the button shows", 0.0, {}},
      {"skip after 1 s, J when the button shows", 1.0, {}},
      {"skip late, J when the button shows", 4.0, {}},
      {"no skip, J when the button shows", -1.0, {}},
      {"skip at once and J all along", 0.0, {SDL_SCANCODE_J}},
      {"Enter and J all along", 0.5, {SDL_SCANCODE_J, SDL_SCANCODE_RETURN}},
      {"every key all along, no skip", -1.0, all},
      {"every key all along, skip at once", 0.0, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenes::LoadNow(scenes::kMatch);
    Frames(1);
    cm = Node::Find("ControlManager")->GetComponent<ControlManager>();
    ToKickOff();
    Concede();
    bool skipped = c.enterAfter < 0.0;
    const double goalAt = Time::Now();
    size_t next = 0;
    for (int frame = 0; Time::Now() - goalAt < 40.0 && !cm->firstpass; ++frame) {
      const double t = Time::Now() - goalAt;
      if (!skipped && t >= c.enterAfter && Shown(cm->cinemaView)) {
        Tap(SDL_SCANCODE_RETURN);
        skipped = true;
      } else if (!c.mash.empty() && t < 12.0 && frame % 5 == 0) {
        Tap(c.mash[next++ % c.mash.size()]);
      } else if (Shown(cm->passbutton_obj)) {
        Tap(SDL_SCANCODE_J);  // as a player does once the button is there
      } else {
        Frames(1);
      }
    }
    Node* ball = Node::Find("Ball");
    EXPECT_TRUE(cm->firstpass) << "the kick-off was never taken: ball held by "
                               << (ball->Parent() ? ball->Parent()->Root()->name : std::string("nobody")) << " at "
                               << ball->Position().x << ", " << ball->Position().z << ", kinematic "
                               << ball->GetComponent<RigidBody>()->IsKinematic() << ", collider "
                               << ball->GetComponent<SphereCollider>()->IsEnabled() << "; current footballer "
                               << (cm->currPlayer ? cm->currPlayer->GetNode()->name : std::string("none"))
                               << ", pass button " << (Shown(cm->passbutton_obj) ? "shown" : "hidden");
  }
}

// Keys hammered at random through restarts and open play (held for a moment or tapped, Enter
// and J during replays, panels and throw-ins alike), then the bot plays on: the match must
// still reach its result page, never left waiting for an input it no longer takes.
TEST_F(MatchInput, RandomKeysNeverLeaveTheMatchWaiting) {
  const SDL_Scancode keys[] = {SDL_SCANCODE_J,    SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE, SDL_SCANCODE_Q,
                               SDL_SCANCODE_E,    SDL_SCANCODE_T,      SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LEFT,
                               SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP,    SDL_SCANCODE_DOWN};
  for (const unsigned seed : {3u, 8u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Random::Seed(seed);
    Scenes::LoadNow(scenes::kMatch);
    Frames(1);
    cm = Node::Find("ControlManager")->GetComponent<ControlManager>();
    unsigned state = seed * 2654435761u;
    auto next = [&state](unsigned n) {
      state = state * 1664525u + 1013904223u;
      return (state >> 8) % n;
    };
    // Two minutes of game time of a restless player; the clock is moved on to half time
    // on the way, so the half-time restart is hammered too.
    // Once the result page is up the keys would press its buttons (home, restart): that is
    // the end this test waits for.
    auto over = [&] { return cm->fulltimedone && cm->ResultPAge && cm->ResultPAge->ActiveInHierarchy(); };
    for (int frame = 0; frame < 6000 && !over(); ++frame) {
      if (frame == 3000) cm->MatchTime = std::max(cm->MatchTime, 2680.0f);
      if (next(4) == 0) {
        const SDL_Scancode k = keys[next(sizeof keys / sizeof keys[0])];
        Key(k, true);
        Frames(1 + static_cast<int>(next(20)));
        Key(k, false);
      }
      Frames(1);
    }
    // A calm player takes over.
    Node::Create("Spectator")->AddComponent<InputBot>();
    bool done = false;
    for (int i = 0; i < 60000 && !done; ++i) {
      Frames(1);
      done = over();
    }
    EXPECT_TRUE(done) << "stuck at clock " << cm->MatchTime << ", firstpass " << cm->firstpass << ", clock running "
                      << cm->updateTime;
  }
}

TEST_F(MatchInput, AltEnterTogglesFullScreenWithoutPassing) {
  ToKickOff();
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_RETURN;
  e.key.keysym.mod = KMOD_LALT;
  e.key.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  Frames(1);
  EXPECT_FALSE(PlayerInput::Get().HeldByKey(cm->passbutton_obj)) << "Alt+Enter pressed the pass button";
  Key(SDL_SCANCODE_RETURN, false);
  Frames(1);
  // Enter alone still passes.
  Key(SDL_SCANCODE_RETURN, true);
  Frames(1);
  EXPECT_TRUE(PlayerInput::Get().HeldByKey(cm->passbutton_obj));
  Key(SDL_SCANCODE_RETURN, false);
  Frames(1);
}

TEST_F(MatchInput, KeysPressOnlyButtonsOnShowAndPanelsTakeThemOver) {
  // At the opening every in-match button is hidden: Q (switch), E, T do nothing.
  ASSERT_FALSE(Shown(cm->SelectButton_obj));
  Key(SDL_SCANCODE_E, true);
  Frames(1);
  EXPECT_FALSE(PlayerInput::Get().HeldByKey(cm->chaseButton_Obj));
  Key(SDL_SCANCODE_E, false);
  Frames(1);

  // Escape pauses through the pause button; the panel now covers the pitch.
  Tap(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(Shown(cm->pausePanelObj));
  EXPECT_EQ(Time::Scale(), 0.0f);
  // Space under the panel is the resume button, not a shot.
  Tap(SDL_SCANCODE_SPACE);
  EXPECT_FALSE(Shown(cm->pausePanelObj));
  EXPECT_EQ(Time::Scale(), 1.0f);
  // The key that paused resumes as well, and pauses again after.
  for (SDL_Scancode sc : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_P}) {
    Tap(sc);
    ASSERT_TRUE(Shown(cm->pausePanelObj)) << SDL_GetScancodeName(sc);
    Tap(sc);
    EXPECT_FALSE(Shown(cm->pausePanelObj)) << SDL_GetScancodeName(sc);
    EXPECT_EQ(Time::Scale(), 1.0f);
  }

  // Losing the window's focus pauses too.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  Frames(1);
  EXPECT_TRUE(Shown(cm->pausePanelObj));
  EXPECT_EQ(Time::Scale(), 0.0f);
  // A finger on the resume button resumes, with the pitch behind the panel untouched.
  const Vec2 resume = Where(Node::Find("ResumeButton"));
  Finger(SDL_FINGERDOWN, 3, resume.x, resume.y);
  Frames(1);
  Finger(SDL_FINGERUP, 3, resume.x, resume.y);
  Frames(1);
  EXPECT_FALSE(Shown(cm->pausePanelObj));
  EXPECT_FALSE(stick->held);
  // Paused by the window going away (no key showed the focus), Enter resumes at once.
  SDL_PushEvent(&e);
  Frames(1);
  ASSERT_TRUE(Shown(cm->pausePanelObj));
  Tap(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(Shown(cm->pausePanelObj)) << "Enter resumes";
}

TEST_F(MatchInput, SprintKeyHeldBeforeItsButtonShowsSprintsOnceItDoes) {
  ToKickOff();
  // A person holds Shift and the arrow through the kick-off, before anyone is theirs to run.
  ASSERT_FALSE(Shown(cm->Sprintbutton_obj));
  Key(SDL_SCANCODE_LSHIFT, true);
  Key(SDL_SCANCODE_J, true);
  Frames(5);
  Key(SDL_SCANCODE_J, false);
  for (int i = 0; i < 200 && !cm->firstpass; ++i) Frames(1);
  ASSERT_TRUE(cm->firstpass);
  for (int i = 0; i < 300 && !(cm->currPlayer && Shown(cm->Sprintbutton_obj)); ++i) Frames(1);
  ASSERT_NE(cm->currPlayer, nullptr);
  ASSERT_TRUE(Shown(cm->Sprintbutton_obj));
  Frames(2);
  EXPECT_TRUE(cm->currPlayer->sprinting) << "Shift was held down but the footballer does not sprint";
  EXPECT_TRUE(PlayerInput::Get().HeldByKey(cm->Sprintbutton_obj));
  Key(SDL_SCANCODE_LSHIFT, false);
  Frames(2);  // the release reaches the named input a frame after the key
  EXPECT_FALSE(cm->currPlayer->sprinting);
}

TEST_F(MatchInput, KickOffPassByKeyThenStickAndButtonsTogether) {
  ToKickOff();
  ASSERT_FALSE(cm->firstpass);
  // Only the pass button is on show: J plays the kick-off pass through it.
  Key(SDL_SCANCODE_J, true);
  Frames(5);
  Key(SDL_SCANCODE_J, false);
  for (int i = 0; i < 200 && !cm->firstpass; ++i) Frames(1);
  ASSERT_TRUE(cm->firstpass) << "the pass did not leave";
  for (int i = 0; i < 200 && !cm->currPlayer; ++i) Frames(1);
  ASSERT_NE(cm->currPlayer, nullptr);

  // A finger goes down on the left half and drags right and up: the stick follows.
  Finger(SDL_FINGERDOWN, 7, 0.20f, 0.60f);
  Frames(1);
  EXPECT_TRUE(stick->held);
  Finger(SDL_FINGERMOTION, 7, 0.20f + 100.0f / 1920.0f, 0.60f - 60.0f / 1080.0f);
  Frames(2);
  EXPECT_NEAR(stick->Horizontal(), 100.0f / 120.0f, 0.02f);
  EXPECT_NEAR(stick->Vertical(), 60.0f / 120.0f, 0.02f);
  EXPECT_NEAR(cm->horizontal, stick->Horizontal(), 1e-6f);
  // A second finger presses sprint, if offered, while the first one steers.
  if (Shown(cm->Sprintbutton_obj)) {
    const Vec2 s = Where(cm->Sprintbutton_obj);
    Finger(SDL_FINGERDOWN, 8, s.x, s.y);
    Frames(1);
    EXPECT_TRUE(cm->Sprintbutton_obj->GetComponent<Button>()->IsPressed());
    EXPECT_NEAR(stick->Horizontal(), 100.0f / 120.0f, 0.02f);
    Finger(SDL_FINGERUP, 8, s.x, s.y);
    Frames(1);
    EXPECT_FALSE(cm->Sprintbutton_obj->GetComponent<Button>()->IsPressed());
  }
  // Far beyond the radius the values stay on the unit circle.
  Finger(SDL_FINGERMOTION, 7, 0.20f + 900.0f / 1920.0f, 0.60f);
  Frames(1);
  EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-4f);
  Finger(SDL_FINGERUP, 7, 0.5f, 0.6f);
  Frames(1);
  EXPECT_FALSE(stick->held);
  EXPECT_EQ(stick->Horizontal(), 0.0f);

  // Keys steer the same stick, and the current footballer runs.
  PlayerScript* me = cm->currPlayer;
  const Vec3 before = me->GetNode()->Position();
  Key(SDL_SCANCODE_D, true);
  Frames(1);
  EXPECT_EQ(stick->Horizontal(), 1.0f);
  Key(SDL_SCANCODE_W, true);
  Frames(1);
  EXPECT_NEAR(stick->Horizontal(), std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(stick->Vertical(), std::sqrt(0.5f), 1e-4f);
  Seconds(0.6);
  if (cm->currPlayer == me) {
    EXPECT_GT(glm::length(me->GetNode()->Position() - before), 1.0f);
  }
  Key(SDL_SCANCODE_D, false);
  Key(SDL_SCANCODE_W, false);
  Frames(1);
  EXPECT_EQ(stick->Horizontal(), 0.0f);
  EXPECT_EQ(stick->Vertical(), 0.0f);

  // The pad's left stick, with its dead zone.
  Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 3000);
  Frames(1);
  EXPECT_EQ(stick->Horizontal(), 0.0f);
  Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, -32767);
  Frames(1);
  EXPECT_NEAR(stick->Horizontal(), -1.0f, 1e-4f);
  Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 0);
  Frames(1);
  EXPECT_EQ(stick->Horizontal(), 0.0f);
}

TEST_F(MatchInput, PadStartAndMouseClickPauseAndResume) {
  Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);
  Frames(1);
  Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START);
  Frames(1);
  ASSERT_TRUE(Shown(cm->pausePanelObj));
  // A mouse click that goes up off the button does not resume.
  const Vec2 r = Where(Node::Find("ResumeButton")) * Vec2(1920.0f, 1080.0f);
  Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(r.x), static_cast<int>(r.y));
  Frames(1);
  Mouse(SDL_MOUSEBUTTONUP, 5, 5);
  Frames(1);
  EXPECT_TRUE(Shown(cm->pausePanelObj));
  Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(r.x), static_cast<int>(r.y));
  Frames(1);
  Mouse(SDL_MOUSEBUTTONUP, static_cast<int>(r.x), static_cast<int>(r.y));
  Frames(1);
  EXPECT_FALSE(Shown(cm->pausePanelObj));
  // The mouse on the left half is a stick too, but not while the panel was up.
  Mouse(SDL_MOUSEBUTTONDOWN, 300, 700);
  Frames(1);
  EXPECT_TRUE(stick->held);
  Mouse(SDL_MOUSEMOTION, 300, 820);
  Frames(1);
  EXPECT_NEAR(stick->Vertical(), -1.0f, 1e-4f);
  Mouse(SDL_MOUSEBUTTONUP, 300, 820);
  Frames(1);
  EXPECT_FALSE(stick->held);
  // F3 and H toggle the overlays.
  Tap(SDL_SCANCODE_F3);
  Tap(SDL_SCANCODE_H);
  EXPECT_TRUE(ui::Overlays::showFrameRate);
  EXPECT_TRUE(ui::Overlays::showHelp);
  EXPECT_GT(ui::Overlays::helpLines.size(), 5u);
  const auto& help = ui::Overlays::helpLines;
  EXPECT_TRUE(std::any_of(help.begin(), help.end(), [](const std::string& l) {
    return l.find("F11") != std::string::npos && l.find("Alt+Enter") != std::string::npos;
  })) << "the help names the full-screen keys";
}

TEST_F(MatchInput, TouchButtonsFadeWhileKeysOrAPadPlayAndReturnAtATouch) {
  ToKickOff();
  auto* feedback = Node::Find("MatchFeedback")->GetComponent<MatchFeedback>();
  Image* pass = cm->passbutton_obj->GetComponent<Image>();
  struct Case {
    const char* device;
    std::function<void()> press;
  };
  const Case cases[] = {
      {"keys", [] { Key(SDL_SCANCODE_RIGHT, true); }},
      {"pad", [] { Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 30000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    // A finger on the pitch: the buttons are fully there.
    Finger(SDL_FINGERDOWN, 4, 0.3f, 0.5f);
    Frames(1);
    Finger(SDL_FINGERUP, 4, 0.3f, 0.5f);
    Frames(1);
    EXPECT_EQ(pass->color.a, 1.0f);
    c.press();
    Frames(1);
    EXPECT_LT(pass->color.a, 1.0f) << "starts to fade at the first press";
    Seconds(1.0);
    EXPECT_LT(pass->color.a, 0.2f);
    EXPECT_EQ(pass->color.a, feedback->TouchAlpha());
    EXPECT_TRUE(Shown(cm->passbutton_obj)) << "faded, still on show: the key still presses it";
    Key(SDL_SCANCODE_RIGHT, false);
    Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 0);
    Frames(1);
    // A click brings them back at once.
    Mouse(SDL_MOUSEBUTTONDOWN, 400, 500);
    Frames(1);
    Mouse(SDL_MOUSEBUTTONUP, 400, 500);
    Frames(1);
    EXPECT_EQ(pass->color.a, 1.0f);
  }
}

TEST_F(MatchInput, TheKickOffPromptNamesTheControlOfTheDeviceInUse) {
  ToKickOff();
  auto* feedback = Node::Find("MatchFeedback")->GetComponent<MatchFeedback>();
  Node* prompt = Node::Find("RestartPrompt");
  auto* text = Node::Find("RestartPromptText")->GetComponent<Text>();
  ASSERT_TRUE(cm->currPlayer && cm->currPlayer->ballOwner) << "team 1 kicks off first";
  Frames(1);
  EXPECT_EQ(feedback->Waiting(), MatchFeedback::Restart::KickOff);
  EXPECT_TRUE(Shown(prompt));
  EXPECT_EQ(text->text, "hold J to pass the kick-off") << "the opening was skipped with Enter";
  Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSTICK);
  Frames(1);
  Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_LEFTSTICK);
  Frames(1);
  EXPECT_EQ(text->text, "hold X to pass the kick-off");
  // The prompt sits over the taker, on the screen.
  UiRect r;
  ASSERT_TRUE(ui::RectOf(prompt, {1920.0f, 1080.0f}, r));
  Vec2 head;
  ASSERT_TRUE(MatchFeedback::CanvasPoint(Node::Find("Main Camera"), cm->currPlayer->GetNode()->Position(),
                                         {1920.0f, 1080.0f}, head));
  EXPECT_GE(r.x, 0.0f);
  EXPECT_LE(r.x + r.w, 1920.0f);
  EXPECT_LT(r.y + r.h, head.y) << "above the footballer";
  EXPECT_NEAR(r.Center().x, std::clamp(head.x, r.w * 0.5f, 1920.0f - r.w * 0.5f), 30.0f);
  // The pass goes: no more waiting.
  Key(SDL_SCANCODE_J, true);
  Frames(5);
  Key(SDL_SCANCODE_J, false);
  for (int i = 0; i < 200 && !cm->firstpass; ++i) Frames(1);
  ASSERT_TRUE(cm->firstpass);
  Frames(2);
  EXPECT_EQ(feedback->Waiting(), MatchFeedback::Restart::None);
  EXPECT_FALSE(Shown(prompt));
}

TEST_F(MatchInput, TheRadarTurnsTheWayTheCameraLooksInBothHalves) {
  ToKickOff();
  auto* radar = Node::Find("Radar")->GetComponent<MiniMap>();
  Node* camera = Node::Find("Main Camera");
  GameBasicInfo* hub = GameBasicInfo::Instance();
  ASSERT_TRUE(radar && camera && hub);
  const Vec2 canvas{1920.0f, 1080.0f};
  for (int side : {0, 1}) {
    SCOPED_TRACE("team 1 on side " + std::to_string(side));
    hub->Team1Side = side;
    hub->Team2Side = 1 - side;
    Frames(2);
    // The goal team 1 attacks: the side-0 team defends the +z goal.
    const Vec3 attacked = side == 0 ? hub->goalpostB->Position() : hub->goalpostA->Position();
    const Vec3 defended = side == 0 ? hub->goalpostA->Position() : hub->goalpostB->Position();
    Vec2 onScreenA, onScreenD;
    ASSERT_TRUE(MatchFeedback::CanvasPoint(camera, attacked, canvas, onScreenA));
    ASSERT_TRUE(MatchFeedback::CanvasPoint(camera, defended, canvas, onScreenD));
    const Vec2 onMapA = radar->MapPoint(attacked), onMapD = radar->MapPoint(defended);
    EXPECT_EQ(onScreenA.x > onScreenD.x, onMapA.x > onMapD.x) << "attacking to the same side as on the screen";
    EXPECT_GT(std::abs(onMapA.x - onMapD.x), 0.8f) << "the goals at the map's ends";
    // The far touchline is at the top of both.
    const Vec3 nearLine{-70.0f, 0.0f, 0.0f}, farLine{70.0f, 0.0f, 0.0f};
    Vec2 sNear, sFar;
    ASSERT_TRUE(MatchFeedback::CanvasPoint(camera, nearLine, canvas, sNear));
    ASSERT_TRUE(MatchFeedback::CanvasPoint(camera, farLine, canvas, sFar));
    EXPECT_LT(sFar.y, sNear.y);
    EXPECT_LT(radar->MapPoint(farLine).y, radar->MapPoint(nearLine).y);
  }
  // The ring of the current footballer is left out while there is none (its node then waits at
  // the centre spot, where a ring would point at nobody).
  auto ring = std::find_if(radar->markers.begin(), radar->markers.end(),
                           [](const MiniMap::Marker& m) { return m.nodeName == "CurrentPlayerIndicator"; });
  ASSERT_NE(ring, radar->markers.end());
  ASSERT_TRUE(ring->shown);
  ASSERT_NE(cm->currPlayer, nullptr);
  EXPECT_TRUE(ring->shown());
  cm->currPlayer = nullptr;
  Frames(1);
  EXPECT_EQ(cm->currplayerIndi->Position(), Vec3(0.0f));
  EXPECT_FALSE(ring->shown());
}

TEST_F(MatchInput, ZDrawsTheMatchCloserAndBack) {
  ToKickOff();
  Node* camera = Node::Find("Main Camera");
  const Vec3 far{40.0f, 0.0f, 60.0f};
  Vec2 wide, close;
  ASSERT_TRUE(MatchFeedback::CanvasPoint(camera, far, {1920.0f, 1080.0f}, wide));
  Tap(SDL_SCANCODE_Z);
  EXPECT_TRUE(ui::Overlays::closeView);
  ASSERT_TRUE(MatchFeedback::CanvasPoint(camera, far, {1920.0f, 1080.0f}, close));
  // A narrower lens: what is off the centre moves farther out.
  EXPECT_GT(glm::length(close - Vec2(960.0f, 540.0f)), 1.2f * glm::length(wide - Vec2(960.0f, 540.0f)));
  Tap(SDL_SCANCODE_Z);
  EXPECT_FALSE(ui::Overlays::closeView);
}
}  // namespace
