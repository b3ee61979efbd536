// BuyGardenBedStep: the tutorial's first step, "unlock the garden bed". It shows the arrow at its
// first place and completes when a garden bed purchase completes (GardenBedBuySystem.onBuy).
#pragma once

#include "platform/scene/ref.h"
#include "tutorial/engine/tutorial_step.h"

class GardenBedBuySystem;
class TutorialArrow;

class BuyGardenBedStep : public Snippets::Tutorial::TutorialStep {
 public:
  static constexpr const char* text = "unlock the garden bed";

  void OnUpdate() override {}

 protected:
  // Sends "tutorial_started" and "tutorial_step1_buying_garden", listens to onBuy and shows the
  // arrow. A bed already bought in this tutorial completes the step at once: the tutorial sells
  // one bed only, so waiting for another would wait for ever.
  void OnBegin() override;
  void OnComplete() override;

 private:
  TutorialArrow* tutorialArrow = nullptr;
  platform::Ref<GardenBedBuySystem> buySystem_;
};
