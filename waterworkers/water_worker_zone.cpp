#include "waterworkers/water_worker_zone.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "framework/signals/signals.h"
#include "framework/utils/collision_listener.h"
#include "platform/core/whole_numbers.h"
#include "platform/log/log.h"
#include "platform/render/image.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "player/player_component.h"
#include "waterworkers/water_worker_component.h"

namespace {

// Beds to buy after a purchase before the next level is offered.
constexpr int kGardensPerUpgrade = 3;
// Each level's price is the one before times this, from the worker's price.
constexpr float kUpgradeCostFactor = 1.8f;

Velbrook::PlayerData* Player() { return Velbrook::Bootstrap::CurrentPlayerData(); }
Velbrook::GameData* Game() { return Velbrook::Bootstrap::CurrentGameData(); }

bool Shown(const platform::GameObject* go) { return go && go->activeInHierarchy(); }

// An analytics id: a fixed text followed directly by a number.
void SendEvent(const char* prefix, int n) {
  char id[64];
  const int length = std::snprintf(id, sizeof id, "%s%d", prefix, n);
  if (Velbrook::GameData* game = Game()) game->Event(std::string_view(id, static_cast<std::size_t>(length)));
}

}  // namespace

void WaterWorkerZone::Start() { StartWork(); }

void WaterWorkerZone::StartWork() {
  if (started_) return;
  started_ = true;
  // The relay of the object's own collider; an editor-set one serves when the object has none.
  if (auto* own = gameObject()->GetComponent<Velbrook::CollisionListener>()) collisionListener = own;
  // One pair of handlers for the zone's life, heard while the zone is enabled.
  if (collisionListener) {
    collisionListener->TriggerEnterEvent.Subscribe(
        [this](platform::Transform* t) {
          if (listening_) TriggerEnter(t);
        },
        this);
    collisionListener->TriggetExitEvent.Subscribe(
        [this](platform::Transform* t) {
          if (listening_) TriggerExit(t);
        },
        this);
  }
  platform::Signals::Get<BoughtGardenSignal>().Subscribe([this] { BoughtGarden(); }, this);
  cost = defaultCost;
}

int WaterWorkerZone::Remaining() const { return platform::SubSaturated(cost, data->currentMoney); }

void WaterWorkerZone::ShowRemaining(platform::TextLabel* label) const {
  if (label) label->SetNumber(Remaining());
}

const WaterWorkerZoneData* WaterWorkerZone::PreviousRecord() const {
  Velbrook::PlayerData* player = Player();
  if (index < 1 || !player || !player->waterWorkerZoneData) return nullptr;
  const auto& records = *player->waterWorkerZoneData;
  const std::size_t previous = static_cast<std::size_t>(index - 1);
  return previous < records.size() ? records[previous].get() : nullptr;
}

