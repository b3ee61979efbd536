/*
 * Runs a bed purchase as a chain of routines driven by two signals. The buying signal stores the
 * bed and starts its ring filling; a full ring calls Buy, which starts the coin payment, and the
 * last coin leads to CompletePurchase. The stop signal starts the drain, which ends the payment
 * before it lowers the ring, and then the stored bed is cleared. The steps share
 * gardenBedComponent and dropCoins, while the two ring handles sit on the bed, so that filling and
 * draining can cancel each other.
 */
#include "garden/garden_bed_buy_system.h"

#include <cstdio>
#include <memory>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_config.h"
#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "framework/signals/signals.h"
#include "garden/garden_bed_component.h"
#include "platform/render/image.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"

void GardenBedBuySystem::OnInit() {
  platform::Signals::Get<BuyingGardenBedSignal>().Subscribe([this](GardenBedComponent* b) { WaitForBuying(b); }, this);
  platform::Signals::Get<StopBuyingGardenBedSignal>().Subscribe([this] { WaitForStopBuying(); }, this);
}

void GardenBedBuySystem::WaitForBuying(GardenBedComponent* bed) {
  gardenBedComponent = bed;
  bed->fillRoutine = FillStartBuying();
}

platform::RoutineHandle GardenBedBuySystem::FillStartBuying() {
  GardenBedComponent* bed = gardenBedComponent;
  if (bed->fillBack) StopCoroutine(bed->fillBack);
  return StartCoroutine(Filling(bed->FillImage));
}

void GardenBedBuySystem::WaitForStopBuying() {
  // StopFilling reads gardenBedComponent, so the pointer is cleared only after it. With no bed
  // stored, a stop signal changes nothing.
  if (gardenBedComponent) gardenBedComponent->fillBack = StopFilling();
  gardenBedComponent = nullptr;
}

platform::RoutineHandle GardenBedBuySystem::StopFilling() {
  if (!gardenBedComponent) return {};
  GardenBedComponent* bed = gardenBedComponent;
  if (bed->fillRoutine) StopCoroutine(bed->fillRoutine);
  return StartCoroutine(FillBack(bed->FillImage));
}

void GardenBedBuySystem::Buy() {
  if (!gardenBedComponent || gardenBedComponent->GardenBedData->IsBought || dropCoins) return;
  dropCoins = StartCoroutine(DropCoins());
}

void GardenBedBuySystem::StopBuying() {
  if (!dropCoins) return;
  StopCoroutine(dropCoins);
  dropCoins = {};
}

// Continues from the ring's current fill: one left at 0.4 needs about 0.6 seconds more before Buy
// is called.
platform::Routine GardenBedBuySystem::Filling(platform::Image* image) {
  for (;;) {
    if (image->fillAmount() < 1) {
      image->SetFillAmount(image->fillAmount() + platform::Time::deltaTime());
      co_await platform::NextFrame{};
    } else {
      Buy();
      co_return;
    }
  }
}

platform::Routine GardenBedBuySystem::FillBack(platform::Image* image) {
  StopBuying();
  for (;;) {
    if (image->fillAmount() > 0) {
      image->SetFillAmount(image->fillAmount() - platform::Time::deltaTime());
      co_await platform::NextFrame{};
    } else {
      co_return;
    }
  }
}

