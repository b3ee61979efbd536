/*
 * Ties a bed's record to its look, its trigger contacts and its harvest. Contacts with the cloud
 * become signals for buying and watering, while blade contacts go straight to HitCulture, whose
 * last hit resets the record, hands the crop to the worker, saves and lets the plants sink away.
 * Awake prepares the material and the contact routing, and Start then copies the effects and
 * remembers the full hit count. Changes to the grown or claimed state pass through
 * HarvestStateChanged, which keeps the holder's shared search in step for NearestHarvestable.
 */
#include "garden/garden_bed_component.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/signals/signals.h"
#include "framework/utils/collision_listener.h"
#include "garden/crop_harvester.h"
#include "garden/garden_beds_holder_component.h"
#include "garden/plant_block.h"
#include "platform/physics/collider.h"
#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/tweens/tweens.h"
#include "player/player_component.h"

namespace {

constexpr platform::Vector3 kBoughtBoxSize{1.8f, 5.0f, 1.8f};

Velbrook::PlayerData* Player() { return Velbrook::Bootstrap::CurrentPlayerData(); }

Velbrook::GameData* Game() { return Velbrook::Bootstrap::CurrentGameData(); }

// Places the copy one unit above the bed, as its child. An empty template gives null, which
// HitCulture checks before playing the hit effect.
platform::ParticleSystem* CopyEffect(GardenBedComponent& bed, const platform::Template& t) {
  if (!t) return nullptr;
  platform::GameObject* go = bed.scene().Instantiate(t, bed.transform().position() + platform::Vector3::Up(),
                                                     platform::Quaternion::Identity(), bed.gameObject());
  return go->GetComponentInChildren<platform::ParticleSystem>(true);
}

}  // namespace

int GardenBedComponent::HColorId() {
  static const int id = platform::Material::PropertyToID("_HColor");
  return id;
}

void GardenBedComponent::Awake() {
  auto* renderer = gameObject()->GetComponentInChildren<platform::MeshRenderer>();
  boxCollider = gameObject()->GetComponent<platform::BoxCollider>();
  if (renderer) {
    ActiveMaterial = renderer->materialInstance();
    // The dry look is copied into the bed's own instance, so the tint set by UpdateView does not
    // change dryMaterial, which other beds may share.
    if (dryMaterial) ActiveMaterial->CopyPropertiesFromMaterial(*dryMaterial);
  }
  SetMaterial(false);
  collisionListener = gameObject()->GetComponent<Velbrook::CollisionListener>();
  if (collisionListener) {
    collisionListener->TriggerEnterEvent.Subscribe([this](platform::Transform* t) { OnTriggerEntered(t); }, this);
    collisionListener->TriggetExitEvent.Subscribe([this](platform::Transform* t) { OnTriggerExited(t); }, this);
  }
}

void GardenBedComponent::Start() {
  hitPs = CopyEffect(*this, hitParticles);
  growPs = CopyEffect(*this, growedParticles);
  cultureObjects.clear();
  cultureObjects.reserve(4);
  // Taken once, so the field's hit count must be in place before Start; ResetCultureHits returns
  // to this value for later crops.
  defaultCultureHitsToCollect = cultureHitsToCollect;
  wateredColor = platform::Color(0.5f, 0.2f, 0.0f, 1.0f);
}

void GardenBedComponent::SetMaterial(bool isBought) {
  const std::shared_ptr<platform::Material>& m = isBought ? ActiveMaterial : disabledMaterial;
  for (platform::MeshRenderer* r : GardenBedMeshRenderers)
    if (r && r->sharedMaterial != m) r->SetSharedMaterial(m);
  if (isBought) {
    // The box is not set back in the other branch: a bed that has been shown as bought keeps this
    // size.
    if (boxCollider) boxCollider->size = kBoughtBoxSize;
    platform::Show(lockedUi, false);
  } else {
    platform::Show(lockedUi, true);
  }
}

// Moves the tint evenly from white to wateredColor: with the default colour, t = 0.5 gives red
// 0.75, green 0.6 and blue 0.5. All renderers of a bought bed share ActiveMaterial, so one change
// colours them together.
void GardenBedComponent::UpdateView(float t) {
  t = platform::Clamp01(t);
  if (ActiveMaterial)
    ActiveMaterial->SetColor(HColorId(), platform::Color::Lerp(platform::Color::White(), wateredColor, t));
  if (wateringFillImage) wateringFillImage->SetFillAmount(t);
}

