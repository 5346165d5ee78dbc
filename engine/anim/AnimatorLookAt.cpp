// The head look-at, applied after the clip, and the bone queries in world space.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

namespace {
// atan2 to about 1e-5 radians: a polynomial on [0, 1] and octant folding. The look-at
// needs six a frame per character, and this costs a fraction of the library's.
float Atan2(float y, float x) {
  const float ax = std::abs(x), ay = std::abs(y);
  const float hi = std::max(ax, ay), lo = std::min(ax, ay);
  if (hi == 0.0f) return 0.0f;
  const float a = lo / hi, s = a * a;
  float r = a * (0.99997726f + s * (-0.33262347f + s * (0.19354346f + s * (-0.11643287f + s * (0.05265332f + s * -0.01172120f)))));
  if (ay > ax) r = 1.5707963f - r;
  if (x < 0.0f) r = 3.1415927f - r;
  return y < 0.0f ? -r : r;
}

// Sine and cosine, to about 1e-5 for |x| up to pi/2: the look-at's angles are bounded by its
// limits, so a short polynomial does instead of the library's general one.
void SinCos(float x, float& s, float& c) {
  if (std::abs(x) > 1.5707964f) {
    s = std::sin(x);
    c = std::cos(x);
    return;
  }
  const float x2 = x * x;
  s = x * (1.0f + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880)))));
  c = 1.0f + x2 * (-0.5f + x2 * (1.0f / 24 + x2 * (-1.0f / 720 + x2 * (1.0f / 40320 + x2 * (-1.0f / 3628800)))));
}

// Yaw (toward +x) and pitch (positive looks down) in degrees of a direction.
void YawPitch(const Vec3& d, float& yaw, float& pitch) {
  yaw = Atan2(d.x, d.z) * math::kRadToDeg;
  pitch = Atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * math::kRadToDeg;
}

float WrapDegrees(float d) {
  while (d > 180.0f) d -= 360.0f;
  while (d < -180.0f) d += 360.0f;
  return d;
}
}  // namespace

void Animator::SetLookAtWeight(float weight) { lookWeight_ = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f; }

void Animator::FinishLookAt() {
  if (skeleton_ && lookWeight_ > 0.0f && GetNode()) ApplyLookAt();
  lookWeight_ = 0.0f;
}

