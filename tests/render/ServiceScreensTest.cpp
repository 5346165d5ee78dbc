// The services' own screens drawn in a hidden window: the advertisement card through the
// desktop service, the banner strip, the leaderboard, the achievement list and the profile
// widget with a downloaded picture. Each picture is checked where it matters and, when
// ELEVENS_SHOTS_DIR is set, written there as PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/render/Window.h"
#include "engine/core/Prefs.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/services/AdService.h"
#include "engine/services/DesktopAdService.h"
#include "engine/services/GameServices.h"
#include "engine/services/LocalGameServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "engine/uidraw/UiRenderer.h"
#include "engine/services/ImageDecode.h"
#include "engine/services/WebDownload.h"
#include "game/localization/LanguageManager.h"
#include "game/services/AdsManager.h"
#include "game/services/GetPlayerProfile.h"
#include "game/services/MultiplayerManager.h"
#include "game/services/ServiceScreens.h"
#include "tests/support/GlWindow.h"
#include "tests/support/LoopbackHttp.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TestSupport.h"

namespace {
// A read-back picture with 4 bytes a pixel and the top row first. Places are given as fractions of
// its size, so the same points serve the hidden window here and the PNGs the built game writes
// further down.
struct Frame {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* At(double fx, double fy) const {
    // The clamp lets a fraction of 1.0 land on the last pixel instead of one past it. The picture
    // must have at least one pixel, or the clamp's bounds would cross.
    const int x = std::clamp(static_cast<int>(fx * w), 0, w - 1), y = std::clamp(static_cast<int>(fy * h), 0, h - 1);
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
  }
  // Pixels in a box (fractions of the frame) that pass the test.
  int Count(double x0, double y0, double x1, double y1, bool (*test)(const unsigned char*)) const {
    // The right and bottom edges are left out and nothing is clamped, so the fractions must stay
    // within 0 to 1. In a 1280 x 720 picture the box 0.68, 0.78 to 0.80, 0.85 covers columns 870
    // to 1023 and rows 561 to 611, 154 x 51 = 7854 pixels. The result is a plain pixel count, so
    // the limits in the tests depend on the window's size.
    int n = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
      for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x)
        n += test(&rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4]);
    return n;
  }
};
// Ratios rather than fixed levels, so lighter and darker shades both pass: (30, 130, 60) does, as
// 130 is over 2 x 30 and over 1.4 x 60.
bool Green(const unsigned char* p) { return p[1] > 80 && p[1] > 2 * p[0] && p[1] > 1.4 * p[2]; }
// Blue below 120 keeps this apart from White, which needs blue above 200; the leaderboard test
// relies on no pixel being both.
bool Gold(const unsigned char* p) { return p[0] > 200 && p[1] > 150 && p[2] < 120; }
// Blue has to be above 25, so the black canvas under everything never counts as the banner.
bool Navy(const unsigned char* p) { return p[2] > 25 && p[2] < 90 && p[2] > p[0] + 10 && p[0] < 40; }
bool White(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool Red(const unsigned char* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }
bool Dark(const unsigned char* p) { return p[0] < 40 && p[1] < 40 && p[2] < 50; }

// The window is shared by the suite, while the services, the preferences and the scene are set up
// again for each test. The tests drive the managers, ask the screens for their state, then check
// the pixels of a Shot.
class ServiceScreensTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A skip here leaves out the test's body, but TearDown still runs, so it has to cope with
    // services and a scene that were never made.
    if (!opened_) GTEST_SKIP() << "no display with GL 3.3 (the suite runs under xvfb-run)";
    // This machine's profiles: two others, and the one that will sign in.
    std::ofstream(data_.File("services.txt")) << "elevens-services 1\ncurrent\tAsha\n"
                                              << "score\tRavi\tboard\t30\nscore\tMira\tboard\t7\n"
                                              << "score\tAsha\tboard\t12\n"
                                              << "achievement\tAsha\tach5d81e5a179ecc\t100\t1766570000\n";
    // The stream above is a temporary that closes at the end of its statement, so the file is
    // complete before the service is given its folder.
    services::SetGames(std::make_unique<LocalGameServices>(data_.Path()));
    services::SetAds(std::make_unique<DesktopAdService>(0.5));
    // Expected texts further down depend on these: 12 wins are enough for the ten-win achievement
    // and show as 12 / 50 on the fifty-win one.
    Prefs::SetInt("TotalGoal", 3);
    Prefs::SetInt("WinCount", 12);
    Prefs::SetInt("LossCount", 4);
    Scenes::BuildNow([&](Scene& s) {
      s.CreateNode("LanguageManager")->AddComponent<LanguageManager>();
      auto* mp = s.CreateNode("MultiplayerManager")->AddComponent<MultiplayerManager>();
      // Must be the board named in the score lines above, or the seeded scores would belong to
      // another board.
      mp->leaderboardID = "board";
      ads = s.CreateNode("AdsManager")->AddComponent<AdsManager>();
      screens = Node::Create("ServiceScreens")->AddComponent<ServiceScreens>();
      // No 3D view clears the frame here: an opaque canvas under everything does.
      Node* under = s.CreateNode("Under");
      under->AddComponent<Canvas>()->sortOrder = -100;
      under->AddComponent<RectTransform>()->Stretch();
      under->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 1.0f};
    });
    Frames(1);
  }
  // Undone in the reverse order of SetUp: the scene goes before the services it was built on, and
  // downloads are waited for in between. The data folder is a member, so it outlasts the service
  // that was given it.
  void TearDown() override {
    Application::Shutdown();
    web::WaitIdle();
    services::SetAds(nullptr);
    services::SetGames(nullptr);
    EngineTest::TearDown();
  }
  // One hidden window for the whole suite.
  static void SetUpTestSuite() {
    // Without a window opened_ stays false, and SetUp then skips each test instead of failing it.
    if (!OpenHiddenGlWindow()) return;
    ui::InstallOnWindow();
    opened_ = true;
  }
  static void TearDownTestSuite() {
    if (!opened_) return;
    // The renderer's GL objects belong to the window's context, so they are released while it
    // still exists.
    Renderer::Shutdown();
    Window::Close();
    opened_ = false;
  }
  // Steps the application by one frame, so taking a picture also moves the clock on. The pixels
  // are read before Present, because the back buffer's content is not defined after a swap.
  Frame Shot(const std::string& name) {
    Application::Step(Application::kFrameTime);
    Frame f;
    EXPECT_TRUE(Window::ReadPixels(f.rgba, f.w, f.h));
    if (const char* dir = std::getenv("ELEVENS_SHOTS_DIR"); dir && *dir)
      WritePng(std::string(dir) + "/" + name + ".png", f.rgba, f.w, f.h);
    Window::Present();
    return f;
  }

  // The test framework makes a new fixture object for each test, so scores and achievements stored
  // by one never reach the next.
  TempDir data_;
  static inline bool opened_ = false;
  AdsManager* ads = nullptr;
  ServiceScreens* screens = nullptr;
};

