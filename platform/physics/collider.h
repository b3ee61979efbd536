// Box colliders. A collider marked as a trigger reports enter and exit contacts with every other
// collider it overlaps; solid colliders block character movers. Colliders are axis-aligned boxes
// in world space, sized by the object's scale (rotation is ignored).
#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace platform {

class Collider;
class PhysicsWorld;

struct Bounds {
  Vector3 min, max;
  bool Overlaps(const Bounds& o) const {
    return min.x < o.max.x && max.x > o.min.x && min.y < o.max.y && max.y > o.min.y && min.z < o.max.z &&
           max.z > o.min.z;
  }
  Vector3 Center() const { return (min + max) * 0.5f; }
};

// A setting of a collider: it reads like its value, and assigning it has the next contact step
// look at the collider's box again.
template <class T>
class ColliderSetting {
 public:
  ColliderSetting(Collider* owner, T value) : owner_(owner), value_(value) {}
  ColliderSetting(const ColliderSetting&) = delete;
  ColliderSetting& operator=(const ColliderSetting&) = delete;
  ColliderSetting& operator=(const T& value);
  operator const T&() const { return value_; }
  const T& value() const { return value_; }
  friend bool operator==(const ColliderSetting& a, const T& b) { return a.value_ == b; }

 private:
  Collider* owner_;
  T value_;
};

class Collider : public Component, private TransformWatcher {
 public:
  ~Collider() override;

  ColliderSetting<Vector3> center{this, {0, 0, 0}};
  ColliderSetting<Vector3> size{this, {1, 1, 1}};
  ColliderSetting<bool> isTrigger{this, false};

  Bounds WorldBounds() const;

  void OnEnable() override;
  void OnDisable() override;

  // Creation sequence number: contacts are ordered by it, so runs repeat exactly.
  std::uint64_t sequence() const { return sequence_; }
  // Character movers get solid contacts; fixed for the life of the collider.
  bool isMover() const { return mover_; }

 protected:
  explicit Collider(bool mover = false) : mover_(mover) { isCollider_ = true; }

 private:
  friend class PhysicsWorld;
  template <class T>
  friend class ColliderSetting;
  void OnWorldTransformChanged() override;
  void SettingChanged();
  static std::uint64_t NextSequence();
  std::uint64_t sequence_ = NextSequence();
  PhysicsWorld* world_ = nullptr;  // the world it is registered with, while it is
  std::uint32_t body_ = 0;         // its entry there
  bool mover_;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
};

template <class T>
ColliderSetting<T>& ColliderSetting<T>::operator=(const T& value) {
  value_ = value;
  owner_->SettingChanged();
  return *this;
}

}  // namespace platform
