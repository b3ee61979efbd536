#include "garden/garden_ben_culture_growth_system.h"

#include <cstdint>
#include <memory>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/signals/signals.h"
#include "garden/garden_bed_component.h"
#include "garden/garden_signals.h"
#include "platform/loop/engine.h"
#include "platform/random/random.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "platform/tweens/tweens.h"

void GardenBenCultureGrowthSystem::OnInit() {
  platform::Signals::Get<CultureGrowthSignal>().Subscribe([this](GardenBedComponent* b) { Spawn(b); }, this);
}

void GardenBenCultureGrowthSystem::Spawn(GardenBedComponent* bed) {
  bed->cultureObjects.clear();
  currentGardenBad = bed;
  const GardenBedData& r = *bed->GardenBedData;
  const float growthTime = static_cast<float>(r.GrowthTime);
  if (r.PlantData) {
    for (std::size_t i = 0; i < 4; ++i) {
      spawnPosition = bed->GardenBedMeshRenderers.at(i)->transform().position();
      // Draw order per spot: angle, growing time, final size.
      const int angle = platform::Random::Range(-180, 181);
      platform::GameObject* plant =
          scene().Instantiate(r.PlantData->plantPrefab, spawnPosition,
                              platform::Quaternion::Euler(0, static_cast<float>(angle), 0), bed->gameObject());
      const float d = platform::Random::Range(growthTime - 0.5f, growthTime + 0.5f);
      platform::Transform& t = plant->transform();
      t.SetLocalScale(t.localScale() * 0.1f);
      platform::Tweens::Scale(t, platform::Random::Range(0.8f, 1.15f), d).SetEase(platform::Ease::InSine).Cosmetic();
      bed->cultureObjects.push_back(plant);
    }
  }
  StartCoroutine(ChangeMaterialToDry(bed, growthTime + 0.5f));
}

namespace {

// A drying longer than this sleeps again when it wakes (a day of frames).
constexpr std::uint64_t kMaxSleepFrames = 60 * 60 * 60 * 24;

}  // namespace

platform::Routine GardenBenCultureGrowthSystem::ChangeMaterialToDry(GardenBedComponent* bed, float time) {
  float currentTime = 0;
  const platform::Color wateredColor =
      bed->ActiveMaterial ? bed->ActiveMaterial->GetColor(GardenBedComponent::HColorId()) : platform::Color::White();
  for (;;) {
    currentTime += platform::Time::deltaTime();
    // A growth time of zero or less finishes at once.
    const float share = time > 0 ? currentTime / time : 1.0f;
    // While nobody watches, the bed's colour is set only where the drying ends.
    if (bed->ActiveMaterial && (share >= 1 || platform::Engine::Watched()))
      bed->ActiveMaterial->SetColor(GardenBedComponent::HColorId(),
                                    platform::Color::Lerp(wateredColor, platform::Color::White(), share));
    if (share >= 1) {
      GardenBedData& r = *bed->GardenBedData;
      r.IsGrowth = true;
      Velbrook::Bootstrap::SaveGame();
      r.Harvesting = false;
      bed->HarvestStateChanged();
      if (bed->growPs) bed->growPs->Play();
      platform::Signals::Get<CultureGrownSignal>().Dispatch(bed);
      CompleteGrowing(bed);
      co_return;
    }
    const float dt = platform::Time::deltaTime();
    if (platform::Engine::Watched() || !(dt > 0)) {
      co_await platform::NextFrame{};
      continue;
    }
    // Nobody watches: the frames until the one the drying ends in change nothing but the clock.
    // Sleep through them (they are all dt long while the time away plays out), or until somebody
    // watches, and move the clock on as those frames would have.
    std::uint64_t quiet = 0;
    for (float t = currentTime + dt; t / time < 1 && quiet < kMaxSleepFrames; t += dt) ++quiet;
    const std::uint64_t from = platform::Time::frameCount();
    co_await platform::SleepFrames{quiet + 1};
    for (std::uint64_t slept = platform::Time::frameCount() - from; slept > 1; --slept) currentTime += dt;
  }
}

// The hits are refilled first, so a worker retargeted here meets the full count.
void GardenBenCultureGrowthSystem::CompleteGrowing(GardenBedComponent* bed) {
  bed->cultureHitsToCollect = bed->defaultCultureHitsToCollect;
  RetargetWorkers();
}

void GardenBenCultureGrowthSystem::RetargetWorkers() { platform::Signals::Get<HarvestableBedsSignal>().Dispatch(); }
