// Runs the built game with --screenshot under a display (Xvfb when none is set) and looks
// at the pictures it writes.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {
struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3]; }
};

bool Grass(const unsigned char* p) { return p[1] > 60 && p[1] > p[0] * 1.3 && p[1] > p[2] * 1.5; }
bool LineWhite(const unsigned char* p) { return p[0] > 190 && p[1] > 190 && p[2] > 190; }
// Riverside's red shirts and Northgate's blue ones, lit or in shade.
bool Red(const unsigned char* p) { return p[0] > 90 && p[0] > 2.2 * p[1] && p[0] > 2.2 * p[2]; }
bool Blue(const unsigned char* p) { return p[2] > 90 && p[2] > 1.8 * p[1] && p[2] > 2.5 * p[0]; }

// A pixel of that colour with grass on all four sides within a few pixels: a footballer on
// the pitch, not a board or a spectator.
int OnGrass(const Picture& pic, bool (*colour)(const unsigned char*)) {
  int n = 0;
  constexpr int r = 8;
  for (int y = r; y < pic.h - r; ++y)
    for (int x = r; x < pic.w - r; ++x) {
      if (!colour(pic.At(x, y))) continue;
      auto grassToward = [&](int dx, int dy) {
        for (int k = 1; k <= r; ++k)
          if (Grass(pic.At(x + dx * k, y + dy * k))) return true;
        return false;
      };
      if (grassToward(1, 0) && grassToward(-1, 0) && grassToward(0, 1) && grassToward(0, -1)) ++n;
    }
  return n;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) {
      if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no DISPLAY and no xvfb-run";
      wrap_ = "xvfb-run -a -s '-screen 0 1280x720x24' ";
    }
  }
  // Exit status of the game run with these arguments.
  int Run(const std::string& args) {
    // Mesa's software GL leaves allocations behind in code it unloads, which the leak
    // checker of a sanitizer build cannot name; the game's own memory is checked headless.
    const std::string leaks = checkLeaks_ ? "ASAN_OPTIONS=detect_leaks=1 " : "ASAN_OPTIONS=detect_leaks=0 ";
    const std::string cmd = "SDL_AUDIODRIVER=dummy " + leaks + wrap_ + Quote(ELEVENS_BIN) + " --config-dir " +
                            Quote(dir_.Path()) + " " + args + " >" + Quote(dir_.File("out.txt")) + " 2>&1";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  std::string Output() const {
    std::ifstream out(dir_.File("out.txt"));
    return std::string((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  }
  Picture Shoot(double at, int quality, const std::string& when = "") { return ShootSeeds(at, quality, when, {7}); }
  // The first of the seeds whose match brings the moment (a match may have no near-side
  // corner, say, once the play changes).
  Picture ShootSeeds(double at, int quality, const std::string& when, std::initializer_list<int> seeds) {
    const std::string file =
        dir_.File("frame_" + std::to_string(at) + "_" + std::to_string(quality) + when + ".png");
    int rc = -1;
    for (int seed : seeds) {
      rc = Run("--seed " + std::to_string(seed) + " --team-a 0 --team-b 1 --quality " + std::to_string(quality) +
               " --screenshot " + Quote(file) + (when.empty() ? " --at " + std::to_string(at) : " --when " + when));
      if (rc != 3) break;  // 3: the moment never came in that match
    }
    EXPECT_EQ(rc, 0) << "the game failed to take the screenshot";
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &channels, 3);
    if (!data) {
      ADD_FAILURE() << "no readable PNG at " << file;
      return p;
    }
    p.rgb.assign(data, data + static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 3);
    stbi_image_free(data);
    return p;
  }
  TempDir dir_;
  std::string wrap_;
  bool checkLeaks_ = false;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The sanitizer build of the game itself, in a window: what D-Bus and Mesa leave at exit
// is suppressed as it is for the tests, so a run is judged by the game's own memory.
TEST_F(ScreenshotTest, TheSanitizerBuildOfTheGameEndsWithoutLeakReports) {
  if (!kSanitized) GTEST_SKIP() << "only the sanitizer build checks leaks";
  checkLeaks_ = true;
  EXPECT_EQ(Run("--seed 3 --screenshot " + Quote(dir_.File("leaks.png")) + " --at 1"), 0) << Output();
  EXPECT_EQ(Output().find("LeakSanitizer"), std::string::npos) << Output();
  EXPECT_EQ(Run("--menu main --screenshot " + Quote(dir_.File("menu.png"))), 0) << Output();
  EXPECT_EQ(Output().find("LeakSanitizer"), std::string::npos) << Output();
}

struct Moment {
  const char* name;
  double at;
  int quality;
  double minGrassInMiddle;
};

TEST_F(ScreenshotTest, FramesShowThePitchItsLinesAndBothKits) {
  const Moment moments[] = {
      {"cinematic tour before kick-off", 2.0, 1, 0.45},
      {"open play", 15.0, 1, 0.5},
      {"open play at low quality", 15.0, 0, 0.5},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.name);
    const Picture pic = Shoot(m.at, m.quality);
    ASSERT_EQ(pic.w, 1280);
    ASSERT_EQ(pic.h, 720);

    int grass = 0, total = 0;
    for (int y = pic.h * 3 / 10; y < pic.h * 7 / 10; ++y)
      for (int x = pic.w * 3 / 10; x < pic.w * 7 / 10; ++x, ++total) grass += Grass(pic.At(x, y));
    EXPECT_GT(static_cast<double>(grass) / total, m.minGrassInMiddle);

    int white = 0;
    for (int y = 0; y < pic.h; ++y)
      for (int x = 0; x < pic.w; ++x) white += LineWhite(pic.At(x, y)) && (Grass(pic.At(x, std::min(pic.h - 1, y + 3))) || Grass(pic.At(x, std::max(0, y - 3))));
    EXPECT_GT(white, 300) << "line markings beside grass";

    EXPECT_GT(OnGrass(pic, Red), 10) << "team A's red shirts on the pitch";
    EXPECT_GT(OnGrass(pic, Blue), 10) << "team B's blue shirts on the pitch";

    // Not one flat colour: many distinct colours across the frame.
    std::vector<bool> seen(1 << 15);
    int distinct = 0;
    for (size_t i = 0; i + 2 < pic.rgb.size(); i += 3) {
      const size_t key = (pic.rgb[i] >> 3) << 10 | (pic.rgb[i + 1] >> 3) << 5 | (pic.rgb[i + 2] >> 3);
      if (!seen[key]) seen[key] = true, ++distinct;
    }
    EXPECT_GT(distinct, 200);
  }
}

// Share of a box of the frame (fractions of its size) whose pixels pass the test.
double Share(const Picture& p, double x0, double y0, double x1, double y1, bool (*test)(const unsigned char*)) {
  int hit = 0, total = 0;
  for (int y = static_cast<int>(y0 * p.h); y < static_cast<int>(y1 * p.h); ++y)
    for (int x = static_cast<int>(x0 * p.w); x < static_cast<int>(x1 * p.w); ++x, ++total) hit += test(p.At(x, y));
  return total ? static_cast<double>(hit) / total : 0.0;
}
double Brightness(const Picture& p) {
  double sum = 0;
  for (size_t i = 0; i < p.rgb.size(); ++i) sum += p.rgb[i];
  return p.rgb.empty() ? 0.0 : sum / static_cast<double>(p.rgb.size());
}
// Grass in full light, not behind a panel's backdrop.
bool LitGrass(const unsigned char* p) { return Grass(p) && p[1] > 120; }
// The clock's digits: pale yellow or white on the dark score bar.
bool ClockInk(const unsigned char* p) { return p[0] > 170 && p[1] > 150; }

TEST_F(ScreenshotTest, ThrowInHalfTimeAndResultShowTheirScreens) {
  // Open play just after the kick-off: the camera on the middle, pitch right across the frame.
  const Picture open = Shoot(12.0, 1), throwIn = Shoot(0, 1, "throwin");
  const Picture half = Shoot(0, 1, "halftime"), result = Shoot(0, 1, "result");
  ASSERT_FALSE(open.rgb.empty() || throwIn.rgb.empty() || half.rgb.empty() || result.rgb.empty());
  // The clock area at the top centre holds its digits during play.
  for (const Picture* p : {&open, &throwIn}) {
    EXPECT_GT(Share(*p, 0.46, 0.025, 0.54, 0.075, ClockInk), 0.05);
    EXPECT_GT(Share(*p, 0.3, 0.3, 0.7, 0.7, Grass), 0.2) << "the pitch fills the middle";
  }
  EXPECT_GT(Share(open, 0.75, 0.3, 0.95, 0.55, LitGrass), 0.3) << "open play shows the pitch to the right";
  // The half-time panel and the result page cover the pitch with their dark backdrop.
  for (const Picture* p : {&half, &result}) {
    EXPECT_LT(Brightness(*p), 0.7 * Brightness(open));
    // Beside the panel's own buttons (one of them green): the pitch to the right.
    EXPECT_LT(Share(*p, 0.75, 0.3, 0.95, 0.55, LitGrass), 0.2 * Share(open, 0.75, 0.3, 0.95, 0.55, LitGrass));
  }
}

// Spectators' shirts, seats and boards: strongly coloured, unlike concrete or a wall.
bool Saturated(const unsigned char* p) {
  return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 50 && !Grass(p);
}

TEST_F(ScreenshotTest, TheNearSideShowsItsStandNotAWall) {
  // The bottom of the frame, left of the touch buttons: the near stand's crowd and seats,
  // in many colours, where a wall once filled the frame with grey.
  for (const char* when : {"throwin-near", "corner-near"}) {
    SCOPED_TRACE(when);
    const Picture p = ShootSeeds(0, 1, when, {7, 1, 2, 3, 4, 5, 6, 8});
    ASSERT_FALSE(p.rgb.empty());
    // The lens that frames the play leaves only the bottom of the picture to the stand.
    const double x0 = 0.02, y0 = 0.88, x1 = 0.6, y1 = 1.0;
    const double coloured = Share(p, x0, y0, x1, y1, Saturated);
    // Colours counted in 16 steps a channel.
    std::vector<int> count(1 << 12);
    int distinct = 0, total = 0;
    for (int y = static_cast<int>(y0 * p.h); y < static_cast<int>(y1 * p.h); ++y)
      for (int x = static_cast<int>(x0 * p.w); x < static_cast<int>(x1 * p.w); ++x, ++total) {
        const unsigned char* c = p.At(x, y);
        distinct += count[static_cast<size_t>((c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4))]++ == 0;
      }
    const double commonest = static_cast<double>(*std::max_element(count.begin(), count.end())) / total;
    EXPECT_GT(coloured, 0.03);
    EXPECT_GT(distinct, 100);
    EXPECT_LT(commonest, 0.4) << "no one colour fills it";
    EXPECT_GT(Share(p, 0.0, 0.2, 1.0, 0.7, Grass), 0.2) << "the pitch above it";
  }
}

// The radar, the score bar, the pause button and the touch buttons, over the 3D frame.
bool UnderHud(const Picture& p, int x, int y) {
  const double u = static_cast<double>(x) / p.w, v = static_cast<double>(y) / p.h;
  return (u < 0.22 && v < 0.25) || (u > 0.26 && u < 0.74 && v < 0.09) || (u > 0.92 && v < 0.13) || (u > 0.62 && v > 0.52);
}
// Unpainted grey: the concourse outside the stadium, a stand's ends and walls, bare steps.
bool Concrete(const unsigned char* p) {
  const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
  return hi - lo < 26 && hi > 50 && hi < 190;
}
// The ring under your footballer: yellow, unlike anything else on the pitch but the boards.
bool RingYellow(const unsigned char* p) { return p[0] > 170 && p[1] > 130 && p[2] < 90 && p[0] - p[1] < 80; }

// Share of the frame outside the HUD whose pixels pass the test.
double FrameShare(const Picture& p, bool (*test)(const unsigned char*)) {
  int hit = 0, total = 0;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      if (!UnderHud(p, x, y)) ++total, hit += test(p.At(x, y));
  return total ? static_cast<double>(hit) / total : 0.0;
}
bool Pitch(const unsigned char* p) { return Grass(p) || LineWhite(p); }

// Width in pixels of the ring under your footballer (0 when none shows): a flat ellipse of
// yellow, hollow in its middle, where a board is a solid strip.
int RingWidth(const Picture& p) {
  std::vector<int> label(static_cast<size_t>(p.w) * static_cast<size_t>(p.h), 0);
  auto at = [&](int x, int y) -> int& { return label[static_cast<size_t>(y) * static_cast<size_t>(p.w) + static_cast<size_t>(x)]; };
  int widest = 0, n = 0;
  struct Part {
    int x0, y0, x1, y1;
    long area;
  };
  std::vector<Part> parts;
  for (int y0 = 0; y0 < p.h; ++y0)
    for (int x0 = 0; x0 < p.w; ++x0) {
      if (at(x0, y0) || UnderHud(p, x0, y0) || !RingYellow(p.At(x0, y0))) continue;
      at(x0, y0) = ++n;
      std::vector<std::pair<int, int>> todo{{x0, y0}};
      int minX = x0, maxX = x0, minY = y0, maxY = y0;
      long area = 0;
      while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        ++area;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        // Two pixels of reach: a footballer's legs may cut the ring.
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) {
            const int u = x + dx, v = y + dy;
            if (u < 0 || v < 0 || u >= p.w || v >= p.h || at(u, v) || UnderHud(p, u, v) || !RingYellow(p.At(u, v))) continue;
            at(u, v) = n;
            todo.push_back({u, v});
          }
      }
      if (area >= 15) parts.push_back({minX, minY, maxX, maxY, area});
    }
  // The footballer standing on his ring and the ball at his feet may cut it in two or
  // three arcs: arcs a few pixels apart are one ring.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < parts.size() && !merged; ++i)
      for (size_t j = i + 1; j < parts.size() && !merged; ++j) {
        Part& a = parts[i];
        const Part& b = parts[j];
        if (b.x0 > a.x1 + 8 || a.x0 > b.x1 + 8 || b.y0 > a.y1 + 8 || a.y0 > b.y1 + 8) continue;
        a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1), a.area + b.area};
        parts.erase(parts.begin() + static_cast<long>(j));
        merged = true;
      }
  }
  for (const Part& r : parts) {
    const int w = r.x1 - r.x0 + 1, h = r.y1 - r.y0 + 1;
    const bool flatEllipse = w > 1.3 * h && w < 4 * h && r.area < 0.6 * w * h;
    if (flatEllipse && !RingYellow(p.At((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2))) widest = std::max(widest, w);
  }
  return widest;
}

