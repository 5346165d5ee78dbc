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

  // The match camera's lens narrows with the distance to the point the camera looks at, so
  // a footballer there stands the same share of the picture's height wherever the camera
  // is in its box (a larger share in the closer view the player can ask for). A footballer
  // is 4 tall: his model, 2 from feet to skull, is drawn at twice its size.
  static constexpr float kFootballerHeight = 4.0f;
  static constexpr float kFootballerShare = 0.06f, kCloserFootballerShare = 0.085f;
  static constexpr float kMinFieldOfView = 10.0f, kMaxFieldOfView = 40.0f;
  // Where the point the camera looks at shows in the picture, in halves of its height up
  // from the middle: with the play on the near touchline, and on the far one (a straight
  // line between).
  static constexpr float kNearSideHeight = -0.3f, kFarSideHeight = 0.35f;
  // Toward either end the picture slides sideways toward the middle of the pitch, from this
  // far along it, by up to this share of half the picture's width at the goal line.
  static constexpr float kEndShiftFrom = 40.0f, kEndShift = 0.35f;
  // The distance to the play assumed when the camera has nothing to look at.
  static constexpr float kTypicalDistance = 185.0f;
  // The camera tour over the stadium before a kick-off.
  static constexpr float kTourFieldOfView = 40.0f;
  // The vertical lens in degrees for a camera this far from the point it looks at.
  static float FieldOfView(float distance);
  // The projection of the match camera onto a picture of that aspect: the 3D frame's, and
  // the one the HUD places its marks over footballers with.
  static Mat4 Projection(const Node* camera, float aspect);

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