// The screen's state and its pixels are checked side by side, before and after the wait. The same
// box at the bottom right must hold no green at first and over 1000 green pixels later, so the
// first count cannot pass merely by looking in the wrong place.
TEST_F(ServiceScreensTest, TheInterstitialCardOpensClosesAndReports) {
  Seconds(0.6);  // the desktop service initialises half a second after start
  ASSERT_TRUE(ads->isInterstitialReady());
  ads->ShowInterstitialAd();
  ASSERT_TRUE(screens->CardShowing());
  EXPECT_FALSE(ads->isInterstitialReady()) << "one card at a time";
  EXPECT_FALSE(screens->CloseAllowed());
  const Frame early = Shot("interstitial_card");
  // The panel's green header over a darkened screen, and no close button yet.
  EXPECT_TRUE(Green(early.At(0.18, 0.15))) << "header";
  EXPECT_TRUE(Dark(early.At(0.03, 0.5))) << "dimmed around the card";
  EXPECT_GT(early.Count(0.25, 0.25, 0.75, 0.7, White), 500) << "the tip and the controls are written";
  // The close button's place, bottom right of the panel.
  EXPECT_EQ(early.Count(0.68, 0.78, 0.80, 0.85, Green), 0) << "no close button yet";
  // Red between 71 and 109 with more blue than red: a bluish grey such as (90, 95, 105) passes,
  // while white letters and the black behind do not. The box ends at 0.62, left of the close
  // button's, which starts at 0.68.
  EXPECT_GT(early.Count(0.49, 0.78, 0.62, 0.85, [](const unsigned char* p) {
    return p[0] > 70 && p[0] < 110 && p[2] > p[0];
  }), 1000) << "the grey skip button";
  screens->CloseCard();  // too early: ignored
  EXPECT_TRUE(screens->CardShowing());
  Seconds(3.1);
  ASSERT_TRUE(screens->CloseAllowed());
  const Frame late = Shot("interstitial_card_closable");
  EXPECT_GT(late.Count(0.68, 0.78, 0.80, 0.85, Green), 1000) << "the close button has come";
  screens->CloseCard();
  EXPECT_FALSE(screens->CardShowing());
  EXPECT_TRUE(ads->isInterstitialReady()) << "free for the next one";
}

