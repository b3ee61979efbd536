// WelcomeBackScreen: the panel a player coming back finds after the farm played out at least a
// minute of their absence: how long they were away, the crops the workers harvested meanwhile,
// the beds the water workers watered and the coins that came to wait at the barn (the cloud
// collects them there as ever). The X, or a tap beside the panel, closes it. While it is open
// the joystick steers nothing; closing gives it back unless something else had taken it before.
#pragma once

#include <string>

#include "framework/ui/ui_screen.h"

namespace platform {
class Button;
class TextLabel;
}  // namespace platform

class WelcomeBackScreen : public Velbrook::UIScreen {
 public:
  // Absences shorter than this open no panel.
  static constexpr double kMinimumSeconds = 60;

  struct Figures {
    double awaySeconds = 0;    // the time away
    double playedSeconds = 0;  // the part of it the farm played out (the level caps it)
    long long harvested = 0, watered = 0, coinsAtBarn = 0;
  };

  WelcomeBackScreen() {
    getScreenFromChild = true;
    shouldOpenWithState = false;
  }

  // Editor-set: the close button and the dim backdrop beside the sheet, and the sheet's lines.
  platform::Button* closeButton = nullptr;
  platform::Button* backdrop = nullptr;
  platform::TextLabel* awayLine = nullptr;
  platform::TextLabel* harvestedLine = nullptr;
  platform::TextLabel* wateredLine = nullptr;
  platform::TextLabel* coinsLine = nullptr;
  platform::TextLabel* noteLine = nullptr;  // how much of a long absence was played

  // Fills the lines and opens the panel (nothing for an absence under kMinimumSeconds).
  void Welcome(const Figures& figures);

  void Subscribe() override;
  void Open() override;
  void Close() override;
  bool IsOpen() const { return open_; }

  // "8 h 0 min", "45 min": the hours and minutes of an absence.
  static std::string Duration(double seconds);
  // "12,345": a count with its thousands apart.
  static std::string Count(long long n);

 private:
  bool open_ = false;
  bool inputWasDisabled_ = false;
};
