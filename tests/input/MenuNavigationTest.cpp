// The real menu scene driven through SDL events: a focus that keys and the pad move
// between the buttons on show, Enter and pad A to press, Escape and pad B to go back,
// Left and Right to step a team, the mouse hovering and clicking, a finger tapping.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/Sound.h"
#include "engine/core/Node.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/input/PlayerInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "game/frontend/UIManager.h"
#include "game/match/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/services/ServiceSettings.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TestSupport.h"

namespace {
class MenuInput : public SdlEventTest {
 protected:

  void SetUp() override {
    SdlEventTest::SetUp();
    PlayerInput::Get().Reset();
    PlayerInput::Get().SetScreenSize(1920.0f, 1080.0f);
    PlayerInput::Get().SetPumpEvents(true);
    service_settings::SetAdsOffForRun(true);  // no advertisement notice over the panels
    scenes::RegisterAll();
  }
  void Open(bool firstRun = false) {
    Prefs::SetInt("FTL", firstRun ? 0 : 1);
    Scenes::LoadNow(scenes::kMenu);
    Frames(1);
    ui = Node::Find("UIManager")->GetComponent<UIManager>();
  }
  void TearDown() override {
    SdlEventTest::TearDown();
    Scenes::ClearRegistry();
    service_settings::SetAdsOffForRun(false);
  }

  // Each event goes through SDL's queue and is read at the next frame's input time.
  static void Push(SDL_Event e) {
    SDL_PushEvent(&e);
    Frames(1);
  }
  static void Key(SDL_Scancode sc) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = sc;
    Push(e);
    e.type = SDL_KEYUP;
    Push(e);
  }
  static void Pad(SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 0;
    e.cbutton.button = static_cast<Uint8>(b);
    Push(e);
    e.type = SDL_CONTROLLERBUTTONUP;
    Push(e);
  }
  static void Stick(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 0;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    Push(e);
  }
  static void MouseTo(Vec2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(at.x);
    e.motion.y = static_cast<Sint32>(at.y);
    Push(e);
  }
  static void Click(Vec2 at) {
    MouseTo(at);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    Push(e);
    e.type = SDL_MOUSEBUTTONUP;
    Push(e);
  }
  static void Tap(Vec2 at) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = at.x / 1920.0f;
    e.tfinger.y = at.y / 1080.0f;
    Push(e);
    e.type = SDL_FINGERUP;
    Push(e);
  }
  static Vec2 CentreOf(const std::string& name) {
    UiRect r;
    Node* n = Node::Find(name);
    EXPECT_NE(n, nullptr) << name;
    EXPECT_TRUE(n && ui::RectOf(n, {1920.0f, 1080.0f}, r)) << name;
    return r.Center();
  }
  static std::string Focus() {
    Node* f = PlayerInput::Get().Focused();
    return f ? f->name : "";
  }
  static bool Shown(const Node* n) { return n && n->ActiveInHierarchy(); }
  UIManager* ui = nullptr;
};

