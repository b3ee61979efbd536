// Plays the game in a window: 60 frames of 1/60 s a second of real time whatever the display's
// rate, mouse or touch drag and keys, until the window closes.
// With a screenshot path: plays a fixed number of 1/60 s frames, writes a PNG of the last one and
// ends.
#pragma once

#include "app/options.h"

namespace app {

int RunWindow(const Options& options);

}  // namespace app
