// WorkerMovement: one walking step of a harvest worker towards its target.
#pragma once

#include <cstdint>

#include "platform/core/math.h"

class WorkerComponent;

namespace platform {
class Transform;
}

class WorkerMovement {
 public:
  // Walking speed in units per second (editor-set).
  float moveSpeed = 0;
  // Bias added to the facing direction.
  platform::Vector3 vec{0.1f, 0, 0};

  // "Running" on; steps towards `target` by at most moveSpeed x frame time; faces the way walked
  // (plus vec); within 0.6 of the target calls worker.TargetPositionReached().
  //
  // While nobody watches (the time away played out), a step in the middle of a walk leaves the
  // facing as it was: nothing reads it then (the blade is off, no crop block flies to the
  // backpack). The step that reaches the target faces the way as always, and so does every step
  // while crop blocks fly to the backpack (they fly to where it is), and the first step someone
  // watches.
  void Move(WorkerComponent& worker, platform::Vector3 target);

 private:
  // What the last step set, bit for bit. Most steps are of workers standing at their target:
  // the same place, the same facing (the direction is just vec), under a parent that did not move
  // and with the transform as the step left it; placing and turning it again would set the values
  // it holds, so that is skipped. The rotation of a facing is kept too (equal directions give
  // equal rotations).
  struct Step {
    platform::Vector3 place, facing, parentPosition, parentScale, local;
    platform::Quaternion parentRotation, localRotation;
  };
  Step last_{};
  const platform::Transform* lastParent_ = nullptr;
  bool hasLast_ = false;
  platform::Vector3 facingFor_{};
  platform::Quaternion facing_{};
  bool hasFacing_ = false;
  bool facingBehind_ = false;  // a step left the facing as it was
  // Standing at home as the last step found it (the step that would change nothing): while the
  // target, the bias, the transform and "Running" are as they were then, so is the next step.
  struct Rest {
    platform::Vector3 target, vec;
    std::uint32_t worldChanges = 0;
    unsigned runningSwitches = 0;
  };
  Rest rest_{};
  bool resting_ = false;
};
