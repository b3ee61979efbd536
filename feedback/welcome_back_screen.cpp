/*
 * Turns the figures of an absence into the panel's lines of text, then asks the UIManager to open
 * the screen by its type. Both buttons close it through that manager too. Open and Close take the
 * joystick and give it back, using open_ and inputWasDisabled_.
 */
#include "feedback/welcome_back_screen.h"

#include <cmath>
#include <typeindex>

#include "framework/ui/ui_manager.h"
#include "platform/render/button.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "player/input_system.h"

namespace {

void Close() { Velbrook::UIManager::CloseScreen(std::type_index(typeid(WelcomeBackScreen))); }

}  // namespace

std::string WelcomeBackScreen::Duration(double seconds) {
  // Part minutes are dropped: 5430 seconds give 90, shown as "1 h 30 min". Zero or a negative time
  // gives "0 min".
  const long long minutes = seconds > 0 ? static_cast<long long>(std::floor(seconds / 60)) : 0;
  if (minutes < 60) return std::to_string(minutes) + " min";
  return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

std::string WelcomeBackScreen::Count(long long n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 12345 gets one at i = 2, with
    // three left. The test i > 0 keeps 123456 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

void WelcomeBackScreen::Welcome(const Figures& f) {
  if (f.awaySeconds < kMinimumSeconds) return;
  if (awayLine) awayLine->SetText("You were away " + Duration(f.awaySeconds));
  if (harvestedLine) harvestedLine->SetText("Crops harvested: " + Count(f.harvested));
  if (wateredLine) wateredLine->SetText("Beds watered: " + Count(f.watered));
  if (coinsLine) coinsLine->SetText("Coins at the barn: " + Count(f.coinsAtBarn));
  // A level caps how much of a long absence the farm plays; a cap of less than a minute (the
  // seconds between the last save and leaving, say) is not worth a line.
  if (noteLine)
    noteLine->SetText(f.playedSeconds + 60 <= f.awaySeconds
                          ? "(the farm worked the first " + Duration(f.playedSeconds) + ")"
                          : std::string());
  Velbrook::UIManager::OpenScreen(std::type_index(typeid(WelcomeBackScreen)));
}

void WelcomeBackScreen::Subscribe() {
  // The :: picks the helper above; a bare Close would name the member.
  if (closeButton) closeButton->onClick.Subscribe([] { ::Close(); }, this);
  if (backdrop) backdrop->onClick.Subscribe([] { ::Close(); }, this);
}

void WelcomeBackScreen::Open() {
  // Only the first of repeated opens notes the joystick's state. A second would read the Disable
  // made here, and Close would then leave the joystick off.
  if (!open_) {
    open_ = true;
    inputWasDisabled_ = InputSystem::disabled;
    InputSystem::Disable();
  }
  UIScreen::Open();
}

void WelcomeBackScreen::Close() {
  UIScreen::Close();
  if (!open_) return;
  open_ = false;
  if (!inputWasDisabled_) InputSystem::Enable();
}
