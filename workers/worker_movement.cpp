#include "workers/worker_movement.h"

#include <cstring>

#include "platform/loop/time.h"
#include "platform/scene/transform.h"
#include "workers/worker_component.h"

void WorkerMovement::Move(WorkerComponent& worker, platform::Vector3 target) {
  using platform::Vector3;
  worker.animations.EnableRunning();
  platform::Transform& t = worker.transform();
  const Vector3 p0 = t.position();
  const Vector3 p1 = Vector3::MoveTowards(p0, target, moveSpeed * platform::Time::deltaTime());
  t.SetPosition(p1);
  const Vector3 facing = (target - p0) + vec;
  // Bit for bit the direction of the last step: its rotation is the one worked out then.
  if (!hasFacing_ || std::memcmp(&facing, &facingFor_, sizeof facing) != 0) {
    facingFor_ = facing;
    facing_ = platform::Quaternion::LookRotation(facing);
    hasFacing_ = true;
  }
  t.SetRotation(facing_);
  if (Vector3::Distance(p1, target) < 0.6f) worker.TargetPositionReached();
}
