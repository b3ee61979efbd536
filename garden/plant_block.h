// PlantBlock: one crop block. It flies from the bed to its worker's backpack (at most 10 units and
// 360 degrees per second) and, once both position and rotation match, becomes a child of the
// backpack and hands itself over; from then on the backpack places it.
#pragma once

#include "platform/scene/component.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

// Where a crop block flies to: a harvest worker's backpack (in a folder above the garden).
class PlantBlockHolder {
 public:
  // The place the block flies to, and whose object it becomes a child of.
  virtual platform::Transform& HolderTransform() = 0;
  // The block has landed there (and is its child now): the holder places it.
  virtual void BlockLanded(platform::GameObject* block) = 0;

 protected:
  ~PlantBlockHolder() = default;
};

class PlantBlock : public platform::Component {
 public:
  // The backpack the block flies to; set by the worker when the block is handed over.
  PlantBlockHolder* backpack = nullptr;
  // The block is flying.
  bool moving = true;

  void Update() override;
  // One step of the flight.
  void MoveToBackpack();
};
