/*
 * Compares the state of the match with what was last shown, once a frame, and writes the
 * difference into widgets that other code has placed in the public fields. OnStart takes the
 * current score, the language and the fonts; from then on OnUpdate runs the steps in turn, so a
 * goal or a restart is noticed by polling and nobody has to report it. The prompt and the gauge
 * both go through CanvasPoint to turn a footballer's place on the pitch into a place on the
 * canvas. The result page is written once for each full-time, not every frame.
 */
#include "game/scenes/MatchFeedback.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/bot/MatchStats.h"
#include "game/content/MatchView.h"
#include "game/content/MatchArt.h"
#include "game/localization/GameWords.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/match/GameManager.h"
#include "game/model/Match.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/MatchSceneParts.h"
#include "game/services/ServiceScreens.h"

namespace {
// A missing node counts as not shown, so the checks below can pass fields that were never set.
bool Shown(const Node* n) { return n && n->ActiveInHierarchy(); }

// The control that does an action, as the player knows it on that device.
struct Control {
  const char* keys;
  const char* pad;
  // Doubles as the key that PromptText hands to Say, so a change of wording here must be matched
  // in the translations.
  const char* screen;
};
constexpr Control kShoot{"Space", "A", "the shoot button"};
constexpr Control kPass{"J", "X", "the pass button"};
constexpr Control kThrow{"T", "Y", "the throw-in button"};

// Pointer leaves the switch and shares the last return, so the screen phrase is also the answer
// for a value outside the enum.
const char* Name(const Control& c, PlayerInput::Device d) {
  switch (d) {
    case PlayerInput::Device::Keys: return c.keys;
    case PlayerInput::Device::Pad: return c.pad;
    case PlayerInput::Device::Pointer: break;
  }
  return c.screen;
}
}  // namespace

std::string MatchFeedback::PromptText(Restart kind, PlayerInput::Device d, int lang) {
  using game_words::Say;
  // Keys and pad buttons keep the names printed on them; the screen's buttons are named in
  // the player's language.
  auto control = [&](const Control& c) {
    return d == PlayerInput::Device::Pointer ? Say(c.screen, lang) : std::string(Name(c, d));
  };
  switch (kind) {
    case Restart::KickOff: return Say("hold {0} to pass the kick-off", lang, control(kPass));
    case Restart::GoalKick: return Say("hold {0} to pass the goal kick", lang, control(kPass));
    case Restart::Corner: return Say("hold {0} to shoot the corner", lang, control(kShoot));
    case Restart::ThrowIn: {
      // The aim phrase is translated by its own Say call before it is put into the translated
      // sentence.
      const char* aim = d == PlayerInput::Device::Keys ? "the arrows" : d == PlayerInput::Device::Pad ? "the stick" : "the joystick";
      return Say("aim with {0}, hold {1} to throw in", lang, Say(aim, lang), control(kThrow));
    }
    case Restart::None: break;
  }
  return {};
}

// Projects the point with the camera's pose and the canvas's own aspect ratio, then maps the
// result to canvas units with y growing downwards. On false, out is left as it was.
bool MatchFeedback::CanvasPoint(const Node* camera, const Vec3& world, Vec2 canvas, Vec2& out) {
  if (!camera || canvas.x <= 0.0f || canvas.y <= 0.0f) return false;
  const Mat4 vp = MatchView::Projection(camera, canvas.x / canvas.y) * ViewFromPose(camera->Position(), camera->Rotation());
  const Vec4 clip = vp * Vec4(world, 1.0f);
  // A w near zero or below lies at the camera or behind it; dividing by it would throw the point
  // far off or mirror it onto the screen.
  if (clip.w <= 0.01f) return false;
  const Vec2 ndc{clip.x / clip.w, clip.y / clip.w};
  // On a 1920x1080 canvas, ndc (0, 0) lands on (960, 540), and ndc y = 1, the top, lands on y = 0.
  out = {(ndc.x * 0.5f + 0.5f) * canvas.x, (0.5f - ndc.y * 0.5f) * canvas.y};
  return true;
}

void MatchFeedback::OnStart() {
  // The result page's figures are the report's: the same watcher, kept with the scene.
  if (const MatchSceneParts* parts = MatchSceneParts::Instance()) stats_ = parts->stats.Get();
  if (!stats_) stats_ = GetNode()->AddComponent<MatchStats>();
  if (const GameBasicInfo* hub = GameBasicInfo::Instance()) {
    // Starting from the score as it stands keeps goals already on the board from raising the
    // banner in the first frame.
    shownA_ = hub->TeamAGoalCount;
    shownB_ = hub->TeamBGoalCount;
  }
  if (goalBanner) goalBanner->SetActive(false);
  if (prompt) prompt->SetActive(false);
  language = game_words::Language();
  const Font& font = art::TextFont(language);
  if (goalWord) {
    goalWord->text = game_words::Say("GOAL!", language);
    goalWord->font = &font;
  }
  if (promptText) promptText->font = &font;
  // Indices 1, 4, 7 and 10 are the middle texts of the rows, the ones that hold words; the figures
  // beside them keep their font.
  for (size_t i = 1; i < statRows.size(); i += 3)
    if (statRows[i]) statRows[i]->font = &font;
}