TEST_F(ScreenshotTest, TheCameraShowsThePlayNotTheStands) {
  // Open play, a restart waiting for you, and the restarts at the sides and corners, near
  // the goals and across from the camera: the pitch fills most of every picture and no
  // bare concrete (the ground outside, a stand's ends or underside) fills much of it.
  struct Shot {
    const char* what;
    double at;
    const char* when;
    std::initializer_list<int> seeds;
  };
  const Shot shots[] = {
      {"open play", 15.0, "", {7}},        {"later play", 40.0, "", {7}},
      {"a restart for you", 0, "restart", {7}}, {"corner, near side", 0, "corner-near", {5, 2, 1, 3, 4, 6, 8}},
      {"corner, far side", 0, "corner-far", {6, 2, 8, 1, 3, 4, 5}},
      {"throw-in, near side", 0, "throwin-near", {1, 4, 6, 2, 3, 5, 7}},
      {"throw-in, far side", 0, "throwin-far", {5, 7, 1, 2, 3, 4, 6}},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.what);
    const Picture p = ShootSeeds(s.at, 1, s.when, s.seeds);
    ASSERT_FALSE(p.rgb.empty());
    // With the camera's first lens: 20 to 56 % pitch, 18 to 44 % concrete.
    EXPECT_GT(FrameShare(p, Pitch), 0.5);
    EXPECT_LT(FrameShare(p, Concrete), 0.18);
    // Your footballer takes the restart: the ring under him is 5.4 wide to his 4 tall, so
    // 45 pixels of ring make a footballer over 33 pixels tall (the first lens: about 22).
    if (std::string(s.when) == "restart") {
      EXPECT_GT(RingWidth(p), 45);
    }
  }
}

