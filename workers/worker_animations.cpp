/*
 * Switches a worker's animator parameters and turns the harvesting clip's clock into calls that
 * enable the scythe's collider. WorkerComponent binds the clip speed in Awake, sets the flags as
 * the worker runs or cuts, and polls for swings in LateUpdate. Without an animator the setters
 * still keep their own state, but no swing events fire.
 */
#include "workers/worker_animations.h"

#include <cmath>

#include "platform/render/animator.h"
#include "workers/worker_component.h"

namespace {

int RunningId() {
  static const int id = platform::Animator::StringToHash("Running");
  return id;
}
int HarvestingId() {
  static const int id = platform::Animator::StringToHash("Harvesting");
  return id;
}
int AttackSpeedId() {
  static const int id = platform::Animator::StringToHash("AttackSpeed");
  return id;
}

}  // namespace

void WorkerAnimations::EnableRunning() {
  if (animator) animator->SetBool(RunningId(), true);
  // Counts calls, not changes: setting the same value again still moves the counter.
  ++runningSwitches_;
}
void WorkerAnimations::DisableRunning() {
  if (animator) animator->SetBool(RunningId(), false);
  ++runningSwitches_;
}
void WorkerAnimations::AnimateRun() { EnableRunning(); }
void WorkerAnimations::EnableHarvesting() {
  if (animator) animator->SetBool(HarvestingId(), true);
  harvesting_ = true;
}
void WorkerAnimations::DisableHarvesting() {
  if (animator) animator->SetBool(HarvestingId(), false);
  harvesting_ = false;
}
void WorkerAnimations::SetAttackAnimationSpeed(float value) {
  if (animator) animator->SetFloat(AttackSpeedId(), value);
}
float WorkerAnimations::GetAttackAnimationSpeed() const {
  return animator ? animator->GetFloat(AttackSpeedId()) : 0.0f;
}

bool WorkerAnimations::RunningAtRest() const {
  if (!animator) return false;
  const platform::Animator::Clip c = animator->ClipOf(RunningId());
  return c.exists && !c.on && c.time == 0.0f;
}

void WorkerAnimations::Bind() {
  // Clip time then already advances at the attack speed, so swingSeconds is compared with it
  // unscaled.
  if (animator) animator->BindSpeed("Harvesting", "AttackSpeed");
}

void WorkerAnimations::FireSwingEvents(WorkerComponent& worker) {
  // (Most frames of most workers: not harvesting, and nothing to look up.)
  if (!harvesting_ || !animator || !animator->GetBool(HarvestingId())) {
    // Forgetting the old clip time lets the next harvest count its first swing from 0.
    wasHarvesting_ = false;
    lastClip_ = 0;
    return;
  }
  const float clip = animator->ClipTime(HarvestingId());
  // The clip restarted (it starts from 0 whenever "Harvesting" is switched on).
  if (!wasHarvesting_ || clip < lastClip_) lastClip_ = 0;
  // Swing events passed by a clip time: the event of swing k sits at (k + swingHitPoint) swings.
  auto passed = [this](float c) {
    if (swingSeconds <= 0) return 0.0f;
    const float k = c / swingSeconds - swingHitPoint;
    return k < 0 ? 0.0f : std::floor(k) + 1.0f;
  };
  // With 0.7 s swings and hit point 0.5, going from 0.30 to 0.36 crosses 0.35: the count rises
  // from 0 to 1. A long frame that passes several hit points still makes one call.
  if (passed(clip) > passed(lastClip_)) worker.EnableScythe();
  lastClip_ = clip;
  wasHarvesting_ = true;
}
