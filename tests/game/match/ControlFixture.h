/*
 * Builds a whole match scene in code and keeps raw pointers to its parts, so that a test can call
 * the controls and then read what changed. SetUp only prepares advertising and sound; a test or
 * derived fixture must call Build before it touches a pointer. Build creates the objects and links
 * them within one scene-building call, with Options choosing the variants. The scene holds
 * addresses of sprites, fonts and clips that belong to the fixture. Footballers are present but
 * disabled, so tests drive them through the controls or set their state directly, and a few
 * helpers sum up the outcome.
 */
#pragma once
// A small match for ControlManager: the hub, a ball, 22 footballers with their markers,
// the joystick, the managers, and every display value the controls read or write.
#include <array>
#include <string>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/SphereCollider.h"
#include "engine/services/AdService.h"
#include "engine/text/Font.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/ball/FootBallScript.h"
#include "game/ball/SoundManager.h"
#include "game/localization/LanguageManager.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/match/GameManager.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/FootballerBuilder.h"
#include "game/services/AdsManager.h"
#include "game/services/MultiplayerManager.h"
#include "tests/support/TestSupport.h"

struct ControlFixture : EngineTest {
  GameBasicInfo* hub = nullptr;
  ControlManager* cm = nullptr;
  FootBallScript* ball = nullptr;
  SphereCollider* ballCollider = nullptr;
  FloatingJoystick* stick = nullptr;
  // Index and playeID are the same, 0 to 10, with team 1 in a and team 2 in b. The marker arrays
  // use the same index as their footballer.
  std::array<PlayerScript*, 11> a{}, b{};
  std::array<Node*, 11> markA{}, markB{};
  // The order counts: ButtonsShown returns its flags in it, and tests compare them with literal
  // lists.
  std::array<Node*, 6> buttons{};  // shoot, sprint, pass, select, chase, throw-in
  std::array<Text*, 6> labels{};
  Text *extra1 = nullptr, *extra2 = nullptr, *clock = nullptr, *scoreA = nullptr, *scoreB = nullptr;
  Text *result = nullptr, *nameA = nullptr, *nameB = nullptr;
  Image *badgeA = nullptr, *badgeB = nullptr, *status = nullptr;
  Node *halftimePanel = nullptr, *resultPage = nullptr, *pausePanel = nullptr, *adsPanel = nullptr;
  Node *cinema = nullptr, *flash = nullptr, *indicator = nullptr;

  // Things the scene points at; they outlive it.
  Sprite win, loss, tie, crestA, crestB;
  // One font per encoding. The order english, hindi, bangla is also the order in which Build hands
  // them to the controls.
  Font english{"en", "en.ttf"}, hindi{"hi", "hi.ttf", Font::Encoding::KrutiDev},
      bangla{"bn", "bn.ttf", Font::Encoding::BanglaLegacy};
  // Both clips hold nothing but zero samples. Tests tell them apart by name, which Plays compares.
  SoundClip kickOff{"kickoff", 1, std::vector<float>(64, 0.0f)};
  SoundClip stoppage{"stoppage", 1, std::vector<float>(64, 0.0f)};

  struct Options {
    // When false the scene has no GameManager, and with it no team names or crests for the
    // controls to find.
    bool gameManager = true;
    bool navAgents = false;
    // Takes the first fontCount fonts, so 1 gives english alone. It must lie between 0 and 3,
    // because Build indexes an array of three with it.
    int fontCount = 3;
  };

  void SetUp() override {
    EngineTest::SetUp();
    services::SetAds(nullptr);  // a fresh desktop advertising service for each match
    // The silent backend still records calls, and Plays reads that record.
    Sound::Init(Sound::Backend::Silent);
  }
  // Reverses SetUp: the base teardown runs while sound is still up, and sound closes last.
  void TearDown() override {
    EngineTest::TearDown();
    Sound::Shutdown();
  }

  static PlayerScript* Footballer(Scene& s, int team, int id, Vec3 at, bool navAgent) {
    Node* n = scenes::BuildFootballerNodes(s, "p" + std::to_string(team) + "_" + std::to_string(id), at, 1).root;
    // The agent goes on before PlayerScript, so it is already on the node when that component is
    // added.
    if (navAgent) n->AddComponent<NavAgent>();
    auto* p = n->AddComponent<PlayerScript>();
    p->SetEnabled(false);  // the controls are under test: footballers only answer calls
    p->Team = team;
    p->playeID = id;
    return p;
  }