// The two cards carry different numbers, 7 and 8. Comparing the whole list with {8} at the end
// shows that the skipped card did not pay late and that the watched one paid once.
TEST_F(ServiceScreensTest, TheRewardedCardPaysOnlyWhenWatchedToTheEnd) {
  struct Listener : Object {
    std::vector<int> got;
    void On(int i) { got.push_back(i); }
  } l;
  AdsManager::AddRewardHandler(&l, &Listener::On);
  Seconds(0.6);
  ads->ShowRewardedAd(7);
  ASSERT_TRUE(screens->CardShowing());
  screens->SkipCard();
  EXPECT_TRUE(l.got.empty()) << "skipped: no reward";
  ads->ShowRewardedAd(8);
  // One second short of the full time the card must still refuse; the 1.2 s after that take it 0.2
  // s past the end.
  Seconds(ServiceScreens::kRewardedSeconds - 1.0);
  EXPECT_FALSE(screens->CloseAllowed()) << "the rewarded card waits longer";
  Seconds(1.2);
  screens->CloseCard();
  EXPECT_EQ(l.got, std::vector<int>{8});
  // The listener lives on this test's stack while the handler list is reached through the class,
  // so it is taken off before the listener goes.
  AdsManager::RemoveRewardHandler(&l, &Listener::On);
}

TEST_F(ServiceScreensTest, TheBannerStripAtTheBottomCentre) {
  Seconds(0.6);
  ads->ShowBanner();
  ASSERT_TRUE(screens->BannerShowing());
  const Frame f = Shot("banner");
  // This point and the next lie at opposite ends of the strip, low on the left and high on the
  // right, so together they show that it spans at least half the width.
  EXPECT_TRUE(Navy(f.At(0.25, 0.96))) << "the strip, bottom centre";
  EXPECT_TRUE(Navy(f.At(0.75, 0.90)));
  EXPECT_GT(f.Count(0.205, 0.89, 0.23, 0.98, Green), 50) << "its stripe at the left end";
  EXPECT_GT(f.Count(0.25, 0.89, 0.75, 0.98, White), 100) << "its words";
  EXPECT_FALSE(Navy(f.At(0.5, 0.5))) << "nothing in the middle";
  // This height is within the strip, so the point misses it by lying beyond its left end, near
  // 0.2.
  EXPECT_FALSE(Navy(f.At(0.1, 0.935))) << "not full width";
  ads->HideBanner();
  EXPECT_FALSE(screens->BannerShowing());
}

