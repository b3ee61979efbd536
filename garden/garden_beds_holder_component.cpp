#include "garden/garden_beds_holder_component.h"

// The holder marks a place in the scene and keeps the search over the beds below it; it has no
// behaviour of its own.
