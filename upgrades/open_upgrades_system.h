// OpenUpgradesSystem: the two hold-to-open rings. Hovering in the workers zone fills its ring and a
// full ring opens the worker upgrades panel; hovering in the flask upgrade zone (while the cloud
// upgrade is affordable) fills its ring and a full ring buys one cloud level. Leaving a zone
// empties its ring again.
#pragma once

#include "framework/states/game_system.h"
#include "platform/routines/routine.h"

namespace platform {
class GameObject;
class Image;
}  // namespace platform

class OpenUpgradesSystem : public Velbrook::GameSystem {
 public:
  CLOUDACRE_SYSTEM(OpenUpgradesSystem)

  // Editor-set: the worker upgrades panel, and the workers zone's ring (the workers sit in a
  // folder above the upgrades; the level gives the zone's ring here).
  platform::GameObject* WorkersUpgradePanel = nullptr;
  platform::Image* workersZoneFillImage = nullptr;
  // The routines that empty and fill the workers zone's ring.
  platform::RoutineHandle closeWorkers;
  platform::RoutineHandle openWorkers;
  // The routines that fill and empty the flask upgrade zone's ring.
  platform::RoutineHandle openWater;
  platform::RoutineHandle closeWater;

  void OnInit() override;

  void OpenWorkers();
  void CloseWorkers();
  void OpenWater();
  void CloseWater();

  // Stops `fillBack` when set and starts filling `image`; returns the new routine's handle.
  platform::RoutineHandle FillOpenUpgrades(platform::GameObject* panel, platform::Image* image,
                                           platform::RoutineHandle fillBack);
  // Stops `fill` when set and starts emptying `image`; returns the new routine's handle.
  platform::RoutineHandle StopFilling(platform::Image* image, platform::RoutineHandle fill);
  // What a full ring does: opens the panel, or (without a panel) buys the cloud upgrade.
  void OpenUpgrades(platform::GameObject* panel);

  platform::Routine Filling(platform::GameObject* panel, platform::Image* image);
  platform::Routine FillBack(platform::Image* image);

 private:
  bool CanPayCloudUpgrade() const;
};