TEST_F(ServiceScreensTest, TheLeaderboardListsThisMachinesProfiles) {
  MultiplayerManager::Instance()->LeaderBoardUIOpen();
  ASSERT_TRUE(screens->LeaderboardShowing());
  // Signing in reported 12 wins for Asha; the board reads the file's others too.
  EXPECT_EQ(screens->BoardRow(0), "1 | Ravi | 30");
  // The file lists Ravi, Mira, Asha; the rows come by score instead, 30, 12, 7. Asking for a row
  // past the last gives an empty string.
  EXPECT_EQ(screens->BoardRow(1), "2 | Asha | 12");
  EXPECT_EQ(screens->BoardRow(2), "3 | Mira | 7");
  EXPECT_EQ(screens->BoardRow(3), "");
  const Frame f = Shot("leaderboard");
  EXPECT_TRUE(Green(f.At(0.2, 0.1))) << "header";
  // The signed-in profile's row is written in gold, the others in white.
  const double row1 = (540.0 - 450.0 + 250.0 + 68.0 + 30.0) / 1080.0, row0 = row1 - 68.0 / 1080.0;
  // In the 1080-high reference layout row 1 is centred at 438 and row 0 at 370, one 68-unit row
  // higher. The bands reach 0.02 x 1080 = 21.6 units each way, less than half a row, so neither
  // takes in the other's text.
  EXPECT_GT(f.Count(0.2, row1 - 0.02, 0.8, row1 + 0.02, Gold), 50);
  EXPECT_EQ(f.Count(0.2, row0 - 0.02, 0.8, row0 + 0.02, Gold), 0);
  EXPECT_GT(f.Count(0.2, row0 - 0.02, 0.8, row0 + 0.02, White), 50);
}

TEST_F(ServiceScreensTest, TheAchievementListShowsWhatIsUnlocked) {
  MultiplayerManager::Instance()->AchievementUIOpen();
  ASSERT_TRUE(screens->AchievementsShowing());
  // Finding the prefix at position 0 is a starts-with test; what follows "Unlocked " is left open,
  // since it can differ from run to run.
  EXPECT_EQ(screens->AchievementRow(0).rfind("First Goal | Score a goal in a match. | Unlocked ", 0), 0u)
      << screens->AchievementRow(0);
  EXPECT_EQ(screens->AchievementRow(1), "Five Star Striker | Score five goals in one match. | Locked  3 / 5");
  EXPECT_EQ(screens->AchievementRow(3).rfind("Ten Wins | Win ten matches. | Unlocked ", 0), 0u)
      << "unlocked by the sign-in's report: " << screens->AchievementRow(3);
  EXPECT_EQ(screens->AchievementRow(4), "Half Century | Win fifty matches. | Locked  12 / 50");
  const Frame f = Shot("achievements");
  // Row k's medal sits at the panel's left, 138 reference units apart.
  auto medal = [&](int k) {
    // For k = 0 this gives 267 / 1080 = 0.247 and for k = 3 681 / 1080 = 0.631. The box is about
    // 76 units square, well under the 138 between rows, so a gold medal cannot count for its
    // neighbour.
    const double y = (540.0 - 480.0 + 145.0 + 138.0 * k + 62.0) / 1080.0;
    const double x = (960.0 - 650.0 + 40.0 + 64.0) / 1920.0;
    return f.Count(x - 0.02, y - 0.035, x + 0.02, y + 0.035, Gold);
  };
  EXPECT_GT(medal(0), 30) << "unlocked: a gold medal";
  EXPECT_GT(medal(3), 30) << "ten wins, reported at the sign-in";
  EXPECT_EQ(medal(1), 0) << "locked: grey";
  EXPECT_EQ(medal(4), 0);
  screens->CloseBoards();
  EXPECT_FALSE(screens->AchievementsShowing());
}

