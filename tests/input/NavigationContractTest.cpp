// Every view of the menu and of the match, with the advertisement card on and off, in
// every language, by keyboard and by pad: each button on show can be reached from each
// other by the arrows (or the d-pad) alone, the focus is drawn where Enter will press,
// Enter / pad A presses and Escape / pad B goes back or closes.
#include <SDL.h>
#include <gtest/gtest.h>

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
#include "game/bot/InputBot.h"
#include "game/frontend/UIManager.h"
#include "game/match/ControlManager.h"
#include "game/scenes/GameScenes.h"
#include "game/services/ServiceScreens.h"
#include "game/services/ServiceSettings.h"
#include "tests/input/MenuDriver.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TestSupport.h"

namespace {
using namespace menu_driver;

class Views : public SdlEventTest {
 protected:
  void SetUp() override {
    SdlEventTest::SetUp();
    PlayerInput::Get().Reset();
    PlayerInput::Get().SetScreenSize(1920.0f, 1080.0f);
    PlayerInput::Get().SetPumpEvents(true);
    services::SetGames(std::make_unique<LocalGameServices>(data_.Path()));
    scenes::RegisterAll();
  }
  // A fresh start of the game: the card on or off, the language stored.
  void Start(bool card, int lang, bool firstRun) {
    Application::Shutdown();
    PlayerInput::Get().Reset();
    PlayerInput::Get().SetScreenSize(1920.0f, 1080.0f);
    PlayerInput::Get().SetPumpEvents(true);
    service_settings::SetAdsOffForRun(!card);
    services::SetAds(std::make_unique<DesktopAdService>(0.0));
    screens = Node::Create("ServiceScreens")->AddComponent<ServiceScreens>();
    Prefs::SetInt("Lang", lang);
    Prefs::SetInt("FTL", firstRun ? 0 : 1);
    Scenes::LoadNow(scenes::kMenu);
    Frames(1);
  }
  void TearDown() override {
    Application::Shutdown();
    services::SetAds(nullptr);
    services::SetGames(nullptr);
    Scenes::ClearRegistry();
    service_settings::SetAdsOffForRun(false);
    SdlEventTest::TearDown();
  }
  static bool Until(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02) && !done(); ++i) Frames(1);
    return done();
  }

  // The menu from a first start: the language panel, the main menu, the leaderboard and the
  // achievements and the main menu after each, the card over the team choice (when on), the
  // team choice and the formation view.
  void MenuViews(Device d, bool card) {
    UIManager* ui = Node::Find("UIManager")->GetComponent<UIManager>();
    ASSERT_TRUE(Shown(ui->lang_panel));
    CheckView("language panel", d);
    Back(d);
    EXPECT_FALSE(Shown(ui->lang_panel)) << "Escape / B closes the language panel";
    ASSERT_TRUE(Shown(ui->mainMenuPanel));
    CheckView("main menu", d);

    ASSERT_TRUE(Reach(d, "LeaderboardButton"));
    Press(d);
    ASSERT_TRUE(screens->LeaderboardShowing());
    CheckView("leaderboard", d);
    Back(d);
    EXPECT_FALSE(screens->LeaderboardShowing());
    CheckView("main menu after the leaderboard", d);
    ASSERT_TRUE(Reach(d, "AchievementButton"));
    Press(d);
    ASSERT_TRUE(screens->AchievementsShowing());
    CheckView("achievements", d);
    Back(d);
    EXPECT_FALSE(screens->AchievementsShowing());
    CheckView("main menu after the achievements", d);

    ASSERT_TRUE(Reach(d, "PlayButton"));
    Press(d);
    ASSERT_TRUE(Shown(ui->teamsformPanel));
    if (card) {
      ASSERT_TRUE(Until([&] { return screens->CardShowing(); }, 3.0)) << "no card after entering the team choice";
      CheckView("card before CLOSE", d);
      ASSERT_TRUE(Until([&] { return screens->CloseAllowed(); }, 4.0));
      CheckView("card", d);
      EXPECT_EQ(Focus(), "AdCloseButton") << "Enter closes the card once it may be closed";
      Back(d);
      EXPECT_FALSE(screens->CardShowing()) << "Escape / B skips the card";
    }
    CheckView("team choice", d);
    ASSERT_TRUE(Reach(d, "FormationViewButton"));
    Press(d);
    ASSERT_TRUE(Shown(ui->squad));
    CheckView("formation", d);
    Back(d);
    EXPECT_TRUE(Shown(ui->mainMenuPanel)) << "Escape / B goes back to the main menu";
  }

  // The match: the pause panel, the card at full time (when on) and the result page.
  void MatchViews(Device d, bool card) {
    Scenes::LoadNow(scenes::kMatch);
    Frames(1);
    auto* cm = Node::Find("ControlManager")->GetComponent<ControlManager>();
    cm->SkipButton();
    ASSERT_TRUE(Until([&] { return Shown(Node::Find("PauseButton")); }, 10.0));
    Tap(d, d == Device::Keys ? int{SDL_SCANCODE_ESCAPE} : int{SDL_CONTROLLER_BUTTON_START});
    ASSERT_TRUE(Shown(cm->pausePanelObj));
    EXPECT_EQ(Focus(), "ResumeButton") << "the panel's main button, marked at once";
    CheckView("pause panel", d);
    Back(d);
    EXPECT_FALSE(Shown(cm->pausePanelObj)) << "Escape / B resumes";
    EXPECT_EQ(Time::Scale(), 1.0f);

    Node* bot = Node::Create("Spectator");
    bot->AddComponent<InputBot>();  // the bot takes the kick-off, then leaves the panels to the test
    ASSERT_TRUE(Until([&] { return cm->updateTime; }, 40.0));
    Node::Destroy(bot);
    cm->halftime = true;  // straight to the end
    cm->MatchTime = 5399.0f;
    ASSERT_TRUE(Until([&] { return cm->fulltimedone; }, 5.0));
    if (card) {
      ASSERT_TRUE(Until([&] { return screens->CardShowing(); }, 6.0)) << "no card at full time";
      ASSERT_TRUE(Until([&] { return screens->CloseAllowed(); }, 4.0));
      CheckView("card at full time", d);
      Press(d);
      EXPECT_FALSE(screens->CardShowing()) << "Enter / A closes the card";
    }
    ASSERT_TRUE(Until([&] { return Shown(cm->ResultPAge) && !PlayerInput::Get().Focusable().empty(); }, 5.0));
    CheckView("result page", d);
    Back(d);
    Frames(1);
    EXPECT_EQ(Scenes::ActiveIndex(), scenes::kMenu) << "Escape / B on the result page goes home";
  }

  TempDir data_;
  ServiceScreens* screens = nullptr;
};

TEST_F(Views, EveryButtonOfTheMenuCanBeReachedAndPressedByKeysAndPad) {
  for (int lang = 0; lang < 3; ++lang)
    for (bool card : {false, true})
      for (Device d : {Device::Keys, Device::Pad}) {
        SCOPED_TRACE("language " + std::to_string(lang) + (card ? ", card on, " : ", card off, ") + Name(d));
        Start(card, lang, true);
        MenuViews(d, card);
      }
}

TEST_F(Views, EveryButtonOfTheMatchPanelsCanBeReachedAndPressedByKeysAndPad) {
  for (int lang = 0; lang < 3; ++lang)
    for (bool card : {false, true}) {
      const Device d = (lang + (card ? 1 : 0)) % 2 ? Device::Pad : Device::Keys;
      SCOPED_TRACE("language " + std::to_string(lang) + (card ? ", card on, " : ", card off, ") + Name(d));
      Start(card, lang, false);
      MatchViews(d, card);
    }
}
}  // namespace