TEST_F(ScreenshotTest, TourAndMatchCameraSeeDifferentPictures) {
  // The match camera at the kick-off: later, a goal's replay may be on screen instead.
  const Picture tour = Shoot(2.0, 1), play = Shoot(10.0, 1);
  ASSERT_EQ(tour.rgb.size(), play.rgb.size());
  ASSERT_FALSE(tour.rgb.empty());
  size_t differing = 0;
  for (size_t i = 0; i < tour.rgb.size(); i += 3)
    differing += std::abs(tour.rgb[i] - play.rgb[i]) + std::abs(tour.rgb[i + 1] - play.rgb[i + 1]) > 60;
  EXPECT_GT(differing, tour.rgb.size() / 3 / 4) << "at least a quarter of the pixels change";
}

TEST_F(ScreenshotTest, SameSeedGivesTheSameFrame) {
  const Picture a = Shoot(3.0, 1), b = Shoot(3.0, 1);
  ASSERT_FALSE(a.rgb.empty());
  EXPECT_EQ(a.rgb, b.rgb);
}

TEST_F(ScreenshotTest, UnwritableFileFailsWithAMessage) {
  EXPECT_EQ(Run("--seed 1 --screenshot /nonexistent-folder/x.png --at 0.1"), 1);
  const std::string text = Output();
  EXPECT_NE(text.find("could not write the screenshot"), std::string::npos) << text;
}

