// HoverLift: raises a small group (a price tag) over a target that hovers above it, so that the
// target (the cloud) never hides it: while the target is within `radius` of the group's rest place
// on the ground plane, the group rises to `clearance` above the target; it sinks back when the
// target leaves. It moves only its own object, in its late step, easing in `seconds`.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

class Transform;

class HoverLift : public Component {
 public:
  static constexpr bool kCosmetic = true;
  Transform* target = nullptr;
  float radius = 1.5f;
  float clearance = 1.4f;
  float seconds = 0.15f;

  void Start() override;
  void LateUpdate() override;
  // One step with an explicit frame time (LateUpdate and tests).
  void Step(float dt);
  bool lifted() const { return lifted_; }

 private:
  Vector3 rest_{};
  bool started_ = false;
  bool lifted_ = false;
};

}  // namespace platform
