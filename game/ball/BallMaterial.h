#pragma once
// The football's physical values and the pitch surface it plays on. The world is scaled
// (the pitch is 244 units long, about 2.3 units per metre) but gravity is 9.81 units/s^2,
// so the ball is sized to the scene and tuned for how it behaves, not copied from a real
// size-5 ball. Measured with these values at the 0.02 s step:
//   dropped from 10 units: first rebound about a third of the drop, smaller each time,
//   at rest (and asleep) after about 6 s;
//   rolled at 10 units/s: stops after about 17 units in 5 s; at 30 units/s after about
//   100 units in 10 s, like a firm ground pass crossing 40 % of the pitch.
#include "engine/physics/PhysicsMaterial.h"
#include "game/model/MatchLayout.h"

namespace ball {
// A placed ball rests on its radius.
inline constexpr float kRadius = layout::kBallRestHeight;
// A real size-5 ball; forces and impulses written for a real ball give real speeds.
inline constexpr float kMass = 0.43f;
// Air resistance as linear damping (v *= 1 / (1 + drag * dt) per step): a real ball loses
// about 10 % of its speed per second to the air at pass speeds.
inline constexpr float kDrag = 0.1f;
// Spin decays in the air; on the ground it also slows the roll a little.
inline constexpr float kAngularDrag = 0.2f;
// Contact restitution 0.63 rebounds 0.63^2 = 40 % of the drop height, the middle of the
// 30-50 % a ball dropped on turf is expected to bounce.
inline constexpr float kRestitution = 0.63f;
// Grass grip: a sliding ball starts rolling within a few tenths of a second.
inline constexpr float kFriction = 0.5f;
// Rolling resistance of grass: a constant deceleration of about
// kRollingFriction * g / (1.4 * kRadius) = 1 unit/s^2 once the ball rolls, so slow
// balls come to a stop instead of creeping on.
inline constexpr float kRollingFriction = 0.12f;
inline constexpr PhysicsMaterial kSurface{kFriction, kRollingFriction, kRestitution};
// Friction 1, rolling friction 0, restitution 1: Bullet multiplies the two surfaces, so
// every ball contact with the pitch (or a goal frame of this surface) uses the ball's
// own values.
inline constexpr PhysicsMaterial kPitchSurface{1.0f, 0.0f, 1.0f};
}  // namespace ball
