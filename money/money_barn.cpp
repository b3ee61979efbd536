#include "money/money_barn.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/player_data.h"
#include "framework/signals/signals.h"
#include "framework/utils/collision_listener.h"
#include "platform/core/whole_numbers.h"
#include "platform/scene/game_object.h"
#include "player/player_component.h"

void MoneyBarn::Start() {
  moneyBlocks.clear();
  moneyBlocks.reserve(kPoolSize);
  // The relay of the object's own collider; an editor-set one serves when the object has none.
  if (auto* own = gameObject()->GetComponent<Velbrook::CollisionListener>()) collisionListener = own;
  if (collisionListener) {
    collisionListener->TriggerEnterEvent.Subscribe(
        [this](platform::Transform* t) { CollisionListener_TriggerEnterEvent(t); }, this);
    collisionListener->TriggetExitEvent.Subscribe(
        [this](platform::Transform* t) { CollisionListener_TriggetExitEvent(t); }, this);
  }
  moneyBlocksPool = std::make_unique<ObjectPool<MoneyBlock>>(scene(), moneyPrefab, kPoolSize, gameObject());
  platform::Signals::Get<SpawnMoneySignal>().Subscribe([this](int cost) { SpawnMoney(cost); }, this);
  // The player record is there once the game has started.
  if (Velbrook::Bootstrap* boot = Velbrook::Bootstrap::Instance) {
    if (boot->PlayerData())
      RestoreUncollected();
    else
      boot->GameStartEvent.Subscribe([this] { RestoreUncollected(); }, this);
  }
}

void MoneyBarn::RestoreUncollected() {
  Velbrook::PlayerData* player = Velbrook::Bootstrap::CurrentPlayerData();
  if (!player) return;
  if (player->UncollectedMoney < 0) player->UncollectedMoney = 0;  // a count, never below nothing
  if (player->UncollectedMoney == 0 || !moneyBlocksPool || spawnPositions.empty()) return;
  const int value = player->UncollectedMoney;
  player->UncollectedMoney = 0;  // SpawnMoney counts it in again
  SpawnMoney(value);
}

void MoneyBarn::SpawnMoney(int blockCost) {
  // Once the top layer is full, a further block would lie exactly on the one already in its slot:
  // that block takes the value instead, so a farm left alone for hours keeps a stack of a fixed
  // number of blocks rather than one more object per sale.
  const std::size_t slots = spawnPositions.size();
  const std::size_t below = slots * static_cast<std::size_t>(maxHeight);
  MoneyBlock* under = nullptr;
  if (slots > 0 && !playerStaying && height >= maxHeight && moneyBlocks.size() >= below + slots)
    under = moneyBlocks[below + static_cast<std::size_t>(currentSpawnPos)].Get();
  MoneyBlock* block = under;
  if (under) {
    under->SetCost(platform::AddSaturated(under->cost(), blockCost));
  } else {
    block = moneyBlocksPool->GetPooledObject();
    platform::Transform& slot = spawnPositions[static_cast<std::size_t>(currentSpawnPos)]->transform();
    block->transform().SetRotation(slot.rotation());
    block->transform().SetPosition(slot.position() +
                                   platform::Vector3(0, static_cast<float>(height) * kLayerHeight, 0));
    block->ResetPositions();
    block->SetCost(blockCost);
  }
  if (Velbrook::PlayerData* player = Velbrook::Bootstrap::CurrentPlayerData())
    player->UncollectedMoney = platform::AddSaturated(player->UncollectedMoney, blockCost);

  currentSpawnPos += 1;
  if (currentSpawnPos >= static_cast<int>(slots)) {
    currentSpawnPos = 0;
    if (height < maxHeight) height += 1;
  }

  if (under) return;
  moneyBlocks.push_back(block);
  if (playerStaying) Sell();
}

void MoneyBarn::Sell() {
  bool collected = false;
  // By index: a listener of onSell may put another block on the stack.
  for (std::size_t i = 0; i < moneyBlocks.size(); ++i) {
    MoneyBlock* block = moneyBlocks[i].Get();
    if (!block) continue;
    if (!collected) {
      collected = true;
      onSell.Invoke();
      platform::Signals::Get<TickVibrationSignal>().Dispatch();
    }
    block->Sell();
  }
  currentSpawnPos = 0;
  height = 0;
  moneyBlocks.clear();
}

void MoneyBarn::CollisionListener_TriggerEnterEvent(platform::Transform* other) {
  if (!PlayerComponent::IsCloud(other)) return;
  playerStaying = true;
  Sell();
}

void MoneyBarn::CollisionListener_TriggetExitEvent(platform::Transform* other) {
  if (PlayerComponent::IsCloud(other)) playerStaying = false;
}
