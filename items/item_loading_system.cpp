/*
 * Runs the loader once at init and discards the returned list.
 */
#include "items/item_loading_system.h"

#include "items/item_config.h"

void ItemLoadingSystem::OnInit() { LoadItemConfigs(loadingPath); }
