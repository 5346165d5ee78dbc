/*
 * Draws the game's full-screen card, banner strip, leaderboard and achievements list, and supplies
 * the profile widget for the signed-in player. ServiceScreens builds its nodes once, hidden, and
 * hands callbacks to the desktop ad service and the local game services, which ask for a screen
 * through them. A card runs from ShowCard through the countdown in OnUpdate to CloseCard or
 * SkipCard, and EndCard reports the result to the ad service. The boards are filled afresh at each
 * opening from the local service and the stored counters. While a screen is open, its key bindings
 * are put back whenever they are gone.
 */
#include "game/services/ServiceScreens.h"

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/input/PlayerInput.h"
#include "engine/services/DesktopAdService.h"
#include "engine/services/GameServices.h"
#include "engine/services/LocalGameServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/content/MatchArt.h"
#include "game/frontend/MenuViews.h"
#include "game/frontend/UIManager.h"
#include "game/localization/GameWords.h"
#include "game/localization/LanguageManager.h"
#include "game/services/AdsManager.h"
#include "game/services/GetPlayerProfile.h"
#include "game/services/MultiplayerManager.h"
#include "game/scenes/WidgetLayout.h"
#include "game/scenes/WordLabel.h"

namespace {
const Vec2 kCentre{0.5f, 0.5f}, kTop{0.5f, 0.0f}, kBottom{0.5f, 1.0f}, kLeft{0.0f, 0.5f};

using widgetlayout::Fill;
using widgetlayout::Paint;
using widgetlayout::Place;
Text* Label(const std::string& name, Node* parent, const std::string& text, float size, Vec4 color = Vec4(1.0f),
            Text::Align align = Text::Align::Left) {
  auto* t = Node::Create(name, parent)->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  // The first language's font is just a start; a WordLabel, Localise or the code that writes the
  // text later replaces it where the words are translated.
  t->font = art::LanguageFonts()[0];
  t->color = color;
  t->align = align;
  return t;
}
// A label placed in its parent by its left edge's middle.
Text* Line(const std::string& name, Node* parent, const std::string& text, float size, Vec2 pos, float width,
           Vec4 color = Vec4(1.0f), Text::Align align = Text::Align::Left) {
  Text* t = Label(name, parent, text, size, color, align);
  // The anchor also serves as pivot here, so pos is the top-left corner of the box, measured from
  // the parent's top-left corner. The box is one and a half times the font size high: size 34
  // gives 51.
  Place(t->GetNode(), {0.0f, 0.0f}, pos, {width, size * 1.5f});
  return t;
}
// The node's name matters beyond display: ScreenBindings refers to these buttons by name, so
// renaming one here without the other cuts off its keys. The label's text component is handed out
// through labelText when the caller passes a place for it.
Node* ClickButton(const std::string& name, Node* parent, std::function<void()> click, const std::string& label,
                  Vec4 color, Text** labelText = nullptr) {
  Node* n = Node::Create(name, parent);
  n->AddComponent<Button>()->onClick.push_back(std::move(click));
  Paint(n, color);
  Text* t = Label(name + "Label", n, label, 40.0f, Vec4(1.0f), Text::Align::Center);
  Fill(t->GetNode());
  // A WordLabel on SKIP would write to the same text that ShowCard fills through Localise, so this
  // label is left out.
  if (label != "SKIP") WordLabel::On(t, label);  // SKIP is a word of the word table (Localise)
  if (labelText) *labelText = t;
  return n;
}
// A full-screen dimmer that takes every pointer, so nothing under the screen is touched.
Node* Backdrop(const std::string& name, Node* parent, float alpha) {
  Node* n = Node::Create(name, parent);
  Fill(n)->blocksPointer = true;
  Paint(n, {0.0f, 0.0f, 0.02f, alpha});
  n->SetActive(false);
  return n;
}

const Vec4 kPanel{0.06f, 0.10f, 0.20f, 0.98f};
const Vec4 kHeader{0.10f, 0.42f, 0.22f, 1.0f};
const Vec4 kGold{1.0f, 0.84f, 0.25f, 1.0f};
const Vec4 kSoft{0.78f, 0.84f, 0.95f, 1.0f};
const Vec4 kGreen{0.10f, 0.60f, 0.25f, 0.98f};
const Vec4 kGrey{0.35f, 0.38f, 0.45f, 0.98f};

// What the card tells between screens: the game's own tips, and its controls.
const char* const kTips[] = {
    "Hold shoot or pass to charge the strike; let go to play it.",
    "Q switches you to the footballer nearest the ball.",
    "E sends your footballer after the ball; T takes a throw-in.",
    "A match is two halves of a minute each: 90 minutes on the clock.",
    "Score in a match to unlock First Goal; five in one for Five Star Striker.",
    "Win 10 matches for Ten Wins, 50 for Half Century.",
};
const char* const kControls[] = {
    "Arrows / WASD / left stick    run",       "Space / pad A    shoot",
    "J / Enter / pad X    pass",               "Left Shift / right shoulder    sprint",
    "Q / pad B    switch footballer",          "E / left shoulder    chase the ball",
    "T / pad Y    throw in",                   "Escape / P / Start    pause",
    "H / F1    this list in the match",        "F3    frame time",
};

// Keys for the screens' buttons; they act only while their button is on show.
std::vector<ControlBinding> ScreenBindings() {
  // The names in this table must match the nodes made in Build. KeepBindings takes the
  // AdCloseButton entry as the sign that the whole set is present, so that entry has to stay.
  return {
      {"", {SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE, SDL_SCANCODE_KP_ENTER}, {SDL_CONTROLLER_BUTTON_A}, "AdCloseButton",
       "", false},
      {"", {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_S, SDL_SCANCODE_BACKSPACE}, {SDL_CONTROLLER_BUTTON_B}, "AdSkipButton", "",
       false},
      {"", {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN, SDL_SCANCODE_BACKSPACE}, {SDL_CONTROLLER_BUTTON_B},
       "LeaderboardCloseButton", "", false},
      {"", {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN, SDL_SCANCODE_BACKSPACE}, {SDL_CONTROLLER_BUTTON_B},
       "AchievementsCloseButton", "", false},
  };
}

// The stored language, or 0 when the preference lies outside the known range. Callers use the
// result as an index into the fonts and the word table, so a stored -1 or a value equal to
// kLanguages must not get through.
int Language() {
  const int lang = Prefs::GetInt("Lang");
  return lang >= 0 && lang < LanguageManager::kLanguages ? lang : 0;
}

// Null when the running game services are of another kind; callers test for that and go on with
// empty lists or fallback names.
LocalGameServices* Local() { return dynamic_cast<LocalGameServices*>(&services::Games()); }

// The live manager's value comes first because a scene may have set its own; the build's setting
// stands in while no manager exists.
std::string LeaderboardId() {
  if (MultiplayerManager* m = MultiplayerManager::Instance()) return m->leaderboardID;
  return std::string(service_settings::kLeaderboardId);
}

// Seconds since the epoch as a day in the computer's own time zone, such as "05 Mar 2024". Empty
// when the time can't be converted, which OpenAchievements takes as "no date to show".
std::string Date(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return "";
  char buf[32];
  std::strftime(buf, sizeof buf, "%d %b %Y", &tm);
  return buf;
}

// A medal: a gold (or grey) disc with a ring and a five-pointed star.
Sprite MakeMedal(bool unlocked) {
  Sprite s;
  s.name = unlocked ? "MedalUnlocked" : "MedalLocked";
  const int n = 96;
  s.width = s.height = n;
  s.rgba.assign(static_cast<size_t>(n * n * 4), 0);
  const Vec3 face = unlocked ? Vec3(0.98f, 0.78f, 0.20f) : Vec3(0.42f, 0.45f, 0.52f);
  const Vec3 rim = unlocked ? Vec3(0.80f, 0.52f, 0.08f) : Vec3(0.28f, 0.30f, 0.36f);
  const Vec3 star = unlocked ? Vec3(1.0f, 0.97f, 0.80f) : Vec3(0.62f, 0.65f, 0.72f);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Pixel centres are mapped to -1..1 on both axes: of 96 pixels, x = 0 gives about -0.99 and
      // x = 95 about 0.99. Pixels beyond radius 0.98 keep the zero alpha they were assigned above.
      const float px = (x + 0.5f) / n * 2.0f - 1.0f, py = (y + 0.5f) / n * 2.0f - 1.0f;
      const float r = std::sqrt(px * px + py * py);
      if (r > 0.98f) continue;
      Vec3 c = r > 0.82f ? rim : face;
      // The star: radius varies between 0.28 and 0.62 with the angle.
      const float a = std::atan2(py, px) + 1.5707963f;
      // k is the position within one fifth of the circle, from 0 to 1. The quarter turn added to
      // the angle puts a point of the star at the top, and the 10 keeps fmod's input positive, as
      // the angle can be as low as about -1.57.
      const float k = std::fmod(a / (6.2831853f / 5.0f) + 10.0f, 1.0f);
      // At k = 0 the edge is 0.28 + 0.34 = 0.62, the tip of a point; at k = 0.25 it is 0.28 + 0.34
      // * 0.25 = 0.365; at k = 0.5 it is 0.28, the notch between two points. Squaring the term
      // makes the points slimmer than a linear slope would.
      const float edge = 0.28f + 0.34f * std::abs(1.0f - 2.0f * k) * std::abs(1.0f - 2.0f * k);
      if (r < edge) c = star;
      // One pixel is 2 / n wide in these units, so the alpha climbs from 0 to 1 over the outermost
      // pixel and smooths the rim. At r = 0.97 it is 0.01 * 48 = 0.48.
      const float alpha = std::clamp((0.98f - r) * n * 0.5f, 0.0f, 1.0f);
      uint8_t* p = &s.rgba[static_cast<size_t>((y * n + x) * 4)];
      p[0] = static_cast<uint8_t>(c.x * 255.0f);
      p[1] = static_cast<uint8_t>(c.y * 255.0f);
      p[2] = static_cast<uint8_t>(c.z * 255.0f);
      p[3] = static_cast<uint8_t>(alpha * 255.0f);
    }
  return s;
}
// Both medals are drawn at the first call and live until the program ends. The achievement icons
// store a pointer to the sprite, so these must not become temporaries or locals.
const Sprite& Medal(bool unlocked) {
  static const Sprite gold = MakeMedal(true), grey = MakeMedal(false);
  return unlocked ? gold : grey;
}

