/*
 * Turns authored keys into evenly spaced frames once, in the constructors, so that sampling only
 * looks up and blends. Each non-empty key list becomes a Curve, which is evaluated at intervals_ +
 * 1 times from zero to the duration. Euler angles are interpolated as degrees and converted to
 * quaternions afterwards, so keys of 0 and 360 make a real turn. The samplers share Locate, which
 * picks a frame and a fraction, and they blend that frame with the one after it in the array.
 */
#include "engine/anim/Clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// A key list made ready for evaluation: sorted, and for a loop closed at 0 and the duration.
template <class V>
struct Curve {
  std::vector<Key<V>> keys;
  bool loop = false;
  float duration = 1.0f;
  V periodOffset{};  // last minus first value of a loop (360 for a full turn, else 0)

  // The sort is stable, so keys with equal times keep their authored order and can form a jump.
  Curve(std::vector<Key<V>> k, bool looping, float dur) : keys(std::move(k)), loop(looping), duration(dur) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key<V>& a, const Key<V>& b) { return a.time < b.time; });
    if (loop && !keys.empty()) {
      if (keys.front().time > 0.0f) keys.insert(keys.begin(), Key<V>{0.0f, keys.front().value});
      // The added closing key repeats the first value, so periodOffset stays zero unless the
      // author wrote a key at the duration.
      if (keys.back().time < duration) keys.push_back(Key<V>{duration, keys.front().value});
      periodOffset = keys.back().value - keys.front().value;
    }
  }

  // Finite-difference tangent at key j; one-shots ease at their ends, loops wrap.
  V Tangent(size_t j) const {
    const size_t n = keys.size();
    float t0, t1;
    V p0, p1;
    if (j == 0) {
      // A loop of two keys has only its start and end, with no inner neighbour to take a slope
      // from, so it eases like a one-shot.
      if (!loop || n < 3) return V{};
      // The last key is the same instant as key 0, so the true predecessor is the one before it,
      // moved back a period. With keys 0, 90, 360 at 0, 0.5, 2 s it becomes -270 at -1.5 s; the
      // slope is 360 / 2 = 180 per second, and the last key gets the same, so the seam has no
      // kink.
      t0 = keys[n - 2].time - duration;
      p0 = keys[n - 2].value - periodOffset;
    } else {
      t0 = keys[j - 1].time;
      p0 = keys[j - 1].value;
    }
    if (j + 1 == n) {
      if (!loop || n < 3) return V{};
      t1 = keys[1].time + duration;
      p1 = keys[1].value + periodOffset;
    } else {
      t1 = keys[j + 1].time;
      p1 = keys[j + 1].value;
    }
    const float dt = t1 - t0;
    return dt > 1e-6f ? (p1 - p0) / dt : V{};
  }

  // Needs at least one key, which the constructors ensure by skipping empty lists. Outside the
  // keys the nearest end value holds.
  V Eval(float t) const {
    if (keys.size() == 1) return keys[0].value;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Stopping at size - 2 keeps i + 1 valid. The <= steps past keys of equal time, so at a jump
    // the later value wins.
    size_t i = 0;
    while (i + 2 < keys.size() && keys[i + 1].time <= t) ++i;
    const Key<V>& a = keys[i];
    const Key<V>& b = keys[i + 1];
    const float h = b.time - a.time;
    if (h <= 1e-6f) return b.value;
    const float s = (t - a.time) / h;
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite basis.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are per second, while the basis runs over 0..1 within the segment, hence the factor
    // h.
    return a.value * h00 + Tangent(i) * (h10 * h) + b.value * h01 + Tangent(i + 1) * (h11 * h);
  }
};

// At least one interval, so there are always two frames to blend: 0.5 s gives 15, 0.01 s rounds to
// 0 and becomes 1.
int Intervals(float duration) { return std::max(1, static_cast<int>(std::lround(duration * kClipBakeRate))); }

void CheckDuration(const std::string& name, float duration) {
  // Written as negated comparisons so that NaN is rejected too.
  if (!(duration > 0.0f) || !(duration <= 3600.0f))
    throw std::invalid_argument("Clip '" + name + "' needs a duration above zero and up to an hour");
}

