// ParticleSimulation: moves the particles of every shown effect once per frame, on the CPU.
//
// The frame loop steps it after the frame's destroys, so effects emit from where their objects
// ended the frame (see Engine). It draws from a random generator of its own, never the game's, so
// a run plays the same game with or without particles. It is off until something shows
// particles (the window renderer switches it on when it starts): a headless run leaves every
// effect still and pays nothing for it.
#pragma once

#include "platform/core/math.h"
#include "platform/random/random.h"

namespace platform {

class DrawRegistry;
class ParticleSystem;

class ParticleSimulation {
 public:
  void SetRunning(bool on) { running_ = on; }
  bool running() const { return running_; }

  // Advances every effect of `registry` on an active object by `dt` seconds, in drawing order.
  void Step(DrawRegistry& registry, float dt);
  // Advances one effect: emits what its rate and burst ask for, then ages and moves its particles.
  void Step(ParticleSystem& ps, float dt);

 private:
  Vector3 RandomInCone(Vector3 dir, float spreadDeg);

  RandomGenerator random_{0x5EED5u};
  bool running_ = false;
};

}  // namespace platform
