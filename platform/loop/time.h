// The game clock lives in platform/time/time.h; this path stays for the gameplay folders that
// still include it here.
#pragma once

#include "platform/time/time.h"
