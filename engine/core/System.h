#pragma once
// A service that takes part in the frame (physics, navigation, animation, input, render).
// Systems register themselves with the world; hooks run in the order the frame defines.
class System {
 public:
  virtual ~System();
  virtual void PollInput() {}
  // After every component's OnFixedUpdate: the physics step and its trigger callbacks.
  virtual void FixedStep(float dt) {}
  // After every component's OnUpdate (navigation agents move here).
  virtual void AfterUpdate(float dt) {}
  // Clip evaluation, before the look-at pass.
  virtual void Animate(float dt) {}
  // After every component's OnLookAtPass: apply the look-at targets.
  virtual void AfterLookAtPass() {}
  virtual void Render() {}
  // Back to the state a fresh process starts with. Application::Reset calls it on every
  // system after the world is empty, so nothing outlives a test or the run.
  virtual void Reset() {}
  // The world was emptied (World::Shutdown, also between two matches in one process): state
  // that belonged to its nodes goes with them, or the next world starts where this one ended.
  virtual void WorldEmptied() {}
  // Lower runs first within a hook.
  virtual int Order() const { return 0; }
};
