// UpdateCloudStep: a step a tutorial may end with instead of GetMoneyStep (the shipped one does
// not use it). No caption; completes when the cloud upgrade is bought
// (CloudSpaceUpgrade.onCloudUpgarded) and ends the tutorial.
#pragma once

#include "platform/scene/ref.h"
#include "tutorial/engine/tutorial_step.h"

class TutorialArrow;
class WaterFlaskUpgradeSystem;

class UpdateCloudStep : public Snippets::Tutorial::TutorialStep {
 public:
  void OnUpdate() override {}

 protected:
  void OnBegin() override;
  void OnComplete() override;

 private:
  TutorialArrow* tutorialArrow = nullptr;
  platform::Ref<WaterFlaskUpgradeSystem> upgrades_;
};