void WaterWorkerZone::Init() {
  StartWork();
  Velbrook::PlayerData* player = Player();
  if (!player) return;

  // 1. From the first launch on, the zone works on its element of the player record: the saved
  // one, or its own record handed to the player record where there is none.
  if (index >= 0) {
    if (!player->waterWorkerZoneData) player->waterWorkerZoneData.emplace();
    auto& records = *player->waterWorkerZoneData;
    const std::size_t at = static_cast<std::size_t>(index);
    if (records.size() <= at) records.resize(at + 1);
    if (records[at])
      data = records[at];
    else
      records[at] = data;
  }
  WaterWorkerZoneData& d = *data;

  // What was paid towards a purchase never exceeds its price (the level may have lowered it since
  // the save): the rest goes back to the player.
  auto keepWithinPrice = [&] {
    if (d.currentMoney <= cost) return;
    const int excess = platform::SubSaturated(d.currentMoney, cost);
    player->Money = platform::AddSaturated(player->Money, excess);
    d.currentMoney = cost;
    char text[160];
    std::snprintf(text, sizeof text, "Water worker zone %d held %d money paid beyond its price; it was given back",
                  index, excess);
    platform::Log::Warning(text);
  };

  // 2. Maxed: nothing more to offer; the worker comes back at its level.
  if (d.workerLevel >= d.maxLevel) {
    platform::Show(buyView, false);
    platform::Show(closedView, false);
    platform::Show(upgradeView, false);
    DisableZone();
    SpawnWaterWorker();
    return;
  }
  // 3. The worker is owned: the upgrade view, shown once enough beds were bought since.
  if (d.bought == 1) {
    platform::Show(buyView, false);
    platform::Show(closedView, false);
    Enable(upgradeView);
    UpdateUpgradeCost();
    keepWithinPrice();
    ShowRemaining(upgradeCostText);
    SpawnWaterWorker();
    if (d.gardensUntilUpgrade <= 0)
      EnableZone();
    else
      DisableZone();
    return;
  }
  // 4. For sale.
  if (player->totalBoughtGardens >= gardensToOpen && d.bought == 0) {
    Enable(buyView);
    platform::Show(closedView, false);
    platform::Show(upgradeView, false);
    EnableZone();
    keepWithinPrice();
    ShowRemaining(costText);
    return;
  }
  // 5. Hidden: the previous zone's worker is not bought yet.
  const WaterWorkerZoneData* previous = PreviousRecord();
  if (index >= 1 && (!previous || previous->bought == 0)) {
    platform::Show(upgradeView, false);
    platform::Show(buyView, false);
    platform::Show(closedView, false);
    DisableZone();
    return;
  }
  // 6. Closed: the beds still to buy. The zone does not listen to the cloud.
  platform::Show(upgradeView, false);
  platform::Show(buyView, false);
  Enable(closedView);
  Enable(globalView);
  ShowBedsToGo();
}

void WaterWorkerZone::ShowBedsToGo() {
  Velbrook::PlayerData* player = Player();
  if (!player) return;
  const int left = gardensToOpen - player->totalBoughtGardens;
  if (gardensBeforeUnlock) gardensBeforeUnlock->SetNumber(left);
  if (gardensBeforeUnlockCaption) gardensBeforeUnlockCaption->SetText(left == 1 ? "more bed" : "more beds");
}

void WaterWorkerZone::Enable(platform::GameObject* view) {
  if (fillImage) fillImage->SetFillAmount(0);
  platform::Show(view, true);
}

void WaterWorkerZone::EnableZone() {
  Enable(globalView);
  if (collisionListener) listening_ = true;
}

void WaterWorkerZone::DisableZone() {
  platform::Show(globalView, false);
  listening_ = false;
}

void WaterWorkerZone::BoughtGarden() {
  Velbrook::PlayerData* player = Player();
  if (!player) return;
  WaterWorkerZoneData& d = *data;
  // 1. Maxed: nothing changes any more.
  if (d.workerLevel >= d.maxLevel) return;
  // 2. The previous zone's worker is bought: this zone shows up (or is refreshed).
  const WaterWorkerZoneData* previous = PreviousRecord();
  if (index > 0 && previous && previous->bought == 1 && d.bought == 0) {
    Enable(closedView);
    Enable(globalView);
  }
  // 3. Closed: count down the beds; enough of them offer the worker.
  if (Shown(closedView)) {
    ShowBedsToGo();
    if (player->totalBoughtGardens >= gardensToOpen) UnlockBuying();
    return;
  }
  // 4. The worker is owned: every bed brings the next level nearer.
  if (waterWorker) {
    d.gardensUntilUpgrade = platform::SubSaturated(d.gardensUntilUpgrade, 1);
    if (d.gardensUntilUpgrade <= 0) {
      EnableZone();
      EnableUpgrades();
    }
    Velbrook::Bootstrap::SaveGame();
  }
}

void WaterWorkerZone::UnlockBuying() {
  Enable(buyView);
  ShowRemaining(costText);
  data->gardensUntilUpgrade = kGardensPerUpgrade;
  platform::Show(closedView, false);
  EnableZone();
}