// Joins n cells with " | " for the row readers below. A null cell counts as empty text but keeps
// its separator, so the columns stay in place.
std::string Joined(const Text* const* cells, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (i) out += " | ";
    out += cells[i] ? cells[i]->text : "";
  }
  return out;
}

// Feeds a profile widget with the signed-in local profile; hides it while nobody is.
class SignedInProfile : public Component {
 public:
  GetPlayerProfile* profile = nullptr;
  void OnUpdate() override {
    const bool in = MultiplayerManager::isSignIn;
    // Goes on only when the sign-in state flips, or the win count changes while signed in. Without
    // this test UpdateProfile would run every frame, and each run cancels the picture download in
    // progress and starts another.
    if (in == shown_ && (!in || Prefs::GetInt("WinCount") == wins_)) return;
    shown_ = in;
    wins_ = Prefs::GetInt("WinCount");
    // The widget's children and the panel's alpha are switched, while the node that carries this
    // component is left active.
    for (int i = 0; i < GetNode()->ChildCount(); ++i) GetNode()->GetChild(i)->SetActive(in);
    if (Image* bg = GetComponent<Image>()) bg->color.w = in ? 0.88f : 0.0f;
    if (!in || !profile) return;
    LocalGameServices* local = Local();
    const std::string name = local ? local->ProfileName() : LocalGameServices::AccountName();
    // Without the local service the address is empty, so UpdateProfile fetches nothing and the
    // picture in place stays. The win count is passed as the score.
    profile->UpdateProfile(name, wins_, local ? local->PictureUrl() : std::string());
  }