void GardenBedComponent::CompleteWatering() {
  // The record is finished before the signal and the save, so listeners and the saved game both
  // see a watered bed. Clearing the time lets the next watering start from zero.
  GardenBedData->WaterTime = 0;
  GardenBedData->Watered = true;
  platform::Signals::Get<CultureGrowthSignal>().Dispatch(this);
  Velbrook::Bootstrap::SaveGame();
}

void GardenBedComponent::PopBought() {
  if (!look) return;
  pop_.Kill();
  // A pop cut short can leave the look at an odd size, so it returns to full size before the new
  // punch starts from it.
  look->transform().SetLocalScale({1, 1, 1});
  pop_ = platform::Tweens::PunchScale(look->transform(), {0.22f, 0.35f, 0.22f}, 0.35f, 6, 0.5f).Cosmetic();
}

void GardenBedComponent::ResetCultureHits() { cultureHitsToCollect = defaultCultureHitsToCollect; }

void GardenBedComponent::UpdatePriceText() {
  const ::GardenBedData& r = *GardenBedData;
  if (r.IsBought) {
    if (PriceText) platform::Show(PriceText->gameObject(), false);
    SetMaterial(true);
  } else {
    if (PriceText) PriceText->SetNumber(r.RemainingPrice());
    SetMaterial(false);
  }
}

void GardenBedComponent::OnTriggerEntered(platform::Transform* other) {
  if (!other) return;
  if (!other->gameObject()->GetComponent<PlayerComponent>()) {
    // A harvest worker's blade counts a hit while the crop still needs hits, on the bed its worker
    // claimed only: a blade sweeping through a neighbouring bed neither cuts it nor takes it over.
    // Its own bed with nothing left to cut sends the worker elsewhere.
    if (auto* blade = other->gameObject()->GetComponent<CropBlade>()) {
      // The worker behind the blade must have claimed this very bed; after the last hit the count
      // stays at 0 until ResetCultureHits, so further contacts take the branch with nothing to
      // cut.
      CropHarvester* worker = blade->Harvester();
      if (!worker || worker->ClaimedGardenBed() != this) return;
      if (cultureHitsToCollect >= 1)
        HitCulture(worker);
      else
        worker->NothingLeftToCut(this);
    }
    return;
  }
  const ::GardenBedData& r = *GardenBedData;
  // A watered bed ignores the cloud, whether its crop is still growing or already grown.
  if (r.Watered) return;
  if (r.IsBought) {
    platform::Signals::Get<WateringSignal>().Dispatch(this);
    return;
  }
  Velbrook::PlayerData* player = Player();
  // The purchase starts only if the money covers all that is left: with a price of 100 and 40
  // already paid, the player needs 60.
  if (!player || player->Money < r.RemainingPrice()) return;
  platform::Signals::Get<BuyingGardenBedSignal>().Dispatch(this);
}

void GardenBedComponent::OnTriggerExited(platform::Transform* other) {
  if (!PlayerComponent::IsCloud(other)) return;
  // Sent for bought beds too, because the purchase may have completed while the cloud was still
  // here; the bought bed then also stops its rain.
  platform::Signals::Get<StopBuyingGardenBedSignal>().Dispatch();
  if (GardenBedData->IsBought) platform::Signals::Get<StopWateringSignal>().Dispatch(this);
}

void GardenBedComponent::HitCulture(CropHarvester* worker) {
  cultureHitsToCollect -= 1;
  worker->DisableScythe();
  if (hitPs) hitPs->Play();
  platform::Signals::Get<CultureHitSignal>().Dispatch(this);
  for (platform::GameObject* plant : cultureObjects) {
    if (!plant) continue;
    // Rewinding first keeps quick hits from punching a plant that is already stretched.
    platform::Tweens::Rewind(*plant);
    platform::Tweens::PunchScale(plant->transform(), {0.25f, 0.25f, 0.25f}, 0.25f, 10, 1).Cosmetic();
  }
  if (cultureHitsToCollect > 0) return;

  // The crop is collected.
  ::GardenBedData& r = *GardenBedData;
  r.IsGrowth = false;
  r.WaterTime = 0;
  r.Watered = false;
  r.Harvesting = false;
  // Must follow the record changes, since it passes on what Harvestable reads from them.
  HarvestStateChanged();
  platform::Signals::Get<CultureCollectedSignal>().Dispatch();

  if (r.PlantData) {
    // One block for each planting spot, each reported to the worker with the plant's full cost, so
    // CollectCulture runs four times. The bed needs at least four renderers, because at() throws
    // for a missing one.
    for (std::size_t i = 0; i < 4; ++i) {
      const platform::Vector3 spot = GardenBedMeshRenderers.at(i)->transform().position();
      platform::GameObject* block =
          scene().Instantiate(r.PlantData->blockPrefab, spot, platform::Quaternion::Identity(), nullptr);
      worker->CollectCulture(block ? block->GetComponentInChildren<PlantBlock>(true) : nullptr, r.PlantData->cost);
    }
  }
  // Saved once the worker holds the crop: the save shows the bed cut and its crop carried, never
  // one without the other.
  Velbrook::Bootstrap::SaveGame();

  for (platform::GameObject* plant : cultureObjects) {
    if (!plant) continue;
    platform::Transform& t = plant->transform();
    platform::Tweens::Scale(t, 0.7f, 0.4f).Cosmetic();
    // Every sinking plant carries this callback, but the first to finish removes them all;
    // DestroyCulture kills the other tweens and empties the list.
    platform::Tweens::LocalMoveY(t, -2.0f, 0.8f).Cosmetic().OnComplete([this] { DestroyCulture(); });
    harvestedCultures_.push_back(plant);
  }

  worker->CultureCollected();
}

