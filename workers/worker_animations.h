// WorkerAnimations: the worker's animator parameters "Running", "Harvesting" and "AttackSpeed",
// and the scythe swing events of the "Harvesting" clip.
#pragma once

namespace platform {
class Animator;
}

class WorkerComponent;

class WorkerAnimations {
 public:
  // The worker's animator (editor-set).
  platform::Animator* animator = nullptr;
  // Length of one scythe swing of the "Harvesting" clip at "AttackSpeed" 1, in clip seconds.
  float swingSeconds = 0.7f;
  // Where in a swing (fraction 0..1) the blade reaches into the bed: the swing's animation event.
  float swingHitPoint = 0.5f;

  void EnableRunning();
  void DisableRunning();
  // The same as EnableRunning().
  void AnimateRun();
  void EnableHarvesting();
  void DisableHarvesting();
  void SetAttackAnimationSpeed(float value);
  float GetAttackAnimationSpeed() const;

  // Binds the "Harvesting" clip clock to "AttackSpeed" (called when the worker is created).
  void Bind();
  // "Running" is there, off, and its clip at its start: switching it on and off again (a step
  // taken standing at home) leaves it exactly so.
  bool RunningAtRest() const;
  // Counts the switches of "Running" (these helpers alone switch it): while it reads the same,
  // "Running" is as it was (off, its clip where it stood).
  unsigned runningSwitches() const { return runningSwitches_; }
  // The animation events of the "Harvesting" clip: calls worker.EnableScythe() once for every
  // swing whose hit point the clip clock passed since the last call. Run once per frame, after
  // the animator has advanced.
  void FireSwingEvents(WorkerComponent& worker);

 private:
  float lastClip_ = 0;
  bool wasHarvesting_ = false;
  bool harvesting_ = false;  // "Harvesting" as these helpers last set it (they alone set it)
  unsigned runningSwitches_ = 0;
};
