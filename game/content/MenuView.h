#pragma once
// Draws the menu's 3D things behind its widgets: the footballers in their kit materials
// and the formation board with its figures, each fitted into the rectangle of the widget
// it sits on. Runs in the render hook, first, while the menu scene is loaded.
#include "engine/core/System.h"
#include "engine/render/Renderer.h"
#include "game/content/FootballerMesh.h"

class Material;

class MenuView final : public System {
 public:
  // Needs the renderer ready (a window open).
  MenuView();
  ~MenuView() override;
  MenuView(const MenuView&) = delete;
  MenuView& operator=(const MenuView&) = delete;

  void Render() override;
  int Order() const override { return 0; }
  // Footballers and figures drawn in the last frame (for tests and tools).
  int LastFootballers() const { return lastFootballers_; }

  static constexpr float kFieldOfView = 30.0f;
  static constexpr float kDepth = 10.0f;

 private:
  void DrawFootballer(const Mat4& placement, const std::vector<Mat4>& bones, const Material* material);

  Mesh box_, torso_, sleeve_, shorts_;
  std::vector<Instance> plain_;
  footballer::KitParts kit_;
  int lastFootballers_ = 0;
};
