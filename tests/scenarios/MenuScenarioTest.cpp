// The real menu scene driven headless with a fixed frame time: the first run and its
// language panel, team and formation choice carried into the match, the views, the
// settings, the languages, and the ways back from a match.
#include <memory>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/Sound.h"
#include "engine/core/Device.h"
#include "engine/core/Prefs.h"
#include "engine/core/Quality.h"
#include "engine/render/Material.h"
#include "engine/services/AdService.h"
#include "engine/services/FakeAdService.h"
#include "engine/text/TextShaper.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/run/HeadlessMatch.h"
#include "game/content/HudArt.h"
#include "game/content/MatchArt.h"
#include "game/content/MenuArt.h"
#include "game/content/Teams.h"
#include "game/frontend/UIManager.h"
#include "game/localization/LanguageManager.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/match/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/services/ServiceSettings.h"
#include "tests/support/TestSupport.h"

namespace {
constexpr float kDt = 0.02f;

struct Menu : EngineTest {
  UIManager* ui = nullptr;

  FakeAdService* ads = nullptr;

  void SetUp() override {
    EngineTest::SetUp();
    Device::OverrideSystemMemoryMB(8000);
    auto fake = std::make_unique<FakeAdService>();
    ads = fake.get();
    ads->initialised = true;
    services::SetAds(std::move(fake));
  }
  void TearDown() override {
    Device::OverrideSystemMemoryMB(-1);
    Sound::PauseAll(false);
    EngineTest::TearDown();  // the managers go while their provider still exists
    services::SetAds(nullptr);
    Scenes::ClearRegistry();
  }
  // Loads the menu (as the game starts) and runs its first frame.
  void Open() {
    if (Scenes::IsRegistered(scenes::kMenu))
      Scenes::LoadNow(scenes::kMenu);
    else
      StartMenu();
    Application::Step(kDt);
    Grab();
  }
  void Grab() {
    Node* n = Node::Find("UIManager");
    ui = n ? n->GetComponent<UIManager>() : nullptr;
    ASSERT_NE(ui, nullptr);
  }
  // A returning player: the language panel was closed once.
  void OpenReturning() {
    Prefs::SetInt("FTL", 1);
    Open();
  }
  static bool Shown(const Node* n) { return n && n->ActiveInHierarchy(); }
  // Steps team A (or B) on by +1 until it holds `team`.
  void Seat(bool a, int team) {
    for (int i = 0; i < 11 && (a ? ui->TeamACountValue() : ui->TeamBCountValue()) != team; ++i)
      a ? ui->ButtonTeamAChoose(1) : ui->ButtonTeamBChoose(1);
    ASSERT_EQ(a ? ui->TeamACountValue() : ui->TeamBCountValue(), team);
  }
  // The label of word k in the language, as the menu should show it.
  static std::string Word(int language, int k) { return LanguageManager::Instance()->returnConvLanguage(language, k); }
  void ExpectLabels(int language) {
    ASSERT_EQ(ui->languagetoconvert.size(), 9u);
    for (size_t k = 0; k < ui->languagetoconvert.size(); ++k) {
      EXPECT_EQ(ui->languagetoconvert[k]->text, Word(language, static_cast<int>(k))) << "label " << k;
      EXPECT_EQ(ui->languagetoconvert[k]->font, art::LanguageFonts()[static_cast<size_t>(language)]) << "label " << k;
    }
  }
  // Which language buttons look chosen (their own image and their marker both lit).
  std::set<int> Marked() const {
    std::set<int> out;
    for (int l = 0; l < 3; ++l) {
      Node* b = ui->langSettingmain[static_cast<size_t>(l)];
      const Vec4 own = b->GetComponent<Image>()->color;
      const Vec4 mark = b->GetChild(0)->GetChild(0)->GetComponent<Image>()->color;
      if (own.a > 0.1f && mark.a > 0.9f) out.insert(l);
      else EXPECT_TRUE(own.a == 0.0f && mark == Vec4(0.0f)) << "button " << l << " is half marked";
    }
    return out;
  }
};

TEST_F(Menu, FirstRunOpensTheLanguagePanelUntilItIsClosedOnce) {
  Open();
  EXPECT_TRUE(Shown(ui->lang_panel));
  EXPECT_FALSE(Shown(ui->mainMenuPanel));
  EXPECT_FALSE(Shown(ui->menuPlayerObj));
  EXPECT_EQ(Marked(), std::set<int>{0}) << "nothing stored: English is marked";
  ExpectLabels(0);

  // Choosing Hindi relabels at once, marks only Hindi and keeps the panel open.
  ui->LanguageButton(1);
  EXPECT_EQ(Prefs::GetInt("Lang"), 1);
  EXPECT_EQ(Marked(), std::set<int>{1});
  ExpectLabels(1);
  EXPECT_TRUE(Shown(ui->lang_panel));

  // Without closing, the next start shows the panel again.
  Open();
  EXPECT_TRUE(Shown(ui->lang_panel));
  ui->languangeCLoseButton();
  EXPECT_EQ(Prefs::GetInt("FTL"), 1);
  EXPECT_FALSE(Shown(ui->lang_panel));
  EXPECT_TRUE(Shown(ui->mainMenuPanel));
  EXPECT_TRUE(Shown(ui->menuPlayerObj));

  // A later start opens on the main menu, in Hindi.
  Open();
  EXPECT_FALSE(Shown(ui->lang_panel));
  EXPECT_TRUE(Shown(ui->mainMenuPanel));
  EXPECT_EQ(ui->CurrentLanguage(), 1);
  ExpectLabels(1);
  EXPECT_EQ(Marked(), std::set<int>{1});
}

TEST_F(Menu, LanguageChoiceRelabelsEveryMenuText) {
  OpenReturning();
  for (int l : {2, 0, 1}) {
    ui->LanguageButton(l);
    SCOPED_TRACE(l);
    ExpectLabels(l);
    EXPECT_EQ(Marked(), std::set<int>{l});
    EXPECT_EQ(ui->CurrentLanguage(), l);
  }
  // Hindi leaves the table in KrutiDev: word 0 is "Iys eSp".
  EXPECT_EQ(ui->languagetoconvert[0]->text, "Iys eSp");
}

TEST_F(Menu, TheDifficultyButtonFollowsTheLanguageInItsUnicodeFace) {
  OpenReturning();
  auto* label = Node::Find("DifficultyLabel")->GetComponent<Text>();
  const char* said[] = {"DIFFICULTY: NORMAL", "कठिनाई: सामान्य", "কাঠিন্য: সাধারণ"};
  for (int l : {1, 2, 0}) {
    SCOPED_TRACE(l);
    ui->LanguageButton(l);
    Application::Step(kDt);
    EXPECT_EQ(label->text, said[l]);
    EXPECT_EQ(label->font, &art::TextFont(l));
    EXPECT_EQ(ui->languagetoconvert[0]->font, art::LanguageFonts()[static_cast<size_t>(l)]) << "next to a word that has its language";
  }
  // A press steps the level and says it in the language on show.
  ui->LanguageButton(2);
  Application::Step(kDt);
  Node::Find("DifficultyButton")->GetComponent<Button>()->Click();
  EXPECT_EQ(label->text, "কাঠিন্য: কঠিন");
}

TEST_F(Menu, TheLanguagePanelNamesEachLanguageInTheFaceOfItsLabels) {
  // Each name in its own script, from the font packages the game depends on (not from
  // fonts only a developer has), bold and as large as that language's labels. A first run
  // opens the panel.
  Open();
  const std::vector<Node*> names = Node::FindAll("LanguageName");
  ASSERT_EQ(names.size(), 3u);
  for (size_t l = 0; l < names.size(); ++l) {
    SCOPED_TRACE(l);
    const Text* t = names[l]->GetComponent<Text>();
    ASSERT_NE(t->font, nullptr);
    const Font& labels = *art::LanguageFonts()[l];
    EXPECT_EQ(t->font->File(), labels.File());
    EXPECT_EQ(t->font->encoding, Font::Encoding::Unicode) << "the names are Unicode, not the table's codes";
    EXPECT_EQ(t->font->sizeScale, labels.sizeScale);
    const text::ShapedRun& run = text::TextShaper::Get().Shape(*t->font, t->text, t->fontSize);
    EXPECT_TRUE(run.ok);
    EXPECT_GT(run.glyphs.size(), 2u);
    EXPECT_EQ(run.missing, 0);
  }
}

TEST_F(Menu, AnInvalidLanguageIsRefusedAndAnInvalidStoredOneShowsEnglish) {
  OpenReturning();
  ui->LanguageButton(2);
  Log::ClearCapture();
  ui->LanguageButton(5);
  EXPECT_TRUE(Log::Contains("Error in Language Setting"));
  EXPECT_EQ(Prefs::GetInt("Lang"), 2) << "nothing is written";
  EXPECT_TRUE(Marked().empty());

  // A damaged stored value: English on screen, one line, the value left alone.
  Prefs::SetInt("Lang", 7);
  Log::ClearCapture();
  Open();
  ExpectLabels(0);
  EXPECT_EQ(Marked(), std::set<int>{0});
  EXPECT_EQ(Prefs::GetInt("Lang"), 7);
  int lines = 0;
  for (const std::string& l : Log::Captured()) lines += l.find("\"Lang\" is 7") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(Menu, AFreshMenuShowsTeamsZeroAndSixWithTheirBadgesKitsAndNames) {
  OpenReturning();
  ui->ButtonTeamAChoose(1);
  ui->ButtonTeamBChoose(1);
  ui->Formations("433");
  Open();  // back again, as from a match
  EXPECT_EQ(ui->TeamACountValue(), 0);
  EXPECT_EQ(ui->TeamBCountValue(), 6);
  const GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->TeamAName, teams::kTeams[0].name);
  EXPECT_EQ(gm->TeamBName, teams::kTeams[6].name);
  EXPECT_EQ(gm->TeamASprite, &art::TeamBadge(teams::kTeams[0].name));
  EXPECT_EQ(gm->TeamBSprite, &art::TeamBadge(teams::kTeams[6].name));
  EXPECT_EQ(gm->Formation, 2) << "the formation is kept";
  EXPECT_EQ(ui->TeamA_Image->sprite, gm->TeamASprite);
  EXPECT_EQ(ui->TeamB_Image->sprite, gm->TeamBSprite);
  EXPECT_EQ(ui->m_RendererA->MainTexture(), &art::KitTexture(0));
  EXPECT_EQ(ui->m_RendererB->MainTexture(), &art::KitTexture(6));
  EXPECT_EQ(ui->TeamA_Name->text, teams::kTeams[0].name);
}

TEST_F(Menu, TeamStepsWrapAroundAndSkipTheOtherSidesTeam) {
  struct Case {
    int a, b;
    bool stepA;
    int step, expect;
  };
  const Case cases[] = {
      {10, 0, true, +1, 1},  // wraps past the end and skips team B's 0
      {10, 0, false, -1, 9}, // wraps past the start and skips team A's 10
      {0, 6, true, +1, 1},
      {0, 6, true, -1, 10},
      {5, 6, true, +1, 7},
      {0, 6, false, +1, 7},
      {0, 1, false, -1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "A " << c.a << " B " << c.b << (c.stepA ? " A" : " B") << " steps " << c.step);
    OpenReturning();
    // B out of A's way first when A is to take B's default.
    if (c.a == 6) Seat(false, 7);
    Seat(true, c.a);
    Seat(false, c.b);
    c.stepA ? ui->ButtonTeamAChoose(c.step) : ui->ButtonTeamBChoose(c.step);
    const int got = c.stepA ? ui->TeamACountValue() : ui->TeamBCountValue();
    EXPECT_EQ(got, c.expect);
    EXPECT_NE(ui->TeamACountValue(), ui->TeamBCountValue());
    const GameManager* gm = GameManager::Instance();
    const std::string name(teams::kTeams[static_cast<size_t>(c.expect)].name);
    EXPECT_EQ(c.stepA ? gm->TeamAName : gm->TeamBName, name);
    EXPECT_EQ((c.stepA ? ui->m_RendererA : ui->m_RendererB)->MainTexture(), &art::KitTexture(c.expect));
  }
  // A full sweep of one side visits the ten other teams and never the other side's.
  OpenReturning();
  for (int dir : {+1, -1}) {
    std::set<int> seen;
    for (int i = 0; i < 10; ++i) {
      ui->ButtonTeamBChoose(dir);
      EXPECT_NE(ui->TeamBCountValue(), 0);
      seen.insert(ui->TeamBCountValue());
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(ui->TeamBCountValue(), 6) << "ten steps come back round";
  }
}

TEST_F(Menu, FormationButtonsMoveTheBoardAndReachTheMatchSlotTables) {
  OpenReturning();
  Animator* board = ui->squad->GetComponentInChildren<Animator>(true);
  ASSERT_NE(board, nullptr);
  const char* names[] = {"442", "325", "433", "352", "424"};
  for (int k : {3, 1, 4, 0, 2}) {
    ui->Formations(names[k]);
    EXPECT_EQ(GameManager::Instance()->Formation, k);
    EXPECT_EQ(board->CurrentStateName(), names[k]);
  }
  // An unknown string goes to the board as a state name (it has none) and changes nothing.
  Log::ClearCapture();
  ui->Formations("451");
  EXPECT_EQ(GameManager::Instance()->Formation, 2);
  EXPECT_EQ(board->CurrentStateName(), "433");

  // The choice, and the teams, are the match's.
  ui->ButtonTeamAChoose(1);
  ui->ButtonTeamBChoose(-1);
  ui->Go();
  Application::Step(kDt);
  EXPECT_EQ(Scenes::ActiveIndex(), scenes::kMatch);
  GameBasicInfo* hub = GameBasicInfo::Instance();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->curr_formationarray, &hub->arr433);
  ControlManager* cm = Node::Find("ControlManager")->GetComponent<ControlManager>();
  EXPECT_EQ(cm->TeamAName->text, teams::kTeams[1].name);
  EXPECT_EQ(cm->TeamBName->text, teams::kTeams[5].name);
}

TEST_F(Menu, ViewsFollowEnterBackAndTheViewButtons) {
  OpenReturning();
  EXPECT_TRUE(Shown(ui->mainMenuPanel));
  EXPECT_TRUE(Shown(ui->menuPlayerObj));
  EXPECT_FALSE(Shown(ui->teamsformPanel));
  ui->EnterButton();
  EXPECT_FALSE(Shown(ui->mainMenuPanel));
  EXPECT_FALSE(Shown(ui->menuPlayerObj));
  EXPECT_TRUE(Shown(ui->teams));
  EXPECT_TRUE(Shown(ui->button[1]));
  EXPECT_FALSE(Shown(ui->squad));
  EXPECT_FALSE(Shown(ui->AdsPanel)) << "no interstitial is ready";
  ui->Team_FormationSwitcher(1);
  EXPECT_TRUE(Shown(ui->squad));
  EXPECT_TRUE(Shown(ui->button[0]));
  EXPECT_FALSE(Shown(ui->teams));
  EXPECT_FALSE(Shown(ui->button[1]));
  // Back from the formation view: the main menu, and the team choice next time.
  ui->BackButton();
  EXPECT_TRUE(Shown(ui->mainMenuPanel));
  EXPECT_TRUE(Shown(ui->menuPlayerObj));
  EXPECT_FALSE(Shown(ui->teamsformPanel));
  ui->EnterButton();
  EXPECT_TRUE(Shown(ui->teams));
  EXPECT_FALSE(Shown(ui->squad));
  // The language button of the main menu opens the panel in place of the menu.
  ui->BackButton();
  ui->languageButton();
  EXPECT_TRUE(Shown(ui->lang_panel));
  EXPECT_FALSE(Shown(ui->mainMenuPanel));
  // Quit ends the program's loop.
  ui->QuitButton();
  EXPECT_TRUE(Application::QuitRequested());
  Application::ClearQuit();
}

TEST_F(Menu, TheInterstitialFollowsItsNoticeWhenTheServiceIsStillReady) {
  OpenReturning();
  const std::string video(service_settings::kInterstitialPlacementId);
  // Not ready: no notice and nothing pending.
  ui->EnterButton();
  EXPECT_FALSE(Shown(ui->AdsPanel));
  EXPECT_FALSE(ui->IsCallPending("ShowADs"));
  ui->BackButton();

  // Ready at the entry and a second later: the notice, then the advertisement.
  ads->ready.insert(video);
  ui->EnterButton();
  EXPECT_TRUE(Shown(ui->AdsPanel));
  Seconds(0.9);
  EXPECT_TRUE(Shown(ui->AdsPanel));
  EXPECT_EQ(ads->Count("Show " + video), 0);
  Seconds(0.2);
  EXPECT_FALSE(Shown(ui->AdsPanel));
  EXPECT_EQ(ads->Count("Show " + video), 1);
  ui->BackButton();

  // Ready at the entry but not a second later: the notice goes, no advertisement.
  ui->EnterButton();
  ads->ready.clear();
  Seconds(1.1);
  EXPECT_FALSE(Shown(ui->AdsPanel));
  EXPECT_EQ(ads->Count("Show " + video), 1);
  ui->BackButton();

  // Back within the wait: the call stays pending and shows over the main menu.
  ads->ready.insert(video);
  ui->EnterButton();
  Seconds(0.4);
  ui->BackButton();
  EXPECT_TRUE(Shown(ui->mainMenuPanel));
  EXPECT_TRUE(ui->IsCallPending("ShowADs"));
  Seconds(0.7);
  EXPECT_EQ(ads->Count("Show " + video), 2);
  EXPECT_TRUE(Shown(ui->mainMenuPanel));
}

TEST_F(Menu, FirstRunGraphicsFollowTheMachinesMemoryOnce) {
  struct Case {
    int memory, level;
  };
  for (const Case c : {Case{3000, 1}, Case{3001, 2}, Case{1024, 1}, Case{16000, 2}}) {
    SCOPED_TRACE(c.memory);
    Prefs::DeleteKey("FTG");
    Prefs::DeleteKey("Graphic");
    Device::OverrideSystemMemoryMB(c.memory);
    OpenReturning();
    EXPECT_EQ(Prefs::GetInt("Graphic"), c.level);
    EXPECT_EQ(Prefs::GetInt("FTG"), 1);
    EXPECT_EQ(Prefs::StoredInt("Graphic"), c.level) << "on disk, together with the flag";
    EXPECT_EQ(Prefs::StoredInt("FTG"), 1);
    EXPECT_EQ(ui->GraphicCount(), c.level);
    EXPECT_EQ(Quality::Level(), c.level);
    EXPECT_EQ(ui->GraphicImage->sprite, &art::GraphicLevelSprite(c.level));
    // A later run on another machine keeps the level.
    Device::OverrideSystemMemoryMB(c.memory <= 3000 ? 8000 : 2000);
    Open();
    EXPECT_EQ(ui->GraphicCount(), c.level);
  }
}

TEST_F(Menu, TheGraphicsButtonCyclesAndStoresEachStep) {
  OpenReturning();
  const int start = ui->GraphicCount();
  for (int i = 1; i <= 3; ++i) {
    ui->GraphicButton();
    const int want = (start + i) % 3;
    EXPECT_EQ(ui->GraphicCount(), want);
    EXPECT_EQ(Prefs::GetInt("Graphic"), want);
    EXPECT_EQ(Quality::Level(), want);
    EXPECT_EQ(ui->GraphicImage->sprite, &art::GraphicLevelSprite(want));
  }
  EXPECT_EQ(ui->GraphicCount(), start);
  // A stored level outside 0-2 is clamped before it picks a sprite.
  for (const auto& [stored, used] : {std::pair{7, 2}, std::pair{-3, 0}}) {
    Prefs::SetInt("Graphic", stored);
    Open();
    EXPECT_EQ(ui->GraphicCount(), used);
    EXPECT_EQ(ui->GraphicImage->sprite, &art::GraphicLevelSprite(used));
    EXPECT_EQ(Prefs::GetInt("Graphic"), stored) << "the stored value is left for the player to change";
  }
}

TEST_F(Menu, SoundOffPausesAllAudioBeforeTheFirstFrameIsDrawn) {
  Prefs::SetInt("Sound", 1);
  OpenReturning();
  EXPECT_TRUE(Sound::IsPaused());
  EXPECT_EQ(ui->SoundImage->sprite, &art::SoundStateSprite(1));
  ui->SoundButton();
  EXPECT_EQ(Prefs::GetInt("Sound"), 0);
  EXPECT_FALSE(Sound::IsPaused());
  EXPECT_EQ(ui->SoundImage->sprite, &art::SoundStateSprite(0));
  ui->SoundButton();
  EXPECT_EQ(Prefs::GetInt("Sound"), 1);
  EXPECT_TRUE(Sound::IsPaused());
}

TEST_F(Menu, HomeFromAPausedMatchGivesAWorkingMenuAtTimeScaleOne) {
  OpenReturning();
  ui->Formations("352");
  ui->ButtonTeamAChoose(1);
  const GameManager* gm = GameManager::Instance();
  // Menu -> match -> home -> menu -> match, with one GameManager throughout.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ui->Go();
    Application::Step(kDt);
    ASSERT_EQ(Scenes::ActiveIndex(), scenes::kMatch);
    ControlManager* cm = Node::Find("ControlManager")->GetComponent<ControlManager>();
    Application::RunFrames(50, kDt);
    cm->PauseButton();
    EXPECT_EQ(Time::Scale(), 0.0f);
    cm->Home();
    Application::Step(kDt);  // the load happens at the end of this frame
    ASSERT_EQ(Scenes::ActiveIndex(), scenes::kMenu);
    EXPECT_EQ(Time::Scale(), 1.0f);
    Application::Step(kDt);
    Grab();
    EXPECT_EQ(GameManager::Instance(), gm);
    int managers = 0;
    for (Node* n : Node::FindAll("GameManager")) managers += n->GetComponent<GameManager>() != nullptr;
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(ui->TeamACountValue(), 0);
    EXPECT_EQ(ui->TeamBCountValue(), 6);
    EXPECT_EQ(gm->Formation, 3);
    EXPECT_TRUE(Shown(ui->mainMenuPanel));
    // Time runs in the menu again: the delayed calls of a fresh match will fire.
    const double before = Time::Now();
    Application::RunFrames(5, kDt);
    EXPECT_GT(Time::Now(), before);
  }
  // Restart reloads the match with the same choices.
  ui->Go();
  Application::Step(kDt);
  Node::Find("ControlManager")->GetComponent<ControlManager>()->RestartButton();
  Application::Step(kDt);
  ASSERT_EQ(Scenes::ActiveIndex(), scenes::kMatch);
  EXPECT_EQ(GameBasicInfo::Instance()->curr_formationarray, &GameBasicInfo::Instance()->arr352);
}

