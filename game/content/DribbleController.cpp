/*
 * Drives the ball holder with three looping clips built once and shared by every controller. Setup
 * registers the "speed" parameter and one state per clip, keeping their ids; Update needs those
 * ids, so Setup must run first.
 */
#include "game/content/DribbleController.h"

#include "engine/anim/Animator.h"

namespace {
// One touch per stride: the ball runs ahead, bounces a little and comes back to the feet,
// turning forward as it rolls.
NodeClip Dribble(const char* name, float duration, float reach, float bounce) {
  const float d = duration;
  NodeTrackKeys track;
  track.relative = true;
  // For the jog (0.7 s, reach 0.35), the ball is furthest ahead at 0.35 s and back at zero offset
  // at 0.7 s, so the loop closes without a jump.
  track.position = {{0.0f, {0, 0, 0}},
                    {d * 0.15f, {0, bounce, reach * 0.4f}},
                    {d * 0.5f, {0, 0, reach}},
                    {d * 0.65f, {0, bounce * 0.5f, reach * 0.8f}},
                    {d, {0, 0, 0}}};
  track.rotation = {{0.0f, {0, 0, 0}}, {d * 0.5f, {180, 0, 0}}, {d, {360, 0, 0}}};
  return NodeClip(NodeClipKeys{name, d, true, {track}});
}
}  // namespace

const DribbleController::Clips& DribbleController::DribbleClips() {
  static const Clips clips{
      NodeClip(NodeClipKeys{"dribble_still", 1.0f, true, {NodeTrackKeys{"", true, {{0.0f, {0, 0, 0}}}, {{0.0f, {0, 0, 0}}}}}}),
      // The periods match the run and the sprint strides.
      Dribble("dribble_jog", 0.7f, 0.35f, 0.06f),
      Dribble("dribble_sprint", 0.56f, 0.7f, 0.08f),
  };
  return clips;
}

void DribbleController::Setup(Animator& animator) {
  const Clips& clips = DribbleClips();
  speedId_ = animator.AddParameter("speed", AnimatorParameterType::Integer);
  const NodeClip* byState[3] = {&clips.still, &clips.jog, &clips.sprint};
  for (int i = 0; i < 3; ++i) {
    AnimatorState s;
    s.name = kStates[i];
    // The state keeps a pointer, which stays valid because the clips are static.
    s.nodeClip = byState[i];
    states_[i] = animator.AddState(std::move(s));
  }
  animator.StartIn(states_[0]);
}

void DribbleController::Update(Animator& animator) {
  const int speed = animator.GetInteger(speedId_);
  // Sprint is tested first because its speeds also pass the jog threshold: by default 16 sprints,
  // 9 jogs, 0 stands still.
  const int want = speed >= settings_.sprintFrom ? states_[2] : speed >= settings_.jogFrom ? states_[1] : states_[0];
  if (animator.CurrentState() != want) animator.CrossFade(want, settings_.fade);
}
