#include "garden/initialize_index_garden_bed_system.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_config.h"
#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "garden/culture_garden.h"
#include "garden/farm_zone.h"
#include "garden/garden_bed_component.h"
#include "garden/garden_beds_holder_component.h"
#include "garden/garden_signals.h"
#include "garden/tutorial_completion.h"
#include "platform/core/whole_numbers.h"
#include "platform/feedback/analytics.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/random/random.h"
#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/slider.h"
#include "platform/scene/game_object.h"
#include "platform/storage/preferences.h"
#include "platform/time/time.h"
#include "platform/tweens/tween_manager.h"
#include "player/player_component.h"

namespace {

constexpr const char* kNotFirstLaunchKey = "NotFirstLaunch";

}  // namespace

void InitializeIndexGardenBedSystem::Awake() {
  platform::Time::SetTargetFrameRate(60);
  platform::TweenManager::Current().SetCapacity(500, 250);

  auto& prefs = platform::Preferences::Current();
  // One rule reads "Tutorial" here and in OnInit (TutorialCompletion says which and why); a
  // completed tutorial stored as anything but 1 is stored as 1, so the store says what was read.
  const int tutorial = prefs.GetInt(TutorialCompletion::kKey);
  if (TutorialCompletion::IsCompleted(tutorial)) {
    if (tutorial != 1) {
      platform::Log::Warning("The stored \"Tutorial\" value " + std::to_string(tutorial) +
                             " is read as a completed tutorial; it is stored as 1");
      TutorialCompletion::Store();
    }
    return;
  }
  // The tutorial was never completed: start over from a fresh store, remembering only that the
  // game has been launched. This runs before the player record is loaded. Emptying the store and
  // writing "NotFirstLaunch" are one change of the store, so a kill between them cannot lose the
  // key (and report a first launch again at the next start); the first launch is reported once
  // the store keeps it.
  const int notFirstLaunch = prefs.GetInt(kNotFirstLaunchKey);
  const bool kept = prefs.WriteAtomically([&] {
    prefs.DeleteAll();
    return prefs.SetInt(kNotFirstLaunchKey, 1);
  });
  if (!kept) {
    platform::Log::Error("The store could not be emptied for the unfinished tutorial to start over");
    return;
  }
  if (notFirstLaunch == 0) Event("first_game_launch");
}

void InitializeIndexGardenBedSystem::Event(std::string_view value) {
  platform::Log::Info(std::string("+++ GA Event: ").append(value));
  platform::Analytics::Current().DesignEvent(value, platform::Engine::HasCurrent() ? platform::Time::time() : 0.0);
}

void InitializeIndexGardenBedSystem::OnInit() {
  // 1. The cloud. Systems that use it in their own init come after this one.
  game->PlayerComponent = scene().FindObjectOfType<PlayerComponent>();
  if (!game->PlayerComponent) throw std::runtime_error("the farm scene has no cloud (PlayerComponent)");

  // 2. The launch, reported before the counter moves on, and before the tutorial's first events:
  // what happens in a session is reported after the session's start.
  char session[32];
  const int n = std::snprintf(session, sizeof session, "session_%d", player->SessionCounter);
  platform::Analytics::Current().ProgressionEvent("start", std::string_view(session, static_cast<std::size_t>(n)),
                                                  platform::Time::time());
  player->SessionCounter = platform::AddSaturated(player->SessionCounter, 1);

  // 3. Tutorial state: done, or the first-run tutorial starts (on a farm that has one).
  if (TutorialCompletion::Stored()) {
    game->completedTutorial = true;
  } else {
    platform::Signals::Get<BeginTutorialSignal>().Dispatch();
  }

  // 4-5.
  wateredColor = platform::Color(0.5f, 0.2f, 0.0f, 1.0f);
  game->GardenBedsHolderComponent = scene().FindObjectOfType<GardenBedsHolderComponent>();
  if (!game->GardenBedsHolderComponent) throw std::runtime_error("the farm scene has no GardenBedsHolderComponent");
  game->GardenBedComponents.clear();
  game->WaterWorkers.clear();
  game->WaterWorkers.reserve(3);

  // 6. Every bed under the holder, in bed-index order.
  game->GardenBedsHolderComponent->gameObject()->GetComponentsInChildren(game->GardenBedComponents);

  // 7. The crop of each bed.
  plantDatas.clear();
  plantDatas.reserve(game->GardenBedComponents.size());
  for (GardenBedComponent* bed : game->GardenBedComponents) plantDatas.push_back(bed->GardenBedData->PlantData);

  // 8. Fields and watering-worker zones, in hierarchy order so that saved per-zone data matches
  // the same zone at every launch.
  gardens.clear();
  scene().FindObjectsOfType(gardens);
  waterWorkerZones.clear();
  scene().FindObjectsOfType(waterWorkerZones);

  // 9.
  InitFirstTime();
  AddMissingZoneRecords();
  LoadSavedValues();

  // 10. Open the fields that have enough beds bought.
  for (CultureGarden* garden : gardens) garden->UpdateBoughtGardens(true);

  // 11. The watering-worker zones (each has started: Bootstrap, which runs this, starts last).
  for (FarmZone* zone : waterWorkerZones) zone->Init();

  // Restored grown beds are harvested like beds that grew during play: the workers listed so far
  // look again (hiring, which inits after this system, does the same for the workers it lists).
  platform::Signals::Get<HarvestableBedsSignal>().Dispatch();
}

