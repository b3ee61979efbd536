// UpgradeData: the saved level record of one upgrade.
#pragma once

// Saved records are plain structs in the global namespace; their field lists drive the save
// format, the --print-save JSON and record equality in tests.
struct UpgradeData {
  int upgradeCost = 0;
  int level = 1;
  int maxLevel = 10;
  float upgradeIncreaseRate = 0;

  template <class V>
  void Fields(V& v) {
    v("upgradeCost", upgradeCost);
    v("level", level);
    v("maxLevel", maxLevel);
    v("upgradeIncreaseRate", upgradeIncreaseRate);
  }
};