 private:
  bool shown_ = false;
  // No real count is expected to be -1, so this marks that nothing has been shown yet.
  int wins_ = -1;
};
}  // namespace

namespace service_screens {
// Matched to MultiplayerManager::kAchievements by position alone: entry i here describes entry i
// there. Reordering one list means reordering the other, or the board pairs a name with the wrong
// counter.
const std::array<AchievementText, MultiplayerManager::kAchievements.size()>& AchievementTexts() {
  static const std::array<AchievementText, MultiplayerManager::kAchievements.size()> texts{{
      {"First Goal", "Score a goal in a match."},
      {"Five Star Striker", "Score five goals in one match."},
      {"Never Give Up", "Keep playing through ten defeats."},
      {"Ten Wins", "Win ten matches."},
      {"Half Century", "Win fifty matches."},
  }};
  return texts;
}

const Sprite& DefaultProfilePicture() {
  // Built once at the first call and kept for the whole run, because the profile's image and its
  // defaultSprite hold pointers to it.
  static const Sprite picture = [] {
    // A head and shoulders in light grey on the kit-blue disc.
    Sprite s;
    s.name = "DefaultProfilePicture";
    const int n = 128;
    s.width = s.height = n;
    s.rgba.assign(static_cast<size_t>(n * n * 4), 0);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const float px = (x + 0.5f) / n * 2.0f - 1.0f, py = (y + 0.5f) / n * 2.0f - 1.0f;
        const float r = std::sqrt(px * px + py * py);
        if (r > 1.0f) continue;
        Vec3 c{0.16f, 0.34f, 0.66f};
        const float head = std::sqrt(px * px + (py + 0.25f) * (py + 0.25f));
        // Scaling the horizontal term by 0.8 widens the shoulders into an ellipse: half-width 0.55
        // / sqrt(0.8), about 0.61, against a half-height of 0.55. Its centre at 0.75 lets the
        // disc's edge cut off the lower part.
        const float body = std::sqrt(px * px * 0.8f + (py - 0.75f) * (py - 0.75f));
        if (head < 0.33f || body < 0.55f) c = {0.88f, 0.90f, 0.94f};
        uint8_t* p = &s.rgba[static_cast<size_t>((y * n + x) * 4)];
        p[0] = static_cast<uint8_t>(c.x * 255.0f);
        p[1] = static_cast<uint8_t>(c.y * 255.0f);
        p[2] = static_cast<uint8_t>(c.z * 255.0f);
        p[3] = static_cast<uint8_t>(std::clamp((1.0f - r) * n * 0.5f, 0.0f, 1.0f) * 255.0f);
      }
    return s;
  }();
  return picture;
}

