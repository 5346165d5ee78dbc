/*
 * Draws a running match from scene nodes it looks up and does not move. AfterLookAtPass binds to
 * the scene, shifts latest_ into previous_ and captures the nodes' new places; Render draws
 * between previous_ and the live nodes by the draw fraction. Both drop the binding once the ball
 * node is gone and then try to bind again. Entries of a Pose share their index with players_, so
 * that list may change only together with both poses.
 */
#include "game/content/MatchView.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/ui/Overlays.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Window.h"
#include "game/ball/EffectManager.h"
#include "game/content/MenuArt.h"
#include "game/content/PitchMeshes.h"
#include "game/content/Teams.h"
#include "game/match/Camera_Script.h"
#include "game/match/ControlManager.h"
#include "game/match/GameManager.h"
#include "game/model/Match.h"
#include "game/model/MatchLayout.h"
#include "game/scenes/MatchSceneParts.h"

namespace {
int TeamIndex(const std::string& name, int fallback) {
  for (int i = 0; i < teams::kCount; ++i)
    if (teams::kTeams[static_cast<size_t>(i)].name == name) return i;
  return fallback;
}

// Skin and hair follow from id and team alone, so a footballer looks the same each time the scene
// is bound. Footballer 3 of team 2 gets skin (21 + 6) % 4 = 3 and hair (15 + 2) % 4 = 1. The
// caller must pass a teamIndex inside the team table and an id of 0 or more, since both end up in
// array indices.
footballer::Kit KitFor(int teamIndex, int id) {
  const teams::Team& t = teams::kTeams[static_cast<size_t>(teamIndex)];
  static const Vec3 skins[] = {{0.96f, 0.80f, 0.66f}, {0.80f, 0.60f, 0.45f}, {0.55f, 0.38f, 0.26f}, {0.38f, 0.26f, 0.18f}};
  static const Vec3 hair[] = {{0.12f, 0.08f, 0.05f}, {0.35f, 0.22f, 0.10f}, {0.05f, 0.05f, 0.05f}, {0.75f, 0.6f, 0.3f}};
  footballer::Kit k;
  const bool keeper = id == match::kGoalkeeperId;
  k.shirt = keeper ? t.keeper : t.shirt;
  k.shorts = keeper ? t.keeper * 0.55f : t.shorts;
  k.socks = keeper ? t.keeper * 0.8f : t.shirt;
  k.skin = skins[(id * 7 + teamIndex * 3) % 4];
  k.hair = hair[(id * 5 + teamIndex) % 4];
  k.boots = {0.06f, 0.06f, 0.07f};
  k.gloves = keeper ? Vec3(0.92f, 0.92f, 0.92f) : k.skin;
  // Outfield players wear the kit picked in the menu; goalkeepers their own colour.
  if (!keeper) k.texture = &art::KitTexture(teamIndex);
  return k;
}

// Mixes a seed, with unsigned wraparound, into a repeatable number from 0 to 1, both ends
// included. The same seed gives the same value on every frame, which DrawEffects relies on to keep
// its pieces on their paths.
float Hash(unsigned x) {
  x *= 2654435761u;
  x ^= x >> 15;
  x *= 2246822519u;
  x ^= x >> 13;
  return static_cast<float>(x & 0xffffu) / 65535.0f;
}
}  // namespace

MatchView::MatchView() {
  ground_ = Renderer::Upload(pitchmesh::Ground());
  markings_ = Renderer::Upload(pitchmesh::Markings());
  markingLines_ = Renderer::Upload(pitchmesh::MarkingCentreLines(0.45f));
  goals_ = Renderer::Upload(pitchmesh::GoalFrames());
  nets_ = Renderer::Upload(pitchmesh::Nets());
  boards_ = Renderer::Upload(pitchmesh::Boards());
  stands_ = Renderer::Upload(pitchmesh::Stands());
  box_ = Renderer::Upload(footballer::UnitBox());
  torso_ = Renderer::Upload(footballer::TorsoBox());
  sleeve_ = Renderer::Upload(footballer::SleeveBox());
  shorts_ = Renderer::Upload(footballer::ShortsBox());
  ball_ = Renderer::Upload(footballer::Ball());
  ring_ = Renderer::Upload(pitchmesh::Ring(2.0f, 2.7f, {1.0f, 0.85f, 0.1f, 0.9f}));
  ballRing_ = Renderer::Upload(pitchmesh::Ring(1.2f, 1.7f, {1.0f, 1.0f, 1.0f, 0.85f}));
  const pitchmesh::CrowdRows& crowd = pitchmesh::CrowdPictures();
  crowdRows_ = Renderer::Upload(crowd.mesh);
  crowdHalfRows_ = Renderer::Upload(crowd.halfMesh);
  World::Get().AddSystem(this);
}

