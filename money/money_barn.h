// MoneyBarn: where harvest workers sell and the player picks the money up. Every sale puts one
// money block on a stack of slots and layers; while the cloud is inside the barn's trigger every
// block on the stack, and every block added while it stays, is collected: its pieces fly to the
// cloud and the last-listed piece credits the block's value.
#pragma once

#include <memory>
#include <vector>

#include "framework/utils/object_pool.h"
#include "money/money_block.h"
#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform
namespace Velbrook {
class CollisionListener;
}

class MoneyBarn : public platform::Component {
 public:
  static constexpr int kPoolSize = 20;
  static constexpr float kLayerHeight = 0.25f;

  // Editor-set: the block template (with its pieces) and the slots of one layer (at least one).
  platform::Template moneyPrefab;
  // Blocks put on the stack since the last collection, in the order they were added.
  std::vector<platform::Ref<MoneyBlock>> moneyBlocks;
  std::unique_ptr<ObjectPool<MoneyBlock>> moneyBlocksPool;
  std::vector<platform::GameObject*> spawnPositions;
  int currentSpawnPos = 0;
  int height = 0;
  int maxHeight = 10;
  Velbrook::CollisionListener* collisionListener = nullptr;
  bool playerStaying = false;
  // Invoked once per collection that takes at least one block (the tutorial listens).
  platform::Event<> onSell;

  void Start() override;

  // Handler of SpawnMoneySignal: puts a block of this value on the stack.
  void SpawnMoney(int blockCost);
  // When the game starts: the money the last run left uncollected (PlayerData.UncollectedMoney:
  // crops the workers carried, blocks at the barn) goes on the stack as one block.
  void RestoreUncollected();
  // Collects every block on the stack.
  void Sell();

  void CollisionListener_TriggerEnterEvent(platform::Transform* other);
  void CollisionListener_TriggetExitEvent(platform::Transform* other);
};