void InitializeIndexGardenBedSystem::InitFirstTime() {
  if (player->IsInitializedGardenBedDatas) return;
  // One zone record per watering-worker zone, each the zone's own record.
  player->waterWorkerZoneData.emplace();
  player->waterWorkerZoneData->reserve(waterWorkerZones.size());
  for (FarmZone* zone : waterWorkerZones) player->waterWorkerZoneData->push_back(zone->ZoneRecord());

  player->boughtGardens = std::vector<int>(gardens.size(), 1);

  // The saved entries are the scene records themselves for the rest of this launch.
  const auto& beds = game->GardenBedComponents;
  player->GardenBedDatas.emplace();
  player->GardenBedDatas->reserve(beds.size());
  for (std::size_t i = 0; i < beds.size(); ++i) {
    player->GardenBedDatas->push_back(beds[i]->GardenBedData);
    beds[i]->GardenBedData->Index = static_cast<int>(i);
    UpdatePriceText(static_cast<int>(i));
  }

  player->IsInitializedGardenBedDatas = true;
  Velbrook::Bootstrap::SaveGame();
}

void InitializeIndexGardenBedSystem::AddMissingZoneRecords() {
  // A game saved before the farm had these zones (or with fewer of them) has its bed entries but
  // no record for the new zones: they get their starting records, as on a first launch.
  if (!player->waterWorkerZoneData) player->waterWorkerZoneData.emplace();
  auto& records = *player->waterWorkerZoneData;
  const std::size_t saved = records.size();
  if (saved >= waterWorkerZones.size()) return;
  for (std::size_t i = saved; i < waterWorkerZones.size(); ++i) records.push_back(waterWorkerZones[i]->ZoneRecord());
  char text[160];
  std::snprintf(text, sizeof text,
                "The saved game has %zu watering-worker zone records but the level has %zu zones: the %zu new zones "
                "start fresh",
                saved, waterWorkerZones.size(), waterWorkerZones.size() - saved);
  platform::Log::Warning(text);
}

