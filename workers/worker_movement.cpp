#include "workers/worker_movement.h"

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
  t.SetForward((target - p0) + vec);
  if (Vector3::Distance(p1, target) < 0.6f) worker.TargetPositionReached();
}
