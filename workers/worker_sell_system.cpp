#include "workers/worker_sell_system.h"
