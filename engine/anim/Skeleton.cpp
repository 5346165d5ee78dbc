/*
 * Builds a bone hierarchy as parallel arrays indexed by bone, and turns local poses into model
 * space. AddBone derives each bone's model-space bind transform and inverse matrix from its
 * parent's stored one, so parents must be added first. Poses start from SetToBind, may be mixed by
 * BlendPose, and end in ComputeModelPose, which relies on the same order.
 */
#include "engine/anim/Skeleton.h"

#include <stdexcept>

int Skeleton::AddBone(std::string name, int parent, const Vec3& bindPosition, const Quat& bindRotation) {
  if (parent < -1 || parent >= BoneCount())
    throw std::invalid_argument("Skeleton: bone '" + name + "' has no parent " + std::to_string(parent));
  // Both checks come before the first push_back, so a rejected bone leaves the arrays equally
  // long.
  if (FindBone(name) >= 0) throw std::invalid_argument("Skeleton: bone '" + name + "' exists already");
  const BoneTransform local{glm::normalize(bindRotation), bindPosition};
  BoneTransform model = local;
  if (parent >= 0) {
    const BoneTransform& p = bindModel_[static_cast<size_t>(parent)];
    // Normalized again so rounding errors do not build up along a long chain.
    model.rotation = glm::normalize(p.rotation * local.rotation);
    // The offset is given in the parent's frame, so the parent's rotation turns it before it is
    // added.
    model.position = p.position + p.rotation * local.position;
  }
  parents_.push_back(parent);
  bind_.push_back(local);
  bindModel_.push_back(model);
  inverseBind_.push_back(glm::inverse(ToMatrix(model)));
  names_.push_back(std::move(name));
  return BoneCount() - 1;
}

int Skeleton::FindBone(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return -1;
}

static void CheckBone(const Skeleton& s, int bone) {
  if (bone < 0 || bone >= s.BoneCount())
    throw std::out_of_range("Skeleton: no bone " + std::to_string(bone) + " of " + std::to_string(s.BoneCount()));
}

const std::string& Skeleton::BoneName(int bone) const {
  CheckBone(*this, bone);
  return names_[static_cast<size_t>(bone)];
}
int Skeleton::Parent(int bone) const {
  CheckBone(*this, bone);
  return parents_[static_cast<size_t>(bone)];
}
const BoneTransform& Skeleton::Bind(int bone) const {
  CheckBone(*this, bone);
  return bind_[static_cast<size_t>(bone)];
}

Mat4 ToMatrix(const BoneTransform& t) {
  Mat4 m = glm::mat4_cast(t.rotation);
  m[3] = Vec4(t.position, 1.0f);
  return m;
}

void Pose::SetToBind(const Skeleton& skeleton) {
  const auto& bind = skeleton.BindPose();
  rotations.resize(bind.size());
  for (size_t i = 0; i < bind.size(); ++i) rotations[i] = bind[i].rotation;
  // An empty skeleton has no bone 0 to read, so the root falls back to the origin.
  root = bind.empty() ? Vec3(0.0f) : bind[0].position;
}

void BlendPose(const Pose& a, const Pose& b, float w, Pose& out) {
  // The count comes from a alone; b must hold at least as many rotations.
  const size_t n = a.rotations.size();
  out.rotations.resize(n);  // no-op once sized
  const float u = 1.0f - w;
  for (size_t i = 0; i < n; ++i) {
    const Quat& qa = a.rotations[i];
    // A copy, since its sign may be flipped and b is const.
    Quat qb = b.rotations[i];
    if (glm::dot(qa, qb) < 0.0f) qb = -qb;  // the short way round
    out.rotations[i] = NormalizeNearUnit(Quat(qa.w * u + qb.w * w, qa.x * u + qb.x * w, qa.y * u + qb.y * w, qa.z * u + qb.z * w));
  }
  out.root = a.root * u + b.root * w;
}

void ComputeModelPose(const Skeleton& skeleton, const Pose& local, BoneTransform* model, Mat4* matrices) {
  const int n = skeleton.BoneCount();
  const int* parents = skeleton.Parents().data();
  const BoneTransform* bind = skeleton.BindPose().data();
  const Quat* rot = local.rotations.data();
  for (int i = 0; i < n; ++i) {
    const int p = parents[i];
    if (p < 0) {
      model[i].rotation = rot[i];
      // Only bone 0 takes the pose's root position; any further parentless bone stays at its bind
      // position.
      model[i].position = i == 0 ? local.root : bind[i].position;
    } else {
      // model[p] is already final because a parent's index is lower than its child's. Nothing is
      // normalized here, so the local rotations must be unit length.
      model[i].rotation = model[p].rotation * rot[i];
      model[i].position = model[p].position + model[p].rotation * bind[i].position;
    }
    if (matrices) matrices[i] = ToMatrix(model[i]);
  }
}
