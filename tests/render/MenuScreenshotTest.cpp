// Runs the built game with --screenshot --menu VIEW --lang N under a display (Xvfb when
// none is set) and looks at the menu's pictures: labels drawn in every language, the
// chosen kits' colours on the footballers, the board, and no stored settings touched.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {
struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
  }
  // Share of a box (fractions of the frame) whose pixels pass the test.
  double Share(double x0, double y0, double x1, double y1, bool (*test)(const unsigned char*)) const {
    int hit = 0, total = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
      for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x, ++total) hit += test(At(x, y));
    return total ? static_cast<double>(hit) / total : 0.0;
  }
  // Pixels that differ clearly between two pictures inside a box.
  int Differing(const Shot& o, double x0, double y0, double x1, double y1) const {
    int n = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
      for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
        const unsigned char *a = At(x, y), *b = o.At(x, y);
        n += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 90;
      }
    return n;
  }
};

bool Ink(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

// The contrast of a label with its button, as (L1 + 0.05) / (L2 + 0.05) of relative
// luminance: its ink (the brightest 2 % of the box) against the button (the median).
double LabelContrast(const Shot& s, double x0, double y0, double x1, double y1) {
  auto linear = [](unsigned char c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  std::vector<double> lum;
  for (int y = static_cast<int>(y0 * s.h); y < static_cast<int>(y1 * s.h); ++y)
    for (int x = static_cast<int>(x0 * s.w); x < static_cast<int>(x1 * s.w); ++x) {
      const unsigned char* p = s.At(x, y);
      lum.push_back(0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]));
    }
  if (lum.size() < 100) return 0.0;
  std::sort(lum.begin(), lum.end());
  double ink = 0.0;
  const size_t top = lum.size() / 50;
  for (size_t i = lum.size() - top; i < lum.size(); ++i) ink += lum[i] / static_cast<double>(top);
  return (ink + 0.05) / (lum[lum.size() / 2] + 0.05);
}
bool ButtonGreen(const unsigned char* p) { return p[1] > 120 && p[1] > 1.8 * p[0] && p[1] > 1.5 * p[2]; }
// Riverside's red (lit or shaded), Westfield's white shirt and navy shorts.
bool KitRed(const unsigned char* p) { return p[0] > 80 && p[0] > 2.2 * p[1] && p[0] > 2.2 * p[2]; }
bool KitWhite(const unsigned char* p) { return p[0] > 130 && p[1] > 130 && p[2] > 130; }
bool KitNavy(const unsigned char* p) { return p[2] > 25 && p[2] < 90 && p[0] < 30 && p[1] < 30 && p[2] > 1.6 * p[0]; }
bool BoardGrass(const unsigned char* p) { return p[1] > 90 && p[1] > 2.0 * p[0] && p[1] > 2.0 * p[2]; }

std::string Quote(const std::string& s) { return "'" + s + "'"; }

class MenuScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) {
      if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no DISPLAY and no xvfb-run";
      wrap_ = "xvfb-run -a -s '-screen 0 1280x720x24' ";
    }
  }
  Shot Take(const std::string& view, int lang) {
    const std::string file = dir_.File(view + "_" + std::to_string(lang) + ".png");
    const std::string cmd = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + wrap_ + Quote(ELEVENS_BIN) +
                            " --config-dir " + Quote(dir_.Path()) + " --quality 1 --screenshot " + Quote(file) +
                            " --menu " + view + " --lang " + std::to_string(lang) + " >" +
                            Quote(dir_.File("out.txt")) + " 2>&1";
    const int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    Shot s;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &s.w, &s.h, &channels, 3);
    if (!data) {
      ADD_FAILURE() << "no readable PNG at " << file;
      return s;
    }
    s.rgb.assign(data, data + static_cast<size_t>(s.w) * static_cast<size_t>(s.h) * 3);
    stbi_image_free(data);
    return s;
  }
  TempDir dir_;
  std::string wrap_;
};

