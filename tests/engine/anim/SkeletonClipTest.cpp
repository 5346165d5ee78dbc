// Skeleton building and clip baking.
#include <stdexcept>

#include "engine/anim/Clip.h"
#include "engine/anim/Skeleton.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {
// Checks the rules for building skeletons and what clips return when sampled at, between and
// beyond their keys. Bones are added parent first under unique names, with -1 standing for no
// parent or no match, and malformed input throws instead of being repaired.
TEST(SkeletonTest, BadBonesAreRefused) {
  Skeleton s;
  EXPECT_THROW(s.AddBone("a", 0, Vec3(0)), std::invalid_argument) << "parent not there yet";
  s.AddBone("root", -1, Vec3(0));
  EXPECT_THROW(s.AddBone("root", 0, Vec3(0)), std::invalid_argument);
  EXPECT_THROW(s.BoneName(1), std::out_of_range);
  EXPECT_THROW(s.Parent(-1), std::out_of_range);
  EXPECT_EQ(s.FindBone("nope"), -1);
}

TEST(ClipTest, BakedTracksPassThroughTheirKeysAndLoopsCloseSmoothly) {
  // The first and last keys are equal, which lets the loop close without a jump; the middle key
  // moves to (0, 1, 2) and turns 90 degrees.
  NodeTrackKeys track{"", false, {{0.0f, {0, 0, 0}}, {0.5f, {0, 1, 2}}, {1.0f, {0, 0, 0}}}, {{0.0f, {0, 0, 0}}, {0.5f, {0, 90, 0}}, {1.0f, {0, 0, 0}}}};
  const NodeClip loop(NodeClipKeys{"loop", 1.0f, true, {track}});
  Vec3 p(0);
  Quat r(1, 0, 0, 0);
  loop.Sample(0, 0.5f, p, r);
  EXPECT_NEAR(glm::length(p - Vec3(0, 1, 2)), 0.0f, 1e-4f);
  EXPECT_NEAR(animtest::AngleBetween(r, math::FromEuler({0, 90, 0})), 0.0f, 0.05f);
  Vec3 end(0), start(0);
  loop.Sample(0, 0.999f, end, r);
  loop.Sample(0, 1.0f, start, r);
  EXPECT_LT(glm::length(end - start), 0.01f) << "a loop's end meets its start";
  // On a 1 s loop, 1.25 s has to give the same position as 0.25 s.
  loop.Sample(0, 1.25f, p, r);
  Vec3 quarter(0);
  loop.Sample(0, 0.25f, quarter, r);
  EXPECT_NEAR(glm::length(p - quarter), 0.0f, 1e-5f) << "time wraps";

  const NodeClip once(NodeClipKeys{"once", 1.0f, false, {track}});
  Vec3 past(5), last(5);
  once.Sample(0, 3.0f, past, r);
  once.Sample(0, 1.0f, last, r);
  EXPECT_EQ(past, last) << "a one-shot holds its last frame";

  EXPECT_THROW(NodeClip(NodeClipKeys{"zero", 0.0f, true, {}}), std::invalid_argument);
  // The key list names bone 99, which the rig does not have.
  EXPECT_THROW(SkeletonClip(animtest::RigSkeleton(), SkeletonClipKeys{"bad", 1.0f, true, {{99, {{0.0f, {0, 0, 0}}}}}, {}}),
               std::invalid_argument);
}

}  // namespace
