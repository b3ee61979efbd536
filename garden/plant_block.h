// PlantBlock: one crop block. It flies from the bed to its worker's backpack (at most 10 units and
// 360 degrees per second) and, once both position and rotation match, becomes a child of the
// backpack and hands itself over; from then on the backpack places it.
#pragma once

#include "platform/scene/component.h"

class WorkerBackpack;

class PlantBlock : public platform::Component {
 public:
  // The backpack the block flies to; set by the worker when the block is handed over.
  WorkerBackpack* backpack = nullptr;
  // The block is flying.
  bool moving = true;

  void Update() override;
  // One step of the flight.
  void MoveToBackpack();
};
