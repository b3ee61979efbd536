#include "garden/garden_beds_holder_component.h"

// The holder only marks a place in the scene; it has no data or behaviour of its own.
