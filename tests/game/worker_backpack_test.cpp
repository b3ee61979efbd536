// The worker backpack: the pile layout, selling block by block, and keeping every block.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/harvest_fixture.h"

using harvest_test::HarvestFarm;
using harvest_test::kFrame;
using platform::GameObject;
using platform::Vector3;

namespace {

// A backpack on its own object, and blocks handed to it the way a landing block does.
struct Pack {
  // The farm is held by reference and has to outlive the pack. The pack and hangar objects are
  // created in its scene.
  HarvestFarm& farm;
  WorkerBackpack* pack;
  GameObject* hangar;
  explicit Pack(HarvestFarm& f, int maxBlocks = 100) : farm(f) {
    GameObject* go = farm.scene().CreateObject("Pack");
    go->transform().SetPosition({40, 1, 0});
    pack = &go->AddComponent<WorkerBackpack>();
    // The slot count is set before the first frame runs, so the backpack does not go through a
    // frame with another size.
    pack->maxBlocks = maxBlocks;
    hangar = farm.scene().CreateObject("Hangar");
    hangar->transform().SetPosition({44, 0, 3});
    // The hangar is turned by 90 degrees so that a block which arrives without taking over its
    // rotation can be told from one that does.
    hangar->transform().SetRotation(platform::Quaternion::Euler(0, 90, 0));
    farm.Frames(1);
  }
  GameObject* Land() {
    GameObject* b = farm.scene().CreateObject("Block");
    b->transform().SetPosition(pack->transform().position());
    // The block is made a child of the pack before it is handed over, because the pile's places
    // are positions local to the pack.
    b->SetParent(pack->gameObject(), true);
    pack->AddBlock(b);
    return b;
  }
  std::vector<GameObject*> Land(int n) {
    std::vector<GameObject*> out;
    for (int i = 0; i < n; ++i) out.push_back(Land());
    return out;
  }
};

void ExpectAt(GameObject* b, Vector3 p, const char* what) {
  const Vector3 l = b->transform().localPosition();
  EXPECT_NEAR(l.x, p.x, 1e-5f) << what;
  EXPECT_NEAR(l.y, p.y, 1e-5f) << what;
  EXPECT_NEAR(l.z, p.z, 1e-5f) << what;
}

TEST(WorkerBackpackTest, EightBlocksEndAtThePlacesOfTheTable) {
  HarvestFarm farm({.fields = {{.beds = 1}}});
  Pack p(farm);
  // Slot i alternates sideways with i, moves back by 0.4 for every second pair and rises by 0.3
  // after every four. Slot 6 is the left of the back pair in the second layer: -0.2, 0.3, -0.4.
  const Vector3 table[8] = {{-0.2f, 0, 0},    {0.2f, 0, 0},    {-0.2f, 0, -0.4f},    {0.2f, 0, -0.4f},
                            {-0.2f, 0.3f, 0}, {0.2f, 0.3f, 0}, {-0.2f, 0.3f, -0.4f}, {0.2f, 0.3f, -0.4f}};
  std::vector<GameObject*> blocks = p.Land(8);
  farm.Seconds(0.2f);
  EXPECT_NE(blocks[7]->transform().localPosition(), table[7]) << "blocks slide in over 0.4 s";
  farm.Seconds(0.3f);
  for (int i = 0; i < 8; ++i) {
    ExpectAt(blocks[static_cast<std::size_t>(i)], table[i], std::to_string(i).c_str());
    EXPECT_EQ(p.pack->plantBlocks[static_cast<std::size_t>(i)], blocks[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(p.pack->blocksInside, 8);
  // Eight blocks fill layers 0 and 1, and the count stands at the upper of these, not at the next
  // empty one.
  EXPECT_EQ(p.pack->heightCount, 1);
  EXPECT_EQ(p.pack->plantBlocks.size(), 100u);
}

TEST(WorkerBackpackTest, SellingTwelveBlocksSendsTheTopFirstOneEveryFiftiethOfASecond) {
  HarvestFarm farm({.fields = {{.beds = 1}}});
  Pack p(farm);
  std::vector<GameObject*> blocks = p.Land(12);
  farm.Seconds(0.5f);
  // Sold blocks are destroyed during the test, so a plain pointer cannot show whether its block
  // still exists. The Ref turns false then, and `look` tests it before it touches the block.
  std::vector<platform::Ref<GameObject>> refs(blocks.begin(), blocks.end());

  const double start = platform::Time::time();
  p.pack->SellBlocks(p.hangar);
  EXPECT_TRUE(p.pack->selling);
  std::vector<double> left(12, -1), gone(12, -1);
  std::vector<bool> atHangar(12, false);
  auto look = [&] {
    const double now = platform::Time::time() + kFrame;  // the end of the frame just run
    for (std::size_t i = 0; i < 12; ++i) {
      if (!refs[i]) {
        if (gone[i] < 0) gone[i] = now;
        continue;
      }
      // A block without a parent has left the pile. It left at the start of the frame just run, so
      // one frame is taken off again. In the first call, made before any frame, this gives exactly
      // `start`.
      if (left[i] < 0 && blocks[i]->parent() == nullptr) left[i] = now - kFrame;
      if (Vector3::Distance(blocks[i]->transform().position(), p.hangar->transform().position()) < 1e-4f &&
          platform::Quaternion::Angle(blocks[i]->transform().rotation(), p.hangar->transform().rotation()) < 0.1f)
        atHangar[i] = true;
    }
  };
  look();  // the first block leaves at once
  int frames = 0;
  for (int f = 1; f <= 60; ++f) {
    farm.Frames(1);
    look();
    // This keeps the last frame after which the sale was still running. The sale ends in the frame
    // after it, hence the 1 added below.
    if (p.pack->selling) frames = f;
  }
  frames += 1;  // the frame in which the sale ended

  // Slot 11 first, slot 0 last, 0.05 s apart (to the frame).
  for (std::size_t i = 0; i < 12; ++i) {
    ASSERT_GE(left[i], 0) << i;
    // Slot 11 leaves at 0 seconds, slot 10 at 0.05 and slot 0 at 11 x 0.05 = 0.55.
    EXPECT_NEAR(left[i] - start, (11 - static_cast<double>(i)) * 0.05, 1.5 * kFrame) << i;
    if (i > 0) {
      EXPECT_GT(left[i - 1], left[i]);
    }
    EXPECT_TRUE(atHangar[i]) << "block " << i << " reached the sell point";
    // A flight lasts 0.15 seconds, three sending intervals, so several blocks are in the air at
    // once. Slot 0 leaves at 0.55 and is gone at about 0.7, after the sale itself has ended at
    // 0.6.
    EXPECT_NEAR(gone[i] - left[i], 0.15, 1.5 * kFrame) << i;
  }
  const double end = start + frames * static_cast<double>(kFrame);
  EXPECT_NEAR(end - start, 12 * 0.05, 1.5 * kFrame);
  for (GameObject* slot : p.pack->plantBlocks) EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(p.pack->blocksInside, 0);
  EXPECT_EQ(p.pack->heightCount, 0);
  EXPECT_FALSE(p.pack->selling);
}

TEST(WorkerBackpackTest, SellingAgainDuringASaleChangesNothing) {
  HarvestFarm farm({.fields = {{.beds = 1}}});
  Pack p(farm);
  p.Land(8);
  farm.Seconds(0.5f);
  p.pack->SellBlocks(p.hangar);
  farm.Frames(7);
  p.pack->SellBlocks(p.hangar);  // ignored: the running sale keeps its count
  const int frames = 7 + farm.FramesUntil([&] { return !p.pack->selling; });
  // The whole sale still takes 8 x 0.05 = 0.4 seconds from the first call. A restart by the second
  // call would add about seven frames, well outside the tolerance.
  EXPECT_NEAR(frames * kFrame, 8 * 0.05f, 1.5f * kFrame);
  EXPECT_EQ(p.pack->blocksInside, 0);
}

TEST(WorkerBackpackTest, AfterASaleTheNextBlockGoesToSlotZeroAndTheSidewaysPlaceAlternatesOn) {
  HarvestFarm farm({.fields = {{.beds = 1}}});
  Pack p(farm);
  p.Land(3);  // x: -0.2, 0.2, -0.2
  farm.Seconds(0.5f);
  p.pack->SellBlocks(p.hangar);
  farm.Seconds(0.5f);
  ASSERT_FALSE(p.pack->selling);
  GameObject* next = p.Land();
  farm.Seconds(0.5f);
  EXPECT_EQ(p.pack->plantBlocks[0], next);
  // Slot 0 of a new pile would lie at x -0.2. After three blocks the next side is the right one,
  // and a sale resets the slot and the layer but not the side.
  ExpectAt(next, {0.2f, 0, 0}, "continues the alternation");
}

TEST(WorkerBackpackTest, AnEmptySaleEndsInTheSameFrame) {
  HarvestFarm farm({.fields = {{.beds = 1}}});
  Pack p(farm);
  // The layer count is set by hand to a value an empty pack would not have, so that the reset is
  // visible. No frame runs between the call and the checks.
  p.pack->heightCount = 2;
  p.pack->SellBlocks(p.hangar);
  EXPECT_FALSE(p.pack->selling);
  EXPECT_EQ(p.pack->heightCount, 0);
  EXPECT_EQ(p.pack->blocksInside, 0);
}

struct Overflow {
  int maxBlocks;
  int blocks;
};

TEST(WorkerBackpackTest, BlocksBeyondTheSlotCountAreKeptAndSold) {
  // 104: a capacity level one above the 25 that 100 slots allow.
  for (Overflow c : {Overflow{4, 9}, Overflow{100, 104}, Overflow{0, 3}}) {
    HarvestFarm farm({.fields = {{.beds = 1}}});
    Pack p(farm, c.maxBlocks);
    std::vector<GameObject*> blocks = p.Land(c.blocks);
    ASSERT_EQ(p.pack->blocksInside, c.blocks);
    ASSERT_GE(p.pack->plantBlocks.size(), static_cast<std::size_t>(c.blocks));
    for (std::size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(p.pack->plantBlocks[i], blocks[i]) << c.maxBlocks;
    std::vector<platform::Ref<GameObject>> refs(blocks.begin(), blocks.end());
    p.pack->SellBlocks(p.hangar);
    // The sale needs 0.05 seconds a block, 5.2 for 104, and the extra 0.3 covers the flight of the
    // last block.
    farm.Seconds(c.blocks * 0.05f + 0.3f);
    for (auto& r : refs) EXPECT_FALSE(r) << "every block was sold and destroyed";
    EXPECT_EQ(p.pack->blocksInside, 0);
  }
}

TEST(WorkerBackpackTest, BlocksLandingDuringASaleArePiledAfreshAfterIt) {
  HarvestFarm farm({.fields = {{.beds = 1}}});
  Pack p(farm);
  std::vector<GameObject*> sold = p.Land(4);
  farm.Seconds(0.5f);
  p.pack->SellBlocks(p.hangar);
  // Four blocks take 0.2 seconds to sell, so after four frames the sale is still running when the
  // two late blocks land.
  farm.Frames(4);
  std::vector<GameObject*> late = p.Land(2);
  farm.Seconds(0.8f);
  ASSERT_FALSE(p.pack->selling);
  EXPECT_EQ(p.pack->blocksInside, 2);
  EXPECT_EQ(p.pack->plantBlocks[0], late[0]);
  EXPECT_EQ(p.pack->plantBlocks[1], late[1]);
  // The late blocks move down to slots 0 and 1. Nothing may remain in the higher slots, or the
  // next sale would meet blocks that are not there.
  for (std::size_t i = 2; i < 8; ++i) EXPECT_EQ(p.pack->plantBlocks[i], nullptr);
  for (GameObject* b : late) {
    EXPECT_FALSE(b->destroyed());
    EXPECT_EQ(b->parent(), p.pack->gameObject());
    EXPECT_NEAR(b->transform().localPosition().y, 0, 1e-5f);
    EXPECT_NEAR(b->transform().localPosition().z, 0, 1e-5f);
  }
  // The distance is checked and not the two x values, because which side comes first depends on
  // how many blocks the pack took before.
  EXPECT_NEAR(std::fabs(late[0]->transform().localPosition().x - late[1]->transform().localPosition().x), 0.4f, 1e-5f);
}

}  // namespace