// Frame index and blend factor for a normalized time.
inline void Locate(float phase, bool loop, int intervals, int& frame, float& frac) {
  // Infinity would turn into NaN in the wrap below, and NaN has no valid conversion to a frame
  // index.
  if (!std::isfinite(phase)) phase = 0.0f;
  if (loop) {
    // Floor also wraps negative phases: -0.25 becomes 0.75. A loop at exactly 1 starts over at 0.
    phase -= std::floor(phase);
  } else {
    phase = std::clamp(phase, 0.0f, 1.0f);
  }
  const float x = phase * static_cast<float>(intervals);
  // Keeps frame + 1 inside the array. A one-shot of 30 intervals at phase 1 has x = 30, which
  // gives frame 29 with fraction 1, exactly the last frame.
  frame = std::min(static_cast<int>(x), intervals - 1);
  frac = x - static_cast<float>(frame);
}

// Consecutive baked frames on the same hemisphere, so runtime blending needs no sign test.
void AlignHemisphere(std::vector<Quat>& frames, size_t stride) {
  // The stride is the distance to the same bone one frame earlier. Going forward matters: each
  // frame is compared with a predecessor whose sign is already settled. Negating a quaternion
  // keeps its rotation.
  for (size_t i = stride; i < frames.size(); ++i)
    if (glm::dot(frames[i - stride], frames[i]) < 0.0f) frames[i] = -frames[i];
}

// Neighbouring baked frames are close, so their blend is nearly unit length.
inline Quat Nlerp(const Quat& a, const Quat& b, float t) {
  const float u = 1.0f - t;
  return NormalizeNearUnit(Quat(a.w * u + b.w * t, a.x * u + b.x * t, a.y * u + b.y * t, a.z * u + b.z * t));
}

}  // namespace

// ---- skeleton clips ----
SkeletonClip::SkeletonClip(const Skeleton& skeleton, const SkeletonClipKeys& keys)
    : skeleton_(&skeleton), name_(keys.name), duration_(keys.duration), loop_(keys.loop) {
  // Checked before the duration is used to size any array.
  CheckDuration(name_, duration_);
  bones_ = skeleton.BoneCount();
  intervals_ = Intervals(duration_);
  const size_t frames = static_cast<size_t>(intervals_) + 1;

  frames_.resize(frames * static_cast<size_t>(bones_));
  // Bones without keys keep these bind rotations; tracks overwrite only their own bone.
  for (size_t f = 0; f < frames; ++f)
    for (int b = 0; b < bones_; ++b) frames_[f * static_cast<size_t>(bones_) + static_cast<size_t>(b)] = skeleton.Bind(b).rotation;

  for (const BoneTrackKeys& track : keys.bones) {
    if (track.bone < 0 || track.bone >= bones_)
      throw std::invalid_argument("Clip '" + name_ + "' animates a bone the skeleton does not have");
    if (track.rotation.empty()) continue;
    const Curve<Vec3> curve(track.rotation, loop_, duration_);
    const Quat bind = skeleton.Bind(track.bone).rotation;
    for (size_t f = 0; f < frames; ++f) {
      const float t = duration_ * static_cast<float>(f) / static_cast<float>(intervals_);
      // Multiplying on the right turns the bone about its own bind axes.
      frames_[f * static_cast<size_t>(bones_) + static_cast<size_t>(track.bone)] = bind * math::FromEuler(curve.Eval(t));
    }
  }
  AlignHemisphere(frames_, static_cast<size_t>(bones_));

  // Filled even without height keys, so the samplers can read it unconditionally.
  rootY_.assign(frames, 0.0f);
  if (!keys.rootHeight.empty()) {
    const Curve<float> curve(keys.rootHeight, loop_, duration_);
    for (size_t f = 0; f < frames; ++f) rootY_[f] = curve.Eval(duration_ * static_cast<float>(f) / static_cast<float>(intervals_));
  }
}

void SkeletonClip::Sample(float phase, Pose& out) const {
  int frame;
  float t;
  Locate(phase, loop_, intervals_, frame, t);
  const Quat* a = frames_.data() + static_cast<size_t>(frame) * static_cast<size_t>(bones_);
  const Quat* b = a + bones_;
  Quat* o = out.rotations.data();
  for (int i = 0; i < bones_; ++i) o[i] = Nlerp(a[i], b[i], t);
  // Read from the skeleton at each call, so the skeleton must outlive the clip. Bind throws for a
  // missing bone, hence the test for an empty skeleton.
  const Vec3 bindRoot = bones_ > 0 ? skeleton_->Bind(0).position : Vec3(0.0f);
  out.root = bindRoot + Vec3(0.0f, rootY_[static_cast<size_t>(frame)] * (1.0f - t) + rootY_[static_cast<size_t>(frame) + 1] * t, 0.0f);
}