// A menu scene without some of its objects still starts and works, with one line each.
TEST_F(Menu, AMenuMissingObjectsLogsOnceAndGoesOn) {
  scenes::RegisterAll();
  Scenes::Register(scenes::kMenu, "menu", [](Scene& s) {
    scenes::BuildMenu(s);
    UIManager* u = Node::Find("UIManager")->GetComponent<UIManager>();
    u->menuPlayerObj = nullptr;
    u->TeamLogoSprites.resize(3);
    u->GraphicSprite.clear();
    u->langSettingmain.pop_back();
  });
  Prefs::SetInt("FTL", 1);
  Log::ClearCapture();
  Open();
  ui->BackButton();
  ui->EnterButton();
  for (int i = 0; i < 12; ++i) ui->ButtonTeamAChoose(1);
  ui->LanguageButton(2);
  ui->GraphicButton();
  Application::RunFrames(3, kDt);
  auto count = [](const std::string& part) {
    int n = 0;
    for (const std::string& l : Log::Captured()) n += l.find(part) != std::string::npos;
    return n;
  };
  EXPECT_EQ(count("UIManager: no menuPlayerObj"), 1);
  EXPECT_EQ(count("UIManager: GraphicSprite has no sprite for level"), 2) << "one line per level asked for";
  EXPECT_EQ(count("UIManager: langSettingmain has no button 2"), 1);
  EXPECT_GE(count("UIManager: TeamLogoSprites has no badge for team"), 1);
  EXPECT_EQ(count("UIManager: TeamLogoSprites has no badge for team 6"), 1);
  EXPECT_EQ(ui->CurrentLanguage(), 2) << "the menu goes on";
}
}  // namespace
