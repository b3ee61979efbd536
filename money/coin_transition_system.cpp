/*
 * Each signalled point takes one coin from a pool built at init, drops it near the player and
 * tweens it to that point, where deactivating it frees it for reuse.
 */
#include "money/coin_transition_system.h"

#include "framework/data/game_data.h"
#include "framework/signals/signals.h"
#include "platform/random/random.h"
#include "platform/scene/game_object.h"
#include "platform/tweens/tweens.h"
#include "player/player_component.h"

void CoinTransitionSystem::OnInit() {
  coinPool = std::make_unique<ObjectPool<Coin>>(scene(), coinPrefab, kCoinPoolSize, gameObject());
  platform::Signals::Get<CoinTransitionSignal>().Subscribe(
      [this](platform::Vector3 point) { TransitionOneCoinToPoint(point); }, this);
}

void CoinTransitionSystem::TransitionOneCoinToPoint(platform::Vector3 point) {
  const platform::Vector3 from = game->PlayerComponent->transform().position();
  const float a = platform::Random::Range(-0.5f, 0.5f);
  const float b = platform::Random::Range(-0.5f, 0.5f);

  Coin* coin = coinPool->GetPooledObject();
  platform::Transform& t = coin->transform();
  // A reused coin still lies where its last flight ended, so its pose is set before the jump
  // starts.
  t.SetPosition(from + platform::Vector3(a, 0.0f, b));
  t.SetRotation(platform::Random::RotationUniform());

  const float c = platform::Random::Range(-0.4f, 0.4f);
  const float e = platform::Random::Range(-0.4f, 0.4f);
  // The landing point is scattered too: c = 0.4 and e = -0.4 turn (2, 0, 3) into (2.4, 0, 2.6).
  platform::Tweens::Jump(t, point + platform::Vector3(c, 0.0f, e), jumpPower, 1, transitionDuration)
      .SetEase(ease)
      .Cosmetic()
      .OnComplete([coin] { coin->gameObject()->SetActive(false); });
}