TEST_F(MenuScreenshot, EveryViewInEveryLanguageShowsItsLabelsKitsAndBoard) {
  const char* views[] = {"main", "teams", "formation", "language"};
  std::vector<std::vector<Shot>> shots(4);
  for (int v = 0; v < 4; ++v)
    for (int lang = 0; lang < 3; ++lang) {
      SCOPED_TRACE(std::string(views[v]) + " in language " + std::to_string(lang));
      shots[static_cast<size_t>(v)].push_back(Take(views[v], lang));
      const Shot& s = shots[static_cast<size_t>(v)].back();
      ASSERT_EQ(s.w, 1280);
      ASSERT_EQ(s.h, 720);
    }
  for (int lang = 0; lang < 3; ++lang) {
    SCOPED_TRACE(lang);
    const Shot& main = shots[0][static_cast<size_t>(lang)];
    const Shot& teams = shots[1][static_cast<size_t>(lang)];
    const Shot& form = shots[2][static_cast<size_t>(lang)];
    const Shot& langPanel = shots[3][static_cast<size_t>(lang)];
    // The play button: green, with its label's white ink.
    EXPECT_GT(main.Share(0.08, 0.30, 0.40, 0.42, ButtonGreen), 0.5);
    EXPECT_GT(main.Share(0.10, 0.32, 0.38, 0.41, Ink), 0.02) << "the play button's label";
    // The main menu's footballer in team A's red, right of the menu.
    EXPECT_GT(main.Share(0.5, 0.1, 0.9, 0.95, KitRed), 0.01);
    // Team A's red on the left, team B's white shirt and navy shorts on the right.
    EXPECT_GT(teams.Share(0.15, 0.15, 0.40, 0.65, KitRed), 0.02);
    EXPECT_LT(teams.Share(0.60, 0.15, 0.85, 0.65, KitRed), 0.002);
    EXPECT_GT(teams.Share(0.60, 0.15, 0.85, 0.65, KitWhite), 0.02);
    EXPECT_GT(teams.Share(0.60, 0.15, 0.85, 0.65, KitNavy), 0.005);
    EXPECT_GT(teams.Share(0.15, 0.08, 0.40, 0.14, Ink), 0.02) << "the team A label";
    EXPECT_GT(teams.Share(0.74, 0.85, 0.94, 0.94, Ink), 0.02) << "the start button's label";
    // The board's grass and its red figures.
    EXPECT_GT(form.Share(0.28, 0.3, 0.44, 0.7, BoardGrass), 0.3);
    EXPECT_GT(form.Share(0.25, 0.3, 0.47, 0.75, KitRed), 0.002);
    EXPECT_GT(form.Share(0.25, 0.07, 0.47, 0.14, Ink), 0.02) << "the squad title";
    // The language panel lists the three names.
    for (double y : {0.36, 0.50, 0.64}) EXPECT_GT(langPanel.Share(0.40, y, 0.60, y + 0.09, Ink), 0.02) << y;
  }
  // Hindi and Bangla labels stand out from their buttons as clearly as the English ones.
  struct Label {
    const char* what;
    size_t view;
    double x0, y0, x1, y1;
  };
  const Label labels[] = {{"play", 0, 0.10, 0.32, 0.38, 0.41}, {"start", 1, 0.74, 0.85, 0.94, 0.94},
                          {"formation", 1, 0.03, 0.85, 0.20, 0.94}};
  for (const Label& l : labels) {
    const double english = LabelContrast(shots[l.view][0], l.x0, l.y0, l.x1, l.y1);
    EXPECT_GT(english, 3.0) << l.what;
    for (int lang : {1, 2}) {
      const double c = LabelContrast(shots[l.view][static_cast<size_t>(lang)], l.x0, l.y0, l.x1, l.y1);
      EXPECT_GE(c, 0.97 * english) << l.what << " in language " << lang;
    }
  }
  // Each language draws its own labels: the play button's and the title of the board differ.
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) {
      EXPECT_GT(shots[0][static_cast<size_t>(a)].Differing(shots[0][static_cast<size_t>(b)], 0.08, 0.30, 0.40, 0.42), 300);
      EXPECT_GT(shots[2][static_cast<size_t>(a)].Differing(shots[2][static_cast<size_t>(b)], 0.25, 0.07, 0.47, 0.14), 200);
    }
  // The language panel marks the language asked for: its row is lighter than the others.
  for (int lang = 0; lang < 3; ++lang) {
    const Shot& p = shots[3][static_cast<size_t>(lang)];
    const double y = 0.36 + 0.14 * lang;
    EXPECT_GT(p.Share(0.33, y, 0.38, y + 0.09, ButtonGreen), 0.2) << "the tick of language " << lang;
  }
  // Pictures do not store the language (or anything else).
  EXPECT_FALSE(std::filesystem::exists(dir_.File("prefs.txt")));
}

TEST_F(MenuScreenshot, AnUnknownViewIsRefused) {
  const std::string cmd = wrap_ + Quote(ELEVENS_BIN) + " --config-dir " + Quote(dir_.Path()) +
                          " --screenshot x.png --menu nowhere >/dev/null 2>&1";
  const int rc = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) != 0);
}
}  // namespace