MatchView::~MatchView() {
  for (Mesh* m : {&ground_, &markings_, &markingLines_, &goals_, &nets_, &boards_, &stands_, &crowdRows_, &crowdHalfRows_, &box_, &torso_, &sleeve_, &shorts_, &ball_, &ring_, &ballRing_})
    Renderer::Release(*m);
}

namespace {
// Between two placings by the share f of a step; a jump (a restart, a reset, a cut of the
// camera) is not blended: the new place is drawn at once.
Vec3 Between(const Vec3& a, const Vec3& b, float f, float jump) {
  return glm::distance(a, b) > jump ? b : glm::mix(a, b, f);
}
// Blends each column in a straight line, which is not a pure rotation: halfway through a quarter
// turn the axes shrink to about 0.71 of their length. The smaller the turn in one step, the less
// it shows.
Mat4 Between(const Mat4& a, const Mat4& b, float f) {
  Mat4 m;
  for (int c = 0; c < 4; ++c) m[c] = glm::mix(a[c], b[c], f);
  return m;
}
constexpr float kFootballerJump = 3.0f;  // metres in one step: no one runs that fast
constexpr float kBallJump = 4.0f;
constexpr float kCameraJump = 15.0f;
}  // namespace

// Pushes one entry for each footballer, hidden or not, so index i here is index i in players_. A
// hidden one gets placeholders, and shown = 0 keeps Render from blending out of them when he comes
// back.
MatchView::Pose MatchView::Capture() const {
  Pose p;
  p.valid = true;
  for (const Footballer& f : players_) {
    Node* model = f.model.Get();
    Animator* anim = f.anim.Get();
    Node* root = f.root.Get();
    const bool shown = root && model && anim && root->ActiveInHierarchy();
    p.shown.push_back(shown ? 1 : 0);
    p.roots.push_back(shown ? model->LocalToWorld() : Mat4(1.0f));
    p.bones.push_back(shown ? anim->ModelMatrices() : std::vector<Mat4>{});
  }
  if (Node* ball = ballNode_.Get()) {
    p.ball = ball->Position();
    p.ballTurn = ball->Rotation();
  }
  if (Node* cam = camera_.Get()) {
    p.eye = cam->Position();
    p.look = cam->Rotation();
  }
  if (Node* ind = indicator_.Get()) p.ring = ind->Position();
  return p;
}

// Clearing both poses makes the next frames draw unblended and keeps old entries from being
// matched against a new list of footballers.
void MatchView::Unbind() {
  previous_ = latest_ = Pose{};
  bound_ = false;
  players_.clear();
  bursts_.clear();
  cinemaStart_ = -1.0;
}

// Takes the ball as the sign that a match scene is up: without it nothing changes and bound_ stays
// false, so the callers can simply try again on the next pass or frame.
void MatchView::Bind() {
  const MatchSceneParts* parts = MatchSceneParts::Instance();
  Node* ball = parts ? parts->ball.Get() : nullptr;
  if (!ball) return;
  Unbind();
  ballNode_ = ball;
  camera_ = parts->camera;
  indicator_ = parts->indicator;
  ControlManager* cm = parts->controls.Get();
  controls_ = cm;
  cinema_ = cm ? cm->cinemaView : nullptr;

  const GameManager* gm = GameManager::Instance();
  const int a = gm ? TeamIndex(gm->TeamAName, teams::kDefaultA) : teams::kDefaultA;
  const int b = gm ? TeamIndex(gm->TeamBName, teams::kDefaultB) : teams::kDefaultB;
  for (const MatchSceneParts::Footballer& f : parts->footballers) {
    Node* root = f.root.Get();
    if (!root) continue;
    if (!f.anim) {
      Log::Debug("MatchView: " + root->name + " has no animated model; not drawn");
      continue;
    }
    const int side = f.team == match::kTeamA ? 0 : 1;
    players_.push_back({f.root, f.model, f.anim, KitFor(side == 0 ? a : b, f.id), side});
  }
  if (EffectManager* fx = parts->effects.Get())
    for (Node* e : fx->Pool()) bursts_.push_back({e, -1.0});
  bound_ = true;
}

