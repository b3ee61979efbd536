/*
 * Handles a component's enabled state and ties its coroutines to its lifetime. A switch refreshes
 * the cached runnable flag and tells the scene, then activates or disables the component if it is
 * awake on an active object. Coroutines go to the current scheduler with this component as owner.
 */
#include "platform/scene/component.h"

#include <typeinfo>

#include "platform/core/type_name.h"
#include "platform/routines/scheduler.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::RefreshRunnable() {
  runnable_ = started_ && enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  RefreshRunnable();
  if (gameObject_) Scene::StateChanged(gameObject_);
  if (!gameObject_ || destroyed_ || !awoken_ || !gameObject_->activeInHierarchy()) return;
  if (on) {
    gameObject_->scene().Activate(this);
  } else if (enableCalled_) {
    // Lowered first, so code run from OnDisable already finds it cleared.
    enableCalled_ = false;
    OnDisable();
  }
}

std::string Component::ClassName() const {
  // The class name alone is what the editor lists show.
  return ShortTypeName(typeid(*this));
}

RoutineHandle Component::StartCoroutine(const Routine& r) {
  if (!gameObject_ || destroyed_ || !gameObject_->activeInHierarchy()) return {};
  // Set before Start, which runs the routine up to its first wait and may itself reach
  // StopAllCoroutines.
  hadRoutines_ = true;
  return RoutineScheduler::Current().Start(this, life_.Watch(), r);
}

void Component::StopCoroutine(RoutineHandle h) { RoutineScheduler::Current().Stop(h); }
void Component::StopCoroutine(const Routine& r) { RoutineScheduler::Current().Stop(r); }
void Component::StopAllCoroutines() {
  // Spares a component that never started a routine the scan of the scheduler's entries.
  if (hadRoutines_) RoutineScheduler::Current().StopOwnedBy(this);
}

}  // namespace platform