void WaterWorkerZone::EnableUpgrades() {
  platform::Show(buyView, false);
  Enable(upgradeView);
  UpdateUpgradeCost();
}

void WaterWorkerZone::UpdateUpgradeCost() {
  // In single precision, truncated once at the end: 180, 324, 583, 1049, ... for a price of 100.
  float price = static_cast<float>(defaultCost);
  for (int i = 0; i <= data->workerLevel; ++i) price *= kUpgradeCostFactor;
  cost = platform::TruncateToInt(static_cast<double>(price));
  ShowRemaining(upgradeCostText);
  if (upgradeLevelText) {
    // The level the upgrade brings, counted from 1 for the worker as bought.
    char text[32];
    const int n = std::snprintf(text, sizeof text, "Level %d", platform::AddSaturated(data->workerLevel, 2));
    upgradeLevelText->SetText(std::string_view(text, static_cast<std::size_t>(n)));
  }
}

void WaterWorkerZone::TriggerEnter(platform::Transform* other) {
  Velbrook::PlayerData* player = Player();
  // Only the cloud, and only when it can pay the rest in full.
  if (!player || !PlayerComponent::IsCloud(other) || player->Money < Remaining()) return;
  if (fill) StopCoroutine(fill);
  fill = StartCoroutine(Filling(fillImage));
}

void WaterWorkerZone::TriggerExit(platform::Transform* other) {
  if (!PlayerComponent::IsCloud(other)) return;
  if (fill) StopCoroutine(fill);
  fill = StartCoroutine(FillBack(fillImage));
  const bool paying = static_cast<bool>(buyCoroutine);
  StopBuying();
  // Leaving mid-payment: what was paid is on the label and in the save at once.
  if (paying) {
    ShowRemaining(Shown(upgradeView) ? upgradeCostText : costText);
    platform::Signals::Get<SpendMoneySignal>().Dispatch(0);
  }
}

void WaterWorkerZone::StopBuying() {
  if (!buyCoroutine) return;
  StopCoroutine(buyCoroutine);
  buyCoroutine = {};
}

platform::Routine WaterWorkerZone::Filling(platform::Image* image) {
  while (image && image->fillAmount() < 1) {
    image->SetFillAmount(image->fillAmount() + platform::Time::deltaTime());
    co_await platform::NextFrame{};
  }
  // One payment at a time.
  if (Shown(buyView)) {
    StopBuying();
    buyCoroutine = StartCoroutine(Buy());
  }
  if (Shown(upgradeView)) {
    StopBuying();
    buyCoroutine = StartCoroutine(BuyUpgrade());
  }
}

platform::Routine WaterWorkerZone::FillBack(platform::Image* image) {
  while (image && image->fillAmount() > 0) {
    image->SetFillAmount(image->fillAmount() - platform::Time::deltaTime());
    co_await platform::NextFrame{};
  }
}

platform::Routine WaterWorkerZone::Buy() { return Pay(false); }
platform::Routine WaterWorkerZone::BuyUpgrade() { return Pay(true); }

