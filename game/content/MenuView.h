#pragma once
// Draws the menu's 3D things behind its widgets: the footballers in their kit materials
// and the formation board with its figures, each fitted into the rectangle of the widget
// it sits on. Runs in the render hook, first, while the menu scene is loaded.
#include <unordered_map>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/Renderer.h"
#include "game/content/FootballerMesh.h"

class Animator;
class Material;

class MenuView final : public System {
 public:
  // Needs the renderer ready (a window open).
  MenuView();
  ~MenuView() override;
  MenuView(const MenuView&) = delete;
  MenuView& operator=(const MenuView&) = delete;

  // Keeps each model's pose of the last two simulation frames: a drawn frame blends them.
  void AfterLookAtPass() override;
  void Render() override;
  int Order() const override { return 0; }
  // Footballers and figures drawn in the last frame (for tests and tools).
  int LastFootballers() const { return lastFootballers_; }

  static constexpr float kFieldOfView = 30.0f;
  static constexpr float kDepth = 10.0f;

 private:
  void DrawFootballer(const Mat4& placement, const std::vector<Mat4>& bones, const Material* material);
  struct Kept {
    std::vector<Mat4> previous, latest;
    Vec3 previousAt{0.0f}, latestAt{0.0f};  // a board figure's spot
  };
  // The pose to draw: between the kept two by the drawn frame's share of the step.
  const std::vector<Mat4>& Pose(const Animator* anim, const std::vector<Mat4>& live);
  Vec3 Spot(const Animator* anim, const Vec3& live) const;
  std::unordered_map<const Animator*, Kept> kept_;
  std::vector<Mat4> blended_;

  Mesh box_, torso_, sleeve_, shorts_;
  std::vector<Instance> plain_;
  footballer::KitParts kit_;
  int lastFootballers_ = 0;
};
