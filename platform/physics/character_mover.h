// CharacterMover: moves a body by a vector, sliding along solid colliders on the way. The mover is
// itself a (solid) box collider, so triggers see it enter and leave.
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class CharacterMover : public Collider {
 public:
  CharacterMover() : Collider(true) {}
  // Moves by `delta`, one axis at a time, stopping at solid colliders. Returns the move made.
  Vector3 Move(Vector3 delta);
  float skinWidth = 0.001f;
};

}  // namespace platform
