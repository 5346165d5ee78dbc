/*
 * Plays one current state at a time, on a skeleton pose or on bound nodes. Evaluate is the frame:
 * it binds nodes if needed, lets the controller update, advances the fade and the phase, then
 * samples into pose_ or nodeOut_, fades from the copy CrossFade took, and marks the model caches
 * stale or moves the nodes. Clips and skeletons are held by raw pointer and must outlive their use
 * here. A blend state names its parameter by index, so that parameter must be added before the
 * state.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"

namespace {
// CurrentStateName returns a reference, so the "no state" answer needs storage that outlives the
// call.
const std::string kNoState;

// Brings a value into the form its parameter type stores: an Integer of -2.7 becomes -2, a Bool of
// 0.3 becomes 1. NaN turns into 0 for Integer and Bool but passes through a Float, so readers of
// floats must cope with it.
double Normalize(AnimatorParameterType type, double v) {
  switch (type) {
    case AnimatorParameterType::Float:
      return v;
    case AnimatorParameterType::Integer:
      return std::isfinite(v) ? std::trunc(v) : 0.0;
    case AnimatorParameterType::Bool:
      return v != 0.0 && !std::isnan(v) ? 1.0 : 0.0;
  }
  return v;
}

// Clamps before the cast, because converting a double outside the int range is undefined
// behaviour. A Float parameter holding 1e12 reads as the largest int; NaN and infinity read as 0.
int ToInt(double v) {
  if (!std::isfinite(v)) return 0;
  const double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::trunc(v), lo, hi));
}

std::string NodeName(const Component& c) { return c.GetNode() ? c.GetNode()->name : std::string("(no node)"); }

// Walks down from `root` by names separated by '/'; an empty path is the root itself.
Node* FindPath(Node* root, std::string_view path) {
  Node* n = root;
  while (n && !path.empty()) {
    const size_t cut = path.find('/');
    n = n->FindChild(path.substr(0, cut));
    // With no slash left the path becomes empty and ends the loop; "a/b" visits "a", then "b". A
    // missing child makes n null, which ends it too.
    path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
  }
  return n;
}

Quat Nlerp(const Quat& a, Quat b, float t) {
  // q and -q are the same rotation; flipping one when the dot product is negative makes the blend
  // take the shorter way round.
  if (glm::dot(a, b) < 0.0f) b = -b;
  const float u = 1.0f - t;
  // A linear mix of unit quaternions is shorter than unit length, about 0.92 halfway between
  // rotations 90 degrees apart, so it has to be normalized.
  return glm::normalize(Quat(a.w * u + b.w * t, a.x * u + b.x * t, a.y * u + b.y * t, a.z * u + b.z * t));
}
}  // namespace

Animator::Animator(std::unique_ptr<AnimatorController> controller) { SetController(std::move(controller)); }

// Existing() in Register keeps a late destructor from creating the system again, and registered_
// makes this a no-op after OnDisable or OnDestroy.
Animator::~Animator() { Register(false); }

// Everything built by the old controller goes before Setup runs, since Setup fills these same
// lists and its ids count from zero. Clearing hasOutput_ stops the new first state from fading out
// of the old pose.
void Animator::SetController(std::unique_ptr<AnimatorController> controller) {
  controller_ = std::move(controller);
  params_.clear();
  states_.clear();
  bindings_.clear();
  trackBindings_.clear();
  nodesBound_ = false;
  current_ = -1;
  phase_ = 0.0f;
  loops_ = 0;
  fading_ = false;
  hasOutput_ = false;
  SetSkeleton(nullptr);
  if (controller_) controller_->Setup(*this);
}

// ---- parameters ----
int Animator::ParameterId(std::string_view name) const {
  for (size_t i = 0; i < params_.size(); ++i)
    if (params_[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animator::AddParameter(std::string_view name, AnimatorParameterType type, float initial) {
  // An existing parameter keeps its type and value; `type` and `initial` count only on creation.
  if (const int id = ParameterId(name); id >= 0) return id;
  params_.push_back({std::string(name), type, Normalize(type, initial)});
  return static_cast<int>(params_.size()) - 1;
}

// The pointer goes into params_, so it is valid only until the next parameter is added.
Animator::Parameter* Animator::Param(int id) {
  if (id >= 0 && id < static_cast<int>(params_.size())) return &params_[static_cast<size_t>(id)];
  Log::Debug("Animator '" + NodeName(*this) + "' has no parameter id " + std::to_string(id));
  return nullptr;
}
const Animator::Parameter* Animator::Param(int id) const { return const_cast<Animator*>(this)->Param(id); }

void Animator::Set(std::string_view name, AnimatorParameterType type, double value) {
  const int id = ParameterId(name);
  if (id < 0) {
    params_.push_back({std::string(name), type, Normalize(type, value)});
    return;
  }
  Parameter& p = params_[static_cast<size_t>(id)];
  // Converts to the parameter's own type, not the setter's: SetFloat with 2.7 on an Integer
  // parameter stores 2.
  p.value = Normalize(p.type, value);
}

double Animator::Read(std::string_view name) const {
  const int id = ParameterId(name);
  return id < 0 ? 0.0 : params_[static_cast<size_t>(id)].value;
}

void Animator::SetFloat(std::string_view name, float value) { Set(name, AnimatorParameterType::Float, value); }
void Animator::SetInteger(std::string_view name, int value) { Set(name, AnimatorParameterType::Integer, value); }
void Animator::SetBool(std::string_view name, bool value) { Set(name, AnimatorParameterType::Bool, value ? 1.0 : 0.0); }
float Animator::GetFloat(std::string_view name) const { return static_cast<float>(Read(name)); }
int Animator::GetInteger(std::string_view name) const { return ToInt(Read(name)); }
bool Animator::GetBool(std::string_view name) const { return Read(name) != 0.0; }

void Animator::SetFloat(int id, float value) {
  if (Parameter* p = Param(id)) p->value = Normalize(p->type, value);
}
void Animator::SetInteger(int id, int value) {
  if (Parameter* p = Param(id)) p->value = Normalize(p->type, value);
}
void Animator::SetBool(int id, bool value) {
  if (Parameter* p = Param(id)) p->value = Normalize(p->type, value ? 1.0 : 0.0);
}
float Animator::GetFloat(int id) const {
  const Parameter* p = Param(id);
  return p ? static_cast<float>(p->value) : 0.0f;
}
int Animator::GetInteger(int id) const {
  const Parameter* p = Param(id);
  return p ? ToInt(p->value) : 0;
}
bool Animator::GetBool(int id) const {
  const Parameter* p = Param(id);
  return p && p->value != 0.0;
}

// ---- states ----
int Animator::AddState(AnimatorState state) {
  const bool skeletal = !state.clips.empty();
  // True when both kinds of clip are given or neither is.
  if (skeletal == (state.nodeClip != nullptr))
    throw std::invalid_argument("Animator state '" + state.name + "' needs skeleton clips or a node clip");
  if (skeletal) {
    for (const SkeletonClip* c : state.clips)
      if (!c) throw std::invalid_argument("Animator state '" + state.name + "' has a null clip");
    // The first skeletal state chooses the skeleton for the whole animator; later clips must use
    // the same Skeleton object, compared by address.
    if (!skeleton_) SetSkeleton(&state.clips[0]->GetSkeleton());
    for (const SkeletonClip* c : state.clips)
      if (&c->GetSkeleton() != skeleton_)
        throw std::invalid_argument("Animator state '" + state.name + "' uses a clip of another skeleton");
    if (state.clips.size() > 1) {
      if (state.thresholds.size() != state.clips.size() || !std::is_sorted(state.thresholds.begin(), state.thresholds.end()))
        throw std::invalid_argument("Animator state '" + state.name + "' needs one ascending threshold per clip");
      if (state.blendParameter < 0 || state.blendParameter >= ParameterCount())
        throw std::invalid_argument("Animator state '" + state.name + "' blends along no parameter");
    }
  }
  // Written as a negated comparison so that NaN is refused as well.
  if (!(state.speed >= 0.0f) || !std::isfinite(state.speed))
    throw std::invalid_argument("Animator state '" + state.name + "' needs a speed of zero or more");
  if (StateIndex(state.name) >= 0) throw std::invalid_argument("Animator state '" + state.name + "' exists already");
  states_.push_back(std::move(state));
  nodesBound_ = false;  // a new node clip may name new nodes
  return StateCount() - 1;
}

int Animator::StateIndex(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

const AnimatorState& Animator::State(int index) const {
  if (index < 0 || index >= StateCount()) throw std::out_of_range("Animator: no state " + std::to_string(index));
  return states_[static_cast<size_t>(index)];
}

// The reference points into states_, so adding a state or replacing the controller can invalidate
// it.
const std::string& Animator::CurrentStateName() const { return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNoState; }

bool Animator::IsPlaying(std::string_view state) const { return current_ >= 0 && states_[static_cast<size_t>(current_)].name == state; }

void Animator::Play(std::string_view state, float crossFadeSeconds) {
  const int index = StateIndex(state);
  if (index < 0) {
    Log::Debug("Animator '" + NodeName(*this) + "' has no state named '" + std::string(state) + "'");
    return;
  }
  CrossFade(index, crossFadeSeconds);
}

void Animator::CrossFade(int state, float seconds) {
  if (state < 0 || state >= StateCount()) {
    Log::Debug("Animator '" + NodeName(*this) + "' has no state " + std::to_string(state));
    return;
  }
  // Must come before hasOutput_ and nodeOut_ are read: binding fills nodeOut_ with the rest pose
  // and sets hasOutput_, so even the first node state can fade in from rest. With no node yet,
  // binding waits for Evaluate.
  if (!nodesBound_ && GetNode()) BindNodes();
  // Fading from a copy of what is shown makes an interrupted fade seamless and costs one copy.
  fading_ = hasOutput_ && seconds > 0.0f;
  // fading_ implies a duration above zero, which Evaluate divides by. A NaN duration fails the
  // test and switches at once.
  if (fading_) {
    from_.rotations = pose_.rotations;  // same size: no allocation
    from_.root = pose_.root;
    nodeFrom_ = nodeOut_;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = seconds;
  }
  current_ = state;
  phase_ = 0.0f;
  loops_ = 0;
}

void Animator::SetSkeleton(const Skeleton* skeleton) {
  skeleton_ = skeleton;
  // Cleared first, so a skeleton without the full chain leaves the look-at off.
  lookChain_[0] = lookChain_[1] = lookChain_[2] = lookChain_[3] = -1;
  if (!skeleton_) {
    pose_ = from_ = Pose{};
    lookPath_.clear();
    model_.clear();
    matrices_.clear();
    return;
  }
  // Sized once here; evaluation only writes into these.
  pose_.SetToBind(*skeleton_);
  // Gives from_ the same size as pose_, which the copy in CrossFade counts on to avoid allocating.
  from_ = pose_;
  model_.resize(static_cast<size_t>(skeleton_->BoneCount()));
  matrices_.resize(model_.size());
  PoseChanged();
  // The bind pose counts as shown, so a state entered with a fade blends out of it; StartIn avoids
  // that.
  hasOutput_ = true;
  // The look-at needs a chain spine > chest > neck > head under a body bone.
  const int spine = skeleton_->FindBone("Spine"), chest = skeleton_->FindBone("Chest");
  const int neck = skeleton_->FindBone("Neck"), head = skeleton_->FindBone("Head");
  if (spine > 0 && chest > 0 && neck > 0 && head > 0 && skeleton_->Parent(spine) >= 0 && skeleton_->Parent(head) == neck &&
      skeleton_->Parent(neck) == chest && skeleton_->Parent(chest) == spine) {
    lookChain_[0] = spine;
    lookChain_[1] = chest;
    lookChain_[2] = neck;
    lookChain_[3] = head;
    lookPath_.clear();
    // Walks up from the spine's parent and inserts at the front, so parents come before children
    // as the look-at needs. With spine 3 under bone 1 under root 0 the path is {0, 1}, and its
    // last entry is the body bone.
    for (int b = skeleton_->Parent(spine); b >= 0; b = skeleton_->Parent(b)) lookPath_.insert(lookPath_.begin(), b);
  }
}

const std::vector<BoneTransform>& Animator::ModelPose() const {
  if (modelDirty_ && skeleton_) {
    // Fills only the transforms; matricesDirty_ stays set, so ModelMatrices still converts them
    // later.
    ComputeModelPose(*skeleton_, pose_, model_.data(), nullptr);
    modelDirty_ = false;
  }
  return model_;
}

const std::vector<Mat4>& Animator::ModelMatrices() const {
  if (!skeleton_) return matrices_;
  // PoseChanged sets both flags, so a stale model always means stale matrices and one pass
  // rebuilds both. The other branch serves a caller that asked for ModelPose first.
  if (modelDirty_) {
    ComputeModelPose(*skeleton_, pose_, model_.data(), matrices_.data());
    modelDirty_ = matricesDirty_ = false;
  } else if (matricesDirty_) {
    for (size_t i = 0; i < model_.size(); ++i) matrices_[i] = ToMatrix(model_[i]);
    matricesDirty_ = false;
  }
  return matrices_;
}

// For a blend the first clip decides for all of them.
bool Animator::Loops(const AnimatorState& s) const { return s.nodeClip ? s.nodeClip->Loops() : s.clips[0]->Loops(); }

// Picks the neighbouring clips `first` and `first + 1` and returns the second one's weight. With
// thresholds {0, 2, 5}, a value of 3 gives first = 1 and weight (3 - 2) / 3 = 0.33; 6 gives first
// = 1 and weight 1, the last clip alone. A weight above zero implies that clip `first + 1` exists.
float Animator::BlendWeights(const AnimatorState& s, int& first) const {
  first = 0;
  const size_t n = s.clips.size();
  if (n < 2) return 0.0f;
  const float v = GetFloat(s.blendParameter);
  const std::vector<float>& t = s.thresholds;
  if (!(v > t.front())) return 0.0f;  // NaN too
  if (v >= t.back()) {
    first = static_cast<int>(n) - 2;
    return 1.0f;
  }
  size_t i = 0;
  while (i + 2 < n && v >= t[i + 1]) ++i;
  first = static_cast<int>(i);
  const float width = t[i + 1] - t[i];
  // Two equal thresholds would divide by zero; the upper clip is taken instead.
  return width > 1e-6f ? (v - t[i]) / width : 1.0f;
}

// ---- nodes ----
void Animator::BindNodes() {
  nodesBound_ = true;
  // Nodes bound before keep the rest pose they had then, not the pose animated since.
  std::vector<Binding> before = std::move(bindings_);
  bindings_.clear();
  trackBindings_.assign(states_.size(), {});
  for (size_t s = 0; s < states_.size(); ++s) {
    const NodeClip* clip = states_[s].nodeClip;
    // The state keeps an empty entry in trackBindings_, so state indices still match.
    if (!clip) continue;
    for (int t = 0; t < clip->TrackCount(); ++t) {
      const std::string& path = clip->TrackPath(t);
      auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.path == path; });
      if (it == bindings_.end()) {
        auto old = std::find_if(before.begin(), before.end(), [&](const Binding& b) { return b.path == path; });
        Binding b;
        b.path = path;
        if (old != before.end() && old->node) {
          b.node = old->node;
          b.restPosition = old->restPosition;
          b.restRotation = old->restRotation;
        } else if (Node* n = FindPath(GetNode(), path)) {
          b.node = n;
          b.restPosition = n->LocalPosition();
          b.restRotation = n->LocalRotation();
        } else {
          Log::Debug("Animator '" + NodeName(*this) + "' finds no node '" + path + "' for clip '" + clip->Name() + "'");
        }
        // A path without a node is bound too, to keep track indices aligned; Evaluate skips it,
        // and the next binding looks for the node again.
        bindings_.push_back(std::move(b));
        // push_back may move the storage, so the iterator is taken anew.
        it = bindings_.end() - 1;
      }
      // The flags gather over all states, so a node moved in one state is also written, back to
      // its rest pose, in a node state that has no track for it.
      it->animatesPosition |= clip->HasPosition(t);
      it->animatesRotation |= clip->HasRotation(t);
      trackBindings_[s].push_back(static_cast<int>(it - bindings_.begin()));
    }
  }
  nodeOut_.resize(bindings_.size());
  for (size_t i = 0; i < bindings_.size(); ++i) nodeOut_[i] = {bindings_[i].restPosition, bindings_[i].restRotation};
  nodeFrom_ = nodeOut_;
  if (!bindings_.empty()) hasOutput_ = true;
}

void Animator::SampleNodes(int state) {
  // Starts every binding from rest, so nothing carries over from the previous state or frame.
  for (size_t i = 0; i < bindings_.size(); ++i) nodeOut_[i] = {bindings_[i].restPosition, bindings_[i].restRotation};
  const NodeClip& clip = *states_[static_cast<size_t>(state)].nodeClip;
  const std::vector<int>& map = trackBindings_[static_cast<size_t>(state)];
  for (int t = 0; t < clip.TrackCount(); ++t) {
    const Binding& b = bindings_[static_cast<size_t>(map[static_cast<size_t>(t)])];
    NodeValue& out = nodeOut_[static_cast<size_t>(map[static_cast<size_t>(t)])];
    if (clip.TrackRelative(t)) {
      Vec3 p(0.0f);
      Quat r(1.0f, 0.0f, 0.0f, 0.0f);
      clip.Sample(t, phase_, p, r);
      // Relative tracks are offsets from the rest pose: a rest x of 2 and a sampled 0.5 give 2.5.
      // The rotation is applied in the rest pose's own axes.
      out.position = b.restPosition + p;
      out.rotation = b.restRotation * r;
    } else {
      clip.Sample(t, phase_, out.position, out.rotation);
    }
  }
}

// ---- the frame ----
void Animator::Evaluate(float dt) {
  if (!nodesBound_ && GetNode()) BindNodes();
  // Runs before time advances, so a state chosen here is already sampled this frame, and a fade it
  // starts of 0.15 s stands at a third after a step of 0.05 s.
  if (controller_) controller_->Update(*this);
  if (current_ < 0) return;
  // Negative and NaN steps count as zero, so time never runs backwards.
  dt = dt > 0.0f ? dt : 0.0f;

  if (fading_) {
    fadeElapsed_ += dt;
    if (fadeElapsed_ >= fadeDuration_) fading_ = false;
  }
  int first = 0;
  float w = BlendWeights(states_[static_cast<size_t>(current_)], first);
  {
    const AnimatorState& s = states_[static_cast<size_t>(current_)];
    float duration = s.nodeClip ? s.nodeClip->Duration() : s.clips[static_cast<size_t>(first)]->Duration();
    // The cycle length blends like the pose: clips of 1.0 s and 0.6 s at weight 0.5 make a cycle
    // of 0.8 s, so a step of 0.02 s moves the phase by 0.025.
    if (s.clips.size() > 1) duration += (s.clips[static_cast<size_t>(first) + 1]->Duration() - duration) * w;
    phase_ += dt * s.speed / duration;
    if (phase_ >= 1.0f) {
      if (Loops(s)) {
        // A long step may finish several loops: a phase of 2.25 adds 2 to loops_ and leaves 0.25.
        const float whole = std::floor(phase_);
        loops_ += static_cast<int>(whole);
        phase_ -= whole;
      } else if (s.exitState >= 0 && s.exitState < StateCount()) {
        CrossFade(s.exitState, s.exitFade);  // starts from the one-shot's last pose
        // The new state has its own clips, so the old `first` and weight could index past them.
        w = BlendWeights(states_[static_cast<size_t>(current_)], first);
      } else {
        phase_ = 1.0f;
      }
    }
  }

  // Fetched again, because the exit above may have changed current_.
  const AnimatorState& s = states_[static_cast<size_t>(current_)];
  const float fade = fading_ ? fadeElapsed_ / fadeDuration_ : 1.0f;
  if (skeleton_ && !s.clips.empty()) {
    const size_t f = static_cast<size_t>(first);
    if (w >= 1.0f) {
      s.clips[f + 1]->Sample(phase_, pose_);
    } else if (w > 0.0f) {
      SkeletonClip::SampleBlend(*s.clips[f], *s.clips[f + 1], phase_, w, pose_);
    } else {
      s.clips[f]->Sample(phase_, pose_);
    }
    // Blends in place, so pose_ holds what is shown and a later CrossFade can copy it. The same
    // holds for nodeOut_ below.
    if (fade < 1.0f) BlendPose(from_, pose_, fade, pose_);
    PoseChanged();
    hasOutput_ = true;
  } else if (s.nodeClip) {
    SampleNodes(current_);
    for (size_t i = 0; i < bindings_.size(); ++i) {
      NodeValue& out = nodeOut_[i];
      if (fade < 1.0f) {
        out.position = nodeFrom_[i].position + (out.position - nodeFrom_[i].position) * fade;
        out.rotation = Nlerp(nodeFrom_[i].rotation, out.rotation, fade);
      }
      const Binding& b = bindings_[i];
      Node* n = b.node.Get();
      if (!n) continue;
      if (b.animatesPosition) n->SetLocalPosition(out.position);
      if (b.animatesRotation) n->SetLocalRotation(out.rotation);
    }
  }
}

// ---- registration ----
void Animator::Register(bool on) {
  if (on == registered_) return;
  if (on) {
    AnimationSystem::Get().Add(this);
  } else if (AnimationSystem* s = AnimationSystem::Existing()) {
    s->Remove(this);
  }
  registered_ = on;
}

Component* Animator::CloneTo(Node& target) const {
  // A cloned controller runs Setup inside the constructor, so its parameters and states exist by
  // the next line; AddParameter then finds them by name and only the values are overwritten.
  Animator* copy = target.AddComponent<Animator>(controller_ ? controller_->Clone() : nullptr);
  // Parameters first: hand-made blend states refer to them by id, in the same order.
  for (const Parameter& p : params_) copy->params_[static_cast<size_t>(copy->AddParameter(p.name, p.type))].value = p.value;
  if (!controller_) {  // states added by hand: the clips are shared, not owned
    copy->SetSkeleton(skeleton_);
    for (const AnimatorState& s : states_) copy->AddState(s);
    if (current_ >= 0) copy->StartIn(current_);
  }
  copy->lookLimits_ = lookLimits_;
  return copy;
}

void Animator::OnEnable() { Register(true); }
void Animator::OnDisable() { Register(false); }
void Animator::OnDestroy() { Register(false); }
