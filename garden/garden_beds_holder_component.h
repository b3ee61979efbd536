// GardenBedsHolderComponent: marks the scene object under which every garden bed of the farm lies
// (through its field). The start-up numbers the beds in the order they are found below it.
#pragma once

#include "platform/scene/component.h"

class GardenBedsHolderComponent : public platform::Component {};
