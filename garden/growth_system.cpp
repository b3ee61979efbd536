/*
 * Both callbacks have empty bodies, so neither changes any state.
 */
#include "garden/growth_system.h"

void GrowthSystem::Start() {}
void GrowthSystem::Update() {}
