// CoinTransitionSystem: shows money paid into a purchase zone as coins that jump from the cloud to
// the zone. A coin carries no value; the money moves through the spend signal.
#pragma once

#include <memory>

#include "framework/states/game_system.h"
#include "framework/utils/object_pool.h"
#include "money/coin.h"
#include "platform/core/math.h"
#include "platform/scene/scene.h"
#include "platform/tweens/ease.h"

class CoinTransitionSystem : public Velbrook::GameSystem {
 public:
  CLOUDACRE_SYSTEM(CoinTransitionSystem)

  // Editor-set: the coin template, the jump's duration (seconds), height (world units) and ease.
  platform::Template coinPrefab;
  float transitionDuration = 0;
  float jumpPower = 0;
  platform::Ease ease = platform::kDefaultEase;
  // Made at init.
  std::unique_ptr<ObjectPool<Coin>> coinPool;

  static constexpr int kCoinPoolSize = 100;

  void OnInit() override;

  // Flies one coin from the cloud to `point`.
  void TransitionOneCoinToPoint(platform::Vector3 point);
};