TEST_F(ServiceScreensTest, TheProfileWidgetShowsTheSignedInProfile) {
  LoopbackHttp server;
  ASSERT_TRUE(server.Ok());
  server.Add("/me.png", LoopbackHttp::Answer(200, test_pictures::Png(64, 64, 230, 20, 20)));
  // The cast holds because SetUp installed a LocalGameServices. The address is set before the
  // sign-in below, which is what makes the widget load the picture.
  static_cast<LocalGameServices&>(services::Games()).SetPictureUrl(server.Url("/me.png"));
  GetPlayerProfile* profile = nullptr;
  Scenes::BuildNow([&](Scene& s) {
    Node* canvas = s.CreateNode("MenuCanvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();
    profile = service_screens::BuildProfileWidget(canvas);
    profile->GetNode()->GetComponent<RectTransform>()->Place({0.0f, 0.0f}, {40.0f, 40.0f}, {520.0f, 150.0f});
  }, "menu");
  Frames(1);
  EXPECT_FALSE(profile->playerName->GetNode()->ActiveSelf()) << "nobody signed in: hidden";
  MultiplayerManager::Instance()->LeaderBoardUIOpen();  // signs in
  // The board is closed again so that it does not cover the widget in the picture.
  screens->CloseBoards();
  Frames(1);
  EXPECT_TRUE(profile->Loading());
  // The download takes real time while frames pass as fast as they can be computed, so each turn
  // also sleeps 5 ms. The 2000 turns give it at least 10 s before the checks go on regardless.
  for (int i = 0; i < 2000 && profile->Loading(); ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(profile->playerName->text, "Asha");
  EXPECT_EQ(profile->ScoreText->text, "12");
  // Loading can end without a picture, so the sprite is compared with the default one before any
  // pixels are counted.
  ASSERT_NE(profile->playerImage->sprite, &service_screens::DefaultProfilePicture()) << "the picture came";
  const Frame f = Shot("profile_widget");
  // The picture: a red square of 120 reference units at (55, 55)..(175, 175).
  EXPECT_GT(f.Count(60.0 / 1920, 60.0 / 1080, 170.0 / 1920, 170.0 / 1080, Red), 2000);
  EXPECT_GT(f.Count(195.0 / 1920, 55.0 / 1080, 500.0 / 1920, 110.0 / 1080, White), 50) << "the name";
  EXPECT_GT(f.Count(195.0 / 1920, 118.0 / 1080, 280.0 / 1920, 175.0 / 1080, Gold), 20) << "the wins";
}
}  // namespace

namespace {
// The same screens as views of the game's picture option, from the built game.
TEST(ServiceMenuViewsTest, EachScreenIsAMenuView) {
  // Stays empty when a display is set, and the game then opens on that one. This test uses no
  // fixture, as the window belongs to the game's own process.
  std::string wrap;
  if (!std::getenv("DISPLAY")) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no DISPLAY and no xvfb-run";
    wrap = "xvfb-run -a -s '-screen 0 1280x720x24' ";
  }
  TempDir dir;
  // The view is the argument for --menu, and the point is where that screen must show its colour.
  // Lambdas fit the function pointer as long as they capture nothing.
  struct Case {
    const char* view;
    double x, y;
    bool (*test)(const unsigned char*);
  } cases[] = {
      {"interstitial", 0.18, 0.15, Green},
      {"leaderboard", 0.2, 0.1, Green},
      {"achievements", 0.2, 0.1, Green},
      {"banner", 0.25, 0.96, Navy},
      {"profile", 1385.0 / 1920.0, 115.0 / 1080.0,
       [](const unsigned char* p) { return p[2] > 140 && p[2] > 1.5 * p[0]; }},  // the default picture's blue
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    const std::string file = dir.File(std::string(c.view) + ".png");
    // The shell runs this line, so paths stand in single quotes and must not contain one. The
    // variables come before the wrapper, which hands them on to the game.
    const std::string cmd = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + wrap + "'" + ELEVENS_BIN +
                            "' --config-dir '" + dir.Path() + "' --data-dir '" + dir.Path() + "' --screenshot '" +
                            file + "' --menu " + c.view + " >'" + dir.File("out.txt") + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::vector<unsigned char> png;
    {
      // A missing file leaves the buffer empty, and the failure then shows at the decoding step.
      std::ifstream in(file, std::ios::binary);
      png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    DecodedImage img;
    std::string error;
    ASSERT_TRUE(DecodeImage(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), img, &error, 4096))
        << error;
    Frame f{img.width, img.height, std::move(img.rgba)};
    EXPECT_TRUE(c.test(f.At(c.x, c.y)));
  }
  // The data folder given to each run was this one, so a stored profile would have left the same
  // file that SetUp writes for the other tests.
  EXPECT_FALSE(std::ifstream(dir.File("services.txt")).good()) << "pictures store nothing";
}
}  // namespace
