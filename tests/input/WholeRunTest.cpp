// The whole game by the keyboard alone, and by the pad alone, with the advertisement card
// on: a first start, the language, the team choice (both teams changed), the formation,
// START, the card, a match to full time (the bot steers; the menus, the card and the
// half-time panel take only keys or pad buttons, sent through SDL), the result page, home,
// the leaderboard, a second match, quit. The clock is moved on to each half's end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/PlayerInput.h"
#include "engine/services/AdService.h"
#include "engine/services/DesktopAdService.h"
#include "engine/services/GameServices.h"
#include "engine/services/LocalGameServices.h"
#include "engine/ui/Text.h"
#include "game/bot/InputBot.h"
#include "game/frontend/UIManager.h"
#include "game/match/ControlManager.h"
#include "game/match/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/services/ServiceScreens.h"
#include "game/services/ServiceSettings.h"
#include "tests/input/MenuDriver.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TestSupport.h"

namespace {
using namespace menu_driver;

class WholeRun : public SdlEventTest, public ::testing::WithParamInterface<Device> {
 protected:
  void SetUp() override {
    SdlEventTest::SetUp();
    PlayerInput::Get().Reset();
    PlayerInput::Get().SetScreenSize(1920.0f, 1080.0f);
    PlayerInput::Get().SetPumpEvents(true);
    services::SetGames(std::make_unique<LocalGameServices>(data_.Path()));
    services::SetAds(std::make_unique<DesktopAdService>(0.0));
    service_settings::SetAdsOffForRun(false);
    scenes::RegisterAll();
    screens = Node::Create("ServiceScreens")->AddComponent<ServiceScreens>();
  }
  void TearDown() override {
    Application::Shutdown();
    services::SetAds(nullptr);
    services::SetGames(nullptr);
    Scenes::ClearRegistry();
    SdlEventTest::TearDown();
  }
  static bool Until(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02) && !done(); ++i) Frames(1);
    return done();
  }
  // Presses the named button, reached with the arrows or the d-pad.
  void PressOn(const std::string& button) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(Reach(d, button)) << "cannot reach " << button << " from " << Focus();
    Press(d);
  }
  // The card comes (when an advertisement is due), may be closed after its wait, and is.
  void CloseCard(const char* where) {
    SCOPED_TRACE(where);
    ASSERT_TRUE(Until([&] { return screens->CardShowing(); }, 4.0)) << "no card " << where;
    ASSERT_TRUE(Until([&] { return screens->CloseAllowed(); }, 4.0));
    PressOn("AdCloseButton");
    EXPECT_FALSE(screens->CardShowing());
  }
  ControlManager* Controls() {
    Node* n = Node::Find("ControlManager");
    return n ? n->GetComponent<ControlManager>() : nullptr;
  }
  // From START to the first whistle: the cinematic view skipped with Enter or pad A.
  ControlManager* KickOff() {
    EXPECT_TRUE(Until([] { return Scenes::ActiveIndex() == scenes::kMatch; }, 1.0));
    ControlManager* cm = Controls();
    if (!cm) return nullptr;
    auto* bot = Node::Create("Spectator")->AddComponent<InputBot>();
    bot->panels = false;  // the card and the half-time panel are the player's
    EXPECT_TRUE(Until([&] { return Shown(cm->cinemaView); }, 2.0));
    Press(d);
    EXPECT_TRUE(Until([&] { return cm->updateTime; }, 40.0)) << "the kick-off was never taken";
    return cm;
  }

  Device d = GetParam();
  TempDir data_;
  ServiceScreens* screens = nullptr;
};

TEST_P(WholeRun, FromTheFirstStartToQuitWithoutAMouse) {
  const int lang = d == Device::Keys ? 1 : 2;
  Prefs::SetInt("FTL", 0);
  Scenes::LoadNow(scenes::kMenu);
  Frames(1);
  UIManager* ui = Node::Find("UIManager")->GetComponent<UIManager>();
  ASSERT_TRUE(Shown(ui->lang_panel)) << "a first start opens the language panel";
  PressOn("Language" + std::to_string(lang));
  EXPECT_EQ(Prefs::GetInt("Lang"), lang);
  Back(d);
  ASSERT_TRUE(Shown(ui->mainMenuPanel));

  PressOn("PlayButton");
  ASSERT_TRUE(Shown(ui->teams));
  CloseCard("after entering the team choice");
  PressOn("TeamANext");
  PressOn("TeamBNext");
  PressOn("TeamBNext");
  EXPECT_EQ(ui->TeamACountValue(), 1);
  EXPECT_EQ(ui->TeamBCountValue(), 8);
  PressOn("FormationViewButton");
  ASSERT_TRUE(Shown(ui->squad));
  PressOn("Formation433");
  EXPECT_EQ(GameManager::Instance()->Formation, 2);
  PressOn("StartButton");

  ControlManager* cm = KickOff();
  ASSERT_NE(cm, nullptr);
  cm->MatchTime = 2695.0f;  // on to half time
  ASSERT_TRUE(Until([&] { return Shown(cm->HalftimeObj); }, 10.0));
  CloseCard("at half time");
  PressOn("ContinueButton");
  ASSERT_TRUE(Until([&] { return cm->updateTime; }, 40.0)) << "the second half never started";
  cm->MatchTime = 5395.0f;  // on to full time
  ASSERT_TRUE(Until([&] { return cm->fulltimedone; }, 10.0));
  CloseCard("at full time");
  ASSERT_TRUE(Until([&] { return Shown(cm->ResultPAge) && !PlayerInput::Get().Focusable().empty(); }, 5.0));
  EXPECT_EQ(cm->timeText->text, "90:00");
  PressOn("ResultHomeButton");
  ASSERT_TRUE(Until([] { return Scenes::ActiveIndex() == scenes::kMenu; }, 1.0));

  ui = Node::Find("UIManager")->GetComponent<UIManager>();
  ASSERT_TRUE(Shown(ui->mainMenuPanel)) << "home is the main menu, not the language panel again";
  PressOn("LeaderboardButton");
  ASSERT_TRUE(screens->LeaderboardShowing());
  Back(d);
  EXPECT_FALSE(screens->LeaderboardShowing());

  PressOn("PlayButton");
  CloseCard("before the second match");
  PressOn("StartButton");
  cm = KickOff();
  ASSERT_NE(cm, nullptr);
  Tap(d, d == Device::Keys ? int{SDL_SCANCODE_ESCAPE} : int{SDL_CONTROLLER_BUTTON_START});
  ASSERT_TRUE(Shown(cm->pausePanelObj));
  PressOn("HomeButton");
  ASSERT_TRUE(Until([] { return Scenes::ActiveIndex() == scenes::kMenu; }, 1.0));
  EXPECT_EQ(Time::Scale(), 1.0f);
  PressOn("QuitButton");
  EXPECT_TRUE(Application::QuitRequested());
  Application::ClearQuit();
}

INSTANTIATE_TEST_SUITE_P(Devices, WholeRun, ::testing::Values(Device::Keys, Device::Pad),
                         [](const auto& p) { return p.param == Device::Keys ? "Keyboard" : "Pad"; });
}  // namespace
