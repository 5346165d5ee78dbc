#pragma once
// Plays clips on a skeleton (a character) or on node transforms (a carried prop, a board of
// markers): parameters by name, states by name with cross-fades, and a head look-at pass.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Clip.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

enum class AnimatorParameterType { Float, Integer, Bool };

// One state of an animator.
struct AnimatorState {
  std::string name;
  // A skeleton state plays one clip, or blends clips along a float parameter at ascending
  // thresholds. Blended clips share one normalized time, so a run and a sprint stay in step.
  std::vector<const SkeletonClip*> clips;
  std::vector<float> thresholds;
  int blendParameter = -1;
  // A node state plays one clip of node tracks.
  const NodeClip* nodeClip = nullptr;
  // A state whose clip does not loop fades to exitState when it ends; -1 holds the last frame.
  int exitState = -1;
  float exitFade = 0.15f;
  float speed = 1.0f;  // playback rate, not negative
};

// How far the look-at may turn the head away from the body (the bone below the spine),
// and how much of the turn the spine, chest and neck take before the head aims.
struct LookAtLimits {
  float maxYaw = 70.0f;
  float maxPitch = 40.0f;
  float spineShare = 0.1f;
  float chestShare = 0.1f;
  float neckShare = 0.25f;
};

class Animator final : public Component {
 public:
  Animator() = default;
  explicit Animator(std::unique_ptr<AnimatorController> controller);
  ~Animator() override;

  // Replaces the controller, its states and parameters.
  void SetController(std::unique_ptr<AnimatorController> controller);
  AnimatorController* Controller() const { return controller_.get(); }

  // Parameters. Reading an unknown name gives 0 or false; setting one creates it with the
  // setter's type. A value set through another type's setter is converted to the parameter's
  // type (an integer truncates toward zero, a bool is "not zero").
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  // Ids for code that sets a parameter every frame. -1 when absent.
  int ParameterId(std::string_view name) const;
  // Creates the parameter if absent; returns its id either way.
  int AddParameter(std::string_view name, AnimatorParameterType type, float initial = 0.0f);
  // A bad id logs a line; reads give 0.
  void SetFloat(int id, float value);
  void SetInteger(int id, int value);
  void SetBool(int id, bool value);
  float GetFloat(int id) const;
  int GetInteger(int id) const;
  bool GetBool(int id) const;
  int ParameterCount() const { return static_cast<int>(params_.size()); }

  // States. Play fades from the pose shown now into the state's start; an unknown name logs
  // one line and changes nothing. Playing the current state again restarts it.
  void Play(std::string_view state, float crossFadeSeconds = 0.15f);
  const std::string& CurrentStateName() const;
  bool IsPlaying(std::string_view state) const;
  // Completed loops plus the fraction of the current one; 1 once a one-shot ends.
  float NormalizedTime() const { return static_cast<float>(loops_) + phase_; }
  bool IsInTransition() const { return fading_; }

  // For controllers.
  int AddState(AnimatorState state);
  int StateIndex(std::string_view name) const;
  int StateCount() const { return static_cast<int>(states_.size()); }
  const AnimatorState& State(int index) const;  // throws std::out_of_range
  int CurrentState() const { return current_; }
  void CrossFade(int state, float seconds);
  // Enters a state at once, with no fade (the first state of a controller).
  void StartIn(int state) { CrossFade(state, 0.0f); }
  void SetSkeleton(const Skeleton* skeleton);
  const Skeleton* GetSkeleton() const { return skeleton_; }

  // Look-at: set during the look-at pass of each frame. The weight lapses after the frame's
  // pass, so a frame that sets nothing leaves the head to the clip.
  void SetLookAtWeight(float weight);
  void SetLookAtPosition(const Vec3& worldPosition) { lookTarget_ = worldPosition; }
  float LookAtWeight() const { return lookWeight_; }
  const Vec3& LookAtPosition() const { return lookTarget_; }
  void SetLookAtLimits(const LookAtLimits& limits) { lookLimits_ = limits; }
  const LookAtLimits& GetLookAtLimits() const { return lookLimits_; }

  // The character's pose: local rotations, model-space transforms (in the node's space) and
  // their matrices for the renderer. The last two are built when first asked for after the
  // pose changed, so a headless run that never draws never builds them.
  const Pose& LocalPose() const { return pose_; }
  const std::vector<BoneTransform>& ModelPose() const;
  const std::vector<Mat4>& ModelMatrices() const;
  // World pose of a bone through the node's world matrix. A bad bone logs a line and
  // answers with the node's own position or forward.
  Vec3 BoneWorldPosition(int bone) const;
  Vec3 BoneWorldForward(int bone) const;
  Quat BoneWorldRotation(int bone) const;

  // Driven by the animation system each frame.
  void Evaluate(float dt);
  void FinishLookAt();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // A copy starts afresh with the same controller settings, parameter values and limits.
  Component* CloneTo(Node& target) const override;

 private:
  struct Parameter {
    std::string name;
    AnimatorParameterType type;
    double value;
  };
  // A node that some state's tracks move, with its pose when the animator first ran.
  struct Binding {
    std::string path;
    Ref<Node> node;
    Vec3 restPosition{0.0f};
    Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool animatesPosition = false;
    bool animatesRotation = false;
  };
  struct NodeValue {
    Vec3 position;
    Quat rotation;
  };

  Parameter* Param(int id);
  const Parameter* Param(int id) const;
  void Set(std::string_view name, AnimatorParameterType type, double value);
  double Read(std::string_view name) const;
  bool Loops(const AnimatorState& s) const;
  float BlendWeights(const AnimatorState& s, int& first) const;
  void BindNodes();
  void SampleSkeleton(const AnimatorState& s, int first, float w);
  void SampleNodes(int state);
  void ApplyLookAt();
  void PoseChanged() { modelDirty_ = matricesDirty_ = true; }
  void Register(bool on);

  std::unique_ptr<AnimatorController> controller_;
  std::vector<Parameter> params_;
  std::vector<AnimatorState> states_;
  int current_ = -1;
  float phase_ = 0.0f;
  int loops_ = 0;
  bool fading_ = false;
  float fadeElapsed_ = 0.0f;
  float fadeDuration_ = 0.0f;
  bool hasOutput_ = false;  // something was shown, so a fade has a pose to start from

  const Skeleton* skeleton_ = nullptr;
  Pose pose_, from_;
  // Caches of pose_, rebuilt on demand.
  mutable std::vector<BoneTransform> model_;
  mutable std::vector<Mat4> matrices_;
  mutable bool modelDirty_ = false;
  mutable bool matricesDirty_ = false;

  bool nodesBound_ = false;
  std::vector<Binding> bindings_;
  std::vector<std::vector<int>> trackBindings_;  // per state: binding index of each track
  std::vector<NodeValue> nodeOut_, nodeFrom_;

  float lookWeight_ = 0.0f;
  Vec3 lookTarget_{0.0f};
  LookAtLimits lookLimits_;
  int lookChain_[4] = {-1, -1, -1, -1};  // spine, chest, neck, head; -1: cannot look
  std::vector<int> lookPath_;             // the root down to the body bone below the spine
  bool lookChainMissingLogged_ = false;
  bool registered_ = false;
};
