#pragma once
// Draws the match: the stadium, the 22 footballers in their kits, the ball, the
// current-footballer marker and the goal bursts, seen from the match camera (or from the
// stand-side camera tour while the cinematic view is up). Runs in the render hook, first,
// before the UI; windowed runs only.
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/render/Renderer.h"
#include "game/content/FootballerMesh.h"

class MatchView final : public System {
 public:
  // Needs the renderer ready (a window open); builds and uploads every mesh once.
  MatchView();
  ~MatchView() override;
  MatchView(const MatchView&) = delete;
  MatchView& operator=(const MatchView&) = delete;

  // Keeps the tour's clock and the bursts' start times, drawn or not.
  void AfterLookAtPass() override;
  void Render() override;
  // Off: frames are not drawn (a capture that only needs its last frame), time still kept.
  void SetDrawing(bool on) { drawing_ = on; }
  int Order() const override { return 0; }

  // The camera used for the last frame (for tests and tools).
  const RenderView& LastView() const { return view_; }
  // Where the last drawn frame put the ball, and a figure of everything it placed (the
  // camera, the ball, the footballers): two drawn frames with the same figure showed the
  // same picture.
  Vec3 DrawnBall() const { return drawnBall_; }
  double PictureKey() const { return pictureKey_; }
  bool ShowingCinema() const { return cinemaStart_ >= 0.0; }

  static constexpr float kFieldOfView = 40.0f;
  // The lens in use: the default, or a narrower one when the player asks for a closer view.
  static float FieldOfView();

 private:
  struct Footballer {
    Ref<Node> root;
    Ref<Node> model;
    Ref<Animator> anim;
    footballer::Kit kit;
    int team = 0;
  };
  struct Burst {
    Ref<Node> node;
    double start = -1.0;
  };
  // Everything that moves, as one simulation frame left it: the drawn frames blend the
  // one before the last with the live (last) state.
  struct Pose {
    std::vector<Mat4> roots;
    std::vector<std::vector<Mat4>> bones;
    std::vector<char> shown;
    Vec3 ball{0.0f}, eye{0.0f}, ring{0.0f};
    Quat ballTurn{1.0f, 0.0f, 0.0f, 0.0f}, look{1.0f, 0.0f, 0.0f, 0.0f};
    bool valid = false;
  };
  Pose Capture() const;
  void Bind();
  void Unbind();
  RenderView MakeView(int width, int height);
  void DrawEffects();
  void DrawKit(const footballer::KitParts& parts, const Texture* texture);

  Mesh ground_, markings_, markingLines_, goals_, nets_, boards_, stands_, box_, torso_, sleeve_, shorts_, ball_, ring_, ballRing_;
  footballer::KitParts kits_[2];
  Mesh crowdRows_, crowdHalfRows_;
  std::vector<Instance> scratch_;
  std::vector<Mat4> blended_;

  bool bound_ = false;
  Ref<Node> ballNode_, camera_, cinema_, indicator_;
  Ref<Component> controls_;
  std::vector<Footballer> players_;
  std::vector<Burst> bursts_;
  double cinemaStart_ = -1.0;
  RenderView view_;
  bool drawing_ = true;
  Pose previous_, latest_;
  Vec3 drawnBall_{0.0f};
  double pictureKey_ = 0.0;
};
