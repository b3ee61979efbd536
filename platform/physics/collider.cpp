#include "platform/physics/collider.h"

#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace platform {

Bounds Collider::WorldBounds() const {
  const Transform& t = gameObject()->transform();
  Vector3 c = t.TransformPoint(center);
  Vector3 s = t.lossyScale();
  Vector3 half{std::fabs(s.x * size.x) * 0.5f, std::fabs(s.y * size.y) * 0.5f, std::fabs(s.z * size.z) * 0.5f};
  return {c - half, c + half};
}

std::uint64_t Collider::NextSequence() {
  static std::uint64_t next = 0;
  return ++next;
}

void Collider::OnEnable() { PhysicsWorld::Current().Register(this); }
void Collider::OnDisable() { PhysicsWorld::Current().Unregister(this); }

}  // namespace platform
