/*
 * Opens a group of garden beds once the player has bought enough beds in total. Awake copies the
 * group's settings into its child beds and subscribes to BoughtGardenSignal; that signal leads to
 * UpdateBoughtGardens, which compares the player's total with the threshold. Below it the cover
 * shows and the beds stay hidden; once it is reached the group opens, and later calls change
 * nothing.
 */
#include "garden/culture_garden.h"

#include <cstdio>

#include "framework/bootstrap/bootstrap.h"
#include "framework/signals/signals.h"
#include "garden/garden_bed_component.h"
#include "platform/core/whole_numbers.h"
#include "platform/render/image.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"

void CultureGarden::Awake() {
  gardenBeds.clear();
  gameObject()->GetComponentsInChildren(gardenBeds);
  for (GardenBedComponent* bed : gardenBeds) {
    GardenBedData& r = *bed->GardenBedData;
    r.GardenIndex = gardenIndex;
    r.PlantData = plantData;
    r.GrowthTime = growthTime;
    r.WaterToGrow = static_cast<float>(waterToGrow);
    r.TimeToWater = timeToWater;
    r.Cost = cost;
    r.DefaultCost = cost;
    bed->cultureHitsToCollect = cultureHitsToCollect;
    bed->hitParticles = hitParticles;
    bed->growedParticles = growParticles;
    if (bed->lockedImage) bed->lockedImage->sprite = cultureIcon;
  }
  platform::Signals::Get<BoughtGardenSignal>().Subscribe([this] { UpdateGardens(); }, this);
}

void CultureGarden::UpdateGardens() { UpdateBoughtGardens(false); }

void CultureGarden::UpdateBoughtGardens(bool init) {
  if (opened) return;
  Velbrook::Bootstrap& boot = *Velbrook::Bootstrap::Instance;
  Velbrook::PlayerData& player = *boot.PlayerData();
  boughtGardens = player.totalBoughtGardens;
  // Equality already opens: with buyGardensToOpen at 6, 5 bought beds leave 1 to buy and 6 open
  // the group.
  if (boughtGardens < buyGardensToOpen) {
    platform::Show(closeCover, true);
    if (leftToBuyText) {
      char text[48];
      // One bed left reads "Buy 1 garden bed".
      const int left = buyGardensToOpen - boughtGardens;
      int n = std::snprintf(text, sizeof text, left == 1 ? "Buy %d garden bed" : "Buy %d garden beds", left);
      leftToBuyText->SetText(std::string_view(text, static_cast<std::size_t>(n)));
    }
    for (GardenBedComponent* bed : gardenBeds) platform::Show(bed->gameObject(), false);
    return;
  }
  // Set before the event and the save, so a bought signal raised during them returns at the top.
  opened = true;
  platform::Show(closeCover, false);
  // With init true the group opens without being counted, reported or saved as a new unlock.
  if (!init) {
    player.cultureFieldsCount = platform::AddSaturated(player.cultureFieldsCount, 1);
    char id[48];
    // The count is raised first, so a player who had 2 fields reports unlock_culturefield_3.
    int n = std::snprintf(id, sizeof id, "unlock_culturefield_%d", player.cultureFieldsCount);
    boot.GameData()->Event(std::string_view(id, static_cast<std::size_t>(n)));
    Velbrook::Bootstrap::SaveGame();
  }
  for (std::size_t i = 0; i < gardenBeds.size(); ++i) {
    platform::Show(gardenBeds[i]->gameObject(), true);
    UpdatePriceText(static_cast<int>(i));
  }
}

// at() throws for an index outside gardenBeds, including a negative one, which the cast turns into
// a huge value.
void CultureGarden::UpdatePriceText(int index) { gardenBeds.at(static_cast<std::size_t>(index))->UpdatePriceText(); }
