// The money barn's stack: blocks from the pool, slots and layers, and what a collection resets.
#include <gtest/gtest.h>

#include <memory>

#include "game/economy_fixture.h"

using economy_testing::EconomyOptions;
using economy_testing::EconomyScene;
using economy_testing::Near;

namespace {

void Spawn(int value) { platform::Signals::Get<SpawnMoneySignal>().Dispatch(value); }

struct BarnStackTest : ::testing::Test {
  std::unique_ptr<EconomyScene> scene;
  int sells = 0;
  // sells carries over between calls. The handler sits on the barn's own event, so it goes with
  // the scene and needs no teardown.
  void Start(EconomyOptions o = {}) {
    scene.reset();  // one engine at a time
    scene = std::make_unique<EconomyScene>(std::move(o));
    scene->Start();
    scene->barn->onSell.Subscribe([this] { ++sells; });
  }
  MoneyBarn& Barn() const { return *scene->barn; }
  // Where a block on slot `slot` of layer `layer` stands.
  platform::Vector3 Place(int slot, int layer) const {
    // Layers are 0.25 apart. Slot 1 stands at (-20, 0.5, 1.5), so its place on layer 2 is (-20, 1,
    // 1.5).
    return scene->slots[static_cast<std::size_t>(slot)]->transform().position() +
           platform::Vector3(0, 0.25f * static_cast<float>(layer), 0);
  }
};

TEST_F(BarnStackTest, TheBarnMakesTwentyHiddenBlocksAndMarksTheLastPieceOfEach) {
  Start({.pieces = {{0, 0, 0}, {0.3f, 0, 0}, {0, 0.3f, 0}, {0.3f, 0.3f, 0}}});
  auto& pool = Barn().moneyBlocksPool->pooledObjects;
  ASSERT_EQ(pool.size(), 20u);
  for (MoneyBlock* b : pool) {
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(b->gameObject()->parent()->parent(), Barn().gameObject()) << "under the pool's container";
    ASSERT_EQ(b->moneyElements.size(), 4u);
    // Exactly one piece may carry the mark, because the marked piece brings the block's credit:
    // none would pay nothing, two would pay twice.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(b->moneyElements[i]->last, i == 3) << "piece " << i;
  }
  EXPECT_TRUE(Barn().moneyBlocks.empty());
  EXPECT_GE(Barn().moneyBlocks.capacity(), 20u);
}

TEST_F(BarnStackTest, ABlockTakesItsSlotsPlaceAndRotationAndCarriesItsValueInEveryPiece) {
  Start();
  Spawn(35);
  ASSERT_EQ(Barn().moneyBlocks.size(), 1u);
  MoneyBlock* block = Barn().moneyBlocks[0].Get();
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->gameObject()->activeInHierarchy());
  EXPECT_TRUE(Near(block->transform().position(), Place(0, 0)));
  const platform::Quaternion slotTurn = scene->slots[0]->transform().rotation();
  EXPECT_LT(platform::Quaternion::Angle(block->transform().rotation(), slotTurn), 0.01f);
  for (MoneyBlockElement* e : block->moneyElements) {
    EXPECT_EQ(e->cost, 35);
    EXPECT_TRUE(Near(e->transform().localPosition(), e->startPos)) << "pieces stand at their places";
  }
  // currentSpawnPos is the slot the next sale takes, and height is the layer it goes on.
  EXPECT_EQ(Barn().currentSpawnPos, 1);
  EXPECT_EQ(Barn().height, 0);
}

TEST_F(BarnStackTest, SlotsTimesElevenBlocksFillLayersZeroToTenThenTheTopLayerTakesTheValue) {
  for (int slots : {1, 3}) {
    SCOPED_TRACE(testing::Message() << slots << " slots");
    Start({.slots = slots});
    const int n = slots * 11;
    // The two extra sales go past the full stack, so with one slot they meet the same block and
    // with three they meet two different ones.
    for (int i = 0; i < n + 2; ++i) Spawn(10);
    for (int i = 0; i < n; ++i) {
      MoneyBlock* b = Barn().moneyBlocks[static_cast<std::size_t>(i)].Get();
      // Slots fill before layers do: with three slots, block 7 stands on slot 1 of layer 2.
      EXPECT_TRUE(Near(b->transform().position(), Place(i % slots, i / slots))) << "block " << i;
    }
    // Past the top a sale would lie on the block already in its slot of layer 10: that block
    // takes its value instead, and the stack stays at its size.
    ASSERT_EQ(Barn().moneyBlocks.size(), static_cast<std::size_t>(n));
    // The first block of layer 10: index 10 of 11 with one slot, 30 of 33 with three.
    const std::size_t top = static_cast<std::size_t>(n - slots);
    // One slot gives 10 + 10 + 10 = 30. With three, slots 0 and 1 each gain one extra sale and
    // slot 2 gains none.
    EXPECT_EQ(Barn().moneyBlocks[top]->cost(), slots == 1 ? 30 : 20);
    if (slots == 3) {
      EXPECT_EQ(Barn().moneyBlocks[top + 1]->cost(), 20);
      EXPECT_EQ(Barn().moneyBlocks[top + 2]->cost(), 10);
    }
    // The slot keeps cycling on the full stack while height stays at 10, which spreads later sales
    // over the whole top layer.
    EXPECT_EQ(Barn().currentSpawnPos, 2 % slots);
    EXPECT_EQ(Barn().height, 10);
    EXPECT_EQ(sells, 0) << "nobody collected";
    EXPECT_EQ(scene->Player().UncollectedMoney, (n + 2) * 10) << "every sale is counted as waiting";
  }
}