struct FailedWrite {
  const char* name;
  std::string args;
  const char* message;
};

TEST_F(ScreenshotTest, AReportOrPictureThatCannotBeWrittenFailsWithAMessage) {
  const FailedWrite cases[] = {
      {"headless report on a full disk", "--headless --seed 1 --frames 20 --report /dev/full",
       "could not write the report to /dev/full: cannot write /dev/full: No space left on device"},
      {"windowed report on a full disk", "--bot --seed 1 --frames 20 --report /dev/full",
       "could not write the report to /dev/full: cannot write /dev/full: No space left on device"},
      {"screenshot on a full disk", "--seed 1 --screenshot /dev/full --at 0.1",
       "could not write the screenshot to /dev/full: cannot write /dev/full: No space left on device"},
      {"report in a missing folder", "--headless --seed 1 --frames 20 --report /nonexistent-folder/r.json",
       "could not write the report to /nonexistent-folder/r.json"},
  };
  for (const FailedWrite& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.args), 1);
    const std::string text = Output();
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
  }
}

TEST_F(ScreenshotTest, AMomentThatNeverComesFailsWithoutAPicture) {
  // 200 frames are four seconds: the opening tour, no throw-in, corner, half time or result yet.
  for (const char* when : {"throwin", "corner-near", "halftime", "result"}) {
    SCOPED_TRACE(when);
    const std::string file = dir_.File(std::string("never_") + when + ".png");
    EXPECT_EQ(Run("--seed 7 --frames 200 --screenshot " + Quote(file) + " --when " + when), 3);
    const std::string text = Output();
    EXPECT_NE(text.find(std::string("the moment '") + when + "' never came"), std::string::npos) << text;
    EXPECT_FALSE(std::ifstream(file).good()) << "no picture of the wrong moment";
  }
}