  // Everything is created and linked inside BuildNow. References that a test wants to be missing
  // must be cleared after Build returns.
  void Build(Options o) {
    Scenes::BuildNow([&](Scene& s) {
      s.CreateNode("Languages")->AddComponent<LanguageManager>();
      s.CreateNode("Ads")->AddComponent<AdsManager>();
      s.CreateNode("Services")->AddComponent<MultiplayerManager>();
      if (o.gameManager) {
        auto* gm = s.CreateNode("GameManager")->AddComponent<GameManager>();
        gm->TeamAName = "Lions";
        gm->TeamBName = "Tigers";
        gm->TeamASprite = &crestA;
        gm->TeamBSprite = &crestB;
      }
      hub = s.CreateNode("hub")->AddComponent<GameBasicInfo>();
      Node* ballNode = s.CreateNode("Ball");
      ballNode->SetPosition({0, 0.85f, 0});
      ball = ballNode->AddComponent<FootBallScript>();
      // BallLive reads this collider's enabled flag as the sign that the ball is in play.
      ballCollider = ballNode->AddComponent<SphereCollider>();
      hub->footBallScript = ball;
      stick = s.CreateNode("Floating Joystick")->AddComponent<FloatingJoystick>();

      Node* soundNode = s.CreateNode("Sounds");
      auto* sound = soundNode->AddComponent<SoundManager>();
      sound->audiosource = soundNode->AddComponent<SoundSource>();
      sound->audioclip = {&kickOff, &stoppage};

      // This fixture hands the controls neither the hub nor the joystick, yet tests expect them to
      // respond to both, so those nodes have to exist in the scene.
      cm = s.CreateNode("ControlManager")->AddComponent<ControlManager>();
      cm->soundmanager = sound;
      ball->controlmanager = cm;
      ball->soundmanager = sound;
      for (int t = 1; t <= 2; ++t) {
        for (int id = 0; id < 11; ++id) {
          // Spreads eleven footballers from x = -30 for id 0 to x = 30 for id 10, six apart. Team
          // 1 stands at z = -40 and team 2 at z = 40, so no two start on the same spot.
          const float x = static_cast<float>(id * 6 - 30);
          PlayerScript* p = Footballer(s, t, id, {x, 0, t == 1 ? -40.0f : 40.0f}, o.navAgents);
          Node* m = s.CreateNode("marker" + std::to_string(t) + "_" + std::to_string(id));
          // Each marker has its footballer's x but lies at z = -10 or 10, which is 30 away towards
          // the middle. A footballer sent to its marker therefore has a real distance to cover.
          m->SetPosition({x, 0, t == 1 ? -10.0f : 10.0f});
          p->towhomFollow = m;
          (t == 1 ? a : b)[static_cast<size_t>(id)] = p;
          (t == 1 ? markA : markB)[static_cast<size_t>(id)] = m;
          (t == 1 ? hub->TeamATrans : hub->TeamBTrans)[static_cast<size_t>(id)] = p->GetNode();
          // Only team 1 goes into the controls' list; team 2 is reachable through the hub's
          // TeamBTrans.
          if (t == 1) cm->allplayers.push_back(p);
        }
      }

      Node* canvas = s.CreateNode("Canvas");
      auto text = [&](const std::string& name) {
        auto* t = s.CreateNode(name, canvas)->AddComponent<Text>();
        // A text starts out showing its own name, so a test can tell a field the controls wrote
        // from one they left alone.
        t->text = name;
        return t;
      };
      auto panel = [&](const std::string& name, bool shown) {
        Node* n = s.CreateNode(name, canvas);
        n->SetActive(shown);
        return n;
      };
      const char* buttonNames[6] = {"Shoot", "Sprint", "PassButton", "Select", "Chase", "ThrowIn"};
      // The buttons start shown and the panels below start hidden, so a mode that hides a button
      // or opens a panel makes a visible change.
      for (int k = 0; k < 6; ++k) buttons[static_cast<size_t>(k)] = panel(buttonNames[k], true);
      cm->shootButton_obj = buttons[0];
      cm->Sprintbutton_obj = buttons[1];
      cm->passbutton_obj = buttons[2];
      cm->SelectButton_obj = buttons[3];
      cm->chaseButton_Obj = buttons[4];
      cm->throwInButton_Obj = buttons[5];
      for (int k = 0; k < 6; ++k) labels[static_cast<size_t>(k)] = text("label" + std::to_string(k));
      cm->languagetoconvert.assign(labels.begin(), labels.end());
      cm->ExtraCOnvText1 = extra1 = text("extra1");
      cm->ExtraCOnvText2 = extra2 = text("extra2");
      cm->timeText = clock = text("clock");
      cm->yourScoreText = scoreA = text("scoreA");
      cm->oppScoreText = scoreB = text("scoreB");
      cm->ResultText = result = text("result");
      cm->TeamAName = nameA = text("nameA");
      cm->TeamBName = nameB = text("nameB");
      cm->TeamAImage = badgeA = s.CreateNode("badgeA", canvas)->AddComponent<Image>();
      cm->TeamBImage = badgeB = s.CreateNode("badgeB", canvas)->AddComponent<Image>();
      cm->statusImage = status = s.CreateNode("status", canvas)->AddComponent<Image>();
      cm->winSprite = &win;
      cm->lossSprite = &loss;
      cm->TieSprite = &tie;
      cm->HalftimeObj = halftimePanel = panel("HalfTime", false);
      cm->ResultPAge = resultPage = panel("Result", false);
      cm->pausePanelObj = pausePanel = panel("Pause", false);
      cm->AdsPanel = adsPanel = panel("AdsNotice", false);
      cm->cinemaView = cinema = panel("Cinema", false);
      cm->FlashObj = flash = panel("Flash", false);
      // Created outside the canvas, because the indicator follows a footballer's world position.
      cm->currplayerIndi = indicator = s.CreateNode("Indicator");
      const Font* all[3] = {&english, &hindi, &bangla};
      for (int k = 0; k < o.fontCount; ++k) cm->fonts.push_back(all[k]);
    });
  }
  void Build() { Build(Options{}); }

  // Plays of one clip so far, with the unscaled time of each.
  static std::vector<double> Plays(const std::string& clip) {
    std::vector<double> at;
    for (const SoundCall& c : Sound::Calls())
      if (c.kind == SoundCall::Kind::Play && c.clip == clip) at.push_back(c.time);
    return at;
  }
  // Reads each button's own active flag, whatever the state of the canvas above it.
  std::vector<bool> ButtonsShown() const {
    std::vector<bool> shown;
    for (Node* n : buttons) shown.push_back(n->ActiveSelf());
    return shown;
  }
  bool BallLive() const { return ballCollider->IsEnabled(); }
  // Reports n arrivals by hand, since the disabled footballers do not walk to their places and
  // report themselves.
  void Arrivals(int n) {
    for (int k = 0; k < n; ++k) cm->ALLReached();
  }
};