TEST_F(BarnStackTest, AFarmLeftAloneKeepsAStackOfFixedSizeAndTheCollectionPaysEverySale) {
  Start({.slots = 3});
  const int before = scene->Player().Money;
  // The first 33 sales get a block each, and the other 4967 add their 7 to the three top blocks in
  // turn.
  for (int i = 0; i < 5000; ++i) Spawn(7);  // hours of sales with nobody at the barn
  EXPECT_EQ(Barn().moneyBlocks.size(), 33u);
  // The twenty blocks made at the start plus thirteen copies.
  EXPECT_EQ(Barn().moneyBlocksPool->pooledObjects.size(), 33u) << "no new block per sale";
  scene->CloudAt(EconomyScene::kBarn);
  scene->Seconds(4);
  EXPECT_EQ(scene->Player().Money, before + 5000 * 7);
  EXPECT_EQ(scene->ShownBlocks(), 0) << "every block is back in the pool";
}

TEST_F(BarnStackTest, MoreBlocksThanThePoolHoldsMakeNewCopies) {
  Start();
  // With three slots the stack has room for 33 blocks, so none of these sales is merged and each
  // needs a block of its own.
  for (int i = 0; i < 23; ++i) Spawn(1);
  EXPECT_EQ(Barn().moneyBlocksPool->pooledObjects.size(), 23u);
  EXPECT_EQ(scene->ShownBlocks(), 23);
}

TEST_F(BarnStackTest, TheCloudEnteringAnEmptyBarnCollectsNothing) {
  Start();
  scene->CloudAt(EconomyScene::kBarn);
  EXPECT_TRUE(Barn().playerStaying);
  EXPECT_EQ(sells, 0);
  EXPECT_EQ(scene->ticks, 0) << "no haptic ticks";
  scene->CloudAt(EconomyScene::kNowhere);
  EXPECT_FALSE(Barn().playerStaying);
}

TEST_F(BarnStackTest, ACollectionTakesEveryBlockOnceAndResetsTheStack) {
  Start();
  // Five sales on three slots leave currentSpawnPos at 2 and height at 1, so the zeros checked
  // below can only come from the reset.
  for (int i = 0; i < 5; ++i) Spawn(10);
  scene->CloudAt(EconomyScene::kBarn);
  EXPECT_EQ(sells, 1) << "one onSell for the whole collection";
  EXPECT_EQ(scene->ticks, 1) << "one haptic series";
  EXPECT_TRUE(Barn().moneyBlocks.empty());
  EXPECT_EQ(Barn().currentSpawnPos, 0);
  EXPECT_EQ(Barn().height, 0);
  // Staying inside and entering again (without leaving) collects nothing more.
  Barn().Sell();
  // With the list already empty, Sell raises neither onSell nor a haptic tick.
  EXPECT_EQ(sells, 1);
  EXPECT_EQ(scene->ticks, 1);
}

TEST_F(BarnStackTest, ASaleWhileTheCloudStaysIsCollectedAtOnceFromSlotZeroOfLayerZero) {
  Start();
  scene->CloudAt(EconomyScene::kBarn);
  for (int i = 1; i <= 3; ++i) {
    // The block is placed, collected and taken off the list before Dispatch returns, so the next
    // sale starts from an empty stack.
    Spawn(20);
    EXPECT_EQ(sells, i) << "onSell again for the single block";
    EXPECT_EQ(scene->ticks, i);
    EXPECT_TRUE(Barn().moneyBlocks.empty());
    EXPECT_EQ(Barn().currentSpawnPos, 0);
  }
  // Each of those blocks stood on slot 0 of layer 0 when it set off.
  int atSlotZero = 0;
  // Collected blocks have left moneyBlocks, so they are looked up in the pool. No frame has run
  // since the sales, so all three are still shown; a flight moves the pieces, not the block.
  for (MoneyBlock* b : Barn().moneyBlocksPool->pooledObjects)
    if (b->gameObject()->activeInHierarchy()) atSlotZero += Near(b->transform().position(), Place(0, 0)) ? 1 : 0;
  EXPECT_EQ(atSlotZero, 3);
}

TEST_F(BarnStackTest, OnlyTheCloudCountsAsThePlayer) {
  Start();
  Spawn(10);
  // A worker-like body walks in: no collection, no staying.
  auto* walker = scene->sc.CreateObject("Walker", scene->base.s.root);
  walker->AddComponent<platform::BoxCollider>();
  walker->transform().SetPosition(EconomyScene::kBarn);
  // Contacts are reported by the physics step, so without running frames the checks below would
  // pass before the barn had met the walker.
  scene->Frames(2);
  EXPECT_FALSE(Barn().playerStaying);
  EXPECT_EQ(sells, 0);
  EXPECT_EQ(Barn().moneyBlocks.size(), 1u);
  // Walking out is tried as well, because leaving the trigger must not collect or change the stack
  // either.
  walker->transform().SetPosition({-50, 0, -50});
  scene->Frames(2);
  EXPECT_EQ(Barn().moneyBlocks.size(), 1u);
}

TEST_F(BarnStackTest, ABlockWhoseObjectIsGoneIsSkipped) {
  Start();
  Spawn(10);
  Spawn(10);
  platform::GameObject* first = Barn().moneyBlocks[0]->gameObject();
  // The object goes at once, before the cloud arrives, so the collection meets a stack entry with
  // nothing behind it.
  scene->sc.DestroyImmediate(first);
  const int before = scene->Player().Money;
  scene->CloudAt(EconomyScene::kBarn);
  // The missing block does not stop the collection: the second block is still reached, and onSell
  // comes once for both entries.
  EXPECT_EQ(sells, 1);
  scene->Seconds(4);
  EXPECT_EQ(scene->Player().Money, before + 10) << "only the block that is still there pays";
}

}  // namespace