void RegisterMenuViews() {
  menuviews::Register("leaderboard", [](UIManager& m) { m.Leaderboard(); });
  menuviews::Register("achievements", [](UIManager& m) { m.Achievement(); });
  menuviews::Register("interstitial", [](UIManager& m) {
    // The selection panel, with the card that follows entering it up at once.
    m.EnterButton();
    // Drops calls waiting under this name, since the card is raised directly below and a delayed
    // one would come on top of it.
    m.CancelCalls("ShowADs");
    if (m.AdsPanel) m.AdsPanel->SetActive(false);
    const AdsManager* ads = AdsManager::Instance();
    if (ServiceScreens* s = ServiceScreens::Instance())
      s->ShowCard(ads ? ads->InterstitialPlacementId : std::string(service_settings::kInterstitialPlacementId), false);
  });
  menuviews::Register("profile", [](UIManager&) {
    // Signed in, so the main menu shows the profile widget.
    if (MultiplayerManager* mp = MultiplayerManager::Instance()) mp->AuthenticateMultiplayerServices();
  });
  menuviews::Register("banner", [](UIManager&) {
    if (ServiceScreens* s = ServiceScreens::Instance()) s->ShowBannerStrip(true, BannerPosition::BottomCenter);
  });
}

GetPlayerProfile* BuildProfileWidget(Node* parent) {
  Node* n = Node::Create("PlayerProfile", parent);
  Place(n, {0.0f, 0.0f}, {0.0f, 0.0f}, {520.0f, 150.0f});
  Paint(n, {0.04f, 0.07f, 0.15f, 0.0f});
  Node* picture = Node::Create("ProfilePicture", n);
  Place(picture, kLeft, {15.0f, 0.0f}, {120.0f, 120.0f})->pivot = {0.0f, 0.5f};
  auto* profile = n->AddComponent<GetPlayerProfile>();
  profile->playerImage = Paint(picture, Vec4(1.0f), &DefaultProfilePicture());
  profile->defaultSprite = &DefaultProfilePicture();
  profile->playerName = Line("ProfileName", n, "", 44.0f, {155.0f, 14.0f}, 350.0f);
  profile->ScoreText = Line("ProfileScore", n, "", 40.0f, {155.0f, 78.0f}, 120.0f, kGold);
  WordLabel::On(Line("ProfileScoreCaption", n, "WINS", 30.0f, {280.0f, 84.0f}, 200.0f, kSoft), "WINS");
  // SignedInProfile starts out believing that nobody is signed in and does nothing until that
  // changes, so the hidden state has to be set up here. The panel's zero alpha above belongs to
  // the same starting state.
  for (int i = 0; i < n->ChildCount(); ++i) n->GetChild(i)->SetActive(false);
  n->AddComponent<SignedInProfile>()->profile = profile;
  return profile;
}
}  // namespace service_screens

void ServiceScreens::OnCreate() {
  // A second instance stops here with no nodes built and no callbacks registered, which is why
  // OnUpdate and the "showing" queries test their nodes for null.
  if (!Claim(this)) return;
  Build();
  // The services keep these callbacks, so they capture a Ref and look the component up at each
  // call instead of holding a bare pointer to it.
  Ref<ServiceScreens> self(this);
  if (auto* desktop = dynamic_cast<DesktopAdService*>(&services::Ads())) {
    DesktopAdService::Presenter p;
    p.showCard = [self](const std::string& placement) {
      ServiceScreens* s = self.Get();
      if (!s) return;
      const AdsManager* ads = AdsManager::Instance();
      // The kind of card is decided by comparing ids at the time of the call, so an id that the
      // live AdsManager carries wins over the build's setting.
      const std::string rewarded = ads ? ads->RewardedPlacementId : std::string(service_settings::kRewardedPlacementId);
      s->ShowCard(placement, placement == rewarded);
    };
    p.banner = [self](bool visible, const std::string&, BannerPosition position) {
      if (ServiceScreens* s = self.Get()) s->ShowBannerStrip(visible, position);
    };
    desktop->SetPresenter(std::move(p));
  }
  if (LocalGameServices* local = Local()) {
    local->SetScreenHandler([self](LocalGameServices::Screen screen) {
      ServiceScreens* s = self.Get();
      if (!s) return;
      if (screen == LocalGameServices::Screen::Leaderboard)
        s->OpenLeaderboard();
      else
        s->OpenAchievements();
    });
  }
}

void ServiceScreens::OnDestroy() {
  // A duplicate that failed to claim the instance must not take away the callbacks the live one
  // registered.
  if (Instance() != this) return;
  if (auto* desktop = dynamic_cast<DesktopAdService*>(&services::Ads())) {
    // A card still up ends here, so the service is free again.
    if (desktop->CardShowing() && !cardPlacement_.empty()) desktop->Complete(cardPlacement_, AdResult::Failed);
    // This has to follow Complete above: the open card is ended first, and then the callbacks are
    // withdrawn.
    desktop->SetPresenter({});
  }
  if (LocalGameServices* local = Local()) local->SetScreenHandler(nullptr);
  Release(this);
}

