// Transform: the local position, rotation and scale of a scene object relative to its parent, and
// the world values derived from the parent chain.
//
// World values are cached: they are worked out on first use after a change, from the parent's
// (cached) values, and stay until the transform or one of its parents changes. A change marks the
// transform and every transform below it stale, and tells their watchers (the physics step keeps
// its boxes up to date this way). Setting a value to what it already is changes nothing.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/core/math.h"

namespace platform {

class GameObject;
class Transform;

// Told when the world placement of a transform changes: its own values or those of a parent.
class TransformWatcher {
 public:
  virtual void OnWorldTransformChanged() = 0;

 protected:
  TransformWatcher() = default;
  ~TransformWatcher() = default;

 private:
  friend class Transform;
  TransformWatcher* nextWatcher_ = nullptr;
};

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;

  // Local values.
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { Assign(localPosition_, p); }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { Assign(localRotation_, q); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { Assign(localScale_, s); }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  // World values.
  Vector3 position() const {
    Refresh();
    return worldPosition_;
  }
  void SetPosition(Vector3 world);
  Quaternion rotation() const {
    Refresh();
    return worldRotation_;
  }
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const {
    Refresh();
    return worldScale_;
  }
  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  void SetForward(Vector3 dir) { SetRotation(Quaternion::LookRotation(dir)); }

  // Point conversions between this transform's local space and world space.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // Column-major 4x4 world matrix (for rendering).
  void WorldMatrix(float out[16]) const;

  // The parent changed (the scene calls this when it re-parents the object).
  void ParentChanged() { Changed(); }

  // Counts the times the world placement went stale (it or a parent changed after it was worked
  // out): read it right after a world value, and while it reads the same the placement is the one
  // read then.
  std::uint32_t worldChanges() const { return worldChanges_; }

  // Watchers of this transform's world placement; a watcher is added once and removed before it
  // goes away.
  void AddWatcher(TransformWatcher* w);
  void RemoveWatcher(TransformWatcher* w);

 private:
  template <class T>
  void Assign(T& field, const T& value) {
    // Bit for bit: a value that only compares equal (0 and -0) may still give other results.
    if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
    field = value;
    Changed();
  }
  void Changed() {
    if (cached_) Invalidate();
  }
  void Refresh() const {
    if (!cached_) Recompute();
  }
  // Marks this transform and the ones below it stale and tells their watchers. A stale transform
  // has only stale transforms below it (working out world values refreshes the parents first), so
  // the walk stops at the first stale one.
  void Invalidate();
  void Recompute() const;

  GameObject* owner_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  TransformWatcher* watchers_ = nullptr;
  std::uint32_t worldChanges_ = 0;
  mutable Vector3 worldPosition_{};
  mutable Quaternion worldRotation_{};
  mutable Vector3 worldScale_{1, 1, 1};
  mutable float matrix_[16] = {};
  mutable bool cached_ = false;
  mutable bool matrixCached_ = false;
};

}  // namespace platform