void GardenBedComponent::DestroyCulture() {
  for (platform::GameObject* plant : harvestedCultures_) {
    platform::Tweens::Kill(*plant);
    scene().Destroy(plant);
    // The plant leaves the crop list too, unless a new crop has replaced the list meanwhile.
    for (std::size_t i = 0; i < cultureObjects.size(); ++i)
      if (cultureObjects[i] == plant) {
        cultureObjects.erase(cultureObjects.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
  }
  harvestedCultures_.clear();
}

void GardenBedComponent::HarvestStateChanged() {
  Velbrook::GameData* game = Game();
  GardenBedsHolderComponent* holder = game ? game->GardenBedsHolderComponent : nullptr;
  if (!holder || !holder->grownGardenBeds.built()) return;  // the next search builds it from the beds
  const auto& beds = game->GardenBedComponents;
  // The stored place is trusted only if the search was built for this same array and the place
  // still holds this bed; otherwise Mark could change another bed's entry.
  if (holder->grownGardenBedsList == beds.data() && searchPlace_ >= 0 &&
      static_cast<std::size_t>(searchPlace_) < beds.size() && beds[static_cast<std::size_t>(searchPlace_)] == this)
    holder->grownGardenBeds.Mark(searchPlace_, Harvestable());
  else
    holder->grownGardenBeds.Clear();  // the list changed: built again from it at the next search
}

GardenBedComponent* GardenBedComponent::NearestHarvestable(const std::vector<GardenBedComponent*>& beds,
                                                           platform::Vector3 from) {
  const int count = static_cast<int>(beds.size());
  auto harvestable = [&beds](int i) {
    const GardenBedComponent* bed = beds[static_cast<std::size_t>(i)];
    return bed && bed->Harvestable();
  };
  Velbrook::GameData* game = Game();
  GardenBedsHolderComponent* holder = game ? game->GardenBedsHolderComponent : nullptr;
  // The list is recognised by its address, so even an exact copy of the game's list is scanned and
  // leaves the shared search untouched.
  if (!holder || &beds != &game->GardenBedComponents) {
    const int i = NearestBedSearch::Scan(
        count, from, harvestable, [&beds](int i) { return beds[static_cast<std::size_t>(i)]->transform().position(); });
    return i == NearestBedSearch::kNone ? nullptr : beds[static_cast<std::size_t>(i)];
  }
  NearestBedSearch& search = holder->grownGardenBeds;
  // A cleared search, a changed bed count or a moved array each force a rebuild before the answer
  // is used.
  if (!search.built() || search.size() != count || holder->grownGardenBedsList != beds.data()) {
    search.Build(
        count, [&beds](int i) { return beds[static_cast<std::size_t>(i)] != nullptr; },
        [&beds](int i) { return beds[static_cast<std::size_t>(i)]->transform().position(); }, harvestable);
    holder->grownGardenBedsList = beds.data();
    // Each bed learns its place here, which lets HarvestStateChanged update a single entry instead
    // of discarding the whole search.
    for (int i = 0; i < count; ++i)
      if (GardenBedComponent* bed = beds[static_cast<std::size_t>(i)]) bed->searchPlace_ = i;
  }
  const int i = search.Nearest(from, harvestable);
  return i == NearestBedSearch::kNone ? nullptr : beds[static_cast<std::size_t>(i)];
}
