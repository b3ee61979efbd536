/*
 * Keeps the cloud's water load and redraws what depends on it. AddWaterAmount and each raining
 * frame both lead to Scaling, which turns the load into a fraction and derives size, saturation,
 * face and camera offset from it. InitSlider has to run first, because it fetches the materials
 * and records the camera offsets that Scaling blends between. The raining flag gates Update, which
 * spends water and stops the rain once the current bed is watered or the load runs out.
 */
#include "player/player_component.h"

#include <cmath>

#include "framework/data/garden_bed_data.h"
#include "platform/physics/character_mover.h"
#include "platform/render/follow_camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "platform/tweens/tweens.h"

bool PlayerComponent::IsCloud(const platform::Transform* other) {
  return other && other->gameObject()->GetComponent<PlayerComponent>() != nullptr;
}

namespace {

constexpr float kDefaultSaturation = 0.7f;
constexpr float kFullSaturation = 1.0f;
constexpr float kCameraPullBack = 1.2f;
constexpr float kFaceStep = 0.2f;

int SaturationId() {
  static const int id = platform::Material::PropertyToID("_Saturation");
  return id;
}
int BaseMapId() {
  static const int id = platform::Material::PropertyToID("_BaseMap");
  return id;
}

// Null when the object or its mesh renderer is missing; callers then skip that material.
platform::Material* OwnMaterialOf(platform::GameObject* go) {
  if (!go) return nullptr;
  auto* renderer = go->GetComponent<platform::MeshRenderer>();
  return renderer ? &renderer->material() : nullptr;
}

}  // namespace

void PlayerComponent::InitSlider(platform::Slider* /*slider*/) {
  cloudMaterial = OwnMaterialOf(cloud);
  if (cloudMaterial) cloudMaterial->SetFloat(SaturationId(), kDefaultSaturation);
  cloudFaceMaterial = OwnMaterialOf(cloudFace);
  if (cloudFaceMaterial) cloudFaceMaterial->SetTextureOffset(BaseMapId(), {0.0f, kFaceStep});
  // Scaling overwrites followOffset, so the resting view must be captured before the first
  // refresh.
  if (followCamera) {
    defaultCameraView = followCamera->followOffset;
    targetCameraView = defaultCameraView * kCameraPullBack;
  }
}

float PlayerComponent::LoadFraction() const {
  // A cloud without room holds nothing: no fraction to speak of.
  return WaterCapacityAmount > 0 ? waterAmount_ / WaterCapacityAmount : 0.0f;
}

void PlayerComponent::AddWaterAmount(float fraction) {
  // Replaces the load: with capacity 20, a fraction of 0.25 leaves 5, whatever was there before.
  waterAmount_ = platform::Lerp(0.0f, WaterCapacityAmount, fraction);
  Scaling();
}

void PlayerComponent::EnableRain() {
  raining = true;
  if (rainParticles) {
    rainParticles->Play();
    // DisableRain switches emission off, so it has to be switched on again here.
    rainParticles->SetEmission(true);
  }
}

void PlayerComponent::DisableRain() {
  raining = false;
  // Drops already falling finish their way down.
  if (rainParticles) rainParticles->SetEmission(false);
}

void PlayerComponent::WatterGettingEffectActivate(bool active) {
  if (waterGettingEffect && waterGettingEffect->activeSelf() != active) waterGettingEffect->SetActive(active);
}

float PlayerComponent::SmoothProgress(float progress) {
  // Half a sine wave, flat at both ends: 0 stays 0, 0.25 gives about 0.15, 0.5 stays 0.5 and 1
  // stays 1.
  return 0.5f + 0.5f * std::sin(platform::Lerp(-platform::kPi / 2, platform::kPi / 2, progress));
}

void PlayerComponent::Scaling() {
  float a = LoadFraction();

  // Full: less than one unit short of capacity. Burst and event on every refresh that finds it so.
  if (IsFull()) {
    if (fullPs) fullPs->Play();
    for (platform::ParticleSystem* ps : fullParticles)
      if (ps) ps->SetEmission(true);
    onWaterGain.Invoke();
  } else {
    for (platform::ParticleSystem* ps : fullParticles)
      if (ps) ps->SetEmission(false);
  }

  if (cloudView)
    platform::Tweens::Scale(cloudView->transform(), 1.0f + maximumAddScale * a, durationMeshSize).Cosmetic();

  if (cloudMaterial) cloudMaterial->SetFloat(SaturationId(), platform::Lerp(kDefaultSaturation, kFullSaturation, a));

  if (followCamera) {
    const float e = platform::Clamp01(SmoothProgress(a));
    followCamera->followOffset = defaultCameraView + (targetCameraView - defaultCameraView) * e;
  }

  // Four faces in steps of a quarter load: up to 0.25 shows the first, above 0.75 the last.
  int k = 1;
  // A load of 0.6 drops to 0.35, then 0.1, so k ends at 3 and the texture offset at 0.6.
  while (a > 0.25f) {
    a -= 0.25f;
    ++k;
  }
  if (cloudFaceMaterial) cloudFaceMaterial->SetTextureOffset(BaseMapId(), {0.0f, kFaceStep * static_cast<float>(k)});
}

void PlayerComponent::Update() {
  if (!raining) return;

  // Every bed under the cloud spends at the rate of the current bed.
  const ::GardenBedData* bed = gardenBedData;
  // The check on TimeToWater prevents a division by zero. With 6 units over 3 seconds and 2 beds,
  // half a second of rain costs 2 units.
  if (bed && bed->TimeToWater > 0) {
    const float rate = bed->WaterToGrow / bed->TimeToWater;
    waterAmount_ -= platform::Time::deltaTime() * rate * static_cast<float>(gardenBedsCount);
  }
  Scaling();

  if (bed && bed->Watered) DisableRain();
  if (waterAmount_ <= 0) {
    waterAmount_ = 0;
    DisableRain();
  }
}
