// The garden's own signals, for the folders above it (the platform signal hub carries them).
#pragma once

#include "platform/signals/signal_hub.h"

// Beds may have become harvestable (a crop grew, or the farm's grown crops were restored): the
// harvest workers listed in the game data that are idle look for a bed again.
struct HarvestableBedsSignal : platform::Signal<> {};

// The farm has started for a player who has not completed the tutorial: the farm's tutorial
// runner begins (the level wires it).
struct BeginTutorialSignal : platform::Signal<> {};
