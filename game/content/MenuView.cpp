/*
 * Draws the menu's footballers and formation boards as 3D models placed over the widgets they
 * belong to. Frame turns canvas rectangles into positions at a fixed depth before a camera that
 * never moves. AfterLookAtPass keeps each animator's last two poses, and Render draws between the
 * older one and the live one through Pose and Spot. Untextured parts of all footballers gather in
 * plain_ for one draw at the end, while textured parts go out footballer by footballer.
 */
#include "game/content/MenuView.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "game/content/MenuArt.h"
#include "game/content/MenuModels.h"
#include "game/content/Teams.h"
#include "game/scenes/GameScenes.h"

namespace {
// A standing footballer is about this tall in skeleton units.
constexpr float kFootballerHeight = 1.95f;
constexpr float kBoardTilt = 58.0f;  // degrees between the board and the line of sight

// A texture that belongs to no team, or none at all, gives team 0's colours; the texture itself is
// still passed on as it came.
footballer::Kit MenuKit(const Texture* texture) {
  const int team = art::KitTeamIndex(texture);
  const teams::Team& t = teams::kTeams[static_cast<size_t>(team >= 0 ? team : 0)];
  footballer::Kit k;
  k.shirt = t.shirt;
  k.shorts = t.shorts;
  k.socks = t.shirt;
  k.skin = {0.80f, 0.60f, 0.45f};
  k.hair = {0.12f, 0.08f, 0.05f};
  k.boots = {0.06f, 0.06f, 0.07f};
  k.gloves = k.skin;
  k.texture = texture;
  return k;
}

struct Frame {
  float halfW, halfH;  // half the view's extent at the models' depth
  Vec2 canvas;
  // A point of the canvas (reference units) at the models' depth.
  Vec3 At(Vec2 p) const {
    // Canvas y grows downward and view y upward, hence the flip: on a canvas of 1000 by 600 the
    // point (500, 0) becomes nx 0, ny 1, the middle of the top edge.
    const float nx = p.x / canvas.x * 2.0f - 1.0f, ny = 1.0f - p.y / canvas.y * 2.0f;
    return {nx * halfW, ny * halfH, MenuView::kDepth};
  }
  float Height(float h) const { return h / canvas.y * 2.0f * halfH; }
  float Width(float w) const { return w / canvas.x * 2.0f * halfW; }
};
}  // namespace

MenuView::MenuView() {
  box_ = Renderer::Upload(footballer::UnitBox());
  torso_ = Renderer::Upload(footballer::TorsoBox());
  sleeve_ = Renderer::Upload(footballer::SleeveBox());
  shorts_ = Renderer::Upload(footballer::ShortsBox());
  World::Get().AddSystem(this);
}

MenuView::~MenuView() {
  World::Get().RemoveSystem(this);
  for (Mesh* m : {&box_, &torso_, &sleeve_, &shorts_}) Renderer::Release(*m);
}

void MenuView::DrawFootballer(const Mat4& placement, const std::vector<Mat4>& bones, const Material* material) {
  const footballer::Kit kit = MenuKit(material ? material->MainTexture() : nullptr);
  footballer::AppendInstances(placement, bones, kit, plain_, kit_);
  ++lastFootballers_;
  if (!kit.texture) return;
  // Each footballer may wear another kit: its textured parts go out now.
  DrawFlags f;
  f.castShadow = false;  // software GL: a shadow pass costs more than it shows here
  f.texture = kit.texture;
  const std::pair<const Mesh*, std::vector<Instance>*> lists[] = {
      {&torso_, &kit_.torso}, {&sleeve_, &kit_.sleeves}, {&shorts_, &kit_.shorts}};
  for (const auto& [mesh, list] : lists)
    if (!list->empty()) Renderer::Draw(*mesh, list->data(), static_cast<int>(list->size()), f);
  // Without this the next footballer would draw these parts again, in his own kit's texture.
  kit_.Clear();
}

