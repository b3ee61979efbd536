/*
 * Advances the game one frame at a time in a fixed order: pending starts, fixed steps with
 * physics, updates, routines, tweens, late updates, deferred tasks and destruction. Engines form a
 * stack through previous_, and each also saves the clock it replaced, so they must be destroyed in
 * reverse order of creation.
 */
#include "platform/loop/engine.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {
Engine* g_engine = nullptr;
}

Engine::Engine() : previous_(g_engine) {
  deferred_.reserve(64);
  running_.reserve(64);
  g_engine = this;
  previousClock_ = Time::SetCurrent(&time);
}

Engine::~Engine() {
  UnloadScene();
  g_engine = previous_;
  Time::SetCurrent(previousClock_);
}

Engine& Engine::Current() {
  assert(g_engine && "no engine");
  return *g_engine;
}
bool Engine::HasCurrent() { return g_engine != nullptr; }

Engine* Engine::Owning(const Scene& s) {
  for (Engine* e = g_engine; e; e = e->previous_)
    if (&e->scene == &s) return e;
  return nullptr;
}

void Engine::SetDrawn(bool on) {
  // Remembered even while unwatched, so that SetWatched(true) can apply the latest choice.
  drawnWhenWatched_ = on;
  if (!watched_) return;
  drawn_ = on;
  drawables.SetDrawn(on);
  particles.SetRunning(on);
}

bool Engine::Watched() { return !g_engine || g_engine->watched_; }

void Engine::SetWatched(bool on) {
  if (on == watched_) return;
  watched_ = on;
  drawn_ = on && drawnWhenWatched_;
  drawables.SetDrawn(drawn_);
  particles.SetRunning(drawn_);
  scene.SetWatched(on);
  routines.SetWatched(on);
  tweens.SetWatched(on);
}

void Engine::UnloadScene() {
  physics.SetReporting(false);
  scene.Clear();
  physics.SetReporting(true);
}

void Engine::RunLater(InplaceFunction<void()> task) { deferred_.push_back(std::move(task)); }

void Engine::RunDeferred() {
  // A task that calls RunLater adds to deferred_, not to the vector being looped over, and so runs
  // in the next frame.
  running_.swap(deferred_);
  for (auto& t : running_) t();
  running_.clear();
}

void Engine::Frame(float dt) {
  struct InFrame {
    explicit InFrame(bool& f) : flag(f) { flag = true; }
    ~InFrame() { flag = false; }
    bool& flag;
  };
  {
    // The inner block clears inFrame_ before the frameEnd handlers run, and also if Steps throws.
    InFrame scope(inFrame_);
    Steps(dt);
  }
  frameEnd.Invoke();
}

void Engine::Steps(float dt) {
  dt = std::clamp(dt, 0.0f, time.maximumDeltaTime);
  time.frameCount += 1;
  time.time += dt;
  time.deltaTime = time.frameDeltaTime = dt;
  routines.SetClock(time.frameCount, time.time);

  scene.RunPendingStarts();

  fixedAccumulator_ += dt;
  const double step = time.fixedDeltaTime;
  // With a fixed step of 0.02 and a frame of 0.05, two steps run and 0.01 is carried over. The
  // 1e-7 still counts a step that rounding left just short. The fixed step must be above zero for
  // the loop to end.
  while (fixedAccumulator_ + 1e-7 >= step) {
    fixedAccumulator_ -= step;
    time.inFixedStep = true;
    time.deltaTime = time.fixedDeltaTime;
    scene.FixedUpdateAll();
    physics.Step();
    time.inFixedStep = false;
    time.deltaTime = dt;
  }

  scene.RunPendingStarts();
  scene.UpdateAll();
  routines.Tick(time.frameCount, time.time);
  tweens.Update(dt);
  scene.LateUpdateAll();
  RunDeferred();
  scene.FlushDestroyed();
  if (particles.running()) particles.Step(drawables, time.frameDeltaTime);
  // Comes last because the updates above still read this frame's press and release flags.
  input.EndFrame();
}

}  // namespace platform
