#pragma once
// What the match tells the player beyond the scoreboard: the goal banner with the new
// score, a prompt when a restart waits for the player, the strike gauge kept by the
// footballer, touch buttons that fade while keys or a pad are in use, and the score and
// figures of the result page.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/PlayerInput.h"

class ControlManager;
class Image;
class MatchStats;
class Text;

class MatchFeedback : public Component {
 public:
  enum class Restart { None, KickOff, GoalKick, Corner, ThrowIn };
  // The prompt for a waiting restart, naming the control of the device in use, in the
  // language given (0 English, 1 Hindi, 2 Bangla; drawn with art::TextFont).
  static std::string PromptText(Restart kind, PlayerInput::Device device, int language = 0);
  // Where a world point lands on the canvas seen from `camera`, or false behind it.
  static bool CanvasPoint(const Node* camera, const Vec3& world, Vec2 canvas, Vec2& out);

  // Scene values, set by the HUD and the match builder.
  ControlManager* controls = nullptr;
  Node* ball = nullptr;
  Node* camera = nullptr;
  Node* goalBanner = nullptr;
  Text* goalWord = nullptr;
  Text* goalScore = nullptr;
  Node* prompt = nullptr;
  Text* promptText = nullptr;
  Node* gauge = nullptr;
  Text* resultScore = nullptr;
  std::vector<Text*> statRows;  // shots, possession, passes, corners: three texts a row (A, what, B)
  int language = 0;  // of the words this component writes; the stored language at first frame
  std::vector<Image*> touchButtons;
  float bannerSeconds = 3.5f;

  void OnStart() override;
  void OnUpdate() override;

  // What the last frame decided (for tests).
  Restart Waiting() const { return waiting_; }
  float TouchAlpha() const { return touchAlpha_; }

 private:
  Restart WaitingRestart() const;
  void UpdateNavigation();
  void UpdateBanner();
  void UpdatePrompt();
  void UpdateGauge();
  void UpdateTouchButtons();
  void FillResult();
  Vec2 Canvas() const;

  MatchStats* stats_ = nullptr;
  int shownA_ = 0, shownB_ = 0;
  double bannerUntil_ = -1.0;
  Restart waiting_ = Restart::None;
  float touchAlpha_ = 1.0f;
  bool resultFilled_ = false;
};