// Makes all screens under one root with their panels hidden; showing one later just fills in texts
// and switches nodes. Positions are relative to the parent's anchor with y growing downwards, so
// offsets from a bottom anchor are negative.
void ServiceScreens::Build() {
  Node* root = GetNode();
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortOrder = 1000;  // over every scene's display
  Fill(root);

  // ---- the banner strip, bottom centre ----
  banner_ = Node::Create("AdBanner", root);
  Place(banner_, kBottom, {0.0f, -16.0f}, {1100.0f, 110.0f});
  Paint(banner_, {0.05f, 0.09f, 0.18f, 0.94f});
  {
    Node* stripe = Node::Create("AdBannerStripe", banner_);
    Place(stripe, {0.0f, 0.5f}, {0.0f, 0.0f}, {18.0f, 110.0f})->pivot = {0.0f, 0.5f};
    Paint(stripe, kGreen);
    bannerText_ = Label("AdBannerText", banner_, "ELEVENS   11-a-side football against the computer", 34.0f,
                        Vec4(1.0f), Text::Align::Center);
    // The English text doubles as the key for the word lookup. WordLabel takes its own copy of it,
    // so overwriting the label with a translation doesn't lose the key.
    WordLabel::On(bannerText_, bannerText_->text);
    Place(bannerText_->GetNode(), kCentre, {10.0f, -14.0f}, {1040.0f, 50.0f});
    Text* sub = Label("AdBannerSub", banner_, "Eleven teams, five formations, one match at a time.", 26.0f, kSoft,
                      Text::Align::Center);
    Place(sub->GetNode(), kCentre, {10.0f, 26.0f}, {1040.0f, 40.0f});
    WordLabel::On(sub, sub->text);
  }
  banner_->SetActive(false);

  // ---- the full-screen card ----
  card_ = Backdrop("AdCard", root, 0.86f);
  {
    Node* panel = Node::Create("AdCardPanel", card_);
    Place(panel, kCentre, {0.0f, 0.0f}, {1360.0f, 860.0f});
    Paint(panel, kPanel);
    Node* head = Node::Create("AdCardHeader", panel);
    Place(head, kTop, {0.0f, 0.0f}, {1360.0f, 130.0f});
    Paint(head, kHeader);
    cardTitle_ = Label("AdCardTitle", head, "ELEVENS", 64.0f, Vec4(1.0f), Text::Align::Center);
    Place(cardTitle_->GetNode(), kCentre, {0.0f, -14.0f}, {1300.0f, 80.0f});
    cardLead_ = Label("AdCardLead", head, "", 30.0f, {0.85f, 1.0f, 0.88f, 1.0f}, Text::Align::Center);
    Place(cardLead_->GetNode(), kCentre, {0.0f, 40.0f}, {1300.0f, 40.0f});
    WordLabel::On(Line("AdCardTipHead", panel, "TIP", 34.0f, {70.0f, 160.0f}, 300.0f, kGold), "TIP");
    cardTip_ = Line("AdCardTip", panel, "", 34.0f, {70.0f, 210.0f}, 1220.0f);
    WordLabel::On(Line("AdCardControlsHead", panel, "CONTROLS", 34.0f, {70.0f, 300.0f}, 400.0f, kGold), "CONTROLS");
    // Two columns, filled left to right and then down: entry 5 goes to x = 700, y = 352 + 54 * 2 =
    // 460. kControls has ten entries, and cardControls_ must not be longer than that.
    for (size_t i = 0; i < cardControls_.size(); ++i) {
      const float col = i % 2 == 0 ? 70.0f : 700.0f;
      const float row = 352.0f + 54.0f * static_cast<float>(i / 2);
      cardControls_[i] = Line("AdCardControl" + std::to_string(i), panel, kControls[i], 30.0f, {col, row}, 600.0f, kSoft);
      WordLabel::On(cardControls_[i], kControls[i]);
    }
    cardCountdown_ = Line("AdCardCountdown", panel, "", 30.0f, {70.0f, 770.0f}, 600.0f, kSoft);
    Ref<ServiceScreens> self(this);
    skipButton_ = ClickButton("AdSkipButton", panel, [self] { if (auto* s = self.Get()) s->SkipCard(); }, "SKIP", kGrey,
                              &skipLabel_);
    Place(skipButton_, {1.0f, 1.0f}, {-420.0f, -40.0f}, {300.0f, 100.0f})->pivot = {1.0f, 1.0f};
    closeButton_ =
        ClickButton("AdCloseButton", panel, [self] { if (auto* s = self.Get()) s->CloseCard(); }, "CLOSE", kGreen);
    // Skip stays on show once close appears, so the two must not overlap. Measured from the
    // panel's right edge, skip spans -720 to -420 and close spans -380 to -60, which leaves a gap
    // of 40.
    Place(closeButton_, {1.0f, 1.0f}, {-60.0f, -40.0f}, {320.0f, 100.0f})->pivot = {1.0f, 1.0f};
  }

  Ref<ServiceScreens> self(this);
  // ---- the leaderboard ----
  board_ = Backdrop("LeaderboardScreen", root, 0.80f);
  {
    Node* panel = Node::Create("LeaderboardPanel", board_);
    Place(panel, kCentre, {0.0f, 0.0f}, {1200.0f, 900.0f});
    Paint(panel, kPanel);
    Node* head = Node::Create("LeaderboardHeader", panel);
    Place(head, kTop, {0.0f, 0.0f}, {1200.0f, 120.0f});
    Paint(head, kHeader);
    boardTitle_ = Label("LeaderboardTitle", head, "LEADERBOARD", 60.0f, Vec4(1.0f), Text::Align::Center);
    Fill(boardTitle_->GetNode());
    boardWho_ = Line("LeaderboardWho", panel, "", 30.0f, {60.0f, 140.0f}, 1080.0f, kSoft);
    Line("LeaderboardHeadRank", panel, "#", 30.0f, {60.0f, 200.0f}, 80.0f, kGold);
    WordLabel::On(Line("LeaderboardHeadName", panel, "PROFILE", 30.0f, {160.0f, 200.0f}, 600.0f, kGold), "PROFILE");
    WordLabel::On(Line("LeaderboardHeadWins", panel, "WINS", 30.0f, {840.0f, 200.0f}, 300.0f, kGold, Text::Align::Right),
                  "WINS");
    for (int i = 0; i < kBoardRows; ++i) {
      Node* row = Node::Create("LeaderboardRow" + std::to_string(i), panel);
      // Rows are 60 high at a step of 68, leaving 8 between them; row 2 starts at 250 + 136 = 386.
      // OpenLeaderboard sets the same alternating tint again, so change both together.
      Place(row, {0.0f, 0.0f}, {40.0f, 250.0f + 68.0f * i}, {1120.0f, 60.0f});
      Paint(row, {1.0f, 1.0f, 1.0f, i % 2 ? 0.03f : 0.07f});
      boardCells_[static_cast<size_t>(i)] = {
          Line("Rank", row, "", 36.0f, {20.0f, 4.0f}, 80.0f),
          Line("Name", row, "", 36.0f, {120.0f, 4.0f}, 640.0f),
          Line("Wins", row, "", 36.0f, {800.0f, 4.0f}, 300.0f, Vec4(1.0f), Text::Align::Right),
      };
      boardRows_[static_cast<size_t>(i)] = row;
    }
    boardEmpty_ = Line("LeaderboardEmpty", panel, "No scores yet: win a match while signed in.", 34.0f,
                       {60.0f, 270.0f}, 1080.0f, kSoft);
    WordLabel::On(boardEmpty_, boardEmpty_->text);
    Node* close = ClickButton("LeaderboardCloseButton", panel, [self] { if (auto* s = self.Get()) s->CloseBoards(); },
                              "CLOSE", kGreen);
    Place(close, kBottom, {0.0f, -36.0f}, {360.0f, 100.0f});
  }

  // ---- the achievements ----
  achievements_ = Backdrop("AchievementsScreen", root, 0.80f);
  {
    Node* panel = Node::Create("AchievementsPanel", achievements_);
    Place(panel, kCentre, {0.0f, 0.0f}, {1300.0f, 960.0f});
    Paint(panel, kPanel);
    Node* head = Node::Create("AchievementsHeader", panel);
    Place(head, kTop, {0.0f, 0.0f}, {1300.0f, 120.0f});
    Paint(head, kHeader);
    achTitle_ = Label("AchievementsTitle", head, "ACHIEVEMENT", 60.0f, Vec4(1.0f), Text::Align::Center);
    Fill(achTitle_->GetNode());
    for (int i = 0; i < static_cast<int>(achIcons_.size()); ++i) {
      Node* row = Node::Create("AchievementRow" + std::to_string(i), panel);
      // With five rows the last starts at 145 + 138 * 4 = 697 and ends at 821, just above the
      // close button, whose top is at 960 - 30 - 96 = 834. A sixth row would need a taller panel
      // or smaller steps.
      Place(row, {0.0f, 0.0f}, {40.0f, 145.0f + 138.0f * i}, {1220.0f, 124.0f});
      Paint(row, {1.0f, 1.0f, 1.0f, 0.05f});
      Node* icon = Node::Create("Medal", row);
      Place(icon, kLeft, {14.0f, 0.0f}, {100.0f, 100.0f})->pivot = {0.0f, 0.5f};
      achIcons_[static_cast<size_t>(i)] = Paint(icon, Vec4(1.0f), &Medal(false));
      achCells_[static_cast<size_t>(i)] = {
          Line("Name", row, "", 40.0f, {140.0f, 6.0f}, 700.0f),
          Line("Description", row, "", 30.0f, {140.0f, 66.0f}, 760.0f, kSoft),
          Line("Status", row, "", 32.0f, {860.0f, 38.0f}, 340.0f, kSoft, Text::Align::Right),
      };
    }
    Node* close = ClickButton("AchievementsCloseButton", panel,
                              [self] { if (auto* s = self.Get()) s->CloseBoards(); }, "CLOSE", kGreen);
    Place(close, kBottom, {0.0f, -30.0f}, {360.0f, 96.0f});
  }
}

