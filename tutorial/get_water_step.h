// GetWaterStep: "collect water". Completes when the cloud is full (PlayerComponent.onWaterGain),
// and lets the cloud water beds during the rest of the tutorial (GameData.completetedWaterGainStep).
#pragma once

#include "platform/scene/ref.h"
#include "tutorial/engine/tutorial_step.h"

class PlayerComponent;
class TutorialArrow;

class GetWaterStep : public Snippets::Tutorial::TutorialStep {
 public:
  static constexpr const char* text = "collect water";

  void OnUpdate() override {}

 protected:
  // Sends "tutorial_step2_getting_water", listens to onWaterGain and shows the arrow. A cloud
  // that is full already (filled before this step began) completes the step at once: a full
  // cloud takes no more water at the flask, so onWaterGain would not come again.
  void OnBegin() override;
  void OnComplete() override;

 private:
  TutorialArrow* tutorialArrow = nullptr;
  platform::Ref<PlayerComponent> cloud_;
};
