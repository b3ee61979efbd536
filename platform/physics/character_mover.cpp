#include "platform/physics/character_mover.h"

#include <algorithm>

#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace platform {

namespace {
float Lo(const Bounds& b, int axis) { return axis == 0 ? b.min.x : (axis == 1 ? b.min.y : b.min.z); }
float Hi(const Bounds& b, int axis) { return axis == 0 ? b.max.x : (axis == 1 ? b.max.y : b.max.z); }
bool OverlapOnOtherAxes(const Bounds& a, const Bounds& b, int axis) {
  for (int k = 0; k < 3; ++k) {
    if (k == axis) continue;
    if (!(Lo(a, k) < Hi(b, k) && Hi(a, k) > Lo(b, k))) return false;
  }
  return true;
}
}  // namespace

Vector3 CharacterMover::Move(Vector3 delta) {
  Transform& t = transform();
  Vector3 start = t.position();
  if (!isActiveAndEnabled()) {
    t.SetPosition(start + delta);
    return delta;
  }
  auto& world = PhysicsWorld::Current();
  // One axis at a time, swept: the body stops at the first solid face ahead of it and slides
  // along walls instead of sticking to them. Bodies it already overlaps do not hold it back.
  for (int axis = 0; axis < 3; ++axis) {
    float d = axis == 0 ? delta.x : (axis == 1 ? delta.y : delta.z);
    if (d == 0.0f) continue;
    Bounds me = WorldBounds();
    float allowed = d;
    // Only boxes between here and the end of the move can hold the body back.
    Bounds reach = me;
    const float margin = skinWidth + 0.01f;
    reach.min.x -= margin;
    reach.min.z -= margin;
    reach.max.x += margin;
    reach.max.z += margin;
    if (axis == 0) (d > 0 ? reach.max.x : reach.min.x) += d;
    if (axis == 2) (d > 0 ? reach.max.z : reach.min.z) += d;
    world.ForEachNear(reach, [&](Collider* c, const Bounds& o) {
      if (c == this || c->isTrigger || c->gameObject() == gameObject()) return;
      if (!OverlapOnOtherAxes(me, o, axis)) return;
      if (d > 0 && Lo(o, axis) >= Hi(me, axis) - skinWidth)
        allowed = std::min(allowed, std::max(0.0f, Lo(o, axis) - Hi(me, axis) - skinWidth));
      if (d < 0 && Hi(o, axis) <= Lo(me, axis) + skinWidth)
        allowed = std::max(allowed, std::min(0.0f, Hi(o, axis) - Lo(me, axis) + skinWidth));
    });
    Vector3 step{axis == 0 ? allowed : 0.0f, axis == 1 ? allowed : 0.0f, axis == 2 ? allowed : 0.0f};
    t.SetPosition(t.position() + step);
  }
  return t.position() - start;
}

}  // namespace platform
