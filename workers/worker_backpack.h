// WorkerBackpack: the pile of crop blocks on a worker's back, two across, two deep, in layers 0.3
// apart. Blocks fly in by themselves and hand themselves over (AddBlock); a sale sends them to the
// sell point one by one, top block first, and destroys them there.
#pragma once

#include <vector>

#include "garden/plant_block.h"
#include "platform/routines/routine.h"
#include "platform/scene/component.h"

namespace platform {
class GameObject;
}

class WorkerBackpack : public platform::Component, public PlantBlockHolder {
 public:
  // Number of block slots; the slot array is created with this length.
  int maxBlocks = 100;
  // Blocks now in the pile; also the slot of the next block.
  int blocksInside = 0;
  // Blocks on their way here: raised by one for every block the worker collects, lowered by one
  // by every block that lands. The worker turns at every step while some fly to it.
  int pickedBlocks = 0;
  // Layer of the next block (layers of four).
  int heightCount = 0;
  // The block objects by slot, bottom first; empty slots are null. Made when the component starts.
  std::vector<platform::GameObject*> plantBlocks;
  // True while a sale runs.
  bool selling = false;
  // Sideways place of the last block; flips between 0.2 and -0.2 with every block.
  float xOffset = 0.2f;

  // xOffset = 0.2; maxBlocks empty slots.
  void Start() override;

  // Places a block that has just landed (already a child of this object) into the next slot.
  void AddBlock(platform::GameObject* grassBlock);
  // A flying block landed here: one fewer on its way, and the block is placed (AddBlock).
  platform::Transform& HolderTransform() override { return transform(); }
  void BlockLanded(platform::GameObject* block) override {
    pickedBlocks -= 1;
    AddBlock(block);
  }
  // Starts a sale towards `hangar` unless one is running.
  void SellBlocks(platform::GameObject* hangar);

 private:
  void MoveBlockInsideBackpack(platform::GameObject* grassBlock);
  void CalculatePositionOffset(float& zOffset, float& yOffset);
  platform::Routine SellWithDelay(platform::GameObject* hangar);
  void MoveBlockTo(platform::GameObject* gameObject, int i, float time);
  platform::Routine DestroyAfter(platform::GameObject* block, float seconds);
};