// Everything in a report but the wall time it took.
std::string WithoutWallTime(const std::string& path) {
  std::ifstream in(path);
  std::string line, kept;
  while (std::getline(in, line))
    if (line.find("wallSeconds") == std::string::npos) kept += line + "\n";
  return kept;
}

TEST_F(ScreenshotTest, WatchedInTheWindowTheBotPlaysTheHeadlessMatch) {
  // 1500 frames are 30 s of play: the kick-off, passes and the first restarts.
  const std::string headless = dir_.File("headless.json"), windowed = dir_.File("windowed.json");
  ASSERT_EQ(Run("--headless --seed 11 --team-a 3 --team-b 8 --formation 2 --frames 1500 --report " + Quote(headless)), 0)
      << Output();
  const std::string recording = dir_.File("windowed.rec"), replayed = dir_.File("replayed.json");
  // Drawn faster than the simulation runs: the same match all the same.
  ASSERT_EQ(Run("--bot --seed 11 --team-a 3 --team-b 8 --formation 2 --frames 1500 --fps 90 --report " + Quote(windowed) +
                " --record " + Quote(recording)),
            0)
      << Output();
  const std::string a = WithoutWallTime(headless), b = WithoutWallTime(windowed);
  EXPECT_NE(a.find("\"frames\": 1500"), std::string::npos) << a;
  EXPECT_EQ(a, b) << "the window's fixed-step loop plays the headless match";
  // The window's recording of the bot replays headless to the same match.
  ASSERT_EQ(Run("--headless --replay " + Quote(recording) + " --report " + Quote(replayed)), 0) << Output();
  EXPECT_EQ(WithoutWallTime(replayed), a);
}

