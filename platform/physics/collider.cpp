/*
 * Computes a collider's world box and keeps the physics world informed: enabling registers the
 * collider, disabling or destroying unregisters it, and transform or setting changes mark it as
 * moved while it is registered.
 */
#include "platform/physics/collider.h"

#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace platform {

Collider::~Collider() {
  // Destroyed without being disabled first: leave quietly, the other objects are not told.
  if (world_) world_->Unregister(this, false);
}

Bounds Collider::WorldBounds() const {
  const Transform& t = gameObject()->transform();
  const Vector3 sz = size.value();
  Vector3 c = t.TransformPoint(center.value());
  Vector3 s = t.lossyScale();
  // fabs keeps min below max under a mirrored scale: size 2 at scale -1.5 gives a half extent of
  // 1.5.
  Vector3 half{std::fabs(s.x * sz.x) * 0.5f, std::fabs(s.y * sz.y) * 0.5f, std::fabs(s.z * sz.z) * 0.5f};
  return {c - half, c + half};
}

std::uint64_t Collider::NextSequence() {
  static std::uint64_t next = 0;
  return ++next;
}

void Collider::OnEnable() { PhysicsWorld::Current().Register(this); }
void Collider::OnDisable() {
  if (world_) world_->Unregister(this);
}

void Collider::OnWorldTransformChanged() {
  if (world_) world_->MarkMoved(this);
}
void Collider::SettingChanged() {
  if (world_) world_->MarkMoved(this);
}

}  // namespace platform
