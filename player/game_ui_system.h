// GameUISystem: hands the game screen's money text to the shared game data, prepares the cloud's
// look, and has the money system show the loaded balance.
#pragma once

#include "framework/states/game_system.h"

namespace platform {
class Slider;
class TextLabel;
}  // namespace platform

class GameUISystem : public Velbrook::GameSystem {
 public:
  CLOUDACRE_SYSTEM(GameUISystem)

  // Editor-set: the label showing the balance, and the cloud water slider (carried, not driven).
  platform::TextLabel* moneyText = nullptr;
  platform::Slider* cloudWaterSlider = nullptr;

  void OnInit() override;
};