platform::Routine GardenBedBuySystem::DropCoins() {
  // The bed is kept in a local so that the payment stays with it when gardenBedComponent changes
  // between frames.
  GardenBedComponent* b = gardenBedComponent;
  const std::shared_ptr<GardenBedData> record = b->GardenBedData;
  GardenBedData& r = *record;

  const int remaining = r.RemainingPrice();
  // Nothing left to pay (a free bed, or a price that fell below what was paid): the schedule
  // would be 0 / 0, so the bed is simply handed over.
  if (remaining <= 0) {
    CompletePurchase(*b);
    co_return;
  }
  // The first term shrinks with the share already paid, the second adds half a second per 100
  // coins left. With timeToBuy 2, a price of 200 and 50 paid, it is 2 * 0.75 + 1.5 * 0.5 = 2.25
  // seconds, or 0.015 seconds for each of the 150 coins.
  const float fixTime = timeToBuy * (1.0f - static_cast<float>(r.CurrentSpendMoney) / static_cast<float>(r.Cost)) +
                        static_cast<float>(remaining) / 100.0f * 0.5f;
  const float moneyDropingRate = fixTime / static_cast<float>(remaining);
  float nextTimeDropingMoney = moneyDropingRate;
  float timePasedForDroppingMoney = 0;
  float time = 0;
  float saveTime = 0;
  co_await platform::NextFrame{};

  for (;;) {
    const float dt = platform::Time::deltaTime();
    // Sixteen fixed sub-steps: at most sixteen coins a frame, on a real-time schedule.
    for (int step = 0; step < 16; ++step) {
      timePasedForDroppingMoney += dt * 0.0625f;
      if (player->Money >= 1 && timePasedForDroppingMoney >= nextTimeDropingMoney) {
        // The due time moves on by one interval instead of restarting from now, so lateness is not
        // lost. While the player has no money the clock runs on, and coins that arrive later are
        // taken one per sub-step until the schedule is caught up.
        nextTimeDropingMoney += moneyDropingRate;
        player->Money -= 1;
        r.CurrentSpendMoney += 1;
        if (r.CurrentSpendMoney >= r.Cost) {
          CompletePurchase(*b);
          co_return;
        }
      }
    }
    time += dt;
    saveTime += dt;
    if (time > 0.1f) {
      time = 0;
      if (b->PriceText) b->PriceText->SetNumber(r.RemainingPrice());
      platform::Signals::Get<UpdateTextSignal>().Dispatch();
    }
    if (saveTime > 0.3f) {
      saveTime = 0;
      Velbrook::Bootstrap::SaveGame();
    }
    platform::Signals::Get<CoinTransitionSignal>().Dispatch(b->transform().position());
    co_await platform::NextFrame{};
  }
}

void GardenBedBuySystem::CompletePurchase(GardenBedComponent& b) {
  GardenBedData& r = *b.GardenBedData;
  r.IsBought = true;
  GardenBedComponent* indexed = game->GardenBedComponents.at(static_cast<std::size_t>(r.Index));
  if (indexed->PriceText) indexed->PriceText->gameObject()->SetActive(false);
  indexed->SetMaterial(true);
  indexed->PopBought();
  player->totalBoughtGardens += 1;
  if (b.FillImage) b.FillImage->SetFillAmount(0);
  // The field's count must rise before UpdatePrice, which derives the new prices from it.
  player->boughtGardens->at(static_cast<std::size_t>(r.GardenIndex)) += 1;
  UpdatePrice();
  onBuy.Invoke();
  platform::Signals::Get<BoughtGardenSignal>().Dispatch();
  platform::Signals::Get<WateringSignal>().Dispatch(&b);
  platform::Signals::Get<SpendMoneySignal>().Dispatch(0);
  char id[48];
  // The total is already raised, so the number in the id includes this bed. The prefix and the
  // longest int fit the buffer, so n is the full length of the text.
  const int n = std::snprintf(id, sizeof id, "buy_gardenbed_%d", player->totalBoughtGardens);
  game->Event(std::string_view(id, static_cast<std::size_t>(n)));
  Velbrook::Bootstrap::SaveGame();
}

void GardenBedBuySystem::UpdatePrice() {
  for (GardenBedComponent* bed : game->GardenBedComponents) {
    GardenBedData& d = *bed->GardenBedData;
    const int old = d.Cost;
    // The first bought bed of a field does not count as a rise: three bought beds give 2, and a
    // field with none passes -1. Working from DefaultCost keeps repeated calls from compounding
    // the price.
    const int rises = player->boughtGardens->at(static_cast<std::size_t>(d.GardenIndex)) - 1;
    d.Cost = GardenBedData::RaisedPrice(d.DefaultCost, config->costFactor, rises);
    if (d.Cost > old && bed->PriceText) bed->PriceText->SetNumber(d.RemainingPrice());
  }
}
