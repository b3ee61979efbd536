// Coins that jump from the cloud to a purchase zone.
#include <gtest/gtest.h>

#include "framework/signals/signals.h"
#include "game/player_fixture.h"

using player_testing::CloudScene;

namespace {

struct CoinTest : ::testing::Test {
  CloudScene scene;
  void SetUp() override {
    scene.Start();
    scene.cloud->transform().SetPosition({3, 2, -1});
  }
  // Returns the last active coin in pool order, which is the coin just sent only while no other is
  // in flight.
  Coin* LastCoin() const {
    Coin* found = nullptr;
    for (Coin* c : scene.coins->coinPool->pooledObjects)
      if (c->gameObject()->activeInHierarchy()) found = c;
    return found;
  }
};

TEST_F(CoinTest, InitMakesAHundredHiddenCoinsUnderTheSystem) {
  auto& pooled = scene.coins->coinPool->pooledObjects;
  ASSERT_EQ(pooled.size(), 100u);
  for (Coin* c : pooled) {
    EXPECT_FALSE(c->gameObject()->activeSelf());
    // Two steps up, because the pool puts a container between its first coins and the system.
    EXPECT_EQ(c->gameObject()->parent()->parent(), scene.coins->gameObject());
  }
}

TEST_F(CoinTest, ACoinStartsBesideTheCloudAndLandsNearThePointThenGoesBack) {
  platform::Random::Seed(99);
  // A second generator with the same seed repeats the system's draws. They must be taken in the
  // same order: start x, start z, spin, landing x, landing z. One more draw or a swap in the
  // system shifts every value after it.
  platform::RandomGenerator mirror(99);
  const float a = mirror.Range(-0.5f, 0.5f);
  const float b = mirror.Range(-0.5f, 0.5f);
  const platform::Quaternion spin = mirror.RotationUniform();
  const float c = mirror.Range(-0.4f, 0.4f);
  const float e = mirror.Range(-0.4f, 0.4f);
  const platform::Vector3 point{10, 0, 5};
  const int money = scene.Player().Money;

  platform::Signals::Get<CoinTransitionSignal>().Dispatch(point);
  Coin* coin = LastCoin();
  ASSERT_NE(coin, nullptr);
  const platform::Vector3 at = coin->transform().position();
  EXPECT_NEAR(at.x, 3 + a, 1e-5f);
  EXPECT_NEAR(at.y, 2, 1e-5f);
  EXPECT_NEAR(at.z, -1 + b, 1e-5f);
  EXPECT_NEAR(platform::Quaternion::Angle(coin->transform().rotation(), spin), 0.0f, 0.05f);

  scene.Frames(15);  // half of the 0.5 s jump
  const platform::Vector3 mid = coin->transform().position();
  EXPECT_TRUE(coin->gameObject()->activeSelf());
  const platform::Vector3 start{3 + a, 2, -1 + b}, target{point.x + c, point.y, point.z + e};
  // The share of the way covered along x. The next check takes the height of the straight line at
  // that share and wants the coin at least 0.5 above it.
  const float along = (mid.x - start.x) / (target.x - start.x);
  EXPECT_GT(along, 0.0f);
  EXPECT_LT(along, 1.0f);
  EXPECT_GT(mid.y, start.y + (target.y - start.y) * along + 0.5f) << "arcs above the straight line";

  // Together with the 15 frames above this makes 31, one more than the 30 frames of a 0.5 s jump.
  scene.Frames(16);
  EXPECT_FALSE(coin->gameObject()->activeSelf()) << "back in the pool when the jump completes";
  const platform::Vector3 end = coin->transform().position();
  EXPECT_NEAR(end.x, point.x + c, 1e-4f);
  EXPECT_NEAR(end.y, point.y, 1e-4f);
  EXPECT_NEAR(end.z, point.z + e, 1e-4f);
  EXPECT_EQ(scene.Player().Money, money) << "a coin carries no money";
}

TEST_F(CoinTest, CoinsInFlightAreNotReusedAndThePoolGrowsWhenAllAreBusy) {
  // No frame runs between the signals, so none of the 100 coins can come back and the last signal
  // needs a new one.
  for (int i = 0; i < 101; ++i) platform::Signals::Get<CoinTransitionSignal>().Dispatch({0, 0, 10});
  EXPECT_EQ(scene.coins->coinPool->pooledObjects.size(), 101u);
  EXPECT_EQ(scene.ActiveCoins(), 101);
  EXPECT_EQ(scene.coins->coinPool->pooledObjects.back()->gameObject()->parent(), scene.coins->gameObject())
      << "made beside the container, under the pool's parent";
  scene.Seconds(0.6f);
  EXPECT_EQ(scene.ActiveCoins(), 0);
}

}  // namespace
