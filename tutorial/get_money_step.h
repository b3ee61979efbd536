// GetMoneyStep: the tutorial's last step. No caption: the arrow points at the barn's money, the
// view stays at the point of sale for 2 s and then goes back to the cloud; the step completes
// when the player collects at the barn (MoneyBarn.onSell), which ends the tutorial (stored first)
// and then sends "tutorial_completed".
#pragma once

#include "platform/routines/routine.h"
#include "platform/scene/ref.h"
#include "tutorial/engine/tutorial_step.h"

namespace platform {
class FollowCamera;
}
class MoneyBarn;
class TutorialArrow;

class GetMoneyStep : public Snippets::Tutorial::TutorialStep {
 public:
  // How long the view stays at the point of sale once this step has begun.
  static constexpr float kViewSeconds = 2.0f;

  void OnUpdate() override {}

 protected:
  // Sends "tutorial_step6_pick_money", shows the arrow, listens to the barn's onSell and starts a
  // routine on the barn that switches the arrow's camera off 2 s later.
  void OnBegin() override;
  void OnComplete() override;

 private:
  static platform::Routine SwitchOffLater(platform::Ref<platform::FollowCamera> camera);

  TutorialArrow* tutorialArrow = nullptr;
  platform::Ref<platform::FollowCamera> camera;
  platform::Ref<MoneyBarn> barn;
};