void MenuView::AfterLookAtPass() {
  if (Scenes::ActiveIndex() != scenes::kMenu) {
    kept_.clear();
    return;
  }
  // A fresh map replaces the old one, so animators no longer registered drop out. The pointers
  // serve just as keys and are not followed from the map.
  std::unordered_map<const Animator*, Kept> now;
  auto keep = [&](const Animator* anim, const Vec3& at) {
    Kept k;
    if (auto it = kept_.find(anim); it != kept_.end()) {
      k.previous = std::move(it->second.latest);
      k.previousAt = it->second.latestAt;
    } else {
      // An animator seen for the first time gets its current pose as both ends, so it does not
      // slide in from elsewhere.
      k.previous = anim->ModelMatrices();
      k.previousAt = at;
    }
    k.latest = anim->ModelMatrices();
    k.latestAt = at;
    now.emplace(anim, std::move(k));
  };
  for (KitModel* km : KitModel::All())
    if (const Animator* anim = km->animator.Get()) keep(anim, Vec3(0.0f));
  for (FormationBoard* board : FormationBoard::All())
    for (const FormationBoard::Figure& fig : board->figures) {
      Node* f = fig.node.Get();
      if (const Animator* anim = f ? fig.animator.Get() : nullptr) keep(anim, f->LocalPosition());
    }
  kept_ = std::move(now);
}

// The result refers either to live or to the shared blended_, which the next call overwrites, so
// use it before calling again. A changed number of bones gives live unblended.
const std::vector<Mat4>& MenuView::Pose(const Animator* anim, const std::vector<Mat4>& live) {
  const float f = Time::DrawFraction();
  auto it = kept_.find(anim);
  if (f >= 1.0f || it == kept_.end() || it->second.previous.size() != live.size()) return live;
  blended_.resize(live.size());
  for (size_t b = 0; b < live.size(); ++b)
    for (int c = 0; c < 4; ++c) blended_[b][c] = glm::mix(it->second.previous[b][c], live[b][c], f);
  return blended_;
}

Vec3 MenuView::Spot(const Animator* anim, const Vec3& live) const {
  auto it = kept_.find(anim);
  if (it == kept_.end()) return live;
  return glm::mix(it->second.previousAt, live, Time::DrawFraction());
}

