// The menu scene: the long-lived managers, the main menu with its footballer, the selection
// panel (team choice and formation board), the settings buttons and the language panel.
#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Prefs.h"
#include "game/model/Difficulty.h"
#include "game/content/FootballerController.h"
#include "game/content/FootballerSkeleton.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/StateListController.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/PlayerInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/content/FootballerController.h"
#include "game/content/FootballerSkeleton.h"
#include "game/content/HudArt.h"
#include "engine/text/FontFiles.h"
#include "game/content/MatchArt.h"
#include "game/content/MenuArt.h"
#include "game/content/MenuModels.h"
#include "game/content/Teams.h"
#include "game/frontend/UIManager.h"
#include "game/localization/GameWords.h"
#include "game/scenes/WordLabel.h"
#include "game/localization/LanguageManager.h"
#include "game/match/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/services/AdsManager.h"
#include "game/services/MultiplayerManager.h"
#include "game/services/GetPlayerProfile.h"
#include "game/services/ServiceScreens.h"
#include "game/services/ServiceSettings.h"
#include "game/scenes/WidgetLayout.h"

namespace scenes {
namespace {
// Anchors are fractions of the parent's rectangle, with x running from left to right and y from
// top to bottom, so kBottomLeft is {0, 1}. Offsets follow the same directions: {-60, -50} from
// kBottomRight moves left and up.
const Vec2 kTopLeft{0.0f, 0.0f}, kTop{0.5f, 0.0f}, kLeft{0.0f, 0.5f}, kCentre{0.5f, 0.5f}, kBottomLeft{0.0f, 1.0f},
    kBottomRight{1.0f, 1.0f}, kTopRight{1.0f, 0.0f};
// Red, green, blue and alpha. The alpha below 1 lets whatever lies behind the card show through.
const Vec4 kCard{0.02f, 0.05f, 0.12f, 0.78f};
const Vec4 kBlue{0.12f, 0.35f, 0.75f, 0.95f};
const Vec4 kGreen{0.10f, 0.60f, 0.25f, 0.97f};
const Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

using widgetlayout::Fill;
using widgetlayout::Paint;
using widgetlayout::Place;
// The label first fills its parent, which suits a button caption. A caller that wants it elsewhere
// calls Place on its node afterwards. With no font given it takes the first language's font.
Text* Label(Scene& s, const std::string& name, Node* parent, const std::string& text, float size,
            const Font* font = nullptr) {
  Node* n = s.CreateNode(name, parent);
  Fill(n);
  auto* t = n->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->font = font ? font : art::LanguageFonts()[0];
  return t;
}
// Gives the node neither a place nor a picture: callers follow up with Place and Paint. The
// handler goes into a list, so one pushed later joins it and does not replace it.
Node* ClickButton(Scene& s, const std::string& name, Node* parent, std::function<void()> click) {
  Node* n = s.CreateNode(name, parent);
  n->AddComponent<Button>()->onClick.push_back(std::move(click));
  return n;
}
// A round icon button.
Node* IconButton(Scene& s, const std::string& name, Node* parent, const Sprite& icon, Vec2 anchor, Vec2 pos,
                 float diameter, std::function<void()> click) {
  // There is no parameter for the pivot, so callers that need a particular one set it on the
  // returned node.
  Node* n = ClickButton(s, name, parent, std::move(click));
  Place(n, anchor, pos, {diameter, diameter});
  Paint(n, kWhite, &icon);
  return n;
}

// The language names, each in its own script (Unicode, not the word table's encodings).
const Font& NativeNameFont(int language) { return art::TextFont(language); }
constexpr const char* kNativeNames[3] = {"English", "\u0939\u093F\u0928\u094D\u0926\u0940", "\u09AC\u09BE\u0982\u09B2\u09BE"};

// A footballer standing in the rectangle of its widget, idling.
KitModel* Footballer(Scene& s, const std::string& name, Node* parent, bool goalkeeper = false) {
  Node* frame = s.CreateNode(name, parent);
  auto* km = frame->AddComponent<KitModel>();
  Node* model = s.CreateNode("Model", frame);
  auto* anim = model->AddComponent<Animator>();
  anim->SetSkeleton(&humanoid::FootballerSkeleton());
  FootballerController::Settings fs;
  fs.goalkeeper = goalkeeper;
  anim->SetController(std::make_unique<FootballerController>(fs));
  km->animator = anim;
  return km;
}

// Keys and pad buttons of the menu besides moving the focus: Escape and pad B go back.
std::vector<ControlBinding> MenuBindings() {
  std::vector<ControlBinding> b;
  b.push_back({"Arrows / d-pad   move between buttons", {}, {}, "", "", false});
  b.push_back({"Enter / pad A   press (on a team's arrows: change team)", {}, {}, "", "", false});
  b.push_back({"Escape / pad B   back", {SDL_SCANCODE_ESCAPE}, {SDL_CONTROLLER_BUTTON_B}, "BackButton", "", false});
  b.push_back({"", {SDL_SCANCODE_ESCAPE}, {SDL_CONTROLLER_BUTTON_B}, "LangCloseButton", "", false});
  return b;
}

// ---- the pieces of the menu, built in drawing order ----

// The long-lived managers; on a return to the menu their duplicates remove themselves.
UIManager* BuildManagers(Scene& scene) {
  scene.CreateNode("LanguageManager")->AddComponent<LanguageManager>();
  scene.CreateNode("MultiplayerManager")->AddComponent<MultiplayerManager>();
  auto* ads = scene.CreateNode("AdsManager")->AddComponent<AdsManager>();
  ads->AdsOff = service_settings::AdsOff();
  ads->gameId = std::string(service_settings::kAdGameId);
  ads->BannerPlacementId = std::string(service_settings::kBannerPlacementId);
  ads->InterstitialPlacementId = std::string(service_settings::kInterstitialPlacementId);
  ads->RewardedPlacementId = std::string(service_settings::kRewardedPlacementId);
  ads->testMode = service_settings::kAdTestMode;
  scene.CreateNode("GameManager")->AddComponent<GameManager>();
  return scene.CreateNode("UIManager")->AddComponent<UIManager>();
}

// The computer's difficulty, kept in its own preference; a click steps Easy, Normal, Hard.
void BuildDifficultyButton(Scene& scene, Node* panel) {
  auto label = [](int lang) {
    const int level = difficulty::Current();
    return game_words::Say("DIFFICULTY: {0}", lang,
                           game_words::Say(level == difficulty::Easy ? "EASY" : level == difficulty::Hard ? "HARD" : "NORMAL", lang));
  };
  Node* level = ClickButton(scene, "DifficultyButton", panel, [] {});
  Place(level, kLeft, {140.0f, -272.0f}, {640.0f, 66.0f});
  Paint(level, kBlue);
  Text* levelLabel = Label(scene, "DifficultyLabel", level, "", 34.0f);
  levelLabel->GetNode()->GetComponent<RectTransform>()->Stretch();
  WordLabel* words = WordLabel::On(levelLabel, label);
  Button* b = level->GetComponent<Button>();
  b->onClick.clear();
  b->onClick.push_back([words] {
    const int next = (difficulty::Current() + 1) % 3;
    difficulty::SetForRun(-1);  // the player's choice replaces a --difficulty of this run
    Prefs::SetInt(difficulty::kPrefKey, next);
    words->Refresh();
  });
}

// The labels of the word table a piece of the menu made.
struct MainMenuLabels {
  Text* play = nullptr;
  Text* leaderboard = nullptr;
  Text* achievement = nullptr;
};

// The main menu: title, PLAY MATCH, the services, the settings icons, the difficulty and
// the signed-in profile.
MainMenuLabels BuildMainMenu(Scene& scene, Node* canvas, UIManager* ui) {
  UIManager* u = ui;
  MainMenuLabels labels;
  ui->mainMenuPanel = scene.CreateNode("MainMenuPanel", canvas);
  Fill(ui->mainMenuPanel);
  Node* card = scene.CreateNode("MainMenuCard", ui->mainMenuPanel);
  Place(card, kLeft, {80.0f, 30.0f}, {760.0f, 860.0f});
  Paint(card, kCard);
  Text* title = Label(scene, "Title", ui->mainMenuPanel, "ELEVENS", 96.0f);
  Place(title->GetNode(), kTopLeft, {110.0f, 80.0f}, {700.0f, 130.0f});
  title->color = {1.0f, 0.85f, 0.25f, 1.0f};
  title->align = Text::Align::Left;

  Node* play = ClickButton(scene, "PlayButton", ui->mainMenuPanel, [u] { u->EnterButton(); });
  play->GetComponent<Button>()->focusFirst = true;
  Place(play, kLeft, {140.0f, -150.0f}, {640.0f, 150.0f});
  Paint(play, kGreen);
  labels.play = Label(scene, "PlayLabel", play, "PLAY MATCH", 60.0f);

  auto menuButton = [&](const std::string& name, float y, const Sprite& icon, const std::string& text,
                        std::function<void()> click) {
    Node* b = ClickButton(scene, name, ui->mainMenuPanel, std::move(click));
    Place(b, kLeft, {140.0f, y}, {640.0f, 120.0f});
    Paint(b, kBlue);
    Node* i = scene.CreateNode(name + "Icon", b);
    Place(i, kLeft, {14.0f, 0.0f}, {96.0f, 96.0f});
    Paint(i, kWhite, &icon);
    Text* t = Label(scene, name + "Label", b, text, 44.0f);
    // Centred in the part of the button right of its icon.
    auto* rt = t->GetNode()->GetComponent<RectTransform>();
    rt->position = {55.0f, 0.0f};
    rt->size = {-110.0f, 0.0f};
    return t;
  };
  labels.leaderboard =
      menuButton("LeaderboardButton", 30.0f, art::LeaderboardSprite(), "LEADERBOARD", [u] { u->Leaderboard(); });
  labels.achievement =
      menuButton("AchievementButton", 180.0f, art::AchievementSprite(), "ACHIEVEMENT", [u] { u->Achievement(); });

  const float row = 340.0f;
  Node* graphic = IconButton(scene, "GraphicButton", ui->mainMenuPanel, art::GraphicLevelSprite(1), kLeft,
                             {150.0f, row}, 130.0f, [u] { u->GraphicButton(); });
  ui->GraphicImage = graphic->GetComponent<Image>();
  Node* sound = IconButton(scene, "SoundButton", ui->mainMenuPanel, art::SoundStateSprite(0), kLeft, {310.0f, row},
                           130.0f, [u] { u->SoundButton(); });
  ui->SoundImage = sound->GetComponent<Image>();
  IconButton(scene, "LanguageButton", ui->mainMenuPanel, art::LanguageSprite(), kLeft, {470.0f, row}, 130.0f,
             [u] { u->languageButton(); });
  IconButton(scene, "QuitButton", ui->mainMenuPanel, art::QuitSprite(), kLeft, {630.0f, row}, 130.0f,
             [u] { u->QuitButton(); });
  BuildDifficultyButton(scene, ui->mainMenuPanel);
  // The signed-in profile, top right of the main menu (hidden while nobody is signed in).
  service_screens::BuildProfileWidget(ui->mainMenuPanel)
      ->GetNode()
      ->GetComponent<RectTransform>()
      ->Place({1.0f, 0.0f}, {-40.0f, 40.0f}, {520.0f, 150.0f});
  for (int l = 0; l < 3; ++l) ui->GraphicSprite.push_back(&art::GraphicLevelSprite(l));
  ui->SoundSprite = {&art::SoundStateSprite(0), &art::SoundStateSprite(1)};
  return labels;
}

struct TeamChoice {
  Text* sideLabels[2] = {};
  KitModel* models[2] = {};
};

// Team choice: team A on the left, team B on the right, each with its footballer, badge
// and name.
TeamChoice BuildTeamChoice(Scene& scene, UIManager* ui) {
  UIManager* u = ui;
  TeamChoice choice;
  ui->teams = scene.CreateNode("Teams", ui->teamsformPanel);
  Fill(ui->teams);
  for (int side = 0; side < 2; ++side) {
    const bool a = side == 0;
    const float x = a ? 0.27f : 0.73f;
    const std::string tag = a ? "TeamA" : "TeamB";
    Node* back = scene.CreateNode(tag + "Card", ui->teams);
    Place(back, {x, 0.0f}, {0.0f, 70.0f}, {620.0f, 850.0f}, kTop);
    Paint(back, {0.02f, 0.05f, 0.12f, 0.30f});
    Text*& sideLabel = choice.sideLabels[side];
    sideLabel = Label(scene, tag + "Label", ui->teams, a ? "TEAM A [YOU]" : "TEAM B", 46.0f);
    Place(sideLabel->GetNode(), {x, 0.0f}, {0.0f, 120.0f}, {600.0f, 80.0f}, kCentre);
    KitModel*& model = choice.models[side];
    model = Footballer(scene, tag + "Model", ui->teams);
    model->yaw = a ? 200.0f : 160.0f;
    Place(model->GetNode(), {x, 0.0f}, {0.0f, 430.0f}, {380.0f, 540.0f}, kCentre);
    // The badge is the picker: a press steps on; the arrows beside it step either way.
    // Left and Right move along the row (arrow, badge, arrow, then the other team), so
    // keys and the pad reach both teams like the mouse does.
    Node* badge = ClickButton(scene, tag + "Picker", ui->teams,
                              a ? std::function<void()>([u] { u->ButtonTeamAChoose(1); })
                                : std::function<void()>([u] { u->ButtonTeamBChoose(1); }));
    if (a) badge->GetComponent<Button>()->focusFirst = true;
    Place(badge, {x, 0.0f}, {0.0f, 780.0f}, {120.0f, 136.0f}, kCentre);
    Image* badgeImage = Paint(badge, kWhite);
    (a ? ui->TeamA_Image : ui->TeamB_Image) = badgeImage;
    for (int dir : {-1, 1}) {
      Node* arrow = IconButton(scene, tag + (dir < 0 ? "Previous" : "Next"), ui->teams, art::ArrowSprite(dir), {x, 0.0f},
                               {dir * 180.0f, 780.0f}, 104.0f,
                               a ? std::function<void()>([u, dir] { u->ButtonTeamAChoose(dir); })
                                 : std::function<void()>([u, dir] { u->ButtonTeamBChoose(dir); }));
      arrow->GetComponent<RectTransform>()->pivot = kCentre;
    }
    Text* name = Label(scene, tag + "Name", ui->teams, std::string(teams::kTeams[a ? 0 : 6].name), 44.0f);
    Place(name->GetNode(), {x, 0.0f}, {0.0f, 880.0f}, {600.0f, 64.0f}, kCentre);
    (a ? ui->TeamA_Name : ui->TeamB_Name) = name;
  }
  Text* versus = Label(scene, "Versus", ui->teams, "VS", 80.0f);
  Place(versus->GetNode(), {0.5f, 0.0f}, {0.0f, 430.0f}, {200.0f, 120.0f}, kCentre);
  versus->color = {1.0f, 0.85f, 0.25f, 1.0f};
  ui->m_RendererA = &choice.models[0]->own;
  ui->m_RendererB = &choice.models[1]->own;
  return choice;
}

// The formation board with its eleven figures in team A's kit, and the five formation
// buttons; returns the board's title.
Text* BuildFormationChoice(Scene& scene, UIManager* ui, Material* kit) {
  UIManager* u = ui;
  ui->squad = scene.CreateNode("Squad", ui->teamsformPanel);
  Fill(ui->squad);
  ui->squad->SetActive(false);
  Text* squadLabel = Label(scene, "SquadLabel", ui->squad, "SQUAD", 52.0f);
  Place(squadLabel->GetNode(), {0.36f, 0.0f}, {0.0f, 110.0f}, {700.0f, 80.0f}, kCentre);
  Node* boardNode = scene.CreateNode("SquadBoard", ui->squad);
  Place(boardNode, {0.36f, 0.0f}, {0.0f, 500.0f}, {1000.0f, 640.0f}, kCentre);
  auto* board = boardNode->AddComponent<FormationBoard>();
  board->material = kit;
  for (int id = 0; id < 11; ++id) {
    Node* fig = scene.CreateNode(squadboard::FigureName(id), boardNode);
    fig->SetLocalPosition(squadboard::FigureSpot(0, id));
    Node* model = scene.CreateNode("Model", fig);
    auto* anim = model->AddComponent<Animator>();
    anim->SetSkeleton(&humanoid::FootballerSkeleton());
    FootballerController::Settings fs;
    fs.goalkeeper = id == 10;
    anim->SetController(std::make_unique<FootballerController>(fs));
    board->figures.push_back({fig, anim});
  }
  // Added after the figures so the board's states find them.
  boardNode->AddComponent<Animator>()->SetController(
      std::make_unique<StateListController>(squadboard::FormationClips(), UIManager::kFormationStrings[0]));
  for (int k = 0; k < match::kFormationCount; ++k) {
    const std::string f = UIManager::kFormationStrings[k];
    Node* b = ClickButton(scene, "Formation" + f, ui->squad, [u, f] { u->Formations(f); });
    Place(b, {0.80f, 0.0f}, {0.0f, 260.0f + 125.0f * static_cast<float>(k)}, {380.0f, 105.0f}, kCentre);
    ui->formationMarks[static_cast<size_t>(k)] = Paint(b, kBlue);
    if (k == 0) b->GetComponent<Button>()->focusFirst = true;
    Label(scene, "Formation" + f + "Label", b, std::string(1, f[0]) + "-" + f[1] + "-" + f[2], 52.0f);
  }
  return squadLabel;
}

struct ViewButtonLabels {
  Text* views[2] = {};
  Text* start = nullptr;
};

// The view buttons (one on show at a time) and the start button.
ViewButtonLabels BuildViewButtons(Scene& scene, UIManager* ui) {
  UIManager* u = ui;
  ViewButtonLabels labels;
  ui->button[0] = ClickButton(scene, "TeamsViewButton", ui->teamsformPanel, [u] { u->Team_FormationSwitcher(0); });
  ui->button[1] = ClickButton(scene, "FormationViewButton", ui->teamsformPanel, [u] { u->Team_FormationSwitcher(1); });
  for (int k = 0; k < 2; ++k) {
    Place(ui->button[k], kBottomLeft, {60.0f, -50.0f}, {560.0f, 120.0f});
    Paint(ui->button[k], kBlue);
    labels.views[k] = Label(scene, k == 0 ? "TeamsViewLabel" : "FormationViewLabel", ui->button[k],
                            k == 0 ? "TEAMS" : "FORMATION", 48.0f);
  }
  ui->button[0]->SetActive(false);
  Node* start = ClickButton(scene, "StartButton", ui->teamsformPanel, [u] { u->Go(); });
  Place(start, kBottomRight, {-60.0f, -50.0f}, {500.0f, 130.0f});
  Paint(start, kGreen);
  labels.start = Label(scene, "StartLabel", start, "START", 56.0f);
  return labels;
}

// The notice before an interstitial, over the whole selection panel.
void BuildAdsNotice(Scene& scene, Node* canvas, UIManager* ui) {
  ui->AdsPanel = scene.CreateNode("AdsPanel", canvas);
  Fill(ui->AdsPanel)->blocksPointer = true;
  Paint(ui->AdsPanel, {0.0f, 0.0f, 0.0f, 0.55f});
  ui->AdsPanel->SetActive(false);
  Node* adCard = scene.CreateNode("AdsCard", ui->AdsPanel);
  Place(adCard, kCentre, {0.0f, 0.0f}, {900.0f, 220.0f});
  Paint(adCard, {0.05f, 0.05f, 0.08f, 0.95f});
  Label(scene, "AdsLabel", adCard, "ADVERTISEMENT", 44.0f);
}

// The language panel: one button per language, named in its own script, with the mark of
// the chosen one.
void BuildLanguagePanel(Scene& scene, Node* canvas, UIManager* ui) {
  UIManager* u = ui;
  ui->lang_panel = scene.CreateNode("LanguagePanel", canvas);
  Fill(ui->lang_panel)->blocksPointer = true;
  Paint(ui->lang_panel, {0.0f, 0.0f, 0.0f, 0.55f});
  ui->lang_panel->SetActive(false);
  Node* langCard = scene.CreateNode("LanguageCard", ui->lang_panel);
  Place(langCard, kCentre, {0.0f, 0.0f}, {1000.0f, 700.0f});
  Paint(langCard, {0.04f, 0.10f, 0.25f, 0.97f});
  Node* globe = scene.CreateNode("LanguageGlobe", langCard);
  Place(globe, kTop, {0.0f, 40.0f}, {120.0f, 120.0f});
  Paint(globe, kWhite, &art::LanguageSprite());
  for (int l = 0; l < 3; ++l) {
    Node* b = ClickButton(scene, "Language" + std::to_string(l), langCard, [u, l] { u->LanguageButton(l); });
    Place(b, kTop, {0.0f, 200.0f + 150.0f * static_cast<float>(l)}, {700.0f, 130.0f});
    Paint(b, {1.0f, 1.0f, 1.0f, 0.0f});
    if (l == 0) b->GetComponent<Button>()->focusFirst = true;
    // First child of the first child: the mark of the chosen language.
    Node* frame = scene.CreateNode("MarkFrame", b);
    Place(frame, kLeft, {30.0f, 0.0f}, {90.0f, 90.0f});
    Node* mark = scene.CreateNode("Mark", frame);
    Fill(mark);
    Paint(mark, {0.0f, 0.0f, 0.0f, 0.0f}, &art::TickSprite());
    Text* t = Label(scene, "LanguageName", b, kNativeNames[l], 60.0f, &NativeNameFont(l));
    t->color = kWhite;
    ui->langSettingmain.push_back(b);
  }
  Node* close = IconButton(scene, "LangCloseButton", langCard, art::CloseSprite(), kTopRight, {-30.0f, 30.0f}, 100.0f,
                           [u] { u->languangeCLoseButton(); });
  close->GetComponent<RectTransform>()->pivot = kTopRight;
}

// The main menu's footballer, in team A's kit, beside the menu card.
void BuildMenuFootballer(Scene& scene, Node* canvas, UIManager* ui, Material* kit) {
  KitModel* hero = Footballer(scene, "MenuPlayer", canvas);
  hero->material = kit;
  hero->yaw = 205.0f;
  Place(hero->GetNode(), {0.66f, 0.5f}, {0.0f, 30.0f}, {520.0f, 900.0f}, kCentre);
  ui->menuPlayerObj = hero->GetNode();
}

// The teams' names, badges and kits, in the order of the team table.
void ListTeams(UIManager* ui) {
  for (int t = 0; t < teams::kCount; ++t) {
    const std::string name(teams::kTeams[static_cast<size_t>(t)].name);
    ui->TeamNames.push_back(name);
    ui->TeamLogoSprites.push_back(&art::TeamBadge(name));
    ui->m_MainTexture.push_back(&art::KitTexture(t));
  }
}
}  // namespace

void BuildMenu(Scene& scene) {
  UIManager* ui = BuildManagers(scene);
  Node* canvas = scene.CreateNode("Canvas");
  canvas->AddComponent<Canvas>();
  Fill(canvas);

  const MainMenuLabels main = BuildMainMenu(scene, canvas, ui);

  // The selection panel: team choice, formation board, the view buttons and START.
  UIManager* u = ui;
  ui->teamsformPanel = scene.CreateNode("TeamsFormPanel", canvas);
  Fill(ui->teamsformPanel);
  ui->teamsformPanel->SetActive(false);
  IconButton(scene, "BackButton", ui->teamsformPanel, art::ArrowSprite(-1), kTopLeft, {50.0f, 40.0f}, 120.0f,
             [u] { u->BackButton(); });
  const TeamChoice choice = BuildTeamChoice(scene, ui);
  Text* squadLabel = BuildFormationChoice(scene, ui, &choice.models[0]->own);
  const ViewButtonLabels views = BuildViewButtons(scene, ui);

  BuildAdsNotice(scene, canvas, ui);
  BuildLanguagePanel(scene, canvas, ui);
  BuildMenuFootballer(scene, canvas, ui, &choice.models[0]->own);
  ListTeams(ui);

  // Words 0 to 8 of the word table, in order.
  ui->languagetoconvert = {main.play,          main.leaderboard,     main.achievement, views.views[0], views.views[1],
                           squadLabel,         choice.sideLabels[0], choice.sideLabels[1], views.start};
  const auto& fonts = art::LanguageFonts();
  ui->fonts = {fonts[0], fonts[1], fonts[2]};
  PlayerInput::Get().SetBindings(MenuBindings());
  PlayerInput::Get().SetNavigation(true);
  word_label::LocaliseHelpList();
}
}  // namespace scenes
