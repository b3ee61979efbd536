// WaterGardebBedStep: "water the garden bed", done at the first bed watered.
#include "tutorial/water_gardeb_bed_step.h"

#include "garden/garden_bed_component.h"
#include "garden/garden_bed_watering_system.h"
#include "tutorial/tutorial_arrow.h"
#include "tutorial/tutorial_lookup.h"

void WaterGardebBedStep::OnBegin() {
  tutorial_lookup::Event("tutorial_step3_watering_garden");
  watering_ = tutorial_lookup::Find<GardenBedWateringSystem>(system);
  if (GardenBedWateringSystem* w = watering_.Get()) w->onWatered.Subscribe([this] { Complete(); }, this);
  tutorialArrow = tutorial_lookup::Find<TutorialArrow>(system);
  // Asked for before the beds are checked, so the step still uses up its own place in the arrow's
  // order when it completes at once.
  if (tutorialArrow) tutorialArrow->Appear(text);
  if (Velbrook::GameData* game = tutorial_lookup::Game())
    for (GardenBedComponent* bed : game->GardenBedComponents)
      if (bed->GardenBedData->IsBought && (bed->GardenBedData->Watered || bed->GardenBedData->IsGrowth)) {
        Complete();
        // One matching bed is enough. Complete() can begin the next step within the same call, so
        // the loop must not go on and call it again for another bed.
        return;
      }
}

void WaterGardebBedStep::OnComplete() {
  if (tutorialArrow) tutorialArrow->Dissapear();
}