void MenuView::Render() {
  if (!Renderer::Ready() || Scenes::ActiveIndex() != scenes::kMenu) return;
  int w = Window::PixelWidth(), h = Window::PixelHeight();
  if (w <= 0 || h <= 0) w = 1280, h = 720;
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  RenderView view;
  view.projection = PerspectiveProjection(kFieldOfView, aspect, 0.5f, 100.0f);
  // The camera sits at the origin looking along +z, which Frame::At relies on when it puts models
  // at kDepth.
  view.view = ViewFromPose(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
  Renderer::SetSky({0.03f, 0.07f, 0.20f}, {0.10f, 0.30f, 0.45f}, {0.04f, 0.10f, 0.12f});
  Renderer::SetSun({-0.25f, -0.50f, 0.83f}, {1.0f, 0.97f, 0.90f}, 0.60f);
  Renderer::SetShadowArea({0.0f, 0.0f, kDepth}, 8.0f);
  Renderer::BeginFrame(view, w, h);
  lastFootballers_ = 0;
  plain_.clear();

  Frame fr;
  fr.halfH = kDepth * std::tan(kFieldOfView * 0.5f * math::kDegToRad);
  fr.halfW = fr.halfH * aspect;
  fr.canvas = ui::CanvasSize(static_cast<float>(w), static_cast<float>(h));

  for (KitModel* km : KitModel::All()) {
    Node* n = km->GetNode();
    if (!n || !n->ActiveInHierarchy()) continue;
    UiRect r;
    Animator* anim = km->animator.Get();
    if (!anim || !ui::RectOf(n, fr.canvas, r)) continue;
    const Vec3 feet = fr.At({r.x + r.w * 0.5f, r.y + r.h});
    // 1.95 skeleton units come out as 94 percent of the widget's height, which leaves a little
    // room above the head.
    const float scale = fr.Height(r.h) * 0.94f / kFootballerHeight;
    Mat4 m = glm::translate(Mat4(1.0f), feet);
    m = glm::rotate(m, km->yaw * math::kDegToRad, math::kUp);
    m = glm::scale(m, Vec3(scale));
    DrawFootballer(m, Pose(anim, anim->ModelMatrices()), km->material);
  }

  for (FormationBoard* board : FormationBoard::All()) {
    Node* n = board->GetNode();
    UiRect r;
    if (!n || !n->ActiveInHierarchy() || !ui::RectOf(n, fr.canvas, r)) continue;
    // Leaning by this angle, a board of length 2 * half shows 2 * half * sin(tilt) high and 2 *
    // half * kAspect wide; the tighter of the two limits wins. In a rectangle 4 by 4 the height
    // allows 3.2 / 1.696 = 1.89 and the width 3.68 / 1.18 = 3.12, so half is 1.89.
    const float tilt = kBoardTilt * math::kDegToRad;
    // Half the board's length, as large as the rectangle allows.
    const float half = std::min(fr.Height(r.h) * 0.80f / (2.0f * std::sin(tilt)),
                                fr.Width(r.w) * 0.92f / (2.0f * squadboard::kAspect));
    const Vec3 centre = fr.At(r.Center()) + Vec3(0.0f, -half * 0.12f, 0.0f);
    Mat4 b = glm::translate(Mat4(1.0f), centre);
    // The negative turn raises the z = 1 end and moves it away, leaving the own goal at z = -1
    // nearest the viewer.
    b = glm::rotate(b, -tilt, Vec3(1.0f, 0.0f, 0.0f));
    b = glm::scale(b, Vec3(half));
    const float a = squadboard::kAspect, line = 0.012f;
    const Vec4 grass{0.12f, 0.50f, 0.18f, 1.0f}, chalk{0.95f, 0.97f, 0.95f, 1.0f};
    std::vector<Instance> pitch;
    auto box = [&](Vec3 c, Vec3 s, Vec4 col) {
      pitch.push_back({glm::scale(glm::translate(b, c), s), col});
    };
    box({0.0f, -0.02f, 0.0f}, {2.0f * a + 0.08f, 0.04f, 2.08f}, grass);
    for (float z : {-1.0f, 0.0f, 1.0f}) box({0.0f, 0.001f, z}, {2.0f * a, 0.004f, line}, chalk);
    for (float x : {-a, a}) box({x, 0.001f, 0.0f}, {line, 0.004f, 2.0f}, chalk);
    for (float end : {-1.0f, 1.0f}) {
      // At the far end the front line lies at z = 1 - 0.28 = 0.72, and the side lines, centred at
      // 0.86, run from there to the goal line.
      const float depth = 0.28f, halfWidth = 0.33f;
      box({0.0f, 0.001f, end * (1.0f - depth)}, {2.0f * halfWidth, 0.004f, line}, chalk);
      for (float x : {-halfWidth, halfWidth}) box({x, 0.001f, end * (1.0f - depth * 0.5f)}, {line, 0.004f, depth}, chalk);
    }
    Renderer::Draw(box_, pitch.data(), static_cast<int>(pitch.size()), {false, true, false, false});

    // Makes a figure 0.2 * half tall, a tenth of the board's length.
    const float figure = 0.20f * half / kFootballerHeight;
    for (const FormationBoard::Figure& fig : board->figures) {
      Node* f = fig.node.Get();
      if (!f || !f->ActiveSelf()) continue;
      Animator* anim = fig.animator.Get();
      if (!anim) continue;
      // Just the spot goes through the board's matrix; the figure's own matrix starts anew, so he
      // stands upright instead of leaning with the board.
      const Vec3 at = Vec3(b * Vec4(Spot(anim, f->LocalPosition()), 1.0f));
      Mat4 m = glm::translate(Mat4(1.0f), at);
      m = glm::rotate(m, 180.0f * math::kDegToRad, math::kUp);
      m = glm::scale(m, Vec3(figure));
      DrawFootballer(m, Pose(anim, anim->ModelMatrices()), board->material);
    }
  }
  if (!plain_.empty()) Renderer::Draw(box_, plain_.data(), static_cast<int>(plain_.size()), {false, true, false, false});
  Renderer::EndFrame();
}
