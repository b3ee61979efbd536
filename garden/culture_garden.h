// CultureGarden: a field of garden beds that grow one crop. Its beds are its child objects; when it
// wakes it hands every bed the field's settings. A field stays locked behind its cover until
// enough beds have been bought on the whole farm.
#pragma once

#include <string>
#include <vector>

#include "framework/data/plant_data.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"

namespace platform {
class GameObject;
class TextLabel;
}  // namespace platform

class GardenBedComponent;

class CultureGarden : public platform::Component {
 public:
  // Settings copied to every bed of the field.
  float timeToWater = 2;
  int cost = 10;
  int gardenIndex = 0;
  int waterToGrow = 1;
  int growthTime = 3;
  int cultureHitsToCollect = 1;
  PlantData* plantData = nullptr;
  platform::Template hitParticles;
  platform::Template growParticles;
  // Bought beds, in all fields together, needed to open this field.
  int buyGardensToOpen = 0;
  // Cover shown over the field while it is locked, and the label of how many beds are missing.
  platform::GameObject* closeCover = nullptr;
  // Sprite name of the crop icon shown on each locked bed.
  std::string cultureIcon;
  platform::TextLabel* leftToBuyText = nullptr;

  // The field's beds, found when the field wakes.
  std::vector<GardenBedComponent*> gardenBeds;
  bool opened = false;
  // The total of bought beds last seen.
  int boughtGardens = 0;

  void Awake() override;

  // The listener of BoughtGardenSignal.
  void UpdateGardens();
  // Opens the field when enough beds are bought; `init` is set for the check at start-up, which
  // neither counts nor reports the opening.
  void UpdateBoughtGardens(bool init);
  // Price label and look of the field's bed number `index`.
  void UpdatePriceText(int index);
};
