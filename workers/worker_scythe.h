// WorkerScythe: the blade of a harvest worker. The bed recognises it entering its trigger and
// counts a hit for the scythe's Worker; the worker switches the blade's collider on at each swing,
// the bed switches it off on each hit.
#pragma once

#include "garden/crop_harvester.h"
#include "platform/scene/component.h"

namespace platform {
class BoxCollider;
}

class WorkerComponent;

class WorkerScythe : public platform::Component, public CropBlade {
 public:
  // The worker that owns this scythe (editor-set).
  WorkerComponent* Worker = nullptr;
  // The blade's hit volume, looked up on this object when the component starts.
  platform::BoxCollider* boxCollider = nullptr;

  // Looks up the collider and switches it off: only a swing (EnableScythe) makes the blade cut.
  void Start() override;
  // The worker, as the harvester the bed counts the hit for.
  CropHarvester* Harvester() const override;
};
