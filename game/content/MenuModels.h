#pragma once
// The menu's 3D things, placed by the widgets they sit on: a footballer in a kit material
// fills its widget's rectangle, and the formation board lies in its widget with eleven
// figures that its animator moves between the formations.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

class Animator;
class NodeClip;

// A footballer model. The animated skeleton is on a child (the menu builder hands it
// over); the shirt and shorts come from the material's main texture.
class KitModel : public Component {
 public:
  Ref<Animator> animator;
  Material own;
  // Usually `own`; the main menu's footballer wears team A's material.
  Material* material = &own;
  float yaw = 180.0f;  // degrees about the vertical; 180 faces the viewer

  void OnEnable() override { Registry().push_back(this); }
  void OnDisable() override { std::erase(Registry(), this); }
  static const std::vector<KitModel*>& All() { return Registry(); }

 private:
  static std::vector<KitModel*>& Registry() {
    static std::vector<KitModel*> all;
    return all;
  }
};

// The formation board: its children are the figures, at board coordinates (x across,
// z up the board, both about -1..1; the own goal at z = -1).
class FormationBoard : public Component {
 public:
  struct Figure {
    Ref<Node> node;  // a child of the board, moved by its animator
    Ref<Animator> animator;  // of the figure's model
  };
  // Figures wear this material's kit (team A's).
  Material* material = nullptr;
  // Handed over by the menu builder, in the order of the board's children.
  std::vector<Figure> figures;

  void OnEnable() override { Registry().push_back(this); }
  void OnDisable() override { std::erase(Registry(), this); }
  static const std::vector<FormationBoard*>& All() { return Registry(); }

 private:
  static std::vector<FormationBoard*>& Registry() {
    static std::vector<FormationBoard*> all;
    return all;
  }
};

namespace squadboard {
// The board's figure names, "Figure_0" to "Figure_10" (10 the goalkeeper).
std::string FigureName(int id);
// Where figure `id` stands on the board in formation 0..4 (the match's slot tables).
Vec3 FigureSpot(int formation, int id);
// One state per formation, named "442", "325", "433", "352", "424".
std::vector<NodeClip> FormationClips();
// Half the board's width over half its length (the pitch's proportions).
inline constexpr float kAspect = 72.0f / 122.0f;
}  // namespace squadboard