void Animator::ApplyLookAt() {
  if (lookChain_[0] < 0) {
    if (!lookChainMissingLogged_) Log::Debug("Animator '" + GetNode()->name + "' has no spine-chest-neck-head chain to look with");
    lookChainMissingLogged_ = true;
    return;
  }
  const Skeleton& sk = *skeleton_;
  const int* parents = sk.Parents().data();
  const BoneTransform* bind = sk.BindPose().data();
  // Only the bones from the root to the head are needed here; the rest of the model pose
  // is rebuilt when someone asks for it.
  auto place = [&](int b) {
    const size_t i = static_cast<size_t>(b);
    const int p = parents[b];
    if (p < 0) {
      model_[i] = {pose_.rotations[i], b == 0 ? pose_.root : bind[b].position};
    } else {
      const BoneTransform& m = model_[static_cast<size_t>(p)];
      model_[i] = {m.rotation * pose_.rotations[i], m.position + m.rotation * bind[b].position};
    }
  };
  for (int b : lookPath_) place(b);
  for (int b : lookChain_) place(b);
  PoseChanged();  // the rest of model_ is stale from here

  const size_t head = static_cast<size_t>(lookChain_[3]);
  const float w = lookWeight_;
  const LookAtLimits& lim = lookLimits_;
  // Work in the node's space: the bones' model pose lives there.
  const Node* node = GetNode();
  const Vec3 scale = node->LossyScale();
  Vec3 target = glm::conjugate(node->Rotation()) * (lookTarget_ - node->Position());
  if (scale != Vec3(1.0f) && scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f) target /= scale;
  const Quat bodyRot = model_[static_cast<size_t>(lookPath_.back())].rotation;
  const Quat toBody = glm::conjugate(bodyRot);

  // Aim of the head relative to the body, clamped so it never turns round. `direction`
  // is the unclamped unit direction, `within` whether the clamp left it alone.
  Vec3 direction;
  bool within = false;
  auto aim = [&](const Vec3& headPosition, float& yaw, float& pitch) {
    const Vec3 d = toBody * (target - headPosition);
    const float len2 = glm::dot(d, d);
    if (len2 < 1e-8f) return false;
    direction = d / std::sqrt(len2);
    YawPitch(d, yaw, pitch);
    within = std::abs(yaw) <= lim.maxYaw && std::abs(pitch) <= lim.maxPitch;
    yaw = std::clamp(yaw, -lim.maxYaw, lim.maxYaw);
    pitch = std::clamp(pitch, -lim.maxPitch, lim.maxPitch);
    return true;
  };
  float yawT, pitchT, yaw0, pitch0;
  if (!aim(model_[head].position, yawT, pitchT)) return;
  YawPitch(toBody * (model_[head].rotation * math::kForward), yaw0, pitch0);

  // The spine, chest and neck turn about the body's axes, each by the shares up to it, so
  // children need no chaining. The turn is seen in the node's space (conjugation by the
  // body is linear), and each share is an nlerp from no turn.
  const float dYaw = WrapDegrees(yawT - yaw0) * w, dPitch = (pitchT - pitch0) * w;
  const float hy = dYaw * 0.5f * math::kDegToRad, hp = dPitch * 0.5f * math::kDegToRad;
  float cy, sy, cp, sp;
  SinCos(hy, sy, cy);
  SinCos(hp, sp, cp);
  const Quat full = bodyRot * Quat(cy * cp, cy * sp, sy * cp, -sy * sp) * toBody;  // FromEuler({pitch, yaw, 0})
  const float shares[3] = {lim.spineShare, lim.chestShare, lim.neckShare};
  Quat turned[3];
  float share = 0.0f;
  for (int k = 0; k < 3; ++k) {
    share += shares[k];
    const Quat part = NormalizeNearUnit(Quat(1.0f - share + share * full.w, share * full.x, share * full.y, share * full.z));
    turned[k] = part * model_[static_cast<size_t>(lookChain_[k])].rotation;
  }
  const size_t spine = static_cast<size_t>(lookChain_[0]);
  Quat parent = model_[static_cast<size_t>(parents[lookChain_[0]])].rotation;
  // Products of unit quaternions stay unit to rounding, and the next frame starts afresh.
  for (int k = 0; k < 3; ++k) {
    pose_.rotations[static_cast<size_t>(lookChain_[k])] = glm::conjugate(parent) * turned[k];
    parent = turned[k];
  }
  // Where the turned neck puts the head (the spine's root does not move).
  Vec3 headPosition = model_[spine].position;
  for (int k = 1; k < 4; ++k) headPosition += turned[k - 1] * bind[lookChain_[k]].position;
  const Quat headRotation = turned[2] * pose_.rotations[head];

  // The head aims exactly, from there.
  if (!aim(headPosition, yawT, pitchT)) return;
  Vec3 wanted;
  if (within && w >= 1.0f) {
    wanted = bodyRot * direction;
  } else {
    const float yaw = (yaw0 + WrapDegrees(yawT - yaw0) * w) * math::kDegToRad;
    const float pitch = (pitch0 + (pitchT - pitch0) * w) * math::kDegToRad;
    float syw, cyw, sp2, cp2;
    SinCos(yaw, syw, cyw);
    SinCos(pitch, sp2, cp2);
    wanted = bodyRot * Vec3(syw * cp2, -sp2, cyw * cp2);
  }
  const Vec3 current = headRotation * math::kForward;
  const Quat world = glm::rotation(current, wanted) * headRotation;
  pose_.rotations[head] = glm::conjugate(turned[2]) * world;
}

// ---- bones in world space ----
Vec3 Animator::BoneWorldPosition(int bone) const {
  Node* n = GetNode();
  if (!n) return Vec3(0.0f);
  if (bone < 0 || bone >= static_cast<int>(model_.size())) {
    Log::Debug("Animator '" + n->name + "' has no bone " + std::to_string(bone));
    return n->Position();
  }
  return n->TransformPoint(ModelPose()[static_cast<size_t>(bone)].position);
}

Quat Animator::BoneWorldRotation(int bone) const {
  Node* n = GetNode();
  if (!n) return Quat(1, 0, 0, 0);
  if (bone < 0 || bone >= static_cast<int>(model_.size())) {
    Log::Debug("Animator '" + n->name + "' has no bone " + std::to_string(bone));
    return n->Rotation();
  }
  return n->Rotation() * ModelPose()[static_cast<size_t>(bone)].rotation;
}

Vec3 Animator::BoneWorldForward(int bone) const { return BoneWorldRotation(bone) * math::kForward; }