// ---- the card ----
void ServiceScreens::ShowCard(const std::string& placementId, bool rewarded) {
  // Kept until EndCard, which has to name the placement when it reports the result.
  cardPlacement_ = placementId;
  cardWait_ = rewarded ? kRewardedSeconds : kInterstitialSeconds;
  const int lang = Language();
  const Font* font = &art::TextFont(lang);
  cardLead_->text = game_words::Say(rewarded ? "Watch to the end to earn your reward" : "A word from the game between screens", lang);
  cardTitle_->text = game_words::Say(rewarded ? "ELEVENS  REWARD" : "ELEVENS", lang);
  // Tips rotate from card to card: with six of them, index 6 shows the first again and index 7 the
  // second.
  cardTip_->text = game_words::Say(kTips[static_cast<size_t>(tipIndex_) % std::size(kTips)], lang);
  // These four labels have no WordLabel, as their words change from card to card, so the font for
  // the current language must be set by hand.
  for (Text* t : {cardLead_, cardTitle_, cardTip_, cardCountdown_}) t->font = font;
  ++tipIndex_;
  // The card opens with skip alone. CloseAllowed reads the close button's state, so a button left
  // active from an earlier card would let this one finish without its wait.
  closeButton_->SetActive(false);
  skipButton_->SetActive(true);
  // The word table has this one word of the card.
  if (skipLabel_) Localise(skipLabel_, 10, "SKIP");
  card_->SetActive(true);
  KeepBindings();
  OnUpdate();  // the countdown's first words
}

