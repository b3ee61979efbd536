// GetWaterStep: "collect water", done when the cloud is full.
#include "tutorial/get_water_step.h"

#include "player/player_component.h"
#include "tutorial/tutorial_arrow.h"
#include "tutorial/tutorial_lookup.h"

void GetWaterStep::OnBegin() {
  tutorial_lookup::Event("tutorial_step2_getting_water");
  // The cloud the garden start-up published in the game data (before the tutorial begins).
  Velbrook::GameData* game = tutorial_lookup::Game();
  cloud_ = game ? game->PlayerComponent : nullptr;
  PlayerComponent* cloud = cloud_.Get();
  if (cloud) cloud->onWaterGain.Subscribe([this] { Complete(); }, this);
  tutorialArrow = tutorial_lookup::Find<TutorialArrow>(system);
  if (tutorialArrow) tutorialArrow->Appear(text);
  if (cloud && cloud->IsFull()) Complete();
}

void GetWaterStep::OnComplete() {
  if (Velbrook::GameData* game = tutorial_lookup::Game()) game->completetedWaterGainStep = true;
  if (tutorialArrow) tutorialArrow->Dissapear();
}
