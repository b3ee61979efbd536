// PlayerComponent: the player's rain cloud. It holds the cloud's water load and capacity and shows
// the load: the cloud grows, its colour saturates, its face changes in four steps and the follow
// camera pulls back as it fills; a burst and a lasting glow mark a full cloud. While it rains it
// spends water at the rate of the bed it waters.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {
class CharacterMover;
class FollowCamera;
class GameObject;
class Material;
class ParticleSystem;
class Slider;
class Transform;
}  // namespace platform

class GardenBedComponent;
struct GardenBedData;

class PlayerComponent : public platform::Component {
 public:
  // Whether a collider's object is the player's cloud (what the zones and the barn answer to).
  static bool IsCloud(const platform::Transform* other);

  // Editor-set scene parts.
  platform::FollowCamera* followCamera = nullptr;
  platform::CharacterMover* characterMover = nullptr;
  platform::GameObject* waterGettingEffect = nullptr;
  platform::ParticleSystem* fullPs = nullptr;
  std::vector<platform::ParticleSystem*> fullParticles;
  platform::ParticleSystem* rainParticles = nullptr;
  platform::ParticleSystem* upgradePs = nullptr;
  platform::GameObject* cloudView = nullptr;
  platform::GameObject* cloud = nullptr;
  platform::GameObject* cloudFace = nullptr;
  float maximumAddScale = 0.6f;
  float durationMeshSize = 0.3f;

  // Capacity: 0 in code; the cloud-space upgrade sets it at init and raises it.
  float WaterCapacityAmount = 0;

  platform::CharacterMover* CharacterMover() const { return characterMover; }
  platform::GameObject* WaterGettingEffect() const { return waterGettingEffect; }
  float WaterAmount() const { return waterAmount_; }
  void SetWaterAmount(float v) { waterAmount_ = v; }

  platform::Vector3 targetCameraView{};
  platform::Vector3 defaultCameraView{};
  platform::Material* cloudFaceMaterial = nullptr;
  platform::Material* cloudMaterial = nullptr;
  bool raining = false;
  // The bed the rain started on last, and its record (whose watering rate the rain spends at).
  GardenBedComponent* gardenBed = nullptr;
  const ::GardenBedData* gardenBedData = nullptr;
  int gardenBedsCount = 0;

  // Invoked on every look refresh that finds the cloud full.
  platform::Event<> onWaterGain;

  // One-time set-up of the materials and the camera offsets; the slider is not used.
  void InitSlider(platform::Slider* slider);
  // Sets the load to `fraction` (clamped to 0..1) of the capacity, then refreshes the look.
  void AddWaterAmount(float fraction);
  void SetGardenBedsCount(int count) { gardenBedsCount = count; }
  void SetCurrentGardenBed(GardenBedComponent* bed, const ::GardenBedData* record) {
    gardenBed = bed;
    gardenBedData = record;
  }
  void EnableRain();
  void DisableRain();
  void WatterGettingEffectActivate(bool active);
  static float SmoothProgress(float progress);
  // The load as a fraction of capacity; 0 when the capacity is 0.
  float LoadFraction() const;
  // Full: less than one unit short of the capacity.
  bool IsFull() const { return WaterCapacityAmount - waterAmount_ < 1.0f; }

  void Update() override;

 private:
  void Scaling();
  float waterAmount_ = 0;
};
