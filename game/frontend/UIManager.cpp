/*
 * Runs the main menu: it switches between the main, team and formation, and language views, and
 * turns button presses into settings and match choices. OnCreate restores running time, then
 * OnStart puts the default teams and the stored preferences on screen. Team and formation choices
 * reach GameManager as they are made, so Go has little left to do but load the match scene.
 * Graphics, sound and language are kept in Prefs and read back at the next start. A missing node,
 * sprite or manager generally costs a warning, not the menu.
 */
#include "game/frontend/UIManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/audio/Sound.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefs.h"
#include "engine/core/Quality.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/localization/LanguageManager.h"
#include "game/match/GameManager.h"
#include "game/services/AdsManager.h"
#include "game/services/MultiplayerManager.h"

namespace {
constexpr int kMatchScene = 1;
constexpr float kAdNoticeTime = 1.0f;
constexpr int kLowMemoryMB = 3000;  // at most this much memory starts at quality 1
// Language button colours, 8-bit RGBA scaled to 0..1.
const Vec4 kButtonIdle{1.0f, 1.0f, 1.0f, 0.0f};
const Vec4 kButtonChosen{1.0f, 1.0f, 1.0f, 35.0f / 255.0f};
const Vec4 kMarkerIdle{0.0f, 0.0f, 0.0f, 0.0f};
const Vec4 kMarkerChosen{1.0f, 1.0f, 1.0f, 1.0f};
const Vec4 kFormationIdle{0.10f, 0.22f, 0.45f, 0.92f};
const Vec4 kFormationChosen{0.95f, 0.70f, 0.10f, 0.95f};

bool ValidLanguage(int i) { return i >= 0 && i < LanguageManager::kLanguages; }

// The image that marks a chosen language: the first child of the button's first child.
Image* MarkerOf(Node* button) {
  // A null button, or one without the expected children, gives null, so callers must test the
  // result.
  Node* first = button && button->ChildCount() > 0 ? button->GetChild(0) : nullptr;
  Node* marker = first && first->ChildCount() > 0 ? first->GetChild(0) : nullptr;
  return marker ? marker->GetComponent<Image>() : nullptr;
}
}  // namespace

// The registered name must stay the same as the one EnterButton passes to CallLater.
UIManager::UIManager() { Callable("ShowADs", &UIManager::ShowADs); }

// ---- lifecycle ----
void UIManager::OnCreate() {
  Track(this);
  // Holds until GraphicCheck, called from OnStart, applies the stored level.
  Quality::SetLevel(2);
  // The match's pause button stops time and its home button comes straight here.
  Time::SetScale(1.0f);
}

void UIManager::OnStart() {
  Show(menuPlayerObj, true, "menuPlayerObj");
  SetTeamAB();
  GraphicCheck();
  CheckSound();
  // This has to follow the Show above, because languageButton hides menuPlayerObj again. FTL stays
  // 0 until languangeCLoseButton writes it, so the language panel opens at every start until it
  // has been closed there once.
  if (Prefs::GetInt("FTL") == 0) languageButton();
  SetLanguage();
  curLanguage = StoredLanguage();
  Relabel(curLanguage);
  if (GameManager* gm = GameManager::Instance()) {
    // The board stands in the formation kept from the last choice of this run.
    const int f = gm->Formation;
    // An index out of range leaves the board and its marks as they are. The fade of 0 puts the
    // board in its pose at once, where Formations blends into it.
    if (f >= 0 && f < match::kFormationCount) {
      if (Animator* a = squad ? squad->GetComponentInChildren<Animator>(true) : nullptr)
        a->Play(kFormationStrings[f], 0.0f);
      MarkFormation(f);
    }
  }
  if (AdsManager* ads = AdsManager::Instance())
    ads->HideBanner();
  else
    Warn("no AdsManager: no banner to hide and no interstitials");
}

// ---- teams ----
void UIManager::SetTeamAB() {
  // Unlike the formation, the teams are not carried over: each start of the menu writes this pair
  // over whatever GameManager held.
  TeamACount = 0;
  TeamBCount = 6;
  ApplyTeam(true, TeamACount);
  ApplyTeam(false, TeamBCount);
}

