/*
 * Finds the blade's collider at start and exposes its worker through the harvester interface.
 */
#include "workers/worker_scythe.h"

#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "workers/worker_component.h"

void WorkerScythe::Start() {
  boxCollider = gameObject()->GetComponent<platform::BoxCollider>();
  if (boxCollider) boxCollider->SetEnabled(false);
}

// Null while Worker is unset.
CropHarvester* WorkerScythe::Harvester() const { return Worker; }
