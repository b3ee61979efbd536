// UpdateCloudStep: buy the next cloud level; the end of the tutorial.
#include "tutorial/update_cloud_step.h"

#include "tutorial/tutorial_arrow.h"
#include "tutorial/tutorial_lookup.h"
#include "upgrades/water_flask_upgrade_system.h"

void UpdateCloudStep::OnBegin() {
  upgrades_ = tutorial_lookup::Find<WaterFlaskUpgradeSystem>(system);
  // Without the upgrade system nothing here calls Complete(), so the step stays current.
  if (WaterFlaskUpgradeSystem* u = upgrades_.Get())
    u->cloudSpaceUpgrade.onCloudUpgarded.Subscribe([this] { Complete(); }, this);
  tutorialArrow = tutorial_lookup::Find<TutorialArrow>(system);
  if (tutorialArrow) tutorialArrow->Appear();
}

// Uses the arrow's Complete(), not Dissapear(), because this step ends the tutorial: the
// completion is stored and every place hidden.
void UpdateCloudStep::OnComplete() {
  if (tutorialArrow) tutorialArrow->Complete();
}