// Puts one team on one side, in the menu and in GameManager together. The three lists are looked
// up by the same index, so they must keep the same order. A negative team turns into a huge size_t
// and fails the bounds checks like any other bad index. A missing badge or kit is passed on as
// null and replaces the old one, while a missing name leaves the previous name standing.
void UIManager::ApplyTeam(bool sideA, int team) {
  const size_t t = static_cast<size_t>(team);
  const Sprite* badge = t < TeamLogoSprites.size() ? TeamLogoSprites[t] : nullptr;
  const Texture* kit = t < m_MainTexture.size() ? m_MainTexture[t] : nullptr;
  const std::string* name = t < TeamNames.size() ? &TeamNames[t] : nullptr;
  if (!badge) Warn("TeamLogoSprites has no badge for team " + std::to_string(team));
  if (!kit) Warn("m_MainTexture has no kit for team " + std::to_string(team));
  if (!name) Warn("TeamNames has no name for team " + std::to_string(team));

  Image* image = sideA ? TeamA_Image : TeamB_Image;
  if (image)
    image->sprite = badge;
  else
    Warn(sideA ? "no TeamA_Image" : "no TeamB_Image");
  if (Material* m = sideA ? m_RendererA : m_RendererB)
    m->SetTexture(Material::kMainTexture, kit);
  else
    Warn(sideA ? "no m_RendererA" : "no m_RendererB");
  if (Text* label = sideA ? TeamA_Name : TeamB_Name; label && name) label->text = *name;

  GameManager* gm = GameManager::Instance();
  if (!gm) {
    Warn("no GameManager: the choice of teams does not reach the match");
    return;
  }
  if (sideA) {
    if (name) gm->TeamAName = *name;
    gm->TeamASprite = badge;
  } else {
    if (name) gm->TeamBName = *name;
    gm->TeamBSprite = badge;
  }
}

// Steps a side's team by `i`, wrapping round and skipping the other side's team. Eleven steps
// of one always find a free team; a wider step might cycle, so stop.
void UIManager::StepTeam(bool teamA, int i) {
  // A reference, so the assignment to own below updates TeamACount or TeamBCount itself.
  int& own = teamA ? TeamACount : TeamBCount;
  const int other = teamA ? TeamBCount : TeamACount;
  int t = own;
  for (int tries = 0; tries <= 2 * kTeamCount; ++tries) {
    t += i;
    // Overshoot goes to the end of the list, not round by the remainder: with eleven teams, 9 and
    // a step of 4 gives 13, which becomes 0 and not 2.
    if (t > kTeamCount - 1) t = 0;
    if (t < 0) t = kTeamCount - 1;
    // The sides start on different teams and this test keeps them apart. With A on 5 and B on 6, a
    // step of 1 tries 6, rejects it and settles on 7. A step of 20 with the other side on 0 comes
    // back to 0 each time, so the loop runs out and the side keeps its team.
    if (t != other) {
      own = t;
      ApplyTeam(teamA, t);
      return;
    }
  }
  Warn("a step of " + std::to_string(i) + " finds no team for " + (teamA ? "A" : "B"));
}

void UIManager::ButtonTeamAChoose(int i) { StepTeam(true, i); }

void UIManager::ButtonTeamBChoose(int i) { StepTeam(false, i); }

// The string serves twice: as the clip the animator plays and as the key looked up in
// kFormationStrings. The index found there is what GameManager keeps and OnStart reads back. A
// name not in the table stores nothing and moves no mark.
void UIManager::Formations(const std::string& i) {
  if (Animator* a = squad ? squad->GetComponentInChildren<Animator>(true) : nullptr)
    a->Play(i, kFormationFade);
  else
    Warn("no animator on squad or under it: the board does not move");
  for (int k = 0; k < match::kFormationCount; ++k) {
    if (i != kFormationStrings[k]) continue;
    if (GameManager* gm = GameManager::Instance())
      gm->Formation = k;
    else
      Warn("no GameManager: the formation does not reach the match");
    MarkFormation(k);
    return;
  }
}

void UIManager::MarkFormation(int formation) {
  // Repaints the whole row, so the previous mark needs no remembering; a formation outside 0 to 4
  // leaves every mark idle.
  for (int k = 0; k < 5; ++k)
    if (Image* img = formationMarks[static_cast<size_t>(k)]) img->color = k == formation ? kFormationChosen : kFormationIdle;
}

// ---- views ----
void UIManager::EnterButton() {
  Show(mainMenuPanel, false, "mainMenuPanel");
  Show(teamsformPanel, true, "teamsformPanel");
  Show(menuPlayerObj, false, "menuPlayerObj");
  AdsManager* ads = AdsManager::Instance();
  // The notice goes up only if an advert is ready now; ShowADs takes it down after kAdNoticeTime.
  if (ads && ads->isInterstitialReady()) {
    Show(AdsPanel, true, "AdsPanel");
    CallLater("ShowADs", kAdNoticeTime);
  }
}

