// Engine: the running game world and its frame loop.
//
// One frame, in this order (the one place that fixes it):
//   1. pending Start calls
//   2. physics steps that the accumulated frame time allows, each: FixedUpdate of every component
//      (movement happens here), then the contact step (trigger enter and exit)
//   3. pending Start calls of objects made during the physics steps
//   4. Update of every component (the current game state's OnUpdate runs from its Update)
//   5. timed routines
//   6. tweens
//   7. LateUpdate of every component
//   8. work handed back to the main thread with RunLater
//   9. end of frame: deferred destroys, then particle effects advance by the frame time from where
//      their objects ended the frame (while something shows them: see ParticleSimulation), then
//      input edges are cleared
//  10. frameEnd listeners: work gathered during the frame and done once for it (the save)
// Rendering, when there is a window, follows the frame and only reads the scene.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/inplace_function.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics_world.h"
#include "platform/render/draw_registry.h"
#include "platform/render/particle_simulation.h"
#include "platform/routines/scheduler.h"
#include "platform/scene/scene.h"
#include "platform/signals/signal_hub.h"
#include "platform/time/time.h"
#include "platform/tweens/tween_manager.h"

namespace platform {

class Engine {
 public:
  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  static Engine& Current();
  static bool HasCurrent();
  // The engine whose scene this is, or null.
  static Engine* Owning(const Scene& scene);

  // Runs one frame of `dt` seconds (cut to TimeState::maximumDeltaTime).
  void Frame(float dt);

  // Runs `task` on the main thread after this frame's update calls (step 8 above).
  void RunLater(InplaceFunction<void()> task);

  // Unloads the scene: every object is destroyed, without contact reports.
  void UnloadScene();

  // True while Frame runs (steps 1 to 9).
  bool InFrame() const { return inFrame_; }

  // Whether a renderer draws this engine's frames (the window renderer says so when it starts).
  // Work that is only ever seen runs only then: particle effects, and the poses of animated parts
  // that move no collider. A headless run leaves them still and pays nothing for them. While
  // nobody watches (below), it takes effect when watching starts again.
  void SetDrawn(bool on);
  bool drawn() const { return drawn_; }
  // Whether anybody watches the frames: false while the game plays out at once the time the
  // player was away. Work that is only ever seen and that nothing in the game reads skips itself
  // then (the camera, price-tag lifts, UI placement and counters, sound and haptics, the
  // in-between values of cosmetic tweens), and drawn() is off for as long; turning it back on
  // shows every cosmetic tween where its clock stands.
  void SetWatched(bool on);
  bool watched() const { return watched_; }
  // The running engine's watched(); true when none runs.
  static bool Watched();
  // Raised at the very end of every frame (step 10), after InFrame turned false.
  Event<> frameEnd;

  TimeState time;
  RoutineScheduler routines;
  SignalHub signals;
  InputState input;
  PhysicsWorld physics;
  TweenManager tweens;
  DrawRegistry drawables{scene};  // what the scene's renderer draws, in hierarchy order
  ParticleSimulation particles;
  Scene scene;  // declared last: its objects are destroyed before the services they use

 private:
  void Steps(float dt);
  void RunDeferred();
  std::vector<InplaceFunction<void()>> deferred_, running_;
  double fixedAccumulator_ = 0;
  Engine* previous_ = nullptr;
  TimeState* previousClock_ = nullptr;
  bool inFrame_ = false;
  bool drawn_ = false;
  bool watched_ = true;
  bool drawnWhenWatched_ = false;
};

}  // namespace platform
