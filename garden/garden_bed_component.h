// GardenBedComponent: one garden bed of the farm. It carries the bed's record, its look (bought or
// not, the watering tint and progress bar), its effects and crop plants, and routes the trigger
// contacts of its collider: the cloud entering an unbought bed starts the purchase (during the
// tutorial only while no bed has been bought), entering a bought dry bed starts the rain, leaving
// stops both.
//
// The level builder sets the public scene references before the bed wakes; the bed's field
// (CultureGarden) fills the record's settings when it wakes.
#pragma once

#include <memory>
#include <vector>

#include "framework/data/garden_bed_data.h"
#include "platform/core/math.h"
#include "platform/routines/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/tweens/tween_manager.h"

namespace platform {
class BoxCollider;
class GameObject;
class Image;
class Material;
class MeshRenderer;
class ParticleSystem;
class Slider;
class TextLabel;
class Transform;
}  // namespace platform

namespace Velbrook {
class CollisionListener;
}

class CropHarvester;

class GardenBedComponent : public platform::Component {
 public:
  // Tint of a fully watered bed.
  platform::Color wateredColor{0.5f, 0.2f, 0.0f, 1.0f};
  // The bed's trigger listener, taken from its own object when the bed wakes.
  Velbrook::CollisionListener* collisionListener = nullptr;
  // Remaining price of an unbought bed.
  platform::TextLabel* PriceText = nullptr;
  // Watering progress, set on restore.
  platform::Slider* wateringSlider = nullptr;
  // Purchase progress ring, fill 0..1.
  platform::Image* FillImage = nullptr;
  // The watering routine object of the cloud's rain on this bed; it keeps its state when stopped,
  // so starting it again continues the same watering.
  platform::Routine wateringRoutine;
  // The running purchase fill-back and fill routines.
  platform::RoutineHandle fillBack;
  platform::RoutineHandle fillRoutine;
  // The bed's visible parts; entries 0 to 3 also mark the four planting spots.
  std::vector<platform::MeshRenderer*> GardenBedMeshRenderers;
  // Look of a dry bought bed, and of an unbought bed.
  std::shared_ptr<platform::Material> dryMaterial;
  std::shared_ptr<platform::Material> disabledMaterial;
  // The bed's own material instance, shared by all its renderers once bought.
  std::shared_ptr<platform::Material> ActiveMaterial;
  // Hits a full crop takes.
  int defaultCultureHitsToCollect = 0;
  // The bed's trigger box, taken when the bed wakes.
  platform::BoxCollider* boxCollider = nullptr;
  // The crop plants now on the bed.
  std::vector<platform::GameObject*> cultureObjects;
  // The bed's record: its settings from the level until the garden start-up, then its entry in the
  // player record (the same object; every change of it is saved with the next save).
  std::shared_ptr<::GardenBedData> GardenBedData = std::make_shared<::GardenBedData>();
  // Hits left before the crop is collected; set by the field.
  int cultureHitsToCollect = 0;
  // Effect templates, set by the field, and the bed's own copies, made when the bed starts.
  platform::Template hitParticles;
  platform::Template growedParticles;
  platform::ParticleSystem* growPs = nullptr;
  platform::ParticleSystem* hitPs = nullptr;
  // Shown while the bed is not bought; its image shows the field's crop.
  platform::GameObject* lockedUi = nullptr;
  platform::Image* lockedImage = nullptr;
  // Watering progress, fill 0..1, and the bar that holds it (shown while being watered).
  platform::Image* wateringFillImage = nullptr;
  platform::GameObject* fillWaterBar = nullptr;
  // A watering worker is on its way to or at this bed.
  bool waterWorkerRunning = false;
  // The bed's visible parts (soil, mounds, frame) under one object, which pops when the bed is
  // bought: a short punch of its size, the look only (the trigger box is the bed's own).
  platform::GameObject* look = nullptr;

  // Set-up: own material instance with the dry look, locked look, contact routing.
  void Awake() override;
  // Effect copies, an empty crop list, the full hit count.
  void Start() override;

  // Bought: every renderer gets ActiveMaterial, the trigger box grows to its bought size and the
  // locked UI hides. Not bought: the disabled look and the locked UI.
  void SetMaterial(bool isBought);
  // Tint and watering fill for a watering share t (clamped to 0..1).
  void UpdateView(float t);
  // The pop of a purchase (nothing without a look).
  void PopBought();
  // Ends a watering: the record (and its saved entry) is watered, the crop starts growing.
  void CompleteWatering();
  void ResetCultureHits();

  // Price label and look from the record: a bought bed hides its label; an unbought one shows
  // what is left to pay.
  void UpdatePriceText();
  // Id of the tint property "_HColor".
  static int HColorId();

  // Removes the harvested plants: their tweens are killed without completing and they are
  // destroyed. The completion callback of the plants' sinking move.
  void DestroyCulture();

  // A harvest worker's candidate: the crop is grown and no worker has claimed the bed.
  bool Harvestable() const { return GardenBedData->IsGrowth && !GardenBedData->Harvesting; }
  // The record's IsGrowth or Harvesting changed: the harvest workers' search for grown beds learns
  // it. Every change that can make the bed grown or unclaimed must be told.
  void HarvestStateChanged();
  // The harvestable bed of `beds` nearest to `from` by the nearest-bed rule (list order breaks
  // ties), or null. For the game's bed list the holder's search answers; for any other list, a
  // scan of it.
  static GardenBedComponent* NearestHarvestable(const std::vector<GardenBedComponent*>& beds, platform::Vector3 from);

 private:
  void OnTriggerEntered(platform::Transform* other);
  void OnTriggerExited(platform::Transform* other);
  // One scythe hit by `worker`; the last hit collects the crop into four blocks for the worker.
  void HitCulture(CropHarvester* worker);

  // The plants of collected crops, sinking until DestroyCulture removes them. Kept apart from
  // cultureObjects so that a crop planted meanwhile is never removed with them.
  std::vector<platform::GameObject*> harvestedCultures_;
  // The bed's place in the list the holder's search was built for.
  int searchPlace_ = -1;
  platform::Tween pop_;
};
