#include "game/content/HudArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "game/content/Teams.h"

namespace art {
namespace {
constexpr int kSize = 128;

// Coverage of a shape given by a signed distance (negative inside), one pixel of blur.
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }
float Segment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}

// Paints a sprite from a colour function of the pixel centre (0..128, y down), with
// `size` pixels a side (a larger picture samples the same 128-unit drawing finer).
// Painted when first drawn, so `f` must hold what it uses by value.
Sprite Paint(const char* name, std::function<Vec4(Vec2)> f, int size = kSize) {
  Sprite s;
  s.name = name;
  s.width = s.height = size;
  s.painter = [f = std::move(f), size](std::vector<uint8_t>& rgba) {
    rgba.resize(static_cast<size_t>(size * size * 4));
    const float k128 = static_cast<float>(kSize) / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const Vec2 p{(static_cast<float>(x) + 0.5f) * k128, (static_cast<float>(y) + 0.5f) * k128};
        const Vec4 c = glm::clamp(f(p), Vec4(0.0f), Vec4(1.0f));
        for (int k = 0; k < 4; ++k) rgba[static_cast<size_t>((y * size + x) * 4 + k)] = static_cast<uint8_t>(c[k] * 255.0f + 0.5f);
      }
  };
  return s;
}

// Layers of a picture, laid over each other in order.
struct Layers {
  Vec4 c{0.0f};
  // `cover` of colour `col` over what is there.
  void Over(float cover, Vec3 col) {
    const float a = std::clamp(cover, 0.0f, 1.0f);
    const float out = a + c.a * (1.0f - a);
    if (out <= 0.0f) return;
    const Vec3 rgb = (col * a + Vec3(c) * c.a * (1.0f - a)) / out;
    c = Vec4(rgb, out);
  }
};
// Distances in 128-unit space, with a softer edge for pictures drawn large.
float Soft(float d) { return std::clamp(0.5f - d * 2.0f, 0.0f, 1.0f); }
float Box(Vec2 p, Vec2 centre, Vec2 half) {
  const Vec2 q = glm::abs(p - centre) - half;
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
}
float Capsule(Vec2 p, Vec2 a, Vec2 b, float r) { return Segment(p, a, b) - r; }

Sprite Trophy() {
  return Paint("result_win", [](Vec2 p) {
    Layers l;
    const Vec3 gold{0.98f, 0.78f, 0.20f}, dark{0.70f, 0.48f, 0.08f};
    const float shade = 0.75f + 0.25f * std::clamp((p.x - 40.0f) / 40.0f, 0.0f, 1.0f);
    // Handles: rings at the bowl's sides, their outer halves.
    for (float side : {-1.0f, 1.0f}) {
      const Vec2 c{64.0f + side * 33.0f, 36.0f};
      const float ring = std::abs(glm::length(p - c) - 13.0f) - 3.5f;
      if ((p.x - 64.0f) * side > 30.0f) l.Over(Soft(ring), dark);
    }
    // The bowl: the lower half of an ellipse under a rim.
    const Vec2 e = (p - Vec2(64.0f, 18.0f)) / Vec2(34.0f, 46.0f);
    const float bowl = p.y < 18.0f ? 1.0f : (glm::length(e) - 1.0f) * 34.0f;
    l.Over(Soft(bowl), gold * shade);
    l.Over(Soft(Box(p, {64.0f, 18.0f}, {38.0f, 4.5f})), gold);
    l.Over(Soft(Box(p, {54.0f, 38.0f}, {3.0f, 16.0f})) * 0.6f, Vec3(1.0f, 0.97f, 0.8f));  // shine
    l.Over(Soft(Box(p, {64.0f, 74.0f}, {6.0f, 12.0f})), dark);    // stem
    l.Over(Soft(Box(p, {64.0f, 90.0f}, {24.0f, 5.0f})), gold);    // foot
    l.Over(Soft(Box(p, {64.0f, 104.0f}, {32.0f, 9.0f})), {0.40f, 0.22f, 0.10f});  // plinth
    l.Over(Soft(Box(p, {64.0f, 104.0f}, {18.0f, 3.0f})), gold);   // plate
    // A star on the bowl.
    const Vec2 q = p - Vec2(64.0f, 40.0f);
    const float a = std::atan2(q.y, q.x), r = glm::length(q);
    const float star = r - (7.0f + 5.0f * std::cos(5.0f * a + 1.5708f));
    l.Over(Soft(star), {1.0f, 0.98f, 0.85f});
    return l.c;
  }, 256);
}