float MatchView::FieldOfView(float distance) {
  const float share = ui::Overlays::closeView ? kCloserFootballerShare : kFootballerShare;
  // At that distance the picture is kFootballerHeight / share high, here 4 / 0.06, about 66.7 m.
  // From 185 m half the angle is atan(4 / 22.2), about 10.2 degrees, so the lens is about 20.4.
  // With this share the limits take over nearer than about 92 m and beyond about 381 m, where the
  // footballer's share no longer holds. The floor of 1 avoids a division by zero.
  const float half = std::atan(kFootballerHeight / (2.0f * std::max(distance, 1.0f) * share));
  return math::Clamp(2.0f * half * math::kRadToDeg, kMinFieldOfView, kMaxFieldOfView);
}

Mat4 MatchView::Projection(const Node* camera, float aspect) {
  // What the camera looks at: its look-at point, else the ball it follows.
  const Node* at = nullptr;
  if (const Camera_Script* cs = camera ? camera->GetComponent<Camera_Script>() : nullptr)
    at = cs->lookattarget ? cs->lookattarget : cs->secTarget;
  if (!camera || !at) return PerspectiveProjection(FieldOfView(kTypicalDistance), aspect, 1.0f, 2000.0f);
  const Vec3 p = at->Position();
  const Mat4 lens = PerspectiveProjection(FieldOfView(glm::distance(camera->Position(), p)), aspect, 1.0f, 2000.0f);
  const Vec4 clip = lens * ViewFromPose(camera->Position(), camera->Rotation()) * Vec4(p, 1.0f);
  // A point level with the camera or behind it has no usable place on screen to slide from, so the
  // lens stays centred.
  if (clip.w <= 0.01f) return lens;
  // The lens slides so the point looked at shows where the picture holds the most pitch:
  // high when it is near the far touchline, low near the near one (the tilt limit alone
  // would leave it wherever it fell), and toward either end ahead of it, on the side of
  // the middle of the pitch, away from the stand behind the goal.
  const float across = math::Clamp((p.x + layout::kSideLineX) / (2.0f * layout::kSideLineX), 0.0f, 1.0f);
  // 0 up to 40 m from the halfway line, then rising evenly to 1 at the goal line.
  const float toEnd = math::Clamp((std::abs(p.z) - kEndShiftFrom) / (layout::kGoalLineZ - kEndShiftFrom), 0.0f, 1.0f);
  const Vec3 towardMiddle{0.0f, 0.0f, p.z > 0.0f ? -1.0f : 1.0f};
  // The camera's right axis tells on which side of the picture the middle lies: 1 is fully right,
  // -1 fully left, and near 0 when the camera looks along the pitch, which cancels the sideways
  // slide.
  const float middleOnScreen = glm::dot(towardMiddle, camera->Rotation() * Vec3(1.0f, 0.0f, 0.0f));
  Mat4 shift(1.0f);
  // In the last column and in front of the lens, the shift is scaled by w and so moves the whole
  // picture by a fixed amount after the divide. Subtracting clip.x / clip.w brings the point to
  // the middle, and the rest is the wanted offset. At the goal line with the middle fully to the
  // right, the point lands at x = -0.35; halfway across the pitch its height is -0.3 + 0.65 * 0.5
  // = 0.025.
  shift[3][0] = -kEndShift * toEnd * middleOnScreen - clip.x / clip.w;
  shift[3][1] = kNearSideHeight + (kFarSideHeight - kNearSideHeight) * across - clip.y / clip.w;
  return shift * lens;
}