TEST_F(MenuInput, KeysMoveAFocusThatPressesAndGoesBack) {
  Open();
  EXPECT_EQ(Focus(), "") << "no focus before a key asks for it";
  Key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Focus(), "PlayButton") << "the first key shows the focus on the view's first button";
  Key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Focus(), "LeaderboardButton");
  Key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Focus(), "AchievementButton");
  Key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Focus(), "LanguageButton") << "the nearest button below";
  Key(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(Focus(), "QuitButton");
  Key(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(Focus(), "QuitButton") << "nothing further right: the focus stays";
  for (const char* along : {"LanguageButton", "SoundButton", "GraphicButton", "GraphicButton"}) {
    Key(SDL_SCANCODE_LEFT);
    EXPECT_EQ(Focus(), along);
  }
  Key(SDL_SCANCODE_UP);
  Key(SDL_SCANCODE_UP);
  Key(SDL_SCANCODE_UP);
  EXPECT_EQ(Focus(), "PlayButton");

  // Enter presses: the selection panel comes up and the focus moves into it.
  Key(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(Shown(ui->teamsformPanel));
  EXPECT_EQ(Focus(), "TeamAPicker") << "never a hidden button";
  // Left and Right move along the row of both teams; Enter on an arrow or a badge steps.
  Key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(ui->TeamACountValue(), 1);
  Key(SDL_SCANCODE_LEFT);
  EXPECT_EQ(Focus(), "TeamAPrevious");
  Key(SDL_SCANCODE_RETURN);
  Key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(ui->TeamACountValue(), 10);
  for (const char* along : {"TeamAPicker", "TeamANext", "TeamBPrevious", "TeamBPicker", "TeamBNext"}) {
    Key(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(Focus(), along);
  }
  Key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(ui->TeamBCountValue(), 7);
  EXPECT_EQ(ui->TeamACountValue(), 10) << "moving never changed a team";
  // Down to START, and up again to the computer's team.
  Key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Focus(), "StartButton");
  Key(SDL_SCANCODE_UP);
  EXPECT_EQ(Focus(), "TeamBNext") << "the nearest in line above";
  // Escape goes back to the main menu.
  Key(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(Shown(ui->mainMenuPanel));
  EXPECT_FALSE(Shown(ui->teamsformPanel));
  EXPECT_EQ(Focus(), "PlayButton");
}

TEST_F(MenuInput, ThePadDrivesTheFormationViewAndTheLanguagePanel) {
  Open(true);
  ASSERT_TRUE(Shown(ui->lang_panel));
  Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(Focus(), "Language0");
  // The stick flicks the focus once each time it leaves the middle.
  Stick(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  EXPECT_EQ(Focus(), "Language1");
  Stick(SDL_CONTROLLER_AXIS_LEFTY, 31000);
  EXPECT_EQ(Focus(), "Language1") << "held down: one move";
  Stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Stick(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  EXPECT_EQ(Focus(), "Language2");
  Stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Pad(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Prefs::GetInt("Lang"), 2);
  EXPECT_TRUE(Shown(ui->lang_panel)) << "choosing does not close the panel";
  // B closes the panel (as its close button does).
  Pad(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(Shown(ui->lang_panel));
  EXPECT_EQ(Prefs::GetInt("FTL"), 1);
  EXPECT_EQ(Focus(), "PlayButton");

  Pad(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(Shown(ui->teams));
  // Down to the view button, which turns to the formation view.
  for (int i = 0; i < 3 && Focus() != "FormationViewButton"; ++i) Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_EQ(Focus(), "FormationViewButton");
  Pad(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(Shown(ui->squad));
  EXPECT_EQ(Focus(), "Formation442");
  Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(Focus(), "Formation433");
  Pad(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(GameManager::Instance()->Formation, 2);
}

TEST_F(MenuInput, FocusNeverRestsOnAButtonUnderAPanelOrOutOfView) {
  Open();
  Key(SDL_SCANCODE_DOWN);
  ui->languageButton();  // the language panel covers the whole screen
  Frames(1);
  for (SDL_Scancode sc : {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT}) {
    Key(sc);
    const std::string f = Focus();
    EXPECT_TRUE(f.rfind("Language", 0) == 0 || f == "LangCloseButton") << f;
  }
  // On the selection panel the focus never rests on the hidden main menu.
  ui->languangeCLoseButton();
  ui->EnterButton();
  for (int i = 0; i < 8; ++i) {
    Key(i % 3 == 0 ? SDL_SCANCODE_RIGHT : i % 2 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP);
    const std::string f = Focus();
    Node* n = Node::Find(f);
    EXPECT_TRUE(Shown(n) && n->IsChildOf(ui->teamsformPanel)) << f;
  }
}

TEST_F(MenuInput, TheMouseHoversAndClicksAndAFingerTaps) {
  Open();
  MouseTo(CentreOf("LeaderboardButton"));
  EXPECT_EQ(Focus(), "LeaderboardButton");
  EXPECT_TRUE(PlayerInput::Get().FocusVisible());
  MouseTo({1000.0f, 40.0f});
  EXPECT_EQ(Focus(), "") << "off every button nothing is highlighted";
  Click(CentreOf("PlayButton"));
  EXPECT_TRUE(Shown(ui->teamsformPanel));
  Tap(CentreOf("TeamBNext"));
  EXPECT_EQ(ui->TeamBCountValue(), 7);
  Tap(CentreOf("FormationViewButton"));
  EXPECT_TRUE(Shown(ui->squad));
  Tap(CentreOf("Formation325"));
  EXPECT_EQ(GameManager::Instance()->Formation, 1);
  // A tap where the play button was does nothing now it is hidden.
  const Vec2 play{300.0f, 390.0f};
  Tap(play);
  EXPECT_TRUE(Shown(ui->squad));
  Tap(CentreOf("BackButton"));
  EXPECT_TRUE(Shown(ui->mainMenuPanel));
}
}  // namespace