Sprite Handshake() {
  return Paint("result_tie", [](Vec2 p) {
    Layers l;
    const Vec3 skinA{0.95f, 0.75f, 0.58f}, skinB{0.72f, 0.50f, 0.34f};
    // Sleeves from both lower corners, white cuffs, then the clasped hands.
    l.Over(Soft(Capsule(p, {-6.0f, 108.0f}, {40.0f, 72.0f}, 15.0f)), {0.15f, 0.40f, 0.85f});
    l.Over(Soft(Capsule(p, {134.0f, 108.0f}, {88.0f, 72.0f}, 15.0f)), {0.85f, 0.20f, 0.18f});
    l.Over(Soft(Capsule(p, {38.0f, 74.0f}, {44.0f, 69.0f}, 15.5f)), Vec3(0.96f));
    l.Over(Soft(Capsule(p, {90.0f, 74.0f}, {84.0f, 69.0f}, 15.5f)), Vec3(0.96f));
    l.Over(Soft(Capsule(p, {84.0f, 66.0f}, {52.0f, 60.0f}, 12.0f)), skinB);  // the hand behind
    l.Over(Soft(Capsule(p, {46.0f, 66.0f}, {76.0f, 62.0f}, 12.0f)), skinA);  // the hand in front
    // Fingers of the front hand wrapped over the other, and its thumb.
    for (int i = 0; i < 4; ++i) {
      const float x = 62.0f + 6.0f * static_cast<float>(i);
      l.Over(Soft(std::abs(Capsule(p, {x, 52.0f}, {x + 1.0f, 70.0f}, 2.8f)) - 0.6f) * 0.7f, skinA * 0.72f);
    }
    l.Over(Soft(Capsule(p, {50.0f, 54.0f}, {66.0f, 48.0f}, 4.5f)), skinA);
    l.Over(Soft(std::abs(Capsule(p, {50.0f, 54.0f}, {66.0f, 48.0f}, 4.5f)) - 0.6f) * 0.7f, skinA * 0.72f);
    // Two sparks above: a friendly draw.
    for (Vec2 c : {Vec2(44.0f, 28.0f), Vec2(86.0f, 22.0f)}) {
      const Vec2 q = p - c;
      l.Over(Soft(std::min(Box(q, {0, 0}, {1.2f, 7.0f}), Box(q, {0, 0}, {7.0f, 1.2f}))), {1.0f, 0.9f, 0.3f});
    }
    return l.c;
  }, 256);
}

Sprite RainCloud() {
  return Paint("result_loss", [](Vec2 p) {
    Layers l;
    // Slanted drops under the cloud.
    for (int i = 0; i < 9; ++i) {
      const float x = 30.0f + 9.0f * static_cast<float>(i), y = 80.0f + static_cast<float>((i * 7) % 3) * 11.0f;
      l.Over(Soft(Capsule(p, {x, y}, {x - 3.5f, y + 10.0f}, 2.2f)), {0.35f, 0.62f, 0.95f});
    }
    const float cloud = std::min({glm::length(p - Vec2(42.0f, 56.0f)) - 18.0f, glm::length(p - Vec2(66.0f, 44.0f)) - 25.0f,
                                  glm::length(p - Vec2(90.0f, 56.0f)) - 18.0f, Box(p, {66.0f, 62.0f}, {40.0f, 12.0f}) - 2.0f});
    const float shade = 0.55f + 0.25f * std::clamp((80.0f - p.y) / 50.0f, 0.0f, 1.0f);
    l.Over(Soft(cloud - 2.0f), Vec3(0.25f));  // outline
    l.Over(Soft(cloud), Vec3(shade, shade, shade + 0.04f));
    return l.c;
  }, 256);
}

