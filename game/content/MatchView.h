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
  void Bind();
  void Unbind();
  RenderView MakeView(int width, int height);
  void DrawEffects();
  void DrawKit(const footballer::KitParts& parts, const Texture* texture);

  Mesh ground_, markings_, markingLines_, goals_, nets_, boards_, stands_, box_, torso_, sleeve_, shorts_, ball_, ring_, ballRing_;
  footballer::KitParts kits_[2];
  Mesh crowdRows_, crowdHalfRows_;
  std::vector<Instance> scratch_;

  bool bound_ = false;
  Ref<Node> ballNode_, camera_, cinema_, indicator_;
  Ref<Component> controls_;
  std::vector<Footballer> players_;
  std::vector<Burst> bursts_;
  double cinemaStart_ = -1.0;
  RenderView view_;
  bool drawing_ = true;
};