void SkeletonClip::SampleBlend(const SkeletonClip& a, const SkeletonClip& b, float phase, float w, Pose& out) {
  int fa, fb;
  float ta, tb;
  // Located separately, as clips of different length have different frame counts: phase 0.5 is
  // frame 15 of a 1 s clip and frame 30 of a 2 s one.
  Locate(phase, a.loop_, a.intervals_, fa, ta);
  Locate(phase, b.loop_, b.intervals_, fb, tb);
  const int n = std::min(a.bones_, b.bones_);
  const Quat* a0 = a.frames_.data() + static_cast<size_t>(fa) * static_cast<size_t>(a.bones_);
  const Quat* a1 = a0 + a.bones_;
  const Quat* b0 = b.frames_.data() + static_cast<size_t>(fb) * static_cast<size_t>(b.bones_);
  const Quat* b1 = b0 + b.bones_;
  Quat* o = out.rotations.data();
  const float ua = 1.0f - ta, ub = 1.0f - tb;
  for (int i = 0; i < n; ++i) {
    // Each clip's frames are near each other; the two clips may not be, so the blend
    // between them takes the short way and normalizes at the end.
    const Quat qa = a0[i] * ua + a1[i] * ta;
    Quat qb = b0[i] * ub + b1[i] * tb;
    // Flipping the weight's sign equals negating qb: at w = 0.25 the weights become 0.75 and
    // -0.25.
    const float wb = glm::dot(qa, qb) < 0.0f ? -w : w;
    o[i] = NormalizeNearUnit(qa * (1.0f - w) + qb * wb);
  }
  const size_t ra = static_cast<size_t>(fa), rb = static_cast<size_t>(fb);
  const float ya = a.rootY_[ra] * ua + a.rootY_[ra + 1] * ta, yb = b.rootY_[rb] * ub + b.rootY_[rb + 1] * tb;
  const Vec3 bindRoot = a.bones_ > 0 ? a.skeleton_->Bind(0).position : Vec3(0.0f);
  out.root = bindRoot + Vec3(0.0f, ya + (yb - ya) * w, 0.0f);
}

// ---- node clips ----
NodeClip::NodeClip(const NodeClipKeys& keys) : name_(keys.name), duration_(keys.duration), loop_(keys.loop) {
  CheckDuration(name_, duration_);
  intervals_ = Intervals(duration_);
  const size_t frames = static_cast<size_t>(intervals_) + 1;
  for (const NodeTrackKeys& k : keys.tracks) {
    // Arrays left empty mark a component as not animated; HasPosition, HasRotation and Sample test
    // for that.
    Track t{k.path, k.relative, {}, {}};
    if (!k.position.empty()) {
      const Curve<Vec3> curve(k.position, loop_, duration_);
      t.positions.resize(frames);
      for (size_t f = 0; f < frames; ++f) t.positions[f] = curve.Eval(duration_ * static_cast<float>(f) / static_cast<float>(intervals_));
    }
    if (!k.rotation.empty()) {
      const Curve<Vec3> curve(k.rotation, loop_, duration_);
      t.rotations.resize(frames);
      for (size_t f = 0; f < frames; ++f)
        t.rotations[f] = math::FromEuler(curve.Eval(duration_ * static_cast<float>(f) / static_cast<float>(intervals_)));
      // Each track has its own array, so the previous frame is one entry back.
      AlignHemisphere(t.rotations, 1);
    }
    tracks_.push_back(std::move(t));
  }
}

void NodeClip::Sample(int track, float phase, Vec3& position, Quat& rotation) const {
  const Track& tr = tracks_.at(static_cast<size_t>(track));
  int frame;
  float t;
  Locate(phase, loop_, intervals_, frame, t);
  const size_t f = static_cast<size_t>(frame);
  // The caller's value stays untouched when the track lacks the component, so it must be set
  // beforehand.
  if (!tr.positions.empty()) position = tr.positions[f] * (1.0f - t) + tr.positions[f + 1] * t;
  if (!tr.rotations.empty()) rotation = Nlerp(tr.rotations[f], tr.rotations[f + 1], t);
}