Vec2 MatchFeedback::Canvas() const {
  const Vec2 c = PlayerInput::Get().CanvasSize();
  return c.x > 0.0f && c.y > 0.0f ? c : Vec2(1920.0f, 1080.0f);
}

void MatchFeedback::OnUpdate() {
  UpdateNavigation();
  UpdateBanner();
  UpdatePrompt();
  UpdateGauge();
  UpdateTouchButtons();
  FillResult();
}

void MatchFeedback::UpdateNavigation() {
  // While a panel or a service screen is up the arrows, the d-pad and the stick move a
  // focus over its buttons; in play they steer.
  const ControlManager* c = controls;
  const ServiceScreens* screens = ServiceScreens::Instance();
  const bool panel = (c && (Shown(c->pausePanelObj) || Shown(c->HalftimeObj) || Shown(c->ResultPAge))) ||
                     (screens && (screens->CardShowing() || screens->LeaderboardShowing() || screens->AchievementsShowing()));
  PlayerInput& input = PlayerInput::Get();
  // Called on a change, not on every frame that a panel stays up. The cinema view is not counted
  // as a panel here.
  if (panel != input.Navigation()) input.SetNavigation(panel);
}

void MatchFeedback::UpdateBanner() {
  const GameBasicInfo* hub = GameBasicInfo::Instance();
  if (!hub) return;
  // A change in either direction is remembered, but only a rise shows the banner: going from 2-1
  // to 0-0 passes silently.
  if (hub->TeamAGoalCount != shownA_ || hub->TeamBGoalCount != shownB_) {
    const bool scored = hub->TeamAGoalCount > shownA_ || hub->TeamBGoalCount > shownB_;
    shownA_ = hub->TeamAGoalCount;
    shownB_ = hub->TeamBGoalCount;
    if (scored) {
      // A second goal while the banner is up starts its time afresh.
      bannerUntil_ = Time::Now() + bannerSeconds;
      if (goalScore) {
        const GameManager* gm = GameManager::Instance();
        const std::string a = gm ? gm->TeamAName : "Team A", b = gm ? gm->TeamBName : "Team B";
        goalScore->text = a + "  " + std::to_string(shownA_) + " - " + std::to_string(shownB_) + "  " + b;
      }
    }
  }
  if (goalBanner) goalBanner->SetActive(bannerUntil_ >= 0.0 && Time::Now() < bannerUntil_);
}

// Tells the restart from the footballer's state together with the buttons on show, so a change in
// when ControlManager shows its buttons also changes the prompts.
MatchFeedback::Restart MatchFeedback::WaitingRestart() const {
  const ControlManager* c = controls;
  if (!c || !c->currPlayer || !ball) return Restart::None;
  if (Shown(c->cinemaView) || Shown(c->pausePanelObj) || Shown(c->HalftimeObj) || Shown(c->ResultPAge))
    return Restart::None;
  const PlayerScript* me = c->currPlayer;
  const Node* meNode = me->GetNode();
  // Comparing roots lets a ball attached to a node deep inside the footballer count as held by
  // him.
  const Node* holder = ball->Parent() ? ball->Parent()->Root() : nullptr;
  const Vec3 d = ball->Position() - meNode->Position();
  // Height is ignored. Offsets of 1.5 and 2.0 make exactly 2.5, which is already too far.
  const bool atMyFeet = holder == meNode || std::hypot(d.x, d.z) < 2.5f;
  if (!atMyFeet) return Restart::None;
  const bool shoot = Shown(c->shootButton_obj), pass = Shown(c->passbutton_obj), sprint = Shown(c->Sprintbutton_obj);
  const bool throwIn = Shown(c->throwInButton_Obj);
  switch (me->playerstate) {
    case PlayerScript::ThrowinState: return throwIn ? Restart::ThrowIn : Restart::None;
    case PlayerScript::CornerState: return shoot && !sprint ? Restart::Corner : Restart::None;
    case PlayerScript::GoalKickState: return pass ? Restart::GoalKick : Restart::None;
    default: break;
  }
  // The kick-off is not read from a player state: it is recognised by firstpass still being unset
  // while pass is on show without shoot.
  if (!c->firstpass && pass && !shoot) return Restart::KickOff;
  return Restart::None;
}

