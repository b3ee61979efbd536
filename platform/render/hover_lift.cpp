// HoverLift: a price tag that rises over the cloud hovering above it.
#include "platform/render/hover_lift.h"

#include <cmath>

#include "platform/scene/transform.h"
#include "platform/time/time.h"

namespace platform {

void HoverLift::Start() {
  rest_ = transform().localPosition();
  started_ = true;
}

void HoverLift::LateUpdate() { Step(Time::deltaTime()); }

void HoverLift::Step(float dt) {
  if (!started_) Start();
  Transform& t = transform();
  Vector3 local = rest_;
  lifted_ = false;
  if (target) {
    // The rest place in the world: the local rest place under the same parent.
    const Vector3 here = t.position() - t.localPosition() + rest_;
    const Vector3 at = target->position();
    const float dx = at.x - here.x, dz = at.z - here.z;
    if (dx * dx + dz * dz <= radius * radius) {
      lifted_ = true;
      local.y = rest_.y + std::max(0.0f, at.y + clearance - here.y);
    }
  }
  Vector3 now = t.localPosition();
  // Already where it belongs: the easing below would leave it as it is (bar the sign of a zero).
  if (now.y == local.y && !std::signbit(now.y)) return;
  const float k = seconds <= 0 ? 1.0f : 1.0f - std::exp(-std::max(0.0f, dt) * 3.0f / seconds);
  now.y += (local.y - now.y) * k;
  t.SetLocalPosition(now);
}

}  // namespace platform
