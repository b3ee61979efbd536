#include "garden/garden_bed_watering_system.h"

#include <memory>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/signals/signals.h"
#include "garden/garden_bed_component.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "player/player_component.h"

void GardenBedWateringSystem::OnInit() {
  currentGardenBeds.fill(nullptr);
  platform::Signals::Get<WateringSignal>().Subscribe([this](GardenBedComponent* b) { StartWatering(b); }, this);
  platform::Signals::Get<StopWateringSignal>().Subscribe([this](GardenBedComponent* b) { StopWatering(b); }, this);
}

void GardenBedWateringSystem::StartWatering(GardenBedComponent* bed) {
  // During the tutorial the cloud cannot water before the tutorial's water step is done.
  if (!game->completedTutorial && !game->completetedWaterGainStep) return;
  PlayerComponent* cloud = game->PlayerComponent;
  if (cloud->WaterAmount() <= 0) return;

  for (GardenBedComponent*& slot : currentGardenBeds) {
    if (slot) continue;
    slot = bed;
    platform::Show(bed->fillWaterBar, true);
    // A routine left over from an earlier visit must not keep running beside the new one.
    if (bed->wateringRoutine.Valid()) StopCoroutine(bed->wateringRoutine);
    bed->wateringRoutine = Water(bed);
    cloud->SetCurrentGardenBed(bed, bed->GardenBedData.get());
    break;
  }

  int count = 0;
  for (GardenBedComponent* slot : currentGardenBeds) {
    if (!slot) continue;
    ++count;
    if (!slot->GardenBedData->Watered) {
      cloud->EnableRain();
      // The routine object keeps its state: a bed already being watered simply goes on.
      StopCoroutine(slot->wateringRoutine);
      StartCoroutine(slot->wateringRoutine);
    }
  }
  cloud->SetGardenBedsCount(count);
}

platform::Routine GardenBedWateringSystem::Water(GardenBedComponent* bed) {
  const std::shared_ptr<GardenBedData> record = bed->GardenBedData;
  GardenBedData& r = *record;
  platform::Signals::Get<TickVibrationSignal>().Dispatch();
  for (;;) {
    if (r.Watered) co_return;
    r.WaterTime += platform::Time::deltaTime();
    platform::Show(bed->fillWaterBar, true);
    // A bed that needs no raining time is watered at once.
    const float t = r.TimeToWater > 0 ? r.WaterTime / r.TimeToWater : 1.0f;
    bed->UpdateView(t);
    if (t >= 1) {
      Velbrook::Bootstrap::SaveGame();
      CompleteWatering(bed);
      co_return;
    }
    if (game->PlayerComponent->WaterAmount() <= 0) {
      // Out of water: the bed keeps its slot and its progress until the cloud comes back.
      Velbrook::Bootstrap::SaveGame();
      co_return;
    }
    co_await platform::NextFrame{};
  }
}

void GardenBedWateringSystem::StopWatering(GardenBedComponent* bed) {
  platform::Signals::Get<StopTickVibrationSignal>().Dispatch();
  bool allWatered = true;
  int remaining = 0;
  for (GardenBedComponent*& slot : currentGardenBeds) {
    if (!slot) continue;
    if (!slot->GardenBedData->Watered) allWatered = false;
    if (slot == bed)
      slot = nullptr;
    else
      ++remaining;
  }
  PlayerComponent* cloud = game->PlayerComponent;
  cloud->SetGardenBedsCount(remaining);
  if (remaining == 0 || allWatered) cloud->DisableRain();
  platform::Show(bed->fillWaterBar, false);
  if (bed->wateringRoutine.Valid()) StopCoroutine(bed->wateringRoutine);
}

void GardenBedWateringSystem::CompleteWatering(GardenBedComponent* bed) {
  StopWatering(bed);
  onWatered.Invoke();
  bed->CompleteWatering();
}
