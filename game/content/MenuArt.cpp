/*
 * Builds kit textures and button icons from distance formulas, without image files. Fill stores a
 * painter closure in the picture; when run, it evaluates a colour function at each pixel centre.
 * MakeKit supplies that function for the kits and Round for the icons, which add only a white
 * symbol to a shared disc. The public getters keep their results in function-local statics, built
 * on first call with addresses that stay fixed until exit; KitTeamIndex depends on that, since it
 * recognises a kit by address.
 */
#include "game/content/MenuArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "game/content/Teams.h"

namespace art {
namespace {
// Turns a signed distance to an edge (negative inside) into coverage, over a ramp one unit wide:
// -0.5 or less gives 1, 0 gives 0.5, and 0.5 or more gives 0.
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }
float Segment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  // How far along a to b the nearest point lies, clamped so that past either end the distance is
  // to the end itself, which rounds the stroke's caps. The ends must differ, or this divides zero
  // by zero.
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}
float Line(Vec2 p, Vec2 a, Vec2 b, float w) { return Cover(Segment(p, a, b) - w); }

// Painted on first use, so `f` must hold what it uses by value.
template <class Picture>
void Fill(Picture& s, int w, int h, std::function<Vec4(Vec2)> f) {
  s.width = w;
  s.height = h;
  s.painter = [f = std::move(f), w, h](std::vector<uint8_t>& rgba) {
    rgba.resize(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Clamping first keeps the byte conversion in range, and adding 0.5 rounds to nearest: 0.5
        // becomes 128.
        const Vec4 c = glm::clamp(f({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), Vec4(0.0f), Vec4(1.0f));
        for (int k = 0; k < 4; ++k) rgba[static_cast<size_t>((y * w + x) * 4 + k)] = static_cast<uint8_t>(c[k] * 255.0f + 0.5f);
      }
  };
}

// Seven-segment digits, drawn as thick strokes in a cell of 1 x 2 (y down).
float Digit(Vec2 p, int d, float w) {
  static const int seg[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const Vec2 a{0, 0}, b{1, 0}, c{1, 1}, e{0, 1}, f{1, 2}, g{0, 2};
  const std::array<std::pair<Vec2, Vec2>, 7> s{{{a, b}, {b, c}, {c, f}, {g, f}, {e, g}, {a, e}, {e, c}}};
  float v = 0.0f;
  // Bit i of seg[d] switches on stroke s[i]; taking the largest coverage merges strokes that share
  // a corner. d must be 0 to 9, as it indexes the table unchecked.
  for (int i = 0; i < 7; ++i)
    if (seg[d] & (1 << i)) v = std::max(v, Cover(Segment(p, s[static_cast<size_t>(i)].first, s[static_cast<size_t>(i)].second) - w));
  return v;
}

// The second colour of a kit's pattern: the shorts colour, or a light or dark one when
// shirt and shorts are alike.
Vec3 Accent(const teams::Team& t) {
  // Compares the colours as points in RGB. A white shirt with white shorts is 0 apart, so
  // brightness decides: 0.3 + 0.6 + 0.1 = 1 is over 0.5 and the accent is nearly black.
  if (glm::length(t.shirt - t.shorts) > 0.35f) return t.shorts;
  return glm::dot(t.shirt, Vec3(0.3f, 0.6f, 0.1f)) > 0.5f ? Vec3(0.1f) : Vec3(0.95f);
}

Texture MakeKit(int index) {
  const teams::Team& t = teams::kTeams[static_cast<size_t>(index)];
  const Vec3 a = t.shirt, b = Accent(t);
  const KitPattern pattern = PatternOf(index);
  constexpr int kW = 128, kH = 128;
  Texture tex;
  tex.name = "kit_" + std::string(t.name);
  Fill(tex, kW, kH, [a, b, shorts = t.shorts, pattern](Vec2 p) {
    const float u = p.x / kW, v = p.y / kH;
    // Of the 128 rows, the shirt takes 0 to 95 and the shorts 96 to 127.
    if (v >= kShirtBottom) {
      // Shorts with a thin side stripe of the shirt colour at the outer edges.
      const bool edge = u < 0.06f || u > 0.94f;
      return Vec4(edge ? a : shorts, 1.0f);
    }
    const bool back = u >= 0.5f;
    const float x = back ? (u - 0.5f) * 2.0f : u * 2.0f;  // 0..1 across one side
    const float y = v / kShirtBottom;                     // 0 collar .. 1 hem
    bool second = false;
    switch (pattern) {
      case KitPattern::Plain: second = y < 0.06f; break;  // a collar
      // Seven stripes, 0 to 6; the odd ones take the accent, so both edges keep the shirt colour.
      case KitPattern::Stripes: second = static_cast<int>(x * 7.0f) % 2 == 1; break;
      case KitPattern::Hoops: second = static_cast<int>(y * 6.0f) % 2 == 1; break;
      // Mirrored on the back, so the accent covers u from 0.25 to 0.75 as one block across the
      // seam between front and back. The sash is mirrored for the same reason.
      case KitPattern::Halves: second = back ? x < 0.5f : x >= 0.5f; break;
      case KitPattern::Sash: second = std::abs((back ? 1.0f - x : x) - y) < 0.16f; break;
      case KitPattern::Band: second = y > 0.32f && y < 0.5f; break;
    }
    Vec3 c = second ? b : a;
    if (back) {
      // The number 10 on the back, in a colour that stands out on both pattern colours.
      const Vec3 ink = glm::dot(a, Vec3(0.3f, 0.6f, 0.1f)) > 0.55f ? Vec3(0.05f) : Vec3(0.98f);
      // The back is 64 by 96 pixels but is measured as 128 by 96, so a pixel counts as two units
      // across and one down. Each digit cell is 22 wide and 44 high.
      const Vec2 q{x * 128.0f, y * 96.0f};
      const float scale = 22.0f;
      const float one = Digit((q - Vec2(30.0f, 22.0f)) / scale, 1, 0.13f);
      const float zero = Digit((q - Vec2(66.0f, 22.0f)) / scale, 0, 0.13f);
      c = glm::mix(c, ink, std::max(one, zero));
    }
    return Vec4(c, 1.0f);
  });
  return tex;
}

// Paints a disc of radius 60 with a white rim from radius 54 outwards, its base colour darkening
// by a quarter towards the bottom. `sym` gets the pixel relative to the disc's centre, y down, and
// returns its whiteness from 0 to 1; the larger of rim and symbol is used.
Sprite Round(const char* name, Vec3 base, std::function<float(Vec2)> sym) {
  Sprite s;
  s.name = name;
  Fill(s, 128, 128, [base, sym = std::move(sym)](Vec2 p) {
    const Vec2 c{64.0f, 64.0f};
    const float d = glm::length(p - c);
    const float disc = Cover(d - 60.0f);
    const float rim = std::min(disc, Cover(54.0f - d));
    Vec3 col = base * (1.0f - 0.25f * (p.y / 128.0f));
    col = glm::mix(col, Vec3(1.0f), std::max(rim * 0.9f, sym(p - c)));
    return Vec4(col, disc * 0.95f);
  });
  return s;
}

// The box spans x from -29 to -15 and the cone starts at -16, so the two overlap without a gap.
// The cone's half-height grows from 9 to about 25.
float Speaker(Vec2 p) {
  const float box = Cover(std::max(std::abs(p.x + 22.0f) - 7.0f, std::abs(p.y) - 9.0f));
  const float cone = (p.x > -16.0f && p.x < 2.0f && std::abs(p.y) < 9.0f + (p.x + 16.0f) * 0.9f) ? 1.0f : 0.0f;
  return std::max(box, cone);
}
float Arc(Vec2 p, float r, float w) {
  // Keeps a wedge opening to the right, about 52 degrees either side of the axis.
  if (p.x < 0.0f || std::abs(p.y) > p.x * 1.3f) return 0.0f;
  return Cover(std::abs(glm::length(p) - r) - w);
}
}  // namespace

// The table follows team order. If teams::kCount grows without new entries here, the added teams
// get Plain, the enum's zero value.
KitPattern PatternOf(int i) {
  static const KitPattern byTeam[teams::kCount] = {KitPattern::Stripes, KitPattern::Hoops, KitPattern::Plain,
                                                   KitPattern::Halves,  KitPattern::Sash,  KitPattern::Band,
                                                   KitPattern::Plain,   KitPattern::Stripes, KitPattern::Hoops,
                                                   KitPattern::Sash,    KitPattern::Halves};
  return i >= 0 && i < teams::kCount ? byTeam[i] : KitPattern::Plain;
}

const Texture& KitTexture(int teamIndex) {
  static const std::array<Texture, teams::kCount> kits = [] {
    std::array<Texture, teams::kCount> k;
    for (int i = 0; i < teams::kCount; ++i) k[static_cast<size_t>(i)] = MakeKit(i);
    return k;
  }();
  const int i = teamIndex >= 0 && teamIndex < teams::kCount ? teamIndex : 0;
  return kits[static_cast<size_t>(i)];
}

int KitTeamIndex(const Texture* texture) {
  // Compares addresses, not contents: a copy of a kit texture gives -1, and so does null.
  for (int i = 0; i < teams::kCount; ++i)
    if (texture == &KitTexture(i)) return i;
  return -1;
}

const Sprite& GraphicLevelSprite(int level) {
  static const std::array<Sprite, 3> levels = [] {
    std::array<Sprite, 3> s;
    const char* names[3] = {"graphics_low", "graphics_medium", "graphics_high"};
    for (int l = 0; l < 3; ++l)
      s[static_cast<size_t>(l)] = Round(names[l], {0.25f, 0.30f, 0.45f}, [l](Vec2 p) {
        float v = 0.0f;
        for (int bar = 0; bar < 3; ++bar) {
          // y runs down, so a smaller top means a taller bar: with the bottom at 26, the bars are
          // 12, 26 and 40 high.
          const float x = -22.0f + 22.0f * static_cast<float>(bar), top = 14.0f - 14.0f * static_cast<float>(bar);
          const float shape = Cover(std::max(std::abs(p.x - x) - 7.0f, std::max(top - p.y, p.y - 26.0f)));
          v = std::max(v, shape * (bar <= l ? 1.0f : 0.3f));
        }
        return v;
      });
    return s;
  }();
  return levels[static_cast<size_t>(std::clamp(level, 0, 2))];
}

const Sprite& SoundStateSprite(int state) {
  static const Sprite on = Round("sound_on", {0.15f, 0.55f, 0.35f}, [](Vec2 p) {
    return std::max({Speaker(p), Arc(p - Vec2(4, 0), 14.0f, 3.0f), Arc(p - Vec2(4, 0), 26.0f, 3.0f)});
  });
  static const Sprite off = Round("sound_off", {0.60f, 0.20f, 0.20f}, [](Vec2 p) {
    return std::max({Speaker(p), Line(p, {10, -14}, {34, 14}, 3.5f), Line(p, {10, 14}, {34, -14}, 3.5f)});
  });
  // Any state other than 0 shows the crossed-out speaker.
  return state == 0 ? on : off;
}

const Sprite& ArrowSprite(int direction) {
  static const Sprite left = Round("arrow_left", {0.15f, 0.35f, 0.75f}, [](Vec2 p) {
    return std::max(Line(p, {10, -22}, {-14, 0}, 6.0f), Line(p, {-14, 0}, {10, 22}, 6.0f));
  });
  static const Sprite right = Round("arrow_right", {0.15f, 0.35f, 0.75f}, [](Vec2 p) {
    return std::max(Line(p, {-10, -22}, {14, 0}, 6.0f), Line(p, {14, 0}, {-10, 22}, 6.0f));
  });
  // Zero counts as right.
  return direction < 0 ? left : right;
}

const Sprite& LeaderboardSprite() {
  static const Sprite s = Round("leaderboard", {0.75f, 0.50f, 0.10f}, [](Vec2 p) {
    // Three podium steps.
    auto step = [&](float x, float top) { return Cover(std::max(std::abs(p.x - x) - 9.0f, std::max(top - p.y, p.y - 24.0f))); };
    // With the base at 24 the steps are 22, 42 and 14 high. Centres 20 apart and widths of 18
    // leave a gap of 2.
    return std::max({step(-20.0f, 2.0f), step(0.0f, -18.0f), step(20.0f, 10.0f)});
  });
  return s;
}

const Sprite& AchievementSprite() {
  static const Sprite s = Round("achievement", {0.55f, 0.20f, 0.65f}, [](Vec2 p) {
    // A star.
    const float a = std::atan2(p.y, p.x), r = glm::length(p);
    // The squared cosine repeats every half turn, and 2.5 times the angle makes five half turns
    // around the circle: five points, the radius swinging between 14 and 26.
    const float edge = 14.0f + 12.0f * std::pow(std::abs(std::cos(a * 2.5f + 1.5708f)), 2.0f);
    return Cover(r - edge);
  });
  return s;
}
const Sprite& LanguageSprite() {
  static const Sprite s = Round("language", {0.10f, 0.45f, 0.60f}, [](Vec2 p) {
    // A globe: its outline, the equator, two parallels and a meridian ellipse.
    const float r = glm::length(p);
    float v = Cover(std::abs(r - 26.0f) - 2.5f);
    if (r < 26.0f) {
      v = std::max(v, Cover(std::abs(p.y) - 2.0f));
      v = std::max(v, Cover(std::abs(std::abs(p.y) - 13.0f) - 1.8f));
      const float e = glm::length(Vec2(p.x / 11.0f, p.y / 26.0f));
      // e is 1 on an ellipse with radii 11 and 26; multiplying by 11 turns the deviation back into
      // pixels at the equator.
      v = std::max(v, Cover((std::abs(e - 1.0f) * 11.0f) - 2.0f));
    }
    return v;
  });
  return s;
}

const Sprite& QuitSprite() {
  static const Sprite s = Round("quit", {0.60f, 0.15f, 0.15f}, [](Vec2 p) {
    // A power sign: an open ring and a bar through its gap.
    const float r = glm::length(p);
    // Negative y is the top. The bar starts at -30, outside the ring's radius of 22, and passes
    // down through this gap.
    const bool gap = p.y < 0.0f && std::abs(p.x) < 9.0f;
    const float ring = gap ? 0.0f : Cover(std::abs(r - 22.0f) - 3.5f);
    return std::max(ring, Line(p, {0, -30}, {0, -4}, 3.5f));
  });
  return s;
}

const Sprite& CloseSprite() {
  static const Sprite s = Round("close", {0.45f, 0.15f, 0.15f}, [](Vec2 p) {
    return std::max(Line(p, {-18, -18}, {18, 18}, 4.5f), Line(p, {-18, 18}, {18, -18}, 4.5f));
  });
  return s;
}

const Sprite& TickSprite() {
  static const Sprite s = Round("tick", {0.10f, 0.60f, 0.25f}, [](Vec2 p) {
    // Both strokes end at (-6, 14), the tick's lowest point, so they join there.
    return std::max(Line(p, {-20, 0}, {-6, 14}, 5.0f), Line(p, {-6, 14}, {22, -16}, 5.0f));
  });
  return s;
}
}  // namespace art