// A round button: coloured disc with a white rim, and a white symbol of coverage `sym`.
Sprite Round(const char* name, Vec3 base, std::function<float(Vec2)> sym) {
  return Paint(name, [base, sym = std::move(sym)](Vec2 p) {
    const Vec2 c{64.0f, 64.0f};
    const float d = glm::length(p - c);
    const float disc = Cover(d - 60.0f);
    const float rim = std::min(disc, Cover(54.0f - d));
    const float shade = 1.0f - 0.25f * (p.y / 128.0f);
    Vec3 col = base * shade;
    col = glm::mix(col, Vec3(1.0f), std::max(rim * 0.9f, sym(p - c)));
    return Vec4(col, disc * 0.92f);
  });
}

float Line(Vec2 p, Vec2 a, Vec2 b, float w) { return Cover(Segment(p, a, b) - w); }
float Chevron(Vec2 p, float x, float w) {
  return std::max(Line(p, {x - 12, -20}, {x + 8, 0}, w), Line(p, {x + 8, 0}, {x - 12, 20}, w));
}
float Ring(Vec2 p, float r, float w) { return Cover(std::abs(glm::length(p) - r) - w); }

Sprite MakeIcon(Icon i) {
  switch (i) {
    case Icon::Shoot:  // a ball with a strike streak
      return Round("icon_shoot", {0.85f, 0.20f, 0.15f}, [](Vec2 p) {
        const float ball = std::max(Ring(p - Vec2(8, 0), 22, 3.5f), Cover(glm::length(p - Vec2(8, 0)) - 8));
        return std::max({ball, Line(p, {-36, -10}, {-18, -10}, 3), Line(p, {-40, 4}, {-20, 4}, 3), Line(p, {-34, 16}, {-18, 14}, 3)});
      });
    case Icon::Sprint:  // double chevron
      return Round("icon_sprint", {0.95f, 0.60f, 0.10f}, [](Vec2 p) { return std::max(Chevron(p, -6, 5), Chevron(p, 16, 5)); });
    case Icon::Pass:  // arrow to the right
      return Round("icon_pass", {0.15f, 0.55f, 0.95f}, [](Vec2 p) {
        return std::max({Line(p, {-30, 0}, {26, 0}, 5), Line(p, {26, 0}, {8, -18}, 5), Line(p, {26, 0}, {8, 18}, 5)});
      });
    case Icon::Select:  // two arrows going round: switch footballer
      return Round("icon_select", {0.45f, 0.30f, 0.80f}, [](Vec2 p) {
        const float a = std::atan2(p.y, p.x);
        const float arc = Ring(p, 24, 4) * ((std::sin(a * 2.0f) > -0.6f) ? 1.0f : 0.0f);
        return std::max({arc, Line(p, {24, -6}, {14, -18}, 4), Line(p, {24, -6}, {34, -18}, 4),
                         Line(p, {-24, 6}, {-14, 18}, 4), Line(p, {-24, 6}, {-34, 18}, 4)});
      });
    case Icon::Chase:  // a target
      return Round("icon_chase", {0.80f, 0.15f, 0.45f}, [](Vec2 p) {
        return std::max({Ring(p, 26, 3.5f), Cover(glm::length(p) - 8), Line(p, {0, -40}, {0, -30}, 3), Line(p, {0, 30}, {0, 40}, 3),
                         Line(p, {-40, 0}, {-30, 0}, 3), Line(p, {30, 0}, {40, 0}, 3)});
      });
    case Icon::ThrowIn:  // ball held over the head: ball above two raised arms
      return Round("icon_throwin", {0.10f, 0.65f, 0.45f}, [](Vec2 p) {
        return std::max({Ring(p - Vec2(0, -16), 14, 3.5f), Line(p, {-22, 30}, {-12, -4}, 4), Line(p, {22, 30}, {12, -4}, 4)});
      });
    case Icon::Pause:
      return Round("icon_pause", {0.20f, 0.22f, 0.28f}, [](Vec2 p) { return std::max(Line(p, {-12, -20}, {-12, 20}, 6), Line(p, {12, -20}, {12, 20}, 6)); });
    case Icon::Restart:
      return Round("icon_restart", {0.20f, 0.50f, 0.30f}, [](Vec2 p) {
        const float a = std::atan2(p.y, p.x);
        const float arc = Ring(p, 24, 4) * (a > -1.2f || a < -2.6f ? 1.0f : 0.0f);
        return std::max({arc, Line(p, {8, -24}, {-4, -36}, 4), Line(p, {8, -24}, {-4, -12}, 4)});
      });
    case Icon::Home:
      return Round("icon_home", {0.20f, 0.35f, 0.65f}, [](Vec2 p) {
        return std::max({Line(p, {-28, 0}, {0, -26}, 4), Line(p, {0, -26}, {28, 0}, 4), Line(p, {-18, 0}, {-18, 24}, 4),
                         Line(p, {18, 0}, {18, 24}, 4), Line(p, {-18, 24}, {18, 24}, 4)});
      });
  }
  return Sprite{};
}

