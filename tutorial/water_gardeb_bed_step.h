// WaterGardebBedStep: "water the garden bed". Completes when the cloud has watered a bed
// (GardenBedWateringSystem.onWatered).
#pragma once

#include "platform/scene/ref.h"
#include "tutorial/engine/tutorial_step.h"

class GardenBedWateringSystem;
class TutorialArrow;

class WaterGardebBedStep : public Snippets::Tutorial::TutorialStep {
 public:
  static constexpr const char* text = "water the garden bed";

  void OnUpdate() override {}

 protected:
  // Sends "tutorial_step3_watering_garden", listens to onWatered and shows the arrow. A bed that
  // is watered (or grown) already completes the step at once.
  void OnBegin() override;
  void OnComplete() override;

 private:
  TutorialArrow* tutorialArrow = nullptr;
  platform::Ref<GardenBedWateringSystem> watering_;
};