void ServiceScreens::OnUpdate() {
  if (!card_) return;
  if (card_->ActiveSelf()) {
    // Unscaled time keeps the countdown running whatever the game's time scale is, and the clamp
    // stops it at exactly zero.
    if (cardWait_ > 0.0f) cardWait_ = std::max(0.0f, cardWait_ - Time::UnscaledDelta());
    const bool canClose = cardWait_ <= 0.0f;
    if (canClose != closeButton_->ActiveSelf()) closeButton_->SetActive(canClose);
    const int lang = Language();
    cardCountdown_->text = canClose ? game_words::Say("You can close this now.", lang)
                                    : game_words::Say("Close in {0} s", lang, std::to_string(static_cast<int>(std::ceil(cardWait_))));
    cardCountdown_->font = &art::TextFont(lang);
  }
  if (card_->ActiveSelf() || board_->ActiveSelf() || achievements_->ActiveSelf()) KeepBindings();
}

// Ends the card as watched to the end, so a call made before the countdown has run out is ignored.
void ServiceScreens::CloseCard() {
  if (!CloseAllowed()) return;
  EndCard(AdResult::Finished);
}

// Needs no wait, but reports Skipped instead of Finished, which lets the listener tell the two
// apart.
void ServiceScreens::SkipCard() {
  if (!CardShowing()) return;
  EndCard(AdResult::Skipped);
}

void ServiceScreens::EndCard(AdResult result) {
  card_->SetActive(false);
  // The id is taken out and the field emptied before the service hears of the result. If Complete
  // leads straight to another card, that card's id is then not wiped by this one's ending. The
  // explicit clear is needed because a moved-from string has no guaranteed content.
  const std::string placement = std::move(cardPlacement_);
  cardPlacement_.clear();
  if (auto* desktop = dynamic_cast<DesktopAdService*>(&services::Ads())) desktop->Complete(placement, result);
}

bool ServiceScreens::CardShowing() const { return card_ && card_->ActiveSelf(); }
bool ServiceScreens::CloseAllowed() const { return CardShowing() && closeButton_->ActiveSelf(); }
// Reads the labels without testing them, so it may be called only after Build has run.
std::string ServiceScreens::CardText() const {
  return cardTitle_->text + " | " + cardLead_->text + " | " + cardTip_->text + " | " + cardCountdown_->text;
}

// ---- the banner ----
void ServiceScreens::ShowBannerStrip(bool visible, BannerPosition position) {
  // The strip is moved even when it is being hidden. Its present size is passed back in, so just
  // the edge changes: 16 below the top, or 16 above the bottom.
  auto* rt = banner_->GetComponent<RectTransform>();
  if (position == BannerPosition::TopCenter)
    rt->Place(kTop, {0.0f, 16.0f}, rt->size);
  else
    rt->Place(kBottom, {0.0f, -16.0f}, rt->size);
  banner_->SetActive(visible);
}
bool ServiceScreens::BannerShowing() const { return banner_ && banner_->ActiveSelf(); }

// ---- leaderboard and achievements ----
void ServiceScreens::Localise(Text* title, int word, const char* english) {
  const int lang = Language();
  const LanguageManager* lm = LanguageManager::Instance();
  title->text = lm ? lm->returnConvLanguage(lang, word) : english;
  title->font = art::LanguageFonts()[static_cast<size_t>(lm ? lang : 0)];
}

