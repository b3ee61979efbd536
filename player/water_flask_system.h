// WaterFlaskSystem: the cloud's only source of water. While the cloud hovers in the flask zone it
// fills from its current load to full in three seconds, whatever the flask shows. The flask's
// water column is a gauge: it refills steadily by a tick and is drawn draining while the cloud
// drinks.
#pragma once

#include "framework/states/game_system.h"
#include "platform/routines/routine.h"

namespace platform {
class Transform;
}
namespace Velbrook {
class CollisionListener;
}

class WaterFlaskSystem : public Velbrook::GameSystem {
 public:
  CLOUDACRE_SYSTEM(WaterFlaskSystem)

  // Water shown in the flask.
  float currentCapacity = 0;
  // Flask capacity; the water amount upgrade sets and raises it.
  float maximumCapacity = 5;
  // Seconds between refill ticks.
  float refillRate = 0.1f;
  // Water added per refill tick; the water gain upgrade sets and raises it.
  float amountInOneRefill = 0.2f;
  // Seconds of each water-column tween.
  float durationWaterHeight = 0.3f;
  // The running cloud-filling routine, if any.
  platform::RoutineHandle gettingContent;

  void OnInit() override;

  void TriggerEnter(platform::Transform* entity);
  void TriggerExit(platform::Transform* entity);
  void Refill();
  void SetWaterHeight();

  // The refill tick, running for the life of the scene while GameData.WaterFlaskRefilling is set.
  platform::Routine Tick();
  // Fills the cloud while it stays in the zone; stopped by TriggerExit.
  platform::Routine GetingContent();
};
