#include "workers/worker_backpack.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tweens/tweens.h"

void WorkerBackpack::Start() {
  xOffset = 0.2f;
  plantBlocks.assign(static_cast<std::size_t>(maxBlocks > 0 ? maxBlocks : 0), nullptr);
  // The blocks become children of the backpack: a fuller load than ever before (a bigger
  // capacity level) then takes no allocation in the frame the block lands.
  gameObject()->ReserveChildren(plantBlocks.size());
}

void WorkerBackpack::AddBlock(platform::GameObject* grassBlock) {
  MoveBlockInsideBackpack(grassBlock);
  // A block beyond the last slot is kept too: the slot array grows (only ever in that case).
  const auto slot = static_cast<std::size_t>(blocksInside);
  if (slot >= plantBlocks.size()) plantBlocks.resize(slot < 8 ? 8 : slot * 2, nullptr);
  plantBlocks[slot] = grassBlock;
  blocksInside += 1;
}

void WorkerBackpack::SellBlocks(platform::GameObject* hangar) {
  if (!selling) StartCoroutine(SellWithDelay(hangar));
}

void WorkerBackpack::MoveBlockInsideBackpack(platform::GameObject* grassBlock) {
  float zOffset = 0, yOffset = 0;
  CalculatePositionOffset(zOffset, yOffset);
  platform::Transform& t = grassBlock->transform();
  platform::Tweens::LocalMoveY(t, yOffset, 0.4f).Cosmetic();
  platform::Tweens::LocalMoveZ(t, zOffset, 0.4f).Cosmetic();
  platform::Tweens::LocalMoveX(t, xOffset, 0.4f).Cosmetic();
}

void WorkerBackpack::CalculatePositionOffset(float& zOffset, float& yOffset) {
  const int n = blocksInside;
  zOffset = 0;
  yOffset = static_cast<float>(heightCount) * 0.3f;
  xOffset = xOffset == 0.2f ? -0.2f : 0.2f;
  if (n != 0 && n % 4 == 0) {
    heightCount += 1;
    yOffset = static_cast<float>(heightCount) * 0.3f;
  }
  if (n - 4 * heightCount >= 2) zOffset = -0.4f;
}

platform::Routine WorkerBackpack::SellWithDelay(platform::GameObject* hangar) {
  selling = true;
  const int sold = blocksInside;
  int i = sold;
  for (;;) {
    i -= 1;
    if (i < 0) break;
    MoveBlockTo(hangar, i, 0.1f);
    if (platform::GameObject* block = plantBlocks[static_cast<std::size_t>(i)])
      StartCoroutine(DestroyAfter(block, 0.15f));
    plantBlocks[static_cast<std::size_t>(i)] = nullptr;
    co_await platform::WaitSeconds{0.05f};
  }
  // Blocks that landed while the sale ran sit above the sold ones; they are piled afresh from
  // slot 0 so that none is lost when the counters start over.
  const int arrived = blocksInside - sold;
  blocksInside = 0;
  heightCount = 0;
  selling = false;
  for (int k = 0; k < arrived; ++k) {
    const auto from = static_cast<std::size_t>(sold + k);
    platform::GameObject* block = plantBlocks[from];
    plantBlocks[from] = nullptr;
    if (!block) continue;
    platform::Tweens::Kill(*block);
    AddBlock(block);
  }
}

void WorkerBackpack::MoveBlockTo(platform::GameObject* gameObject, int i, float time) {
  platform::GameObject* block = plantBlocks[static_cast<std::size_t>(i)];
  if (!block) return;
  // A block still sliding into its place stops there: it leaves for the sell point now.
  platform::Tweens::Kill(*block);
  block->SetParent(nullptr, true);
  if (!gameObject) return;
  platform::Transform& t = block->transform();
  platform::Tweens::Move(t, gameObject->transform().position(), time).Cosmetic();
  platform::Tweens::Rotate(t, gameObject->transform().eulerAngles(), time).Cosmetic();
}

platform::Routine WorkerBackpack::DestroyAfter(platform::GameObject* block, float seconds) {
  platform::Ref<platform::GameObject> ref(block);
  co_await platform::WaitSeconds{seconds};
  if (platform::GameObject* go = ref.Get()) go->scene().Destroy(go);
}