void InitializeIndexGardenBedSystem::LoadSavedValues() {
  const auto& beds = game->GardenBedComponents;

  // 1. Counts start over; every field has at least its entry.
  player->totalBoughtGardens = 0;
  if (!player->boughtGardens) player->boughtGardens.emplace();
  std::vector<int>& bought = *player->boughtGardens;
  if (bought.size() < gardens.size()) bought.resize(gardens.size(), 1);
  std::fill(bought.begin(), bought.end(), 1);

  // 2. Restore each bed from its saved entry. A save made with another farm layout restores the
  // beds it can match by index; beds it has no entry for start fresh.
  if (!player->GardenBedDatas) player->GardenBedDatas.emplace();
  auto& saved = *player->GardenBedDatas;
  const std::size_t savedCount = saved.size();
  if (savedCount != beds.size()) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "The saved farm has %zu garden bed entries but the level has %zu beds: the first %zu are "
                  "restored by index, %zu new beds start fresh, %zu entries without a bed are dropped",
                  savedCount, beds.size(), std::min(savedCount, beds.size()),
                  beds.size() > savedCount ? beds.size() - savedCount : 0,
                  savedCount > beds.size() ? savedCount - beds.size() : 0);
    platform::Log::Warning(text);
    if (savedCount > beds.size()) saved.resize(beds.size());
  }

  // From here on each bed works on its saved entry: a loaded entry takes the bed's settings from
  // the level (its progress stays), a bed without one hands its own record to the player record.
  for (std::size_t i = 0; i < beds.size(); ++i) {
    GardenBedComponent* bed = beds[i];
    if (i < savedCount) {
      saved[i]->AdoptSettingsFrom(*bed->GardenBedData);
      saved[i]->PlantData = plantDatas[i];
      bed->GardenBedData = saved[i];
    } else {
      bed->GardenBedData->Index = static_cast<int>(i);
      saved.push_back(bed->GardenBedData);
    }
    GardenBedData& r = *bed->GardenBedData;

    if (!r.IsBought) continue;
    player->totalBoughtGardens += 1;
    bought.at(static_cast<std::size_t>(r.GardenIndex)) += 1;
    const float t = r.TimeToWater > 0 ? r.WaterTime / r.TimeToWater : 0.0f;
    if (bed->ActiveMaterial)
      bed->ActiveMaterial->SetColor(GardenBedComponent::HColorId(),
                                    platform::Color::Lerp(platform::Color::White(), wateredColor, t));
    if (bed->wateringSlider) bed->wateringSlider->value = t;
    if (bed->wateringFillImage) bed->wateringFillImage->SetFillAmount(t);
    // A crop that was still growing when the game closed comes back grown (marked grown below).
    if (r.IsGrowth || r.Watered) Spawn(bed);
  }

  // 3. Pricing: the field's base price raised once per bed bought in that field.
  long long refunded = 0;
  int refundedBeds = 0;
  for (std::size_t i = 0; i < beds.size(); ++i) {
    GardenBedData& r = *beds[i]->GardenBedData;
    const int rises = bought.at(static_cast<std::size_t>(r.GardenIndex)) - 1;
    r.Cost = GardenBedData::RaisedPrice(r.Cost, config->costFactor, rises);
    // An unbought bed never holds more than its price: what is beyond it (prices lowered in the
    // level since, or a damaged save) goes back to the player, and the bed is paid in full.
    if (!r.IsBought && r.Cost > 0 && r.CurrentSpendMoney > r.Cost) {
      refunded += r.CurrentSpendMoney - r.Cost;
      ++refundedBeds;
      r.CurrentSpendMoney = r.Cost;
    }
    // A restored crop that was still growing is grown.
    if (r.IsBought && r.Watered) {
      r.IsGrowth = true;
      beds[i]->HarvestStateChanged();
    }
    UpdatePriceText(static_cast<int>(i));
  }
  if (refundedBeds > 0) {
    player->Money = static_cast<int>(
        std::min<long long>(std::numeric_limits<int>::max(), static_cast<long long>(player->Money) + refunded));
    char text[160];
    std::snprintf(text, sizeof text,
                  "%d garden bed(s) held %lld money paid beyond their price; it was given back (the beds are paid)",
                  refundedBeds, refunded);
    platform::Log::Warning(text);
  }
}

void InitializeIndexGardenBedSystem::UpdatePriceText(int index) {
  game->GardenBedComponents.at(static_cast<std::size_t>(index))->UpdatePriceText();
}

void InitializeIndexGardenBedSystem::Spawn(GardenBedComponent* bed) {
  bed->cultureObjects.clear();
  const PlantData* plant = bed->GardenBedData->PlantData;
  if (!plant) return;
  for (std::size_t i = 0; i < 4; ++i) {
    const platform::Vector3 at = bed->GardenBedMeshRenderers.at(i)->transform().position();
    const int angle = platform::Random::Range(-180, 181);
    platform::GameObject* go = scene().Instantiate(
        plant->plantPrefab, at, platform::Quaternion::Euler(0, static_cast<float>(angle), 0), bed->gameObject());
    go->transform().SetLocalScale(platform::Vector3::One() * platform::Random::Range(0.8f, 1.15f));
    bed->cultureObjects.push_back(go);
  }
}
