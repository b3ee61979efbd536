// Box colliders. A collider marked as a trigger reports enter and exit contacts with every other
// collider it overlaps; solid colliders block character movers. Colliders are axis-aligned boxes
// in world space, sized by the object's scale (rotation is ignored).
#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

struct Bounds {
  Vector3 min, max;
  bool Overlaps(const Bounds& o) const {
    return min.x < o.max.x && max.x > o.min.x && min.y < o.max.y && max.y > o.min.y && min.z < o.max.z &&
           max.z > o.min.z;
  }
  Vector3 Center() const { return (min + max) * 0.5f; }
};

class Collider : public Component {
 public:
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
  bool isTrigger = false;

  Bounds WorldBounds() const;

  void OnEnable() override;
  void OnDisable() override;

  // Creation sequence number: contacts are ordered by it, so runs repeat exactly.
  std::uint64_t sequence() const { return sequence_; }

 private:
  static std::uint64_t NextSequence();
  std::uint64_t sequence_ = NextSequence();
};

class BoxCollider : public Collider {};

}  // namespace platform
