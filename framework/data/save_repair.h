// SaveRepair: makes a loaded player record playable on this farm before any system sees it.
//
// A record that was read but holds values no farm can play (an empty bed entry, a bed numbered
// outside the bed list, a level outside 0..maximum, negative money, counts beyond the farm) is
// repaired in place: each value goes to the nearest one the farm can play, and one log line per
// kind of repair says what changed. Nothing else is touched, so a record the game wrote itself
// comes through unchanged. (Records that cannot be read at all are not repaired: the loader keeps
// their text under a backup key and starts a fresh game.)
#pragma once

#include <string>
#include <vector>

#include "framework/data/player_data.h"

namespace Velbrook {

// What the farm allows: its size and the editor's starting record of each upgrade (its price,
// maximum level and price factor). A value of -1 means "not known" and skips that check.
struct SaveLimits {
  struct UpgradeLimit {
    int upgradeCost = 0;
    int maxLevel = 1000;
    float upgradeIncreaseRate = 1;
  };
  int beds = -1;
  int waterWorkerZones = -1;
  // The editor's starting record of each watering-worker zone, by index (empty: not known).
  std::vector<WaterWorkerZoneData> waterWorkerZoneStarts;
  UpgradeLimit efficentUpgrade, stackUpgrade, countUpgrade;
  UpgradeLimit cloudSpaceUpgrade, waterAmountUpgrade, waterGainUpgrade;
};

class SaveRepair {
 public:
  // Repairs `record` for a farm with `limits`; returns one line per kind of repair made (empty
  // when the record was playable as it stood). The lines are also written to the log.
  static std::vector<std::string> Repair(PlayerData& record, const SaveLimits& limits);
};

}  // namespace Velbrook
