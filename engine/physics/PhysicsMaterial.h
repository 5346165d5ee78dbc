#pragma once
// How a surface grips and bounces. Bullet combines the two surfaces of a contact by
// multiplying friction and restitution, and rolling friction as rf0*f1 + rf1*f0; a surface
// of friction 1, rolling friction 0 and restitution 1 therefore hands the decision to the
// other one.
struct PhysicsMaterial {
  float friction = 0.5f;
  float rollingFriction = 0.0f;
  float restitution = 0.0f;
};