void UIManager::ShowADs() {
  // The notice is hidden before anything else so that it goes even when there is no advert to
  // show. Readiness is asked again because it may have changed during the delay.
  Show(AdsPanel, false, "AdsPanel");
  AdsManager* ads = AdsManager::Instance();
  if (ads && ads->isInterstitialReady()) ads->ShowInterstitialAd();
}

void UIManager::BackButton() {
  Show(teamsformPanel, false, "teamsformPanel");
  Show(mainMenuPanel, true, "mainMenuPanel");
  Show(menuPlayerObj, true, "menuPlayerObj");
  // Puts the teams page back in front, so the next EnterButton opens on teams even if the player
  // left from the formation board.
  Team_FormationSwitcher(0);
}

void UIManager::Team_FormationSwitcher(int i) {
  // 0 selects the teams page with button[1]; any other value selects the squad board with
  // button[0]. Both halves are set from the one flag, so the two pages are never switched on
  // together.
  const bool f = i != 0;
  Show(button[0], f, "button[0]");
  Show(button[1], !f, "button[1]");
  Show(squad, f, "squad");
  Show(teams, !f, "teams");
}

// The event is recorded before the scene load is requested, and a missing MultiplayerManager does
// not hold up the match.
void UIManager::Go() {
  if (MultiplayerManager* mp = MultiplayerManager::Instance())
    mp->RecordEvent("GamePlay", "Mode", "Normal");
  else
    Warn("no MultiplayerManager: the match start is not recorded");
  Scenes::Load(kMatchScene);
}

void UIManager::QuitButton() { Application::Quit(); }

void UIManager::Leaderboard() {
  if (MultiplayerManager* mp = MultiplayerManager::Instance())
    mp->LeaderBoardUIOpen();
  else
    Warn("no MultiplayerManager: no leaderboard");
}

void UIManager::Achievement() {
  if (MultiplayerManager* mp = MultiplayerManager::Instance())
    mp->AchievementUIOpen();
  else
    Warn("no MultiplayerManager: no achievements");
}

// ---- settings ----
void UIManager::GraphicCheck() {
  // FTG at 0 marks a first run, when the level is picked from memory: 3000 MB gives 1, 3001 MB
  // gives 2. Level 0 is never picked here; the player reaches it through GraphicButton.
  if (Prefs::GetInt("FTG") == 0) {
    // One write for both: a run cut off in between must not leave the first-run flag set
    // with no level stored (the level goes first should the store ever split them).
    Prefs::SetInts({{"Graphic", Device::SystemMemoryMB() <= kLowMemoryMB ? 1 : 2}, {"FTG", 1}});
  }
  const int stored = Prefs::GetInt("Graphic");
  // The clamp also protects the sprite index below, which is cast to size_t. A stored 7 is used as
  // 2, but the preference itself is not rewritten.
  graphicCount = std::clamp(stored, 0, 2);
  if (graphicCount != stored)
    Log::Debug("UIManager: preference \"Graphic\" is " + std::to_string(stored) + ", not 0, 1 or 2: level " +
               std::to_string(graphicCount) + " is used");
  Quality::SetLevel(graphicCount);
  if (!GraphicImage)
    Warn("no GraphicImage");
  else if (static_cast<size_t>(graphicCount) < GraphicSprite.size())
    GraphicImage->sprite = GraphicSprite[static_cast<size_t>(graphicCount)];
  else
    Warn("GraphicSprite has no sprite for level " + std::to_string(graphicCount));
}

void UIManager::GraphicButton() {
  // Cycles 0, 1, 2 and back to 0, starting from the level GraphicCheck left in graphicCount. The
  // new level is stored and applied even when its sprite is missing.
  graphicCount += 1;
  if (graphicCount > 2) graphicCount = 0;
  Prefs::SetInt("Graphic", graphicCount);
  Quality::SetLevel(graphicCount);
  if (!GraphicImage)
    Warn("no GraphicImage");
  else if (static_cast<size_t>(graphicCount) < GraphicSprite.size())
    GraphicImage->sprite = GraphicSprite[static_cast<size_t>(graphicCount)];
  else
    Warn("GraphicSprite has no sprite for level " + std::to_string(graphicCount));
}

void UIManager::CheckSound() {
  // The preference reads as "muted": 0 means sound on with sprite 0, anything else means paused
  // with sprite 1.
  const bool off = Prefs::GetInt("Sound") != 0;
  const size_t k = off ? 1 : 0;
  if (!SoundImage)
    Warn("no SoundImage");
  else if (k < SoundSprite.size())
    SoundImage->sprite = SoundSprite[k];
  else
    Warn("SoundSprite has no sprite " + std::to_string(k));
  Sound::PauseAll(off);
}