RenderView MatchView::MakeView(int width, int height) {
  RenderView v;
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
  Node* cinema = cinema_.Get();
  Node* cam = camera_.Get();
  const bool tour = !cam || (cinema && cinema->ActiveInHierarchy());
  v.projection = tour ? PerspectiveProjection(kTourFieldOfView, aspect, 1.0f, 2000.0f) : Projection(cam, aspect);
  if (tour) {
    // A slow orbit from high in the stands, looking over the pitch.
    if (cinemaStart_ < 0.0) cinemaStart_ = Time::UnscaledNow();
    // Between the last two simulation frames like everything else.
    const double since = Time::UnscaledNow() - (1.0 - Time::DrawFraction()) * Time::kFixedStep - cinemaStart_;
    // Right after the start, the lag of up to one step would make the time negative, so it is held
    // at 0. The orbit begins at 200 degrees and takes 90 seconds a lap.
    const float t = static_cast<float>(std::max(0.0, since));
    const float a = (200.0f + 4.0f * t) * math::kDegToRad;
    v.eye = {125.0f * std::cos(a), 34.0f, 165.0f * std::sin(a)};
    const Vec3 target{0.0f, 0.0f, 0.0f};
    v.view = glm::lookAtLH(v.eye, target, math::kUp);
  } else {
    const float f = Time::DrawFraction();
    v.eye = cam->Position();
    Quat look = cam->Rotation();
    if (previous_.valid && f < 1.0f && glm::distance(previous_.eye, v.eye) <= kCameraJump) {
      v.eye = glm::mix(previous_.eye, v.eye, f);
      look = glm::slerp(previous_.look, look, f);
    }
    v.view = ViewFromPose(v.eye, look);
  }
  return v;
}

void MatchView::DrawKit(const footballer::KitParts& parts, const Texture* texture) {
  if (!texture) return;
  DrawFlags f;
  f.texture = texture;
  const std::pair<const Mesh*, const std::vector<Instance>*> lists[] = {
      {&torso_, &parts.torso}, {&sleeve_, &parts.sleeves}, {&shorts_, &parts.shorts}};
  for (const auto& [mesh, list] : lists)
    if (!list->empty()) Renderer::Draw(*mesh, list->data(), static_cast<int>(list->size()), f);
}

// Works out each piece afresh from its seed and the time since the burst began, so no state is
// stored per piece. b.start and now must come from the same clock, Time::Now.
void MatchView::DrawEffects() {
  scratch_.clear();
  const double now = Time::Now();
  const Vec3 palette[] = {{1, 0.2f, 0.2f}, {1, 0.85f, 0.1f}, {0.2f, 0.5f, 1}, {0.2f, 0.9f, 0.3f}, {1, 1, 1}, {1, 0.4f, 0.8f}};
  constexpr int kPieces = 180;
  for (size_t e = 0; e < bursts_.size(); ++e) {
    Burst& b = bursts_[e];
    Node* n = b.node.Get();
    if (!n || !n->ActiveInHierarchy() || b.start < 0.0) continue;
    const float t = static_cast<float>(now - b.start);
    const Vec3 origin = n->Position();
    for (int i = 0; i < kPieces; ++i) {
      // Spacing bursts by 1000 keeps their seeds apart: the last piece of a burst uses seeds up to
      // 179 * 4 + 5 = 721.
      const unsigned seed = static_cast<unsigned>(i) * 4u + static_cast<unsigned>(e) * 1000u;
      const float yaw = Hash(seed) * 6.2832f, up = 0.5f + 0.5f * Hash(seed + 1), speed = 12.0f + 16.0f * Hash(seed + 2);
      const Vec3 dir = glm::normalize(Vec3(std::cos(yaw) * (1 - up), up, std::sin(yaw) * (1 - up)));
      // Thrown up, then drifting down slowly like paper.
      const float rise = std::min(t, 0.8f);
      // The throw ends at 0.8 s, when rise stops growing. The fastest piece going straight up is
      // then 28 * 0.8 - 6 * 0.64, about 18.6 m, above its node; from there it sinks 2.5 m a second
      // until the floor below stops it.
      Vec3 p = origin + dir * speed * rise + Vec3(0, -6.0f * rise * rise, 0);
      if (t > 0.8f) p += Vec3(std::sin(t * 3 + static_cast<float>(i)) * 0.6f, -2.5f * (t - 0.8f), 0);
      p.y = std::max(p.y, 0.08f);
      Mat4 m = glm::translate(Mat4(1.0f), p);
      m = glm::rotate(m, t * (4.0f + 6.0f * Hash(seed + 3)), glm::normalize(Vec3(Hash(seed + 4), 1, Hash(seed + 5))));
      m = glm::scale(m, Vec3(0.55f, 0.04f, 0.4f));
      scratch_.push_back({m, Vec4(palette[i % 6], 1.0f)});
    }
  }
  if (!scratch_.empty())
    Renderer::Draw(box_, scratch_.data(), static_cast<int>(scratch_.size()), {false, false, true, false});
}

