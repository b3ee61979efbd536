// Builds what the screen shows of the time away: the sheet with the bar while it is played out,
// and the welcome-back panel after it.
#pragma once

#include "level/spine_builder.h"

class WelcomeBackScreen;

namespace platform {
class Button;
}
namespace Velbrook {
class CatchUpProgress;
}

namespace level {

struct AwayParts {
  Velbrook::CatchUpProgress* progress = nullptr;
  WelcomeBackScreen* welcome = nullptr;
  platform::Button* closeButton = nullptr;
};

// Call inside the farm's build, after the game screen and the settings panel exist (these draw
// over them).
AwayParts BuildAway(platform::Scene& scene, const Spine& spine);

}  // namespace level
