// GetMoneyStep: pick the money up at the barn; the end of the tutorial.
#include "tutorial/get_money_step.h"

#include "money/money_barn.h"
#include "platform/render/follow_camera.h"
#include "platform/scene/game_object.h"
#include "tutorial/tutorial_arrow.h"
#include "tutorial/tutorial_lookup.h"

// Static, with the camera passed by value, so the routine touches nothing of the step, which may
// complete or be destroyed during the wait. The Ref is resolved only after the wait, and a camera
// gone by then is skipped.
platform::Routine GetMoneyStep::SwitchOffLater(platform::Ref<platform::FollowCamera> camera) {
  co_await platform::WaitSeconds{kViewSeconds};
  if (platform::FollowCamera* c = camera.Get()) c->SetEnabled(false);
}

void GetMoneyStep::OnBegin() {
  tutorial_lookup::Event("tutorial_step6_pick_money");
  tutorialArrow = tutorial_lookup::Find<TutorialArrow>(system);
  if (tutorialArrow) {
    tutorialArrow->Appear();
    camera = tutorialArrow->gameObject()->GetComponentInChildren<platform::FollowCamera>(true);
  }
  barn = tutorial_lookup::Find<MoneyBarn>(system);
  if (MoneyBarn* b = barn.Get()) {
    b->onSell.Subscribe([this] { Complete(); }, this);
    // Runs on the barn because a step is a plain object, not a scene component.
    b->StartCoroutine(SwitchOffLater(camera));
  }
}

void GetMoneyStep::OnComplete() {
  // The end is stored before it is reported: a game killed between the two has its tutorial done
  // (one report short), never a reported tutorial that runs again on a fresh farm.
  if (tutorialArrow) tutorialArrow->Complete();
  tutorial_lookup::Event("tutorial_completed");
}
