#pragma once
// Animation clips written as keyframes in code and baked once into evenly spaced
// quaternion frames, so sampling is an index and one interpolation, with no search.
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/core/Math.h"

template <class V>
struct Key {
  float time;  // seconds from the clip's start
  V value;
};
using FloatKey = Key<float>;
using Vec3Key = Key<Vec3>;
using EulerKey = Key<Vec3>;  // degrees, applied as math::FromEuler

// Keys between authored points are interpolated smoothly (cubic through the keys); a looping
// track wraps around, and a one-shot eases in and out of its first and last keys.
struct BoneTrackKeys {
  int bone;
  std::vector<EulerKey> rotation;  // on top of the bone's bind rotation
};

struct SkeletonClipKeys {
  std::string name;
  float duration = 1.0f;
  bool loop = true;
  std::vector<BoneTrackKeys> bones;
  std::vector<FloatKey> rootHeight;  // added to the root's bind height; empty: none
};

// Frames per second of the baked clips; frames are blended linearly between.
inline constexpr float kClipBakeRate = 30.0f;

class SkeletonClip {
 public:
  // Bakes the keys for `skeleton`. Throws std::invalid_argument on a bad bone or duration.
  SkeletonClip(const Skeleton& skeleton, const SkeletonClipKeys& keys);

  const std::string& Name() const { return name_; }
  float Duration() const { return duration_; }
  bool Loops() const { return loop_; }
  const Skeleton& GetSkeleton() const { return *skeleton_; }

  // The local pose at normalized time `phase` (wrapped when looping, clamped otherwise).
  // `out` must already be sized for the skeleton.
  void Sample(float phase, Pose& out) const;
  // `a` blended toward `b` by w at the same normalized time, in one pass (one normalization
  // per bone instead of three). Both clips must be of the same skeleton.
  static void SampleBlend(const SkeletonClip& a, const SkeletonClip& b, float phase, float w, Pose& out);

 private:
  const Skeleton* skeleton_;
  std::string name_;
  float duration_;
  bool loop_;
  int intervals_ = 1;         // frames are intervals_ + 1, the last at the clip's end
  int bones_ = 0;
  std::vector<Quat> frames_;  // frame-major: frames_[frame * bones_ + bone]
  std::vector<float> rootY_;  // root height per frame
};

// Tracks on nodes: the animator's own node (empty path) or a descendant found by name
// ("Board/Marker3" walks down by names). Used for things that move as a whole, such as a
// carried prop or the markers of a board.
struct NodeTrackKeys {
  std::string path;
  // Relative tracks add to the node's pose when the animator first ran; absolute ones replace it.
  bool relative = false;
  std::vector<Vec3Key> position;   // empty: position not animated
  std::vector<EulerKey> rotation;  // empty: rotation not animated
};

struct NodeClipKeys {
  std::string name;
  float duration = 1.0f;
  bool loop = true;
  std::vector<NodeTrackKeys> tracks;
};

class NodeClip {
 public:
  // Throws std::invalid_argument on a bad duration.
  explicit NodeClip(const NodeClipKeys& keys);

  const std::string& Name() const { return name_; }
  float Duration() const { return duration_; }
  bool Loops() const { return loop_; }
  int TrackCount() const { return static_cast<int>(tracks_.size()); }
  // These throw std::out_of_range for a bad track index.
  const std::string& TrackPath(int track) const { return tracks_.at(static_cast<size_t>(track)).path; }
  bool TrackRelative(int track) const { return tracks_.at(static_cast<size_t>(track)).relative; }
  bool HasPosition(int track) const { return !tracks_.at(static_cast<size_t>(track)).positions.empty(); }
  bool HasRotation(int track) const { return !tracks_.at(static_cast<size_t>(track)).rotations.empty(); }

  // Samples one track at normalized time `phase`; leaves a component it does not animate.
  void Sample(int track, float phase, Vec3& position, Quat& rotation) const;

 private:
  struct Track {
    std::string path;
    bool relative;
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
  };
  std::string name_;
  float duration_;
  bool loop_;
  int intervals_ = 1;
  std::vector<Track> tracks_;
};