platform::Routine WaterWorkerZone::Pay(bool upgrade) {
  Velbrook::PlayerData& player = *Player();
  WaterWorkerZoneData& d = *data;
  platform::TextLabel* label = upgrade ? upgradeCostText : costText;
  auto complete = [&] {
    if (upgrade)
      CompleteUpgrade();
    else
      CompleteBuy();
  };

  const int remaining = Remaining();
  // Nothing left to pay (the price fell to what was paid): the purchase is simply handed over.
  if (remaining <= 0) {
    buyCoroutine = {};
    complete();
    co_return;
  }
  // An even schedule that pays the rest in 1 s plus half a second per 100 coins.
  const int paidShare = cost > 0 ? d.currentMoney / cost : 0;
  const float fixTime = static_cast<float>(1 - paidShare) + static_cast<float>(remaining) / 100.0f * 0.5f;
  const float moneyDropingRate = fixTime / static_cast<float>(remaining);
  float nextTimeDropingMoney = moneyDropingRate;
  float timePassed = 0, timePasedForDroppingMoney = 0, time = 0;
  co_await platform::NextFrame{};

  for (;;) {
    const float dt = platform::Time::deltaTime();
    time += dt;
    timePassed += dt;
    // Sixteen fixed sub-steps: at most sixteen coins a frame, on a real-time schedule.
    for (int step = 0; step < 16; ++step) {
      timePasedForDroppingMoney += dt * 0.0625f;
      if (player.Money >= 1 && timePasedForDroppingMoney >= nextTimeDropingMoney) {
        nextTimeDropingMoney += moneyDropingRate;
        player.Money -= 1;
        d.currentMoney += 1;
        if (d.currentMoney >= cost) {
          buyCoroutine = {};
          complete();
          co_return;
        }
      }
    }
    if (time > 0.1f) {
      time = 0;
      // The money text is refreshed and the game saved: a partial payment is kept.
      platform::Signals::Get<SpendMoneySignal>().Dispatch(0);
      ShowRemaining(label);
    }
    platform::Signals::Get<CoinTransitionSignal>().Dispatch(transform().position());
    // The schedule ends at fixTime, but never with coins owed that the player can pay: rounding
    // may leave the last coins due just after it, and they are paid (sixteen a frame) before the
    // payment ends. Only a player out of money is left with a part paid, which the zone keeps.
    if (timePassed > fixTime && player.Money < 1) {
      buyCoroutine = {};
      ShowRemaining(label);
      platform::Signals::Get<SpendMoneySignal>().Dispatch(0);
      co_return;
    }
    co_await platform::NextFrame{};
  }
}

void WaterWorkerZone::CompleteBuy() {
  Velbrook::PlayerData& player = *Player();
  data->bought = 1;
  data->currentMoney = 0;
  SpawnWaterWorker();
  // The zone waits for three more beds; the buy view stays under the hidden global view.
  DisableZone();
  player.waterWorkersCount = platform::AddSaturated(player.waterWorkersCount, 1);
  SendEvent("buy_waterworker_", player.waterWorkersCount);
  platform::Signals::Get<UpdateTextSignal>().Dispatch();
  Velbrook::Bootstrap::SaveGame();
}

void WaterWorkerZone::CompleteUpgrade() {
  data->currentMoney = 0;
  Upgrade();
  DisableZone();
  char text[96];
  std::snprintf(text, sizeof text, "Water worker zone %d: the worker is now at level %d", index, data->workerLevel);
  platform::Log::Info(text);
  SendEvent("upgrade_waterworker_lvl", platform::AddSaturated(data->workerLevel, 1));
  platform::Signals::Get<UpdateTextSignal>().Dispatch();
  Velbrook::Bootstrap::SaveGame();
}

void WaterWorkerZone::Upgrade() {
  platform::Signals::Get<VibrationSignal>().Dispatch();
  data->workerLevel = platform::AddSaturated(data->workerLevel, 1);
  if (waterWorker) waterWorker->ApplyLevel(data->workerLevel);
  data->gardensUntilUpgrade = kGardensPerUpgrade;
  UpdateUpgradeCost();
  DisableZone();
  Velbrook::Bootstrap::SaveGame();
}

void WaterWorkerZone::SpawnWaterWorker() {
  platform::Signals::Get<VibrationSignal>().Dispatch();
  if (!waterWorkerPrefab) return;
  platform::GameObject* copy = scene().Instantiate(waterWorkerPrefab, transform().position(),
                                                   platform::Quaternion::Identity(), gameObject()->parent());
  waterWorker = copy->GetComponentInChildren<WaterWorkerComponent>(true);
  if (waterWorker) waterWorker->Init(data->workerLevel, this);
}
