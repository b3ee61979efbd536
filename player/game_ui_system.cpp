#include "player/game_ui_system.h"

#include "framework/data/game_data.h"
#include "framework/signals/signals.h"
#include "player/player_component.h"

void GameUISystem::OnInit() {
  game->MoneyText = moneyText;
  game->PlayerComponent->InitSlider(cloudWaterSlider);
  // Spending nothing refreshes the balance text (and saves).
  platform::Signals::Get<SpendMoneySignal>().Dispatch(0);
}
