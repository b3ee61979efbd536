#include "workers/worker_movement_system.h"
