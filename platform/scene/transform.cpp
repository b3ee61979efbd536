/*
 * Turns local placement into world placement and back, working lazily. Reads go through Refresh,
 * which calls Recompute on a stale transform and so pulls fresh values down the parent chain.
 * Setters store local values only, and Invalidate then carries staleness to watchers and children.
 */
#include "platform/scene/transform.h"

#include "platform/scene/game_object.h"

namespace platform {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Refresh();
  return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, local);
}

// Undoes TransformPoint in reverse order: translation, rotation, then scale. With position 10,
// scale 2 and no rotation, world 12 gives local 1.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Refresh();
  Vector3 s = worldScale_;
  Vector3 v = worldRotation_.Inverse() * (world - worldPosition_);
  // An axis scaled to zero cannot be inverted, so it yields 0 rather than infinity or NaN.
  auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void Transform::Recompute() const {
  if (const Transform* p = parent()) {
    // The parent's fields are read directly below, so they must be fresh first; this recurses up
    // to the root.
    p->Refresh();
    worldPosition_ = p->worldPosition_ + p->worldRotation_ * Vector3::Scale(p->worldScale_, localPosition_);
    worldRotation_ = p->worldRotation_ * localRotation_;
    worldScale_ = Vector3::Scale(p->worldScale_, localScale_);
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  cached_ = true;
  matrixCached_ = false;
}

void Transform::Invalidate() {
  // Cleared before the callbacks, so a watcher that reads a world value gets a recomputed one.
  cached_ = false;
  ++worldChanges_;
  matrixCached_ = false;
  for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->OnWorldTransformChanged();
  for (GameObject* child : owner_->children()) child->transform().Changed();
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
  const Transform* p = parent();
  // World rotation is parent times local, hence the inverse on the left; normalizing stops
  // rounding drift.
  SetLocalRotation(p ? (p->rotation().Inverse() * world).Normalized() : world);
}

void Transform::AddWatcher(TransformWatcher* w) {
  for (TransformWatcher* o = watchers_; o; o = o->nextWatcher_)
    if (o == w) return;
  w->nextWatcher_ = watchers_;
  watchers_ = w;
}

void Transform::RemoveWatcher(TransformWatcher* w) {
  for (TransformWatcher** link = &watchers_; *link; link = &(*link)->nextWatcher_)
    if (*link == w) {
      *link = w->nextWatcher_;
      w->nextWatcher_ = nullptr;
      return;
    }
}

void Transform::WorldMatrix(float out[16]) const {
  // Must precede the test below, because Recompute clears matrixCached_.
  Refresh();
  if (!matrixCached_) {
    float* m = matrix_;
    const Quaternion q = worldRotation_;
    const Vector3 s = worldScale_, t = worldPosition_;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Each column is a rotated axis times its scale; the formula assumes a unit quaternion.
    m[0] = (1 - 2 * (yy + zz)) * s.x;
    m[1] = (2 * (xy + wz)) * s.x;
    m[2] = (2 * (xz - wy)) * s.x;
    m[3] = 0;
    m[4] = (2 * (xy - wz)) * s.y;
    m[5] = (1 - 2 * (xx + zz)) * s.y;
    m[6] = (2 * (yz + wx)) * s.y;
    m[7] = 0;
    m[8] = (2 * (xz + wy)) * s.z;
    m[9] = (2 * (yz - wx)) * s.z;
    m[10] = (1 - 2 * (xx + yy)) * s.z;
    m[11] = 0;
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
    m[15] = 1;
    matrixCached_ = true;
  }
  std::memcpy(out, matrix_, sizeof matrix_);
}

}  // namespace platform
