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

// Paints a sprite from a colour function of the pixel centre (0..128, y down).
Sprite Paint(const char* name, const std::function<Vec4(Vec2)>& f) {
  Sprite s;
  s.name = name;
  s.width = s.height = kSize;
  s.rgba.resize(static_cast<size_t>(kSize * kSize * 4));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const Vec4 c = glm::clamp(f({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), Vec4(0.0f), Vec4(1.0f));
      for (int k = 0; k < 4; ++k) s.rgba[static_cast<size_t>((y * kSize + x) * 4 + k)] = static_cast<uint8_t>(c[k] * 255.0f + 0.5f);
    }
  return s;
}

// A round button: coloured disc with a white rim, and a white symbol of coverage `sym`.
Sprite Round(const char* name, Vec3 base, const std::function<float(Vec2)>& sym) {
  return Paint(name, [&](Vec2 p) {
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
  return Paint(("badge_" + name).c_str(), [&](Vec2 p) {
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
