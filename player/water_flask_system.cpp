/*
 * Two coroutines work on the shared currentCapacity: Tick, started at init, raises it step by
 * step, while GetingContent sets it falling and pours water into the cloud. Both show the result
 * through SetWaterHeight. The trigger handlers start and stop the pouring, and the gettingContent
 * handle tells them whether it is running.
 */
#include "player/water_flask_system.h"

#include <algorithm>

#include "framework/data/game_data.h"
#include "framework/utils/collision_listener.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "platform/tweens/tweens.h"
#include "player/player_component.h"
#include "player/water_flask_component.h"

namespace {

// Seconds an empty cloud takes to fill.
constexpr float kFillSeconds = 3.0f;

PlayerComponent* CloudOf(platform::Transform* entity) {
  return entity ? entity->gameObject()->GetComponent<PlayerComponent>() : nullptr;
}

}  // namespace

void WaterFlaskSystem::OnInit() {
  game->WaterFlaskSystem = this;
  game->WaterFlaskComponent = scene().FindObjectOfType<WaterFlaskComponent>();
  // Set before Tick starts, because Tick ends for good as soon as it finds this flag clear.
  game->WaterFlaskRefilling = true;
  Velbrook::CollisionListener* zone = game->WaterFlaskComponent->CollisionListener();
  zone->TriggerEnterEvent.Subscribe([this](platform::Transform* t) { TriggerEnter(t); }, this);
  zone->TriggetExitEvent.Subscribe([this](platform::Transform* t) { TriggerExit(t); }, this);
  StartCoroutine(Tick());
}

void WaterFlaskSystem::TriggerEnter(platform::Transform* entity) {
  // A second enter during pouring is ignored, so the one handle always refers to the routine that
  // the exit must stop.
  if (!CloudOf(entity) || gettingContent) return;
  gettingContent = StartCoroutine(GetingContent());
}

void WaterFlaskSystem::TriggerExit(platform::Transform* entity) {
  PlayerComponent* cloud = CloudOf(entity);
  if (!cloud || !gettingContent) return;
  StopCoroutine(gettingContent);
  // Without this reset the next enter would be taken for a repeat and start nothing.
  gettingContent = {};
  cloud->WatterGettingEffectActivate(false);
}

// With the defaults, 25 ticks of 0.2 fill an empty flask of 5; the min stops any further tick at
// the capacity.
void WaterFlaskSystem::Refill() { currentCapacity = std::min(currentCapacity + amountInOneRefill, maximumCapacity); }

void WaterFlaskSystem::SetWaterHeight() {
  platform::GameObject* water = game->WaterFlaskComponent->Water();
  // A flask without room shows an empty column.
  const float level = maximumCapacity > 0 ? currentCapacity / maximumCapacity : 0.0f;
  platform::Tweens::ScaleY(water->transform(), level, durationWaterHeight).Cosmetic();
}

platform::Routine WaterFlaskSystem::Tick() {
  if (!game->WaterFlaskRefilling) co_return;
  co_await platform::WaitSeconds{refillRate};
  for (;;) {
    Refill();
    SetWaterHeight();
    if (!game->WaterFlaskRefilling) co_return;
    co_await platform::WaitSeconds{refillRate};
  }
}

platform::Routine WaterFlaskSystem::GetingContent() {
  PlayerComponent* cloud = game->PlayerComponent;
  float time = 0;
  // The cloud's share starts at its present load, so from 0.5 it reaches 1 after 1.5 seconds,
  // while time starts at 0 for any load.
  float amnt = cloud->LoadFraction();
  co_await platform::NextFrame{};
  for (;;) {
    const float dt = platform::Time::deltaTime();
    time += dt / kFillSeconds;
    amnt += dt / kFillSeconds;
    if (cloud->WaterAmount() < cloud->WaterCapacityAmount) {
      cloud->WatterGettingEffectActivate(true);
      // The column is drawn draining from full while the cloud drinks.
      currentCapacity = platform::Lerp(0.0f, maximumCapacity, 1.0f - time);
      SetWaterHeight();
      cloud->AddWaterAmount(amnt);
    } else {
      // A full cloud does not end the routine: it idles with the effect off until TriggerExit
      // stops it.
      cloud->WatterGettingEffectActivate(false);
    }
    co_await platform::NextFrame{};
  }
}
