// BuyWorkerStep: "hire a worker". Completes when a worker has been hired
// (WorkerUpgradeSystem.onWorkerBought).
#pragma once

#include "platform/scene/ref.h"
#include "tutorial/engine/tutorial_step.h"

class TutorialArrow;
class WorkerUpgradeSystem;

class BuyWorkerStep : public Snippets::Tutorial::TutorialStep {
 public:
  static constexpr const char* text = "hire a worker";

  void OnUpdate() override {}

 protected:
  // Sends "tutorial_step4_buying_worker", listens to onWorkerBought and shows the arrow. A worker
  // hired earlier in this tutorial completes the step at once: the tutorial lets the player hire
  // once only (the hire button stays disabled from then on), so waiting for another hire would
  // wait for ever.
  void OnBegin() override;
  void OnComplete() override;

 private:
  TutorialArrow* tutorialArrow = nullptr;
  platform::Ref<WorkerUpgradeSystem> hiring_;
};
