// WorkerSellStep: watch the hired worker sell at the barn.
#include "tutorial/worker_sell_step.h"

#include "platform/render/follow_camera.h"
#include "platform/scene/game_object.h"
#include "tutorial/tutorial_arrow.h"
#include "tutorial/tutorial_lookup.h"
#include "workers/worker_component.h"

void WorkerSellStep::OnBegin() {
  tutorial_lookup::Event("tutorial_step5_worker_selling");
  tutorialArrow = tutorial_lookup::Find<TutorialArrow>(system);
  if (tutorialArrow) {
    tutorialArrow->Appear();
    camera = tutorialArrow->gameObject()->GetComponentInChildren<platform::FollowCamera>(true);
  }
  // Hiring appends to the list: the last worker is the one the player has just hired, not one
  // that was on the farm before.
  Velbrook::GameData* game = tutorial_lookup::Game();
  if (game)
    for (auto it = game->Workers.rbegin(); it != game->Workers.rend() && !worker; ++it) worker = it->Get();
  WorkerComponent* w = worker.Get();
  if (!w) return;
  w->onCultureSell.Subscribe([this] { Complete(); }, this);
  if (platform::FollowCamera* c = camera.Get()) {
    c->follow = &w->transform();
    c->lookAt = &w->transform();
    c->SetEnabled(true);
  }
}

void WorkerSellStep::OnComplete() {
  WorkerComponent* w = worker.Get();
  if (platform::FollowCamera* c = camera.Get(); c && w) {
    platform::GameObject* salePoint = w->scene().CreateObject("TutorialSaleView");
    salePoint->transform().SetPosition(w->transform().position());
    c->follow = &salePoint->transform();
    c->lookAt = &salePoint->transform();
  }
  if (tutorialArrow) tutorialArrow->Dissapear();
}
