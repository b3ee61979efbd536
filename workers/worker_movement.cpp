#include "workers/worker_movement.h"

#include <cstring>

#include "platform/loop/engine.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "workers/worker_backpack.h"
#include "workers/worker_component.h"

namespace {

bool Same(const platform::Vector3& a, const platform::Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(const platform::Quaternion& a, const platform::Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void WorkerMovement::Move(WorkerComponent& worker, platform::Vector3 target) {
  using platform::Vector3;
  platform::Transform& t = worker.transform();
  // Still at rest as the last step left it: the step below would find so again (cheaply said).
  if (resting_ && worker.atSpawn && t.worldChanges() == rest_.worldChanges && Same(target, rest_.target) &&
      Same(vec, rest_.vec) && worker.animations.runningSwitches() == rest_.runningSwitches)
    return;
  resting_ = false;
  const Vector3 p0 = t.position();
  // Standing on the target, the step goes nowhere (MoveTowards gives the target itself).
  const bool onTarget = Same(p0, target);
  const Vector3 p1 = onTarget ? target : Vector3::MoveTowards(p0, target, moveSpeed * platform::Time::deltaTime());
  const bool reached = onTarget || Vector3::Distance(p1, target) < 0.6f;
  const Vector3 facing = (target - p0) + vec;
  const platform::Transform* parent = t.parent();
  // The cheap tests first: a walking worker differs in its place already.
  const bool again =
      hasLast_ && !facingBehind_ && Same(p1, last_.place) && Same(facing, last_.facing) &&
      Same(t.localPosition(), last_.local) && Same(t.localRotation(), last_.localRotation) && parent == lastParent_ &&
      (!parent || (Same(parent->position(), last_.parentPosition) && Same(parent->rotation(), last_.parentRotation) &&
                   Same(parent->lossyScale(), last_.parentScale)));
  // At home, in place, facing as before, "Running" at rest: the step would switch "Running" on
  // and (arriving home again) off, leaving it as it is, and set the place and facing it has.
  if (again && reached && worker.atSpawn && worker.animations.RunningAtRest()) {
    rest_ = {target, vec, t.worldChanges(), worker.animations.runningSwitches()};
    resting_ = true;
    return;
  }
  worker.animations.EnableRunning();
  if (!again) {
    t.SetPosition(p1);
    const WorkerBackpack* backpack = worker.workerBackpack;
    facingBehind_ = !reached && !platform::Engine::Watched() && (!backpack || backpack->pickedBlocks <= 0);
    if (!facingBehind_) {
      // Bit for bit the direction of the last step: its rotation is the one worked out then.
      if (!hasFacing_ || !Same(facing, facingFor_)) {
        facingFor_ = facing;
        facing_ = platform::Quaternion::LookRotation(facing);
        hasFacing_ = true;
      }
      t.SetRotation(facing_);
    }
    last_.place = p1;
    last_.facing = facing;
    last_.local = t.localPosition();
    last_.localRotation = t.localRotation();
    lastParent_ = parent;
    if (parent) {
      last_.parentPosition = parent->position();
      last_.parentRotation = parent->rotation();
      last_.parentScale = parent->lossyScale();
    }
    hasLast_ = true;
  }
  if (reached) worker.TargetPositionReached();
}
