// BuyGardenBedStep: "unlock the garden bed", done at the first bed bought.
#include "tutorial/buy_garden_bed_step.h"

#include "framework/data/player_data.h"
#include "garden/garden_bed_buy_system.h"
#include "tutorial/tutorial_arrow.h"
#include "tutorial/tutorial_lookup.h"

void BuyGardenBedStep::OnBegin() {
  tutorial_lookup::Event("tutorial_started");
  tutorial_lookup::Event("tutorial_step1_buying_garden");
  buySystem_ = tutorial_lookup::Find<GardenBedBuySystem>(system);
  // With this step as owner, the subscription ends in Complete(), so a later purchase cannot
  // complete the step twice.
  if (GardenBedBuySystem* s = buySystem_.Get()) s->onBuy.Subscribe([this] { Complete(); }, this);
  tutorialArrow = tutorial_lookup::Find<TutorialArrow>(system);
  if (tutorialArrow) {
    tutorialArrow->EnableFirstPosition();
    tutorialArrow->Appear(text);
  }
  const Velbrook::PlayerData* player = tutorial_lookup::Player();
  // Checked last because Complete() runs OnComplete() and lets the runner move on within this
  // call: an arrow shown after it would not be hidden by this step.
  if (player && player->totalBoughtGardens >= 1) Complete();
}

void BuyGardenBedStep::OnComplete() {
  if (tutorialArrow) tutorialArrow->Dissapear();
}