void ServiceScreens::OpenLeaderboard() {
  // The two boards share the screen, so opening one closes the other; OpenAchievements does the
  // same in reverse.
  achievements_->SetActive(false);
  Localise(boardTitle_, 1, "LEADERBOARD");
  LocalGameServices* local = Local();
  const bool in = services::Games().IsAuthenticated();
  const std::string me = local ? local->ProfileName() : "";
  const int lang = Language();
  boardWho_->text = in ? game_words::Say("This computer's profiles, most wins first. Signed in as {0}.", lang, me)
                       : game_words::Say("Not signed in: the board shows this computer's profiles.", lang);
  boardWho_->font = &art::TextFont(lang);
  std::vector<LocalGameServices::Entry> entries;
  if (local) entries = local->Leaderboard(LeaderboardId());
  // Shows at most kBoardRows entries, in the order the service returns them, and hides the rows
  // left over. The rank is simply the position plus one, so two profiles with equal wins still get
  // different ranks.
  for (int i = 0; i < kBoardRows; ++i) {
    auto& cells = boardCells_[static_cast<size_t>(i)];
    Node* row = boardRows_[static_cast<size_t>(i)];
    const bool used = i < static_cast<int>(entries.size());
    row->SetActive(used);
    if (!used) continue;
    const auto& e = entries[static_cast<size_t>(i)];
    cells[0]->text = std::to_string(i + 1);
    cells[1]->text = e.profile;
    cells[2]->text = std::to_string(e.score);
    const bool mine = e.profile == me;
    // Rows are reused between openings, so the plain colours must be written too; otherwise the
    // gold would stay on a row that now belongs to another profile.
    for (Text* t : cells) t->color = mine ? kGold : Vec4(1.0f);
    row->GetComponent<Image>()->color = mine ? Vec4(1.0f, 0.84f, 0.25f, 0.16f) : Vec4(1.0f, 1.0f, 1.0f, i % 2 ? 0.03f : 0.07f);
  }
  boardEmpty_->GetNode()->SetActive(entries.empty());
  board_->SetActive(true);
  KeepBindings();
}

void ServiceScreens::OpenAchievements() {
  board_->SetActive(false);
  Localise(achTitle_, 2, "ACHIEVEMENT");
  LocalGameServices* local = Local();
  std::map<std::string, LocalGameServices::Progress> progress;
  if (local) progress = local->Achievements();
  const auto& texts = service_screens::AchievementTexts();
  // The index i runs through the texts, kAchievements, the cells and the icons alike, so these
  // must agree in order and length.
  for (size_t i = 0; i < achIcons_.size(); ++i) {
    const auto& a = MultiplayerManager::kAchievements[i];
    auto& cells = achCells_[i];
    const int lang = Language();
    cells[0]->text = game_words::Say(texts[i].name, lang);
    cells[1]->text = game_words::Say(texts[i].description, lang);
    for (Text* t : cells) t->font = &art::TextFont(lang);
    const auto it = progress.find(std::string(a.id));
    // The service's record decides whether an achievement is unlocked, not the counter. One that
    // the service doesn't know counts as locked.
    const bool unlocked = it != progress.end() && it->second.percent >= 100.0;
    if (unlocked) {
      const std::string when = it->second.unlockedAt > 0 ? Date(it->second.unlockedAt) : "";
      cells[2]->text = when.empty() ? game_words::Say("Unlocked", lang) : game_words::Say("Unlocked {0}", lang, when);
    } else {
      // How far the counters are, so the way there is plain.
      const int have = std::clamp(Prefs::GetInt(std::string(a.key)), 0, a.threshold);
      cells[2]->text = game_words::Say("Locked  {0} / {1}", lang, std::to_string(have), std::to_string(a.threshold));
    }
    cells[0]->color = unlocked ? kGold : Vec4(1.0f);
    cells[2]->color = unlocked ? kGold : kSoft;
    achIcons_[i]->sprite = &Medal(unlocked);
  }
  achievements_->SetActive(true);
  KeepBindings();
}

void ServiceScreens::CloseBoards() {
  board_->SetActive(false);
  achievements_->SetActive(false);
}

bool ServiceScreens::LeaderboardShowing() const { return board_ && board_->ActiveSelf(); }
bool ServiceScreens::AchievementsShowing() const { return achievements_ && achievements_->ActiveSelf(); }

std::string ServiceScreens::BoardRow(int row) const {
  // A hidden row gives an empty string, because its cells may still hold text from an earlier
  // opening.
  if (row < 0 || row >= kBoardRows || !boardRows_[static_cast<size_t>(row)]->ActiveSelf()) return "";
  return Joined(boardCells_[static_cast<size_t>(row)].data(), 3);
}
std::string ServiceScreens::AchievementRow(int row) const {
  // Achievement rows are not hidden one by one, so just the index is checked. Before the first
  // opening the cells are blank and the result is separators alone.
  if (row < 0 || row >= 5) return "";
  return Joined(achCells_[static_cast<size_t>(row)].data(), 3);
}

// Scenes set their own keys; the screens' keys are added back whenever one is open.
void ServiceScreens::KeepBindings() {
  PlayerInput& input = PlayerInput::Get();
  const auto& now = input.Bindings();
  const bool present =
      std::any_of(now.begin(), now.end(), [](const ControlBinding& b) { return b.buttonNode == "AdCloseButton"; });
  if (present) return;
  // The scene's own bindings are copied first and the screens' added behind them, since
  // SetBindings takes the full list. The early return above keeps the set from being added again
  // on every frame.
  std::vector<ControlBinding> all = now;
  for (auto& b : ScreenBindings()) all.push_back(std::move(b));
  input.SetBindings(std::move(all));
}