void UIManager::SoundButton() {
  // The preference is the only state, so it is flipped first and CheckSound then reads it back for
  // the icon and the pause.
  Prefs::SetInt("Sound", Prefs::GetInt("Sound") == 0 ? 1 : 0);
  CheckSound();
}

void UIManager::languageButton() {
  Show(lang_panel, true, "lang_panel");
  Show(mainMenuPanel, false, "mainMenuPanel");
  Show(menuPlayerObj, false, "menuPlayerObj");
}

void UIManager::languangeCLoseButton() {
  // Marks the language choice as made, which stops OnStart from opening the panel again.
  Prefs::SetInt("FTL", 1);
  Show(lang_panel, false, "lang_panel");
  Show(mainMenuPanel, true, "mainMenuPanel");
  Show(menuPlayerObj, true, "menuPlayerObj");
}

// Clears the highlight from the whole row, so a caller can light one button without knowing which
// was lit before.
void UIManager::changeallsettingtext() {
  for (size_t k = 0; k < langSettingmain.size(); ++k) {
    Node* b = langSettingmain[k];
    if (!b) {
      Warn("langSettingmain has no button " + std::to_string(k));
      continue;
    }
    if (Image* own = b->GetComponent<Image>()) own->color = kButtonIdle;
    if (Image* marker = MarkerOf(b)) marker->color = kMarkerIdle;
  }
}

// Gives a language that is valid as an index; a bad preference yields 0 and is not corrected in
// the store.
int UIManager::StoredLanguage() {
  const int stored = Prefs::GetInt("Lang");
  if (ValidLanguage(stored)) return stored;
  Warn("preference \"Lang\" is " + std::to_string(stored) + ", not 0, 1 or 2: English is used");
  return 0;
}

void UIManager::SetLanguage() {
  changeallsettingtext();
  const int stored = Prefs::GetInt("Lang");
  if (ValidLanguage(stored)) {
    // LanguageButton writes its index to the preference, which is harmless here as the value is
    // the same. The fallback below repeats its highlighting by hand, since going through it would
    // overwrite the bad value with 0.
    LanguageButton(stored);
    return;
  }
  // A bad stored value is shown as English and left as it is.
  const int lang = StoredLanguage();
  if (static_cast<size_t>(lang) < langSettingmain.size() && langSettingmain[static_cast<size_t>(lang)]) {
    Node* b = langSettingmain[static_cast<size_t>(lang)];
    if (Image* own = b->GetComponent<Image>()) own->color = kButtonChosen;
    if (Image* marker = MarkerOf(b)) marker->color = kMarkerChosen;
  }
  curLanguage = lang;
  Relabel(lang);
}

void UIManager::LanguageButton(int i) {
  changeallsettingtext();
  if (!ValidLanguage(i)) {
    // Nothing is stored: every later start would read the bad value again.
    Log::Debug("Error in Language Setting");
    return;
  }
  Prefs::SetInt("Lang", i);
  // A missing button or image costs just the highlight: the language is already stored, and the
  // texts still change below.
  if (static_cast<size_t>(i) < langSettingmain.size() && langSettingmain[static_cast<size_t>(i)]) {
    Node* b = langSettingmain[static_cast<size_t>(i)];
    if (Image* own = b->GetComponent<Image>())
      own->color = kButtonChosen;
    else
      Warn("language button " + std::to_string(i) + " has no image");
    if (Image* marker = MarkerOf(b))
      marker->color = kMarkerChosen;
    else
      Warn("language button " + std::to_string(i) + " has no marker image");
  } else {
    Warn("langSettingmain has no button " + std::to_string(i));
  }
  curLanguage = i;
  Relabel(i);
}

void UIManager::Relabel(int language) {
  LanguageManager* lm = LanguageManager::Instance();
  if (!lm) {
    Warn("no LanguageManager: the menu keeps its scene texts");
    return;
  }
  // A failed lookup while relabelling ends in a warning, so the exception does not escape into
  // OnStart or a button press.
  try {
    lm->RelabelTexts(languagetoconvert, language, 0, fonts);
  } catch (const std::out_of_range& e) {
    Warn(std::string("relabelling stopped: ") + e.what());
  }
}

// ---- helpers ----
void UIManager::Show(Node* n, bool on, const char* field) {
  if (n)
    n->SetActive(on);
  else
    Warn(std::string("no ") + field);
}

void UIManager::Warn(const std::string& what) {
  // Each distinct text is logged once per UIManager, so repeated presses do not flood the log. The
  // whole string is compared: a missing badge for team 3 and one for team 4 are two warnings.
  if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
  warned_.push_back(what);
  Log::Debug("UIManager: " + what);
}
