// WaterWorkerZoneData: the saved record of one watering-worker zone.
#pragma once

// Fields hands each value to a visitor by name and by reference, so one visitor can read the
// record and another can fill it.
struct WaterWorkerZoneData {
  int currentMoney = 0;
  int workerLevel = 0;
  int bought = 0;
  int gardensUntilUpgrade = 3;
  int maxLevel = 0;

  template <class V>
  void Fields(V& v) {
    v("currentMoney", currentMoney);
    v("workerLevel", workerLevel);
    v("bought", bought);
    v("gardensUntilUpgrade", gardensUntilUpgrade);
    v("maxLevel", maxLevel);
  }
};
