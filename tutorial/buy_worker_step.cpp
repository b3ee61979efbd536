// BuyWorkerStep: "hire a worker", done at the first hire.
#include "tutorial/buy_worker_step.h"

#include "tutorial/tutorial_arrow.h"
#include "tutorial/tutorial_lookup.h"
#include "workers/worker_upgrade_system.h"

void BuyWorkerStep::OnBegin() {
  tutorial_lookup::Event("tutorial_step4_buying_worker");
  hiring_ = tutorial_lookup::Find<WorkerUpgradeSystem>(system);
  WorkerUpgradeSystem* hiring = hiring_.Get();
  if (hiring) hiring->onWorkerBought.Subscribe([this] { Complete(); }, this);
  tutorialArrow = tutorial_lookup::Find<TutorialArrow>(system);
  if (tutorialArrow) tutorialArrow->Appear(text);
  // The tutorial starts with the count at level 0 (the level file says so): a level now means a
  // worker was hired in this tutorial already.
  if (hiring && hiring->countUpgrade.upgradeData && hiring->countUpgrade.upgradeData->level >= 1) Complete();
}

void BuyWorkerStep::OnComplete() {
  if (tutorialArrow) tutorialArrow->Dissapear();
}