Sprite MakeBadge(const std::string& name, Vec3 shirt, Vec3 shorts) {
  return Paint(("badge_" + name).c_str(), [shirt, shorts](Vec2 p) {
    // Shield: a rectangle on top, a point at the bottom.
    const float x = std::abs(p.x - 64.0f), y = p.y;
    float d = std::max(x - 50.0f, 10.0f - y);
    if (y > 70.0f) d = std::max(d, x - 50.0f * (1.0f - (y - 70.0f) / 52.0f));
    d = std::max(d, y - 122.0f);
    const float inside = Cover(d), inner = Cover(d + 6.0f);
    Vec3 c = (p.x < 64.0f) == (y < 66.0f) ? shirt : shorts;  // quarters
    if (std::abs(y - 66.0f) < 6.0f) c = glm::mix(shirt, Vec3(1.0f), 0.5f);
    c = glm::mix(Vec3(0.95f, 0.85f, 0.3f), c, inner);  // gold border
    return Vec4(c, inside);
  });
}
}  // namespace

const Sprite& ResultPicture(Result r) {
  static const Sprite win = Trophy(), tie = Handshake(), loss = RainCloud();
  return r == Result::Win ? win : r == Result::Tie ? tie : loss;
}

const Sprite& ButtonIcon(Icon icon) {
  static std::map<Icon, Sprite> made;
  auto it = made.find(icon);
  if (it == made.end()) it = made.emplace(icon, MakeIcon(icon)).first;
  return it->second;
}

int TeamIndex(std::string_view name) {
  for (int i = 0; i < teams::kCount; ++i)
    if (teams::kTeams[static_cast<size_t>(i)].name == name) return i;
  return -1;
}

const Sprite& TeamBadge(std::string_view teamName) {
  static std::map<std::string, Sprite, std::less<>> made;
  auto it = made.find(teamName);
  if (it != made.end()) return it->second;
  const int i = TeamIndex(teamName);
  const Vec3 shirt = i >= 0 ? teams::kTeams[static_cast<size_t>(i)].shirt : Vec3(0.5f);
  const Vec3 shorts = i >= 0 ? teams::kTeams[static_cast<size_t>(i)].shorts : Vec3(0.3f);
  return made.emplace(std::string(teamName), MakeBadge(std::string(teamName), shirt, shorts)).first->second;
}
}  // namespace art
