// Collecting money at the barn: the pieces' flight to the cloud, the one credit per block, and the
// blocks going back to their pool.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/economy_fixture.h"

using economy_testing::EconomyOptions;
using economy_testing::EconomyScene;
using economy_testing::Near;

namespace {

// The barn answers before Dispatch returns, so the tests read moneyBlocks on the very next line
// without running a frame.
void Spawn(int value) { platform::Signals::Get<SpawnMoneySignal>().Dispatch(value); }

// The comparison is exact, so a piece counts as parked only once it is put at kParked itself, not
// while it passes nearby.
bool Parked(const MoneyBlockElement* e) { return e->transform().localPosition() == MoneyBlockElement::kParked; }

struct BarnCollectTest : ::testing::Test {
  std::unique_ptr<EconomyScene> scene;
  std::vector<int> credits;
  // Assigning the new scene alone would build it while the old one still lives, so the reset comes
  // first. credits keeps its values across calls, and a test that starts several scenes clears it
  // itself.
  void Start(EconomyOptions o = {}) {
    scene.reset();  // one engine at a time
    scene = std::make_unique<EconomyScene>(std::move(o));
    scene->Start();
    platform::Signals::Get<GetMoneySignal>().Subscribe([this](int v) { credits.push_back(v); }, this);
  }
  // The handler holds a pointer to this fixture and the signal outlives the test, so it must be
  // dropped before the fixture is destroyed.
  void TearDown() override { platform::Signals::Get<GetMoneySignal>().UnsubscribeOwner(this); }
  MoneyBarn& Barn() const { return *scene->barn; }
};

TEST_F(BarnCollectTest, ABlockOfFiftyPaysFiftyOnceWhenItsLastListedPieceArrives) {
  // The last-listed piece starts farthest away, so the other pieces are parked before it lands.
  const std::vector<std::vector<platform::Vector3>> shapes = {
      {{0, 0, 0}},
      {{0, 0, 0}, {0, 0, 12}},
      {{0, 0, 0}, {0.2f, 0, 0}, {0, 0.2f, 0}, {0.2f, 0.2f, 0}, {0, 0, 12}},
  };
  // Near pieces start under 2 units from the cloud, about a third of a second at speed 6. A piece
  // at offset 12 starts about 13.5 units away and needs 1.2 seconds even at speed 11, so the order
  // of arrival holds whatever speeds are drawn.
  for (const auto& pieces : shapes) {
    SCOPED_TRACE(testing::Message() << pieces.size() << " pieces");
    Start({.pieces = pieces});
    credits.clear();
    Spawn(50);
    MoneyBlock* block = Barn().moneyBlocks[0].Get();
    const int before = scene->Player().Money;
    scene->CloudAt(EconomyScene::kBarn);
    const MoneyBlockElement* last = block->moneyElements.back();
    int creditedAtFrame = -1, lastParkedAtFrame = -1;
    // Each pass looks at the state first and then runs a frame, so f counts the frames run since
    // CloudAt returned. The below-zero tests keep the first sighting of each event.
    for (int f = 0; f < 300; ++f) {
      if (creditedAtFrame < 0 && scene->Player().Money != before) creditedAtFrame = f;
      if (lastParkedAtFrame < 0 && Parked(last)) lastParkedAtFrame = f;
      scene->Frames(1);
    }
    EXPECT_EQ(credits, std::vector<int>{50}) << "one credit of the block's value";
    EXPECT_EQ(scene->Player().Money, before + 50);
    // Without this check, a credit and a landing that both never came would leave -1 on each side
    // and pass the comparison below.
    EXPECT_GE(creditedAtFrame, 0);
    EXPECT_EQ(creditedAtFrame, lastParkedAtFrame) << "the credit comes with the last-listed piece";
    for (const MoneyBlockElement* e : block->moneyElements) EXPECT_TRUE(Parked(e));
  }
}

TEST_F(BarnCollectTest, TheCreditComesWithTheLastListedPieceEvenWhenOthersAreStillFlying) {
  // The last-listed piece starts next to the cloud; the first one far away.
  Start({.pieces = {{0, 0, 20}, {0, 0, 0}}});
  Spawn(50);
  MoneyBlock* block = Barn().moneyBlocks[0].Get();
  const int before = scene->Player().Money;
  scene->CloudAt(EconomyScene::kBarn);
  // The near piece has about 1.9 units to fly, the far one about 21.5, which takes nearly 2
  // seconds at speed 11. FramesUntil gives up silently at its limit, so the checks after it do the
  // failing.
  scene->FramesUntil([&] { return scene->Player().Money != before; }, 120);
  EXPECT_EQ(scene->Player().Money, before + 50);
  EXPECT_TRUE(Parked(block->moneyElements[1]));
  EXPECT_FALSE(Parked(block->moneyElements[0])) << "the far piece is still on its way";
  EXPECT_TRUE(block->gameObject()->activeSelf()) << "hiding now would stop the far piece";
  EXPECT_EQ(block->piecesInFlight(), 1);

  // The wait ends on the frame in which the far piece parks, so the block must be hidden by the
  // end of that same frame.
  scene->FramesUntil([&] { return Parked(block->moneyElements[0]); }, 600);
  EXPECT_TRUE(Parked(block->moneyElements[0]));
  EXPECT_FALSE(block->gameObject()->activeSelf()) << "back in the pool once every piece is home";
  EXPECT_EQ(credits.size(), 1u) << "the far piece credits nothing";
}

TEST_F(BarnCollectTest, PiecesFlyAtAWholeSpeedOfSixToElevenAndTurnToTheCloud) {
  // One piece, 12 units from the cloud: 12/11 to 12/6 seconds of flight.
  Start({.pieces = {{0, 0, 12}}});
  // The piece starts unturned, so the body's quarter turn gives it 90 degrees to cover. With both
  // at zero the angle check would pass without any turning.
  scene->Cloud()->cloudView->transform().SetLocalEulerAngles({0, 90, 0});
  for (int run = 0; run < 12; ++run) {
    Spawn(1);
    MoneyBlock* block = Barn().moneyBlocks[0].Get();
    MoneyBlockElement* piece = block->moneyElements[0];
    // Measured from the piece's real place, because the slot adds its own offset from the barn:
    // (-1, 0.5, 1.5) plus 12 along z gives about 13.5 units, or 1.2 to 2.3 seconds of flight.
    const float distance = platform::Vector3::Distance(piece->transform().position(), EconomyScene::kBarn);
    scene->CloudAt(EconomyScene::kBarn);
    // The added one is the frame CloudAt already ran.
    const int frames = 1 + scene->FramesUntil([&] { return Parked(piece); }, 600);
    // The cloud has to be gone before the next Spawn, since a block sold while it stays is
    // collected at once.
    scene->CloudAt(EconomyScene::kNowhere);
    const float seconds = static_cast<float>(frames) * economy_testing::kFrame;
    EXPECT_GE(seconds, (distance - 0.1f) / 11.0f - 2 * economy_testing::kFrame) << "run " << run;
    EXPECT_LE(seconds, distance / 6.0f + 2 * economy_testing::kFrame) << "run " << run;
    scene->Seconds(2);
    EXPECT_LT(platform::Quaternion::Angle(piece->transform().localRotation(), platform::Quaternion::Euler(0, 90, 0)),
              0.5f)
        << "turned to the cloud body's rotation";
  }
}

TEST_F(BarnCollectTest, PiecesChaseTheCloudWhenItMovesAway) {
  Start({.pieces = {{0, 0, 0}, {0, 0, 3}}});
  Spawn(40);
  MoneyBlock* block = Barn().moneyBlocks[0].Get();
  const int before = scene->Player().Money;
  scene->CloudAt(EconomyScene::kBarn);
  // This lies far outside the barn's trigger, which reaches 2 units from its centre, so the flight
  // must go on after the cloud has left.
  const platform::Vector3 away{-20, 0, 15};
  scene->CloudAt(away);  // off it goes, mid-flight
  EXPECT_EQ(scene->Player().Money, before);
  auto allParked = [&] { return Parked(block->moneyElements[0]) && Parked(block->moneyElements[1]); };
  const int frames = scene->FramesUntil(allParked, 600);
  EXPECT_TRUE(allParked());
  EXPECT_GT(frames, 60) << "a long chase: 15 units at no more than 11 a second";
  EXPECT_EQ(scene->Player().Money, before + 40);
  EXPECT_TRUE(Near(scene->Cloud()->transform().position(), away)) << "the cloud stayed where it went";
}

TEST_F(BarnCollectTest, AReusedBlockStartsFromItsPiecesPlacesAndPaysItsNewValue) {
  Start({.pieces = {{0, 0, 0}, {0.3f, 0, 0}}});
  Spawn(10);
  MoneyBlock* first = Barn().moneyBlocks[0].Get();
  scene->CloudAt(EconomyScene::kBarn);
  scene->FramesUntil([&] { return !first->gameObject()->activeSelf(); }, 300);
  scene->CloudAt(EconomyScene::kNowhere);
  ASSERT_FALSE(first->gameObject()->activeSelf());

  Spawn(70);
  ASSERT_EQ(Barn().moneyBlocks[0].Get(), first) << "the hidden block is handed out again";
  for (MoneyBlockElement* e : first->moneyElements) {
    EXPECT_TRUE(Near(e->transform().localPosition(), e->startPos));
    EXPECT_LT(
        platform::Quaternion::Angle(e->transform().localRotation(), platform::Quaternion::Euler(e->startRotation)),
        0.01f);
    EXPECT_EQ(e->cost, 70);
  }
  // The cloud is away, so only a routine surviving from the first collection could move or turn
  // the pieces during this second.
  scene->Seconds(1);
  for (MoneyBlockElement* e : first->moneyElements) {
    EXPECT_TRUE(Near(e->transform().localPosition(), e->startPos)) << "no flight left over";
    EXPECT_LT(
        platform::Quaternion::Angle(e->transform().localRotation(), platform::Quaternion::Euler(e->startRotation)),
        0.01f)
        << "no turn left over from the last collection";
  }
  credits.clear();
  scene->CloudAt(EconomyScene::kBarn);
  scene->Seconds(2);
  EXPECT_EQ(credits, std::vector<int>{70});
}

TEST_F(BarnCollectTest, FiveHundredSalesKeepThePoolAtTwentyBlocks) {
  Start();
  int paid = 0;
  for (int round = 0; round < 50; ++round) {
    for (int i = 0; i < 10; ++i) Spawn(3);  // ten sales while the cloud is away
    scene->CloudAt(EconomyScene::kBarn);
    // Ten blocks fill layers 0 to 2 and one slot of layer 3. Their farthest piece starts about 2.3
    // units away, under 0.4 seconds at speed 6, so all are hidden before the next ten sales.
    scene->Seconds(0.6f);
    scene->CloudAt(EconomyScene::kNowhere);
    paid += 30;
  }
  EXPECT_EQ(Barn().moneyBlocksPool->pooledObjects.size(), 20u) << "the pool never grew";
  EXPECT_EQ(scene->ShownBlocks(), 0) << "every collected block is back";
  EXPECT_EQ(credits.size(), 500u);
  // 1000 is the balance a scene starts with when no saved record is given.
  EXPECT_EQ(scene->Player().Money, 1000 + paid);
}

}  // namespace
