// WorkerMovement: one walking step of a harvest worker towards its target.
#pragma once

#include "platform/core/math.h"

class WorkerComponent;

class WorkerMovement {
 public:
  // Walking speed in units per second (editor-set).
  float moveSpeed = 0;
  // Bias added to the facing direction.
  platform::Vector3 vec{0.1f, 0, 0};

  // "Running" on; steps towards `target` by at most moveSpeed x frame time; faces the way walked
  // (plus vec); within 0.6 of the target calls worker.TargetPositionReached().
  void Move(WorkerComponent& worker, platform::Vector3 target);

 private:
  // The last facing worked out: a worker standing at its target faces the same way every frame
  // (the direction is just vec), and the rotation of an equal direction is the same rotation.
  platform::Vector3 facingFor_{};
  platform::Quaternion facing_{};
  bool hasFacing_ = false;
};
