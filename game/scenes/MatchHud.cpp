#include "game/scenes/MatchHud.h"

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/ball/SelfDestroyer.h"
#include "game/content/MatchArt.h"
#include "game/match/ControlManager.h"
#include "game/players/PlayerScript.h"

namespace scenes {
namespace {
Text* Label(Scene& s, const std::string& name, Node* parent, const std::string& text, float size = 36.0f) {
  auto* t = s.CreateNode(name, parent)->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->font = art::LanguageFonts()[0];
  return t;
}

// A button bound to the controls: press and release for hold buttons, or a click.
Node* HoldButton(Scene& s, const std::string& name, Node* parent, std::function<void()> press,
                 std::function<void()> release) {
  Node* n = s.CreateNode(name, parent);
  auto* b = n->AddComponent<Button>();
  if (press) b->onPress.push_back(std::move(press));
  if (release) b->onRelease.push_back(std::move(release));
  return n;
}
Node* ClickButton(Scene& s, const std::string& name, Node* parent, std::function<void()> click) {
  Node* n = s.CreateNode(name, parent);
  n->AddComponent<Button>()->onClick.push_back(std::move(click));
  return n;
}
}  // namespace

void BuildMatchHud(Scene& scene, ControlManager& cm, const std::array<PlayerScript*, 11>& teamA) {
  ControlManager* c = &cm;
  Node* canvas = scene.CreateNode("Canvas");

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

  // The six in-match buttons and the pause button.
  cm.shootButton_obj = HoldButton(scene, "ShootButton", canvas, [c] { c->KickHold(); }, [c] { c->kick(); });
  cm.Sprintbutton_obj =
      HoldButton(scene, "SprintButton", canvas, [c] { c->SprintHold(); }, [c] { c->SprintRelease(); });
  cm.passbutton_obj = HoldButton(scene, "PassButton", canvas, [c] { c->PassHold(); }, [c] { c->Pass(); });
  cm.SelectButton_obj = HoldButton(scene, "SelectButton", canvas, [c] { c->SelectcloseOne(); }, nullptr);
  cm.chaseButton_Obj = HoldButton(scene, "ChaseButton", canvas, [c] { c->ChaseHold(); }, [c] { c->ChaseRelease(); });
  cm.throwInButton_Obj =
      HoldButton(scene, "ThrowInButton", canvas, [c] { c->ThrowInHold(); }, [c] { c->ThrowInRelease(); });
  ClickButton(scene, "PauseButton", canvas, [c] { c->PauseButton(); });

  // One strike gauge, shown by whichever footballer prepares a strike.
  Node* gauge = scene.CreateNode("PowerSlider", canvas);
  auto* slider = gauge->AddComponent<Slider>();
  slider->maxValue = 1.5f;
  gauge->SetActive(false);
  for (PlayerScript* p : teamA) p->powerSlider = slider;

  // Cinematic view with its skip button, and the flash that starts a skip.
  cm.cinemaView = scene.CreateNode("CinemaView", canvas);
  Node* skip = ClickButton(scene, "SkipButton", cm.cinemaView, [c] { c->SkipButton(); });
  Text* skipLabel = Label(scene, "SkipLabel", skip, "SKIP");
  cm.FlashObj = scene.CreateNode("Flash", canvas);
  cm.FlashObj->AddComponent<SelfDestroyer>()->dietimer = 0.4f;
  cm.FlashObj->SetActive(false);

  // Pause panel.
  cm.pausePanelObj = scene.CreateNode("PausePanel", canvas);
  Node* resume = ClickButton(scene, "ResumeButton", cm.pausePanelObj, [c] { c->ResumeButton(); });
  Text* resumeLabel = Label(scene, "ResumeLabel", resume, "RESUME");
  Node* restart = ClickButton(scene, "RestartButton", cm.pausePanelObj, [c] { c->RestartButton(); });
  cm.ExtraCOnvText1 = Label(scene, "RestartLabel", restart, "RESTART");
  Node* home = ClickButton(scene, "HomeButton", cm.pausePanelObj, [c] { c->Home(); });
  cm.ExtraCOnvText2 = Label(scene, "HomeLabel", home, "HOME");
  cm.pausePanelObj->SetActive(false);

  // Half-time panel.
  cm.HalftimeObj = scene.CreateNode("HalftimePanel", canvas);
  Text* halfLabel = Label(scene, "HalfTimeLabel", cm.HalftimeObj, "HALF-TIME", 48.0f);
  Node* cont = ClickButton(scene, "ContinueButton", cm.HalftimeObj, [c] { c->CanReadyCHeck(); });
  Text* startLabel = Label(scene, "StartLabel", cont, "START");
  cm.HalftimeObj->SetActive(false);

  // Result page.
  cm.ResultPAge = scene.CreateNode("ResultPage", canvas);
  cm.ResultText = Label(scene, "ResultText", cm.ResultPAge, "", 64.0f);
  cm.statusImage = scene.CreateNode("ResultPicture", cm.ResultPAge)->AddComponent<Image>();
  ClickButton(scene, "ResultRestartButton", cm.ResultPAge, [c] { c->RestartButton(); });
  ClickButton(scene, "ResultHomeButton", cm.ResultPAge, [c] { c->Home(); });
  cm.ResultPAge->SetActive(false);
  cm.winSprite = &art::WinPicture();
  cm.lossSprite = &art::LossPicture();
  cm.TieSprite = &art::TiePicture();

  cm.AdsPanel = scene.CreateNode("AdsPanel", canvas);
  cm.AdsPanel->SetActive(false);

  // The marker drawn under the current footballer: a world object, not a widget.
  cm.currplayerIndi = scene.CreateNode("CurrentPlayerIndicator");
  cm.josttick_obj = Node::Find("Floating Joystick");

  // Words 6 to 11 of the word table, in order.
  cm.languagetoconvert = {youLabel, themLabel, startLabel, halfLabel, skipLabel, resumeLabel};
  const auto& fonts = art::LanguageFonts();
  cm.fonts.assign(fonts.begin(), fonts.end());
  cm.MatchLength = 5400.0f;
}
}  // namespace scenes
