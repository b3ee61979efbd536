// Coin: marks the flying coin template so that it can be pooled. No data, no behaviour.
#pragma once

#include "platform/scene/component.h"

class Coin : public platform::Component {};
