// WorkerSellStep: the hired worker's first sale. No caption: the view follows the worker (the
// follow camera under the arrow) to the barn, and completes when it sells there
// (WorkerComponent.onCultureSell, invoked at a sale while the tutorial runs).
#pragma once

#include "platform/scene/ref.h"
#include "tutorial/engine/tutorial_step.h"

namespace platform {
class FollowCamera;
}
class TutorialArrow;
class WorkerComponent;

class WorkerSellStep : public Snippets::Tutorial::TutorialStep {
 public:
  void OnUpdate() override {}

 protected:
  // Sends "tutorial_step5_worker_selling", shows the arrow, and switches on the camera under the
  // arrow, following and looking at the worker hired in the step before (the newest worker).
  void OnBegin() override;
  // The camera stays where the sale happened (an empty object left there is its target from now
  // on); the arrow goes.
  void OnComplete() override;

 private:
  TutorialArrow* tutorialArrow = nullptr;
  platform::Ref<platform::FollowCamera> camera;
  platform::Ref<WorkerComponent> worker;
};
