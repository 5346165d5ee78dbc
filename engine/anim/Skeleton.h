#pragma once
// A bone hierarchy with its bind pose, and the pose buffers an animator fills.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

// One bone's local or model-space transform. Plain floats, kept in flat arrays.
struct BoneTransform {
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 position{0.0f};
};

class Skeleton {
 public:

  // Adds a bone; its parent must already exist (-1 for the root), so parents always come
  // before their children and one forward pass computes the model-space pose.
  // Throws std::invalid_argument on a bad parent or a duplicate name.
  int AddBone(std::string name, int parent, const Vec3& bindPosition, const Quat& bindRotation = Quat(1, 0, 0, 0));

  int BoneCount() const { return static_cast<int>(parents_.size()); }
  // -1 if no bone has that name.
  int FindBone(std::string_view name) const;
  // Throw std::out_of_range for a bad index.
  const std::string& BoneName(int bone) const;
  int Parent(int bone) const;
  const BoneTransform& Bind(int bone) const;

  const std::vector<int>& Parents() const { return parents_; }
  const std::vector<BoneTransform>& BindPose() const { return bind_; }
  // Model space of the bind pose and its inverse matrices (for skinning).
  const std::vector<BoneTransform>& BindModelPose() const { return bindModel_; }
  const std::vector<Mat4>& InverseBindMatrices() const { return inverseBind_; }

 private:
  std::vector<int> parents_;
  std::vector<BoneTransform> bind_;
  std::vector<BoneTransform> bindModel_;
  std::vector<Mat4> inverseBind_;
  std::vector<std::string> names_;  // cold data, apart from the arrays read each frame
};

// A local pose: one rotation per bone and the root bone's position. Other bones keep
// their bind offsets, so only rotations are stored and blended.
struct Pose {
  std::vector<Quat> rotations;
  Vec3 root{0.0f};
  // Sized once per skeleton; evaluation never allocates.
  void SetToBind(const Skeleton& skeleton);
};

// Unit quaternion of q when q is already close to unit length, as blends of nearby rotations
// are: two Newton steps from 1 instead of a square root and a division.
inline Quat NormalizeNearUnit(const Quat& q) {
  const float n2 = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
  if (n2 < 0.9f || n2 > 1.1f) return glm::normalize(q);  // far apart: do it exactly
  float inv = 1.5f - 0.5f * n2;
  inv *= 1.5f - 0.5f * n2 * inv * inv;
  return q * inv;
}

// out = a blended toward b by w (0 gives a, 1 gives b); out may alias a or b.
void BlendPose(const Pose& a, const Pose& b, float w, Pose& out);

// Local pose to model space, in one pass (parents come first). `model` and `matrices`
// (which may be null) hold skeleton.BoneCount() entries.
void ComputeModelPose(const Skeleton& skeleton, const Pose& local, BoneTransform* model, Mat4* matrices);
// Column-major matrix of a rotation and translation.
Mat4 ToMatrix(const BoneTransform& t);