void MatchView::AfterLookAtPass() {
  if (bound_ && !ballNode_) Unbind();  // the match scene went
  if (!bound_) Bind();
  if (!bound_) return;
  // Shift before capturing, so the pose of the last pass becomes the one to blend from. Just after
  // a bind latest_ is still empty, so previous_ turns invalid and Render draws the live places
  // until the next pass.
  previous_ = std::move(latest_);
  latest_ = Capture();
  Node* cinema = cinema_.Get();
  if (camera_ && !(cinema && cinema->ActiveInHierarchy()))
    cinemaStart_ = -1.0;
  else if (cinemaStart_ < 0.0)
    cinemaStart_ = Time::UnscaledNow();
  // A node that goes inactive resets its start, so a pooled effect switched on again plays from
  // the beginning. An active one keeps the time it was first seen.
  for (Burst& b : bursts_) {
    Node* n = b.node.Get();
    if (!n || !n->ActiveInHierarchy())
      b.start = -1.0;
    else if (b.start < 0.0)
      b.start = Time::Now();
  }
}

void MatchView::Render() {
  if (!Renderer::Ready() || !drawing_) return;
  if (bound_ && !ballNode_) Unbind();
  if (!bound_) Bind();
  if (!bound_) return;  // no match loaded (the menu draws itself)
  // The menu shares the renderer and lights its own way.
  Renderer::SetSky({0.22f, 0.45f, 0.85f}, {0.72f, 0.83f, 0.95f}, {0.30f, 0.32f, 0.30f});
  Renderer::SetSun({0.35f, -0.85f, 0.40f}, {1.0f, 0.96f, 0.88f}, 0.55f);
  Renderer::SetShadowArea({0.0f, 0.0f, 0.0f}, 150.0f);
  int w = Window::PixelWidth(), h = Window::PixelHeight();
  if (w <= 0 || h <= 0) w = 1280, h = 720;
  view_ = MakeView(w, h);
  Renderer::BeginFrame(view_, w, h);

  // Opaque meshes go nearest and smallest first: software GL then skips the shading of
  // whatever they hide (the stands behind the crowd, the ground under the stands).
  scratch_.clear();
  const Texture* kitTexture[2] = {nullptr, nullptr};
  for (auto& k : kits_) k.Clear();
  const float f = Time::DrawFraction();
  // The size check guards the lookups in previous_ by i below. At a fraction of 1 the live places
  // are the answer and blending is skipped.
  const bool blend = f < 1.0f && previous_.valid && previous_.roots.size() == players_.size();
  // Unequal weights keep changes from cancelling: moving the eye a metre less in x and a metre
  // more in y still adds 2. The factors i + 1 and b + 1 do the same for footballers or bones that
  // swap places.
  double key = static_cast<double>(view_.eye.x + 3.0f * view_.eye.y + 7.0f * view_.eye.z);
  for (size_t i = 0; i < players_.size(); ++i) {
    const Footballer& p = players_[i];
    Node* root = p.root.Get();
    Node* model = p.model.Get();
    Animator* anim = p.anim.Get();
    if (!root || !model || !anim || !root->ActiveInHierarchy()) continue;
    if (p.kit.texture) kitTexture[p.team] = p.kit.texture;
    Mat4 place = model->LocalToWorld();
    const std::vector<Mat4>& bones = anim->ModelMatrices();
    // Blending needs the footballer shown in both frames, with the same number of bones and at
    // most 3 m moved; otherwise he is drawn at his live place at once.
    const bool was = blend && previous_.shown[i] && previous_.bones[i].size() == bones.size() &&
                     glm::distance(Vec3(previous_.roots[i][3]), Vec3(place[3])) <= kFootballerJump;
    if (was) {
      place = Between(previous_.roots[i], place, f);
      // One buffer serves all footballers, so AppendInstances has to use it before the next one
      // overwrites it.
      blended_.resize(bones.size());
      for (size_t b = 0; b < bones.size(); ++b) blended_[b] = Between(previous_.bones[i][b], bones[b], f);
    }
    const std::vector<Mat4>& pose = was ? blended_ : bones;
    key += static_cast<double>(place[3].x + 5.0f * place[3].z) * static_cast<double>(i + 1);
    for (size_t b = 0; b < pose.size(); ++b)
      key += static_cast<double>(pose[b][3].x + 3.0f * pose[b][3].y + 7.0f * pose[b][3].z) * static_cast<double>(b + 1);
    footballer::AppendInstances(place, pose, p.kit, scratch_, kits_[p.team]);
  }
  if (!scratch_.empty()) Renderer::Draw(box_, scratch_.data(), static_cast<int>(scratch_.size()));
  for (int t = 0; t < 2; ++t) DrawKit(kits_[t], kitTexture[t]);

  Vec3 ballAt{0.0f};
  if (Node* ball = ballNode_.Get(); ball && ball->ActiveInHierarchy()) {
    ballAt = ball->Position();
    Quat turn = ball->Rotation();
    if (blend && glm::distance(previous_.ball, ballAt) <= kBallJump) {
      ballAt = glm::mix(previous_.ball, ballAt, f);
      turn = glm::slerp(previous_.ballTurn, turn, f);
    }
    Mat4 m = glm::translate(Mat4(1.0f), ballAt) * glm::mat4_cast(turn);
    Renderer::Draw(ball_, {glm::scale(m, Vec3(0.85f)), Vec4(1.0f)});
  }
  drawnBall_ = ballAt;
  pictureKey_ = key + static_cast<double>(ballAt.x + 11.0f * ballAt.y + 13.0f * ballAt.z);

  const Instance identity;
  const DrawFlags receiver{false, true, false, false};
  Renderer::Draw(goals_, identity);
  Renderer::Draw(nets_, identity, {false, false, true, true});
  Renderer::Draw(boards_, identity);
  // Every caster stands on the pitch and the sun is high: no shadow reaches the stands.
  DrawFlags crowdFlags{false, false, false, false};
  crowdFlags.texture = &pitchmesh::CrowdPictures().picture;
  crowdFlags.shadowed = false;
  Renderer::Draw(Renderer::ActiveQuality() == 0 ? crowdHalfRows_ : crowdRows_, identity, crowdFlags);
  DrawFlags standFlags = receiver;
  standFlags.shadowed = false;
  Renderer::Draw(stands_, identity, standFlags);
  DrawFlags groundFlags = receiver;
  groundFlags.ground = true;
  Renderer::Draw(markings_, identity, groundFlags);
  Renderer::Draw(ground_, identity, groundFlags);
  // The highest quality smooths edges after drawing rather than with samples a pixel, so
  // far markings thinner than a pixel would break up: a faint line keeps them whole.
  if (Renderer::QualitySettings(Renderer::ActiveQuality()).edgeFilter)
    Renderer::Draw(markingLines_, identity, {false, false, true, true});

  const auto* cm = dynamic_cast<const ControlManager*>(controls_.Get());
  if (Node* ind = indicator_.Get(); ind && ind->ActiveInHierarchy() && cm && cm->currPlayer) {
    Vec3 p = ind->Position();
    // When the marker passes to a footballer more than 3 m away, it jumps to him instead of
    // sliding over the grass.
    if (blend) p = Between(previous_.ring, p, f, kFootballerJump);
    p.y = 0.06f;
    const float pulse = 1.0f + 0.08f * std::sin(static_cast<float>(Time::UnscaledNow()) * 6.0f);
    Renderer::Draw(ring_, {glm::scale(glm::translate(Mat4(1.0f), p), Vec3(pulse, 1, pulse)), Vec4(1.0f)},
                   {false, true, true, true});
  }
  // A white ring on the grass under the ball: it keeps the same size on screen however far
  // the ball is, and shows where a ball in the air will come down.
  if (Node* ball = ballNode_.Get(); ball && ball->ActiveInHierarchy()) {
    Vec3 p = ballAt;
    const float far = glm::distance(view_.eye, p);
    p.y = 0.07f;
    // The scale grows with distance from 72 m (0.8) to 270 m (3); at 180 m it is 2.
    const float k = std::clamp(far / 90.0f, 0.8f, 3.0f);
    Renderer::Draw(ballRing_, {glm::scale(glm::translate(Mat4(1.0f), p), Vec3(k, 1, k)), Vec4(1.0f)},
                   {false, true, true, true});
  }
  DrawEffects();
  Renderer::EndFrame();
}