void MatchFeedback::UpdatePrompt() {
  // Set before the check for the widget, so Waiting() is right even without a prompt.
  waiting_ = WaitingRestart();
  if (!prompt) return;
  prompt->SetActive(waiting_ != Restart::None);
  if (waiting_ == Restart::None) return;
  if (promptText) promptText->text = PromptText(waiting_, PlayerInput::Get().LastDevice(), language);
  // Just above the taker's head, kept on the screen.
  auto* rt = prompt->GetComponent<RectTransform>();
  Vec2 at;
  // currPlayer is set by now, since WaitingRestart answers None without one. If the point cannot
  // be projected, the prompt stays on show where it last was.
  if (!rt || !controls || !CanvasPoint(camera, controls->currPlayer->GetNode()->Position() + Vec3(0, 3.2f, 0), Canvas(), at))
    return;
  const Vec2 canvas = Canvas(), half = rt->size * 0.5f;
  rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
  rt->pivot = {0.5f, 1.0f};
  // The pivot is the middle of the bottom edge. For a 900x76 prompt on 1920x1080, x stays within
  // 470 to 1450 and y within 206 to 1040.
  rt->position = {std::clamp(at.x, half.x + 20.0f, canvas.x - half.x - 20.0f),
                  std::clamp(at.y, rt->size.y + 130.0f, canvas.y - 40.0f)};
}

void MatchFeedback::UpdateGauge() {
  // This moves a gauge that is already on show; showing and hiding it is left to other code.
  if (!gauge || !Shown(gauge) || !controls || !controls->currPlayer) return;
  auto* rt = gauge->GetComponent<RectTransform>();
  Vec2 at;
  if (!rt || !CanvasPoint(camera, controls->currPlayer->GetNode()->Position(), Canvas(), at)) return;
  // Under the footballer's feet, where the eye already is.
  const Vec2 canvas = Canvas(), half = rt->size * 0.5f;
  rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
  rt->pivot = {0.5f, 0.5f};
  rt->position = {std::clamp(at.x, half.x + 10.0f, canvas.x - half.x - 10.0f),
                  std::clamp(at.y + 40.0f, half.y + 10.0f, canvas.y - half.y - 10.0f)};
}

void MatchFeedback::UpdateTouchButtons() {
  // Keys or a pad: the touch buttons step back (they still work: keys press the buttons
  // on show); a touch or a click brings them back at once.
  const bool touch = PlayerInput::Get().LastDevice() == PlayerInput::Device::Pointer;
  const float target = touch ? 1.0f : 0.12f;
  // The touch buttons return in one step but fade gradually: from 1 to 0.12 at 1/0.6 a second
  // takes about 0.53 seconds. Unscaled time keeps the fade independent of the game's time scale.
  if (touch)
    touchAlpha_ = 1.0f;
  else
    touchAlpha_ = std::max(target, touchAlpha_ - Time::UnscaledDelta() / 0.6f);
  for (Image* img : touchButtons)
    if (img) img->color.a = touchAlpha_;
}

void MatchFeedback::FillResult() {
  // Clearing the flag while full-time is not reached lets a later full-time fill the page again.
  if (!controls || !controls->fulltimedone) {
    resultFilled_ = false;
    return;
  }
  if (resultFilled_) return;
  resultFilled_ = true;
  const GameBasicInfo* hub = GameBasicInfo::Instance();
  const GameManager* gm = GameManager::Instance();
  const int a = hub ? hub->TeamAGoalCount : 0, b = hub ? hub->TeamBGoalCount : 0;
  if (resultScore)
    resultScore->text = (gm ? gm->TeamAName : std::string("Team A")) + "  " + std::to_string(a) + " - " +
                        std::to_string(b) + "  " + (gm ? gm->TeamBName : std::string("Team B"));
  // The score above is written even when there are no figures to show.
  if (!stats_) return;
  const TeamCounts& ca = stats_->counts[match::kTeamA];
  const TeamCounts& cb = stats_->counts[match::kTeamB];
  const int possA = static_cast<int>(std::lround(stats_->PossessionShare(match::kTeamA) * 100.0));
  // Taking B from 100 keeps the sum right after rounding: a share of 0.625 gives 63 and 37, where
  // rounding both would give 63 and 38. With no possession counted yet, both sides show 0.
  const int possB = stats_->PossessionShare(match::kTeamA) + stats_->PossessionShare(match::kTeamB) > 0.0 ? 100 - possA : 0;
  const std::string rows[][3] = {
      {std::to_string(ca.shots), game_words::Say("SHOTS", language), std::to_string(cb.shots)},
      {std::to_string(possA) + "%", game_words::Say("POSSESSION", language), std::to_string(possB) + "%"},
      {std::to_string(ca.passes), game_words::Say("PASSES", language), std::to_string(cb.passes)},
      {std::to_string(ca.corners), game_words::Say("CORNERS", language), std::to_string(cb.corners)},
  };
  // Index 7, for example, is row 2, column 1: the word for passes. The loop stops at the shorter
  // of the two lists.
  for (size_t i = 0; i < statRows.size() && i / 3 < std::size(rows); ++i)
    if (statRows[i]) statRows[i]->text = rows[i / 3][i % 3];
}
