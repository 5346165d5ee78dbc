/*
 * Builds the widgets of the match under one canvas and ties them to ControlManager in both
 * directions: button callbacks call its methods, and the nodes, texts and images it works with are
 * stored in its fields. Each builder makes one group and returns what later steps still need, such
 * as the labels to translate or the texts of the result page. BuildFeedback comes after the others
 * because it takes the finished touch buttons, the gauge and the result texts. Key and pad
 * bindings find their buttons by node name, so the names given here and in MatchBindings must
 * agree.
 */
#include "game/scenes/MatchHud.h"

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/PlayerInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/MiniMap.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/ball/SelfDestroyer.h"
#include "game/content/HudArt.h"
#include "game/content/MatchArt.h"
#include "game/content/Teams.h"
#include "game/match/ControlManager.h"
#include "game/match/GameManager.h"
#include "game/model/Match.h"
#include "game/model/MatchLayout.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/MatchFeedback.h"
#include "game/scenes/WidgetLayout.h"
#include "game/scenes/WordLabel.h"

namespace scenes {
namespace {
Text* Label(Scene& s, const std::string& name, Node* parent, const std::string& text, float size = 36.0f) {
  auto* t = s.CreateNode(name, parent)->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  // Labels start with the first language font; code that later writes another language into a
  // label has to change the font as well.
  t->font = art::LanguageFonts()[0];
  return t;
}

// A button bound to the controls: press and release for hold buttons, or a click.
Node* HoldButton(Scene& s, const std::string& name, Node* parent, std::function<void()> press,
                 std::function<void()> release) {
  Node* n = s.CreateNode(name, parent);
  auto* b = n->AddComponent<Button>();
  // An empty callback is not added, so a button may act on the press alone, as SelectButton does.
  if (press) b->onPress.push_back(std::move(press));
  if (release) b->onRelease.push_back(std::move(release));
  return n;
}
Node* ClickButton(Scene& s, const std::string& name, Node* parent, std::function<void()> click) {
  Node* n = s.CreateNode(name, parent);
  n->AddComponent<Button>()->onClick.push_back(std::move(click));
  return n;
}

// ---- looks: where each widget sits on the 1920x1080 canvas and how it is painted ----
const Vec2 kTop{0.5f, 0.0f}, kTopRight{1.0f, 0.0f}, kTopLeft{0.0f, 0.0f}, kBottomRight{1.0f, 1.0f},
    kBottom{0.5f, 1.0f}, kCentre{0.5f, 0.5f};

using widgetlayout::Fill;
using widgetlayout::Paint;
using widgetlayout::Place;
// A large round touch button, placed from the bottom-right corner by its centre.
void RoundButton(Node* n, art::Icon icon, Vec2 centreFromCorner, float diameter) {
  // With the pivot at the centre the offset measures to the middle of the button: shoot, 230
  // across and 170 from both edges, leaves 55 units free on each side.
  auto* rt = Place(n, kBottomRight, centreFromCorner, {diameter, diameter});
  rt->pivot = kCentre;
  Paint(n, Vec4(1.0f), &art::ButtonIcon(icon));
}
// A wide labelled button of a panel.
void PanelButton(Node* n, Vec2 pos, Vec2 size, Vec4 color) {
  Place(n, kCentre, pos, size);
  Paint(n, color);
}
// Stretches a label over its parent button, so the text follows the button's size.
void LabelFill(Text* t) {
  if (t) Fill(t->GetNode());
}
// Partly transparent, so the match stays visible behind the pause and half-time panels.
const Vec4 kPanelBackdrop{0.0f, 0.0f, 0.0f, 0.62f};
const Vec4 kPanelButton{0.12f, 0.35f, 0.75f, 0.95f};

// Keys and pad buttons of the match: they press the buttons on show.
std::vector<ControlBinding> MatchBindings() {
  // One key may stand in several entries: Space names ShootButton, ResumeButton, ContinueButton
  // and SkipButton, and which of them is on show decides what it does. Entries with an empty first
  // text add keys without a line of their own for the help list.
  std::vector<ControlBinding> b;
  b.push_back({"Space / pad A   shoot", {SDL_SCANCODE_SPACE}, {SDL_CONTROLLER_BUTTON_A}, "ShootButton", "Jump", false});
  // The Enter keys are a second way to pass in play; on a panel Enter belongs to the entries
  // further down.
  b.push_back({"J / Enter / pad X   pass", {SDL_SCANCODE_J, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER},
               {SDL_CONTROLLER_BUTTON_X}, "PassButton", "Pass", false});
  b.push_back({"Left Shift / right shoulder   sprint", {SDL_SCANCODE_LSHIFT}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
               "SprintButton", "Fire3", false, true});
  b.push_back({"Q / pad B   switch footballer", {SDL_SCANCODE_Q}, {SDL_CONTROLLER_BUTTON_B}, "SelectButton", "", false});
  b.push_back({"E / left shoulder   chase the ball", {SDL_SCANCODE_E}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, "ChaseButton", "", false});
  b.push_back({"T / pad Y   throw in", {SDL_SCANCODE_T}, {SDL_CONTROLLER_BUTTON_Y}, "ThrowInButton", "", false});
  b.push_back({"Escape / P / Start   pause, resume", {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_P},
               {SDL_CONTROLLER_BUTTON_START}, "PauseButton", "", true});
  // The key that paused also resumes: the panel covers the pause button, so the key falls through to here.
  b.push_back({"", {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_P}, {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_B},
               "ResumeButton", "", false});
  // On the result page the way back is home.
  b.push_back({"", {SDL_SCANCODE_ESCAPE}, {SDL_CONTROLLER_BUTTON_B}, "ResultHomeButton", "", false});
  // Panels: Enter and pad A take the panel's main button when it is the one on show.
  b.push_back({"Arrows / d-pad, Enter / pad A on a panel   choose, press", {}, {}, "", "", false});
  // Space is included beside Enter, so the key that shoots in play also resumes from the pause
  // panel.
  b.push_back({"", {SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE}, {SDL_CONTROLLER_BUTTON_A}, "ResumeButton", "", false});
  b.push_back({"", {SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE}, {SDL_CONTROLLER_BUTTON_A}, "ContinueButton", "", false});
  // MatchFeedback does not switch the focus on for the cinema view, so Enter, Space and pad A
  // reach the skip button through this entry.
  b.push_back({"", {SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE}, {SDL_CONTROLLER_BUTTON_A}, "SkipButton", "", false});
  return b;
}

// Gives a team's shirt colour as an opaque colour. A name that art::TeamIndex does not know gives
// a negative index, and the fallback team's shirt is used instead; fallback must therefore be a
// valid index into kTeams.
Vec4 Kit(const std::string& teamName, int fallback) {
  int i = art::TeamIndex(teamName);
  if (i < 0) i = fallback;
  const Vec3 c = teams::kTeams[static_cast<size_t>(i)].shirt;
  return {c, 1.0f};
}

// The pieces of the match display, each a group of widgets on the 1920x1080 canvas,
// built in this order (which is also the drawing order).
void BuildRadar(Scene& scene, Node* canvas, ControlManager& cm, const std::string& nameA, const std::string& nameB) {
  // Radar of the whole pitch, top left: both teams in their kit colours, the ball, and a
  // ring round the current footballer.
  Node* radar = scene.CreateNode("Radar", canvas);
  Place(radar, kTopLeft, {24.0f, 24.0f}, {390.0f, 236.0f});
  auto* map = radar->AddComponent<MiniMap>();
  // The radar's two axes are the world's x and z: side line to side line, and goal line to goal
  // line.
  map->worldMin = {-layout::kSideLineX, -layout::kGoalLineZ};
  map->worldMax = {layout::kSideLineX, layout::kGoalLineZ};
  map->viewName = "Main Camera";  // what is ahead on the screen is ahead on the radar
  const Vec4 kitA = Kit(nameA, teams::kDefaultA), kitB = Kit(nameB, teams::kDefaultB);
  // Markers are given by node name, so these must match the names the footballers' nodes carry in
  // the scene.
  for (int i = 0; i < match::kPlayersPerTeam; ++i) map->Add("TeamA_" + std::to_string(i), kitA, 14.0f);
  for (int i = 0; i < match::kPlayersPerTeam; ++i) map->Add("TeamB_" + std::to_string(i), kitB, 14.0f);
  map->Add("Ball", {1.0f, 1.0f, 1.0f, 1.0f}, 9.0f);
  // This has to stay the last marker added, because the next statement reaches it through
  // markers.back(). The node of this name is made later, in BuildMatchHud. The condition holds a
  // Ref and checks it on each call, so the marker is not drawn once the ControlManager is gone.
  map->Add("CurrentPlayerIndicator", {1.0f, 0.95f, 0.2f, 1.0f}, 26.0f, true);
  // With nobody to steer (the computer's restarts) the marker waits at the centre spot: not drawn then.
  map->markers.back().shown = [c = Ref<ControlManager>(&cm)] { return c.Get() && c->currPlayer; };
}

// The two captions under the team names. ControlManager has no field of their own for them here,
// so they are handed back for the list of words to translate.
struct ScoreLabels {
  Text* you = nullptr;
  Text* them = nullptr;
};

// Stores the clock, scores, names and badges in cm, which makes them available for updating during
// the match; the texts given here are starting values.
ScoreLabels BuildScoreboard(Scene& scene, Node* canvas, ControlManager& cm, const std::string& nameA,
                            const std::string& nameB) {
  // The score bar behind the clock and the scores.
  Node* bar = scene.CreateNode("ScoreBar", canvas);
  // Created before the texts and badges, so it is drawn beneath them. At 560 wide and centred, its
  // edges lie 280 units either side of the middle, where the team names begin.
  Place(bar, kTop, {0.0f, 18.0f}, {560.0f, 72.0f});
  Paint(bar, {0.02f, 0.04f, 0.10f, 0.72f});

  // Scoreboard.
  cm.timeText = Label(scene, "Clock", canvas, "00:00");
  cm.yourScoreText = Label(scene, "ScoreA", canvas, "0");
  cm.oppScoreText = Label(scene, "ScoreB", canvas, "0");
  cm.TeamAName = Label(scene, "TeamAName", canvas, "Team A", 28.0f);
  cm.TeamBName = Label(scene, "TeamBName", canvas, "Team B", 28.0f);
  cm.TeamAImage = scene.CreateNode("TeamABadge", canvas)->AddComponent<Image>();
  cm.TeamBImage = scene.CreateNode("TeamBBadge", canvas)->AddComponent<Image>();
  Text* youLabel = Label(scene, "TeamALabel", canvas, "TEAM A [YOU]", 22.0f);
  Text* themLabel = Label(scene, "TeamBLabel", canvas, "TEAM B", 22.0f);
  Place(cm.timeText->GetNode(), kTop, {0.0f, 18.0f}, {180.0f, 72.0f});
  cm.timeText->fontSize = 44.0f;
  cm.timeText->color = {1.0f, 0.95f, 0.55f, 1.0f};
  // The two sides mirror each other about the clock: scores at 145, badges at 236, names at 280. A
  // change on one side needs the same change on the other.
  Place(cm.yourScoreText->GetNode(), kTop, {-145.0f, 18.0f}, {90.0f, 72.0f});
  Place(cm.oppScoreText->GetNode(), kTop, {145.0f, 18.0f}, {90.0f, 72.0f});
  cm.yourScoreText->fontSize = cm.oppScoreText->fontSize = 48.0f;
  Place(cm.TeamAImage->GetNode(), kTop, {-236.0f, 18.0f}, {64.0f, 72.0f});
  Place(cm.TeamBImage->GetNode(), kTop, {236.0f, 18.0f}, {64.0f, 72.0f});
  // Badges from the kit colours when the menu has none to give.
  if (GameManager* g = GameManager::Instance()) {
    // Fills only empty fields, so a badge already chosen for the GameManager is kept.
    if (!g->TeamASprite) g->TeamASprite = &art::TeamBadge(nameA);
    if (!g->TeamBSprite) g->TeamBSprite = &art::TeamBadge(nameB);
  }
  cm.TeamAImage->sprite = &art::TeamBadge(nameA);
  cm.TeamBImage->sprite = &art::TeamBadge(nameB);
  {
    auto* rt = Place(cm.TeamAName->GetNode(), kTop, {-280.0f, 14.0f}, {420.0f, 48.0f});
    // With the pivot on the right edge and right alignment, a long name grows outwards, away from
    // the score bar. Team B's name does the same to the right.
    rt->pivot = {1.0f, 0.0f};
    cm.TeamAName->align = Text::Align::Right;
    rt = Place(cm.TeamBName->GetNode(), kTop, {280.0f, 14.0f}, {420.0f, 48.0f});
    rt->pivot = {0.0f, 0.0f};
    cm.TeamBName->align = Text::Align::Left;
    rt = Place(youLabel->GetNode(), kTop, {-280.0f, 60.0f}, {420.0f, 34.0f});
    rt->pivot = {1.0f, 0.0f};
    youLabel->align = Text::Align::Right;
    youLabel->color = {0.8f, 0.9f, 1.0f, 1.0f};
    rt = Place(themLabel->GetNode(), kTop, {280.0f, 60.0f}, {420.0f, 34.0f});
    rt->pivot = {0.0f, 0.0f};
    themLabel->align = Text::Align::Left;
    themLabel->color = {0.8f, 0.9f, 1.0f, 1.0f};
  }
  return {youLabel, themLabel};
}

void BuildMatchButtons(Scene& scene, Node* canvas, ControlManager& cm) {
  // The callbacks run long after this function returns, so they capture this pointer by value. The
  // ControlManager must live as long as the buttons can be pressed.
  ControlManager* c = &cm;
  // The six in-match buttons and the pause button.
  cm.shootButton_obj = HoldButton(scene, "ShootButton", canvas, [c] { c->KickHold(); }, [c] { c->kick(); });
  cm.Sprintbutton_obj =
      HoldButton(scene, "SprintButton", canvas, [c] { c->SprintHold(); }, [c] { c->SprintRelease(); });
  // The press only begins the hold and the release calls Pass(); shooting and throwing in are
  // split the same way.
  cm.passbutton_obj = HoldButton(scene, "PassButton", canvas, [c] { c->PassHold(); }, [c] { c->Pass(); });
  // Switching footballer has nothing to charge up, so it acts on the press and has no release.
  cm.SelectButton_obj = HoldButton(scene, "SelectButton", canvas, [c] { c->SelectcloseOne(); }, nullptr);
  cm.chaseButton_Obj = HoldButton(scene, "ChaseButton", canvas, [c] { c->ChaseHold(); }, [c] { c->ChaseRelease(); });
  cm.throwInButton_Obj =
      HoldButton(scene, "ThrowInButton", canvas, [c] { c->ThrowInHold(); }, [c] { c->ThrowInRelease(); });
  // Pause acts on a click and its node is not stored in cm; the key binding finds it by name.
  Node* pause = ClickButton(scene, "PauseButton", canvas, [c] { c->PauseButton(); });
  // Bottom right, within reach of the right thumb: shoot biggest at the corner.
  RoundButton(cm.shootButton_obj, art::Icon::Shoot, {-170.0f, -170.0f}, 230.0f);
  // The round buttons are spaced so that none touch. Pass and shoot, for example, have centres
  // about 252 apart and radii of 90 and 115, which leaves some 47 units between them. Check the
  // neighbours when changing a size or a place.
  RoundButton(cm.passbutton_obj, art::Icon::Pass, {-420.0f, -140.0f}, 180.0f);
  RoundButton(cm.Sprintbutton_obj, art::Icon::Sprint, {-150.0f, -420.0f}, 180.0f);
  RoundButton(cm.SelectButton_obj, art::Icon::Select, {-630.0f, -120.0f}, 160.0f);
  RoundButton(cm.chaseButton_Obj, art::Icon::Chase, {-390.0f, -360.0f}, 180.0f);
  RoundButton(cm.throwInButton_Obj, art::Icon::ThrowIn, {-620.0f, -330.0f}, 180.0f);
  // The pivot at the top right makes the offset the gap to the screen's edges: 30 from the right
  // and 24 from the top.
  Place(pause, kTopRight, {-30.0f, 24.0f}, {110.0f, 110.0f})->pivot = {1.0f, 0.0f};
  Paint(pause, Vec4(1.0f), &art::ButtonIcon(art::Icon::Pause));
}

Node* BuildStrikeGauge(Scene& scene, Node* canvas, const std::array<PlayerScript*, 11>& teamA) {
  // One strike gauge, shown by whichever footballer prepares a strike.
  Node* gauge = scene.CreateNode("PowerSlider", canvas);
  auto* slider = gauge->AddComponent<Slider>();
  // The range of the slider must fit the strike values that the footballers write to it.
  slider->maxValue = 1.5f;
  gauge->SetActive(false);
  // A starting place only: once the gauge is on show, MatchFeedback anchors it to the top left and
  // keeps it under the footballer.
  Place(gauge, kBottomRight, {-390.0f, -560.0f}, {300.0f, 30.0f})->pivot = kCentre;
  // The footballers of team A share this one slider, so it can show one strike at a time. The
  // entries of teamA must be set by now, as they are used without a check.
  for (PlayerScript* p : teamA) p->powerSlider = slider;
  return gauge;
}

Text* BuildCinemaView(Scene& scene, Node* canvas, ControlManager& cm) {
  ControlManager* c = &cm;
  // Cinematic view with its skip button, and the flash that starts a skip.
  cm.cinemaView = scene.CreateNode("CinemaView", canvas);
  // A child of the view, so it is hidden and shown together with it.
  Node* skip = ClickButton(scene, "SkipButton", cm.cinemaView, [c] { c->SkipButton(); });
  Text* skipLabel = Label(scene, "SkipLabel", skip, "SKIP");
  // Unlike the panels below, the view is not switched off here and so starts out active.
  Fill(cm.cinemaView);
  {
    // Letterbox bars say "cinematic"; the skip button sits bottom centre.
    Node* topBar = scene.CreateNode("LetterboxTop", cm.cinemaView);
    // The width of 4000 is far beyond the 1920 of the design, so the bars still reach both sides
    // on a wider canvas.
    Place(topBar, kTop, {0.0f, 0.0f}, {4000.0f, 110.0f});
    Paint(topBar, {0.0f, 0.0f, 0.0f, 0.85f});
    Node* bottomBar = scene.CreateNode("LetterboxBottom", cm.cinemaView);
    Place(bottomBar, kBottom, {0.0f, 0.0f}, {4000.0f, 110.0f});
    Paint(bottomBar, {0.0f, 0.0f, 0.0f, 0.85f});
    // The bottom bar is 110 high, so an offset of 130 puts the button 20 units above it.
    Place(skip, kBottom, {0.0f, -130.0f}, {340.0f, 96.0f});
    Paint(skip, {0.95f, 0.95f, 0.95f, 0.92f});
    LabelFill(skipLabel);
    skipLabel->color = {0.05f, 0.05f, 0.1f, 1.0f};
    skipLabel->fontSize = 40.0f;
  }
  cm.FlashObj = scene.CreateNode("Flash", canvas);
  // The flash is built after the cinema view and therefore covers it. It stays inactive until it
  // is wanted, with its timer set to 0.4.
  cm.FlashObj->AddComponent<SelfDestroyer>()->dietimer = 0.4f;
  cm.FlashObj->SetActive(false);
  Fill(cm.FlashObj);
  Paint(cm.FlashObj, {1.0f, 1.0f, 1.0f, 0.75f});
  return skipLabel;
}

Text* BuildPausePanel(Scene& scene, Node* canvas, ControlManager& cm) {
  ControlManager* c = &cm;
  // Pause panel.
  cm.pausePanelObj = scene.CreateNode("PausePanel", canvas);
  Node* resume = ClickButton(scene, "ResumeButton", cm.pausePanelObj, [c] { c->ResumeButton(); });
  // Resume is where the focus should begin when the arrows or the d-pad move over this panel.
  resume->GetComponent<Button>()->focusFirst = true;
  Text* resumeLabel = Label(scene, "ResumeLabel", resume, "RESUME");
  Node* restart = ClickButton(scene, "RestartButton", cm.pausePanelObj, [c] { c->RestartButton(); });
  // The restart and home labels are kept in cm's own fields, which is why only the resume label is
  // returned to the caller.
  cm.ExtraCOnvText1 = Label(scene, "RestartLabel", restart, "RESTART");
  Node* home = ClickButton(scene, "HomeButton", cm.pausePanelObj, [c] { c->Home(); });
  cm.ExtraCOnvText2 = Label(scene, "HomeLabel", home, "HOME");
  cm.pausePanelObj->SetActive(false);
  // The panel fills the canvas and blocks the pointer, so touches beside its buttons do not reach
  // the match buttons underneath.
  Fill(cm.pausePanelObj)->blocksPointer = true;
  Paint(cm.pausePanelObj, kPanelBackdrop);
  // The three buttons are 110 high and 150 apart, which leaves gaps of 40.
  PanelButton(resume, {0.0f, -150.0f}, {480.0f, 110.0f}, kPanelButton);
  PanelButton(restart, {0.0f, 0.0f}, {480.0f, 110.0f}, kPanelButton);
  PanelButton(home, {0.0f, 150.0f}, {480.0f, 110.0f}, kPanelButton);
  for (Text* t : {resumeLabel, cm.ExtraCOnvText1, cm.ExtraCOnvText2}) {
    LabelFill(t);
    t->fontSize = 44.0f;
  }
  return resumeLabel;
}

// Named fields keep the two texts apart: BuildMatchHud lists start before half, the reverse of
// their order here.
struct HalftimeLabels {
  Text* half = nullptr;
  Text* start = nullptr;
};

// Builds the panel hidden, with one button to go on. That button has no focusFirst mark, as there
// is no other to choose from.
HalftimeLabels BuildHalftimePanel(Scene& scene, Node* canvas, ControlManager& cm) {
  ControlManager* c = &cm;
  // Half-time panel.
  cm.HalftimeObj = scene.CreateNode("HalftimePanel", canvas);
  Text* halfLabel = Label(scene, "HalfTimeLabel", cm.HalftimeObj, "HALF-TIME", 48.0f);
  Node* cont = ClickButton(scene, "ContinueButton", cm.HalftimeObj, [c] { c->CanReadyCHeck(); });
  Text* startLabel = Label(scene, "StartLabel", cont, "START");
  cm.HalftimeObj->SetActive(false);
  Fill(cm.HalftimeObj)->blocksPointer = true;
  Paint(cm.HalftimeObj, kPanelBackdrop);
  Place(halfLabel->GetNode(), kCentre, {0.0f, -130.0f}, {900.0f, 120.0f});
  // Replaces the size of 48 given when the label was made.
  halfLabel->fontSize = 72.0f;
  PanelButton(cont, {0.0f, 90.0f}, {480.0f, 120.0f}, {0.10f, 0.60f, 0.25f, 0.95f});
  LabelFill(startLabel);
  startLabel->fontSize = 48.0f;
  return {halfLabel, startLabel};
}

// The texts MatchFeedback fills at full-time. They pass from BuildResultPage to BuildFeedback
// without being stored in cm.
struct ResultFigures {
  Text* score = nullptr;
  std::vector<Text*> statRows;
};

ResultFigures BuildResultPage(Scene& scene, Node* canvas, ControlManager& cm) {
  ControlManager* c = &cm;
  // Result page: the result word, the final score, the picture beside the match's figures.
  cm.ResultPAge = scene.CreateNode("ResultPage", canvas);
  // Starts empty, like the final score and the figures, because the result is not known when the
  // page is built.
  cm.ResultText = Label(scene, "ResultText", cm.ResultPAge, "", 84.0f);
  Text* finalScore = Label(scene, "ResultScore", cm.ResultPAge, "", 48.0f);
  cm.statusImage = scene.CreateNode("ResultPicture", cm.ResultPAge)->AddComponent<Image>();
  Node* again = ClickButton(scene, "ResultRestartButton", cm.ResultPAge, [c] { c->RestartButton(); });
  // Does the same as the pause panel's home button, but needs a name of its own so that the Escape
  // binding can single it out.
  Node* leave = ClickButton(scene, "ResultHomeButton", cm.ResultPAge, [c] { c->Home(); });
  // On this page the focus begins on home, not on restart.
  leave->GetComponent<Button>()->focusFirst = true;
  cm.ResultPAge->SetActive(false);
  Fill(cm.ResultPAge)->blocksPointer = true;
  Paint(cm.ResultPAge, {0.0f, 0.0f, 0.0f, 0.78f});
  Place(cm.ResultText->GetNode(), kCentre, {0.0f, -370.0f}, {1200.0f, 130.0f});
  cm.ResultText->color = {1.0f, 0.92f, 0.45f, 1.0f};
  Place(finalScore->GetNode(), kCentre, {0.0f, -260.0f}, {1400.0f, 80.0f});
  Place(cm.statusImage->GetNode(), kCentre, {-330.0f, 10.0f}, {340.0f, 340.0f});
  std::vector<Text*> statRows;
  {
    Node* table = scene.CreateNode("ResultStats", cm.ResultPAge);
    Place(table, kCentre, {230.0f, 10.0f}, {620.0f, 300.0f});
    Paint(table, {1.0f, 1.0f, 1.0f, 0.08f});
    // Rows of three: your figure, what it counts, theirs.
    for (int i = 0; i < 4; ++i) {
      // The rows begin at 18, 86, 154 and 222. Each is 60 high, so the last ends at 282 in a table
      // of 300 and leaves 18 below, the same as above.
      const float y = 18.0f + 68.0f * static_cast<float>(i);
      const std::string row = "ResultStat" + std::to_string(i);
      Text* mine = Label(scene, row + "A", table, "", 40.0f);
      Place(mine->GetNode(), kTopLeft, {20.0f, y}, {130.0f, 60.0f});
      // Your figure is aligned right and theirs left, so both sit close to the word between them.
      mine->align = Text::Align::Right;
      Text* what = Label(scene, row + "Label", table, "", 32.0f);
      Place(what->GetNode(), kTop, {0.0f, y}, {330.0f, 60.0f});
      what->color = {0.75f, 0.85f, 1.0f, 1.0f};
      Text* theirs = Label(scene, row + "B", table, "", 40.0f);
      Place(theirs->GetNode(), kTopRight, {-20.0f, y}, {130.0f, 60.0f});
      theirs->align = Text::Align::Left;
      // FillResult finds its texts by position, row i / 3 and column i % 3, so this order and the
      // number of rows must stay in step with the rows it writes.
      statRows.insert(statRows.end(), {mine, what, theirs});
    }
  }
  Place(again, kCentre, {-140.0f, 330.0f}, {170.0f, 170.0f});
  Paint(again, Vec4(1.0f), &art::ButtonIcon(art::Icon::Restart));
  Place(leave, kCentre, {140.0f, 330.0f}, {170.0f, 170.0f});
  Paint(leave, Vec4(1.0f), &art::ButtonIcon(art::Icon::Home));
  // The pictures for the three outcomes are handed over here; statusImage itself is left without
  // one until the result is known.
  cm.winSprite = &art::WinPicture();
  cm.lossSprite = &art::LossPicture();
  cm.TieSprite = &art::TiePicture();
  return {finalScore, statRows};
}

void BuildAdsPanel(Scene& scene, Node* canvas, ControlManager& cm) {
  cm.AdsPanel = scene.CreateNode("AdsPanel", canvas);
  cm.AdsPanel->SetActive(false);
  // The pointer is blocked over the panel's own 900x220 area, not over the whole canvas as with
  // the larger panels.
  Place(cm.AdsPanel, kCentre, {0.0f, 0.0f}, {900.0f, 220.0f})->blocksPointer = true;
  Paint(cm.AdsPanel, {0.05f, 0.05f, 0.08f, 0.95f});
  LabelFill(Label(scene, "AdsLabel", cm.AdsPanel, "ADVERTISEMENT", 44.0f));
}

MatchFeedback* BuildFeedback(Scene& scene, Node* canvas, ControlManager& cm, Node* gauge, const ResultFigures& result) {
  ControlManager* c = &cm;
  // The goal banner, the restart prompt and the rest of what the match tells the player.
  Node* banner = scene.CreateNode("GoalBanner", canvas);
  // Wider than the canvas, so the strip runs from edge to edge. The banner and the prompt are not
  // hidden here; MatchFeedback does that in OnStart.
  Place(banner, kCentre, {0.0f, -200.0f}, {4000.0f, 230.0f});
  Paint(banner, {0.02f, 0.04f, 0.10f, 0.70f});
  Text* goalWord = Label(scene, "GoalWord", banner, "GOAL!", 120.0f);
  Place(goalWord->GetNode(), kTop, {0.0f, 8.0f}, {1200.0f, 140.0f});
  goalWord->color = {1.0f, 0.90f, 0.25f, 1.0f};
  Text* goalScore = Label(scene, "GoalScore", banner, "", 50.0f);
  Place(goalScore->GetNode(), kTop, {0.0f, 150.0f}, {1400.0f, 70.0f});
  Node* prompt = scene.CreateNode("RestartPrompt", canvas);
  // A placeholder position: UpdatePrompt moves the prompt above the footballer. The size matters,
  // since it is used to keep the prompt on the screen.
  Place(prompt, kTopLeft, {960.0f, 300.0f}, {900.0f, 76.0f});
  Paint(prompt, {0.02f, 0.04f, 0.10f, 0.78f});
  Text* promptText = Label(scene, "RestartPromptText", prompt, "", 38.0f);
  LabelFill(promptText);
  promptText->color = {1.0f, 0.95f, 0.55f, 1.0f};
  // The component sits on a node outside the canvas, apart from the widgets it shows and hides.
  auto* feedback = scene.CreateNode("MatchFeedback")->AddComponent<MatchFeedback>();
  // The ball and the camera are not set here. Until the caller sets them through the returned
  // pointer, no restart prompt appears and the gauge is not moved.
  feedback->controls = c;
  feedback->goalBanner = banner;
  feedback->goalWord = goalWord;
  feedback->goalScore = goalScore;
  feedback->prompt = prompt;
  feedback->promptText = promptText;
  feedback->gauge = gauge;
  feedback->resultScore = result.score;
  feedback->statRows = result.statRows;
  // These images exist because RoundButton painted the buttons earlier. The pause button is left
  // out, so it keeps its full strength while keys or a pad are in use.
  for (Node* b : {cm.shootButton_obj, cm.passbutton_obj, cm.Sprintbutton_obj, cm.SelectButton_obj, cm.chaseButton_Obj,
                  cm.throwInButton_Obj})
    feedback->touchButtons.push_back(b->GetComponent<Image>());
  return feedback;
}

}  // namespace

// Builds the display and fills the ControlManager's fields, then returns the feedback component so
// that the caller can finish setting it up. The joystick is made beforehand by the caller; only
// its node is stored here.
MatchFeedback* BuildMatchHud(Scene& scene, ControlManager& cm, const std::array<PlayerScript*, 11>& teamA,
                             FloatingJoystick& joystick) {
  Node* canvas = scene.CreateNode("Canvas");
  canvas->AddComponent<Canvas>();
  Fill(canvas);
  const GameManager* gm = GameManager::Instance();
  // Without a GameManager the default teams supply the names, so the display can still be built.
  const std::string nameA = gm ? gm->TeamAName : std::string(teams::kTeams[teams::kDefaultA].name);
  const std::string nameB = gm ? gm->TeamBName : std::string(teams::kTeams[teams::kDefaultB].name);

  BuildRadar(scene, canvas, cm, nameA, nameB);
  // The labels returned by this and the following builders are held until the word list below is
  // put together.
  const ScoreLabels score = BuildScoreboard(scene, canvas, cm, nameA, nameB);
  BuildMatchButtons(scene, canvas, cm);
  Node* gauge = BuildStrikeGauge(scene, canvas, teamA);
  Text* skipLabel = BuildCinemaView(scene, canvas, cm);
  Text* resumeLabel = BuildPausePanel(scene, canvas, cm);
  const HalftimeLabels halftime = BuildHalftimePanel(scene, canvas, cm);
  const ResultFigures result = BuildResultPage(scene, canvas, cm);
  BuildAdsPanel(scene, canvas, cm);
  // Built last, so the goal banner and the prompt are drawn over the other groups.
  MatchFeedback* feedback = BuildFeedback(scene, canvas, cm, gauge, result);

  // The marker drawn under the current footballer: a world object, not a widget.
  cm.currplayerIndi = scene.CreateNode("CurrentPlayerIndicator");
  cm.josttick_obj = joystick.GetNode();

  // Words 6 to 11 of the word table, in order.
  cm.languagetoconvert = {score.you, score.them, halftime.start, halftime.half, skipLabel, resumeLabel};
  const auto& fonts = art::LanguageFonts();
  // The ControlManager gets its own list of the fonts, in the same order as LanguageFonts().
  cm.fonts.assign(fonts.begin(), fonts.end());
  cm.MatchLength = 5400.0f;
  PlayerInput::Get().SetBindings(MatchBindings());
  word_label::LocaliseHelpList();
  PlayerInput::Get().SetNavigation(false);  // the arrows steer; panels turn the focus on (MatchFeedback)
  return feedback;
}
}  // namespace scenes