TEST_F(ScreenshotTest, ARecordingReplaysInTheWindowToTheSameReport) {
  // 1000 frames: the tour, the kick-off and 10 s of play, recorded headless with the bot.
  const std::string recording = dir_.File("bot.rec"), headless = dir_.File("headless.json"),
                    windowed = dir_.File("windowed.json");
  ASSERT_EQ(Run("--headless --seed 29 --team-a 6 --team-b 1 --frames 1000 --skip --record " + Quote(recording) +
                " --report " + Quote(headless)),
            0)
      << Output();
  ASSERT_EQ(Run("--replay " + Quote(recording) + " --report " + Quote(windowed)), 0) << Output();
  const std::string a = WithoutWallTime(headless);
  EXPECT_NE(a.find("\"frames\": 1000"), std::string::npos) << a;
  EXPECT_EQ(WithoutWallTime(windowed), a) << "the window replays the recorded match";
}

TEST_F(ScreenshotTest, ARecordingThatCannotBeReadIsRefused) {
  std::ofstream(dir_.File("cut.rec")) << "elevens-inputs 1\nset seed 3\n12 b press X:X\n";
  EXPECT_EQ(Run("--headless --replay " + Quote(dir_.File("cut.rec"))), 1);
  EXPECT_NE(Output().find("cannot replay"), std::string::npos) << Output();
  EXPECT_NE(Output().find("no end line"), std::string::npos) << Output();
  EXPECT_EQ(Run("--headless --seed 1 --frames 10 --record /dev/full"), 1);
  EXPECT_NE(Output().find("could not write the recording to /dev/full"), std::string::npos) << Output();
}
}  // namespace

// Drawn at 200 Hz (as far as this machine keeps up), every drawn frame shows a picture of
// its own, those between the same two simulation frames too (InterpolationTest shows where
// they are placed, whatever the machine's speed).
TEST_F(ScreenshotTest, DrawnFasterThanTheSimulationEachFrameMovesOn) {
  ASSERT_EQ(Run("--seed 11 --skip --quality 0 --width 320 --height 180 --fps 200 --benchmark-frames 400"), 0) << Output();
  const std::string out = Output();
  long long drawn = 0, simulated = 0, distinct = 0, between = 0, moved = 0;
  const size_t at = out.find("fps (");
  ASSERT_NE(at, std::string::npos) << out;
  ASSERT_EQ(std::sscanf(out.c_str() + at,
                        "fps (%lld drawn frames in %*f s), %lld simulation frames (%*f a second), %lld distinct pictures "
                        "(%*f a second), %lld drawn between the same two steps (%lld moved)",
                        &drawn, &simulated, &distinct, &between, &moved),
            5)
      << out;
  EXPECT_EQ(drawn, 400);
  EXPECT_GE(moved, between * 9 / 10) << "pictures repeated between simulation frames: " << out;
  EXPECT_GT(simulated, 0) << out;
  EXPECT_GE(distinct, drawn * 9 / 10) << out;
}

// A benchmark of a menu view draws that view, on a fresh configuration too (where the menu
// would open the first-run language panel): the views draw different widgets.
TEST_F(ScreenshotTest, AMenuBenchmarkDrawsTheViewAskedFor) {
  auto quads = [&](const std::string& view) {
    EXPECT_EQ(Run("--menu " + view + " --width 320 --height 180 --benchmark-frames 3"), 0) << Output();
    const std::string out = Output();
    int n = -1;
    const size_t at = out.find("instances, ");
    if (at == std::string::npos || std::sscanf(out.c_str() + at, "instances, %d ui quads", &n) != 1)
      ADD_FAILURE() << "no UI count in: " << out;
    return n;
  };
  const int main = quads("main"), language = quads("language"), teams = quads("teams");
  EXPECT_GT(main, 0);
  EXPECT_NE(main, language) << "the main menu drew the language panel";
  EXPECT_NE(main, teams);
  EXPECT_NE(language, teams);
  EXPECT_EQ(quads("main"), main) << "the same view drew different widgets";
}
