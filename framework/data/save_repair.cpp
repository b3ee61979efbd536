/*
 * Goes through a loaded record section by section (beds, upgrades, money, counts, zones) and
 * corrects out-of-range values in place. Each correction is counted in the Kind it belongs to, and
 * at the end the kinds with a count above 0 become the log lines that are returned. Bed and zone
 * lists that are absent, and upgrade records that are null, stay as they are. Where one value
 * bounds another, the bound is corrected first.
 */
#include "framework/data/save_repair.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/whole_numbers.h"
#include "platform/log/log.h"

namespace Velbrook {

namespace {

// One kind of repair: how many values it changed, and which records, for the log line.
struct Kind {
  // Only the pointer is kept, so the text must outlive the Kind; the string literals passed below
  // do.
  explicit Kind(const char* w) : what(w) {}
  const char* what;
  int count = 0;
  std::string names;

  void Count(const char* name = nullptr) {
    ++count;
    // A record is listed once however often it is counted: an upgrade with both its maximum and
    // its level changed adds 2 to the count but one name.
    if (name && names.find(name) == std::string::npos) {
      if (!names.empty()) names += ", ";
      names += name;
    }
  }
};

// Returns whether the value had to move, so values already in range are not counted. std::clamp
// requires lo <= hi, which is why callers raise a computed upper bound to at least 0. For example,
// 7 in 0..5 becomes 5 and gives true, while 5 stays and gives false.
template <class T>
bool Clamp(T& value, T lo, T hi) {
  const T v = std::clamp(value, lo, hi);
  if (v == value) return false;
  value = v;
  return true;
}

// NaN and infinity fail the finite test, so they are rejected along with negative times.
bool IsSeconds(float v) { return std::isfinite(v) && v >= 0; }

}  // namespace

std::vector<std::string> SaveRepair::Repair(PlayerData& p, const SaveLimits& limits) {
  Kind emptyBeds("empty garden bed entries were replaced by fresh beds that are not bought");
  Kind renumbered("garden bed entries numbered out of their place in the bed list were renumbered");
  Kind payments("negative payments towards beds were set to 0");
  Kind watering("watering times that were not a number of seconds from 0 up were set to 0");
  Kind levels("upgrade levels outside 0..maximum, or maximums beyond the farm's, were brought into range");
  Kind prices("negative upgrade prices were set back to the farm's starting price");
  Kind factors("upgrade price factors that were not a number from 0 to 100 were set back to the farm's");
  Kind money("negative money was set to 0");
  Kind counts("counts below 0 or beyond the farm were brought into range");
  Kind emptyZones("empty watering-worker zone entries were replaced by fresh zones");
  Kind zones("watering-worker zone values outside their range were brought into range");

  // Garden beds: every entry exists and stands at its own index.
  if (p.GardenBedDatas) {
    auto& beds = *p.GardenBedDatas;
    for (std::size_t i = 0; i < beds.size(); ++i) {
      if (!beds[i]) {
        beds[i] = std::make_shared<GardenBedData>();
        // Numbered here so that a replaced entry is not also counted as renumbered just below.
        beds[i]->Index = static_cast<int>(i);
        emptyBeds.Count();
      }
      GardenBedData& b = *beds[i];
      // The place in the list decides, not the stored number: if the entries at places 3 and 4
      // both say 3, the second becomes 4.
      if (b.Index != static_cast<int>(i)) {
        b.Index = static_cast<int>(i);
        renumbered.Count();
      }
      if (b.CurrentSpendMoney < 0) {
        b.CurrentSpendMoney = 0;
        payments.Count();
      }
      if (!IsSeconds(b.WaterTime)) {
        b.WaterTime = 0;
        watering.Count();
      }
    }
  }

  // Upgrades: a level from 0 to the record's maximum, a maximum no higher than the farm's, a
  // price of 0 or more and a usable price factor.
  struct Named {
    const char* name;
    // A reference to the record's own pointer, so the loop below changes the player record itself
    // and not a copy.
    std::shared_ptr<UpgradeData>& record;
    const SaveLimits::UpgradeLimit& limit;
  };
  const Named upgrades[] = {
      {"efficentUpgradeData", p.efficentUpgradeData, limits.efficentUpgrade},
      {"stackUpgradeData", p.stackUpgradeData, limits.stackUpgrade},
      {"countUpgradeData", p.countUpgradeData, limits.countUpgrade},
      {"cloudSpaceUpgradeData", p.cloudSpaceUpgradeData, limits.cloudSpaceUpgrade},
      {"waterAmountUpgradeData", p.waterAmountUpgradeData, limits.waterAmountUpgrade},
      {"waterGainUpgradeData", p.waterGainUpgradeData, limits.waterGainUpgrade},
  };
  for (const Named& u : upgrades) {
    if (!u.record) continue;
    UpgradeData& d = *u.record;
    // The maximum has to be settled before the level, which is clamped to it. With a farm maximum
    // of 5, a saved maximum of 12 and level of 9 both become 5, counting as two values.
    if (Clamp(d.maxLevel, 0, std::max(0, u.limit.maxLevel))) levels.Count(u.name);
    if (Clamp(d.level, 0, d.maxLevel)) levels.Count(u.name);
    if (d.upgradeCost < 0) {
      d.upgradeCost = std::max(0, u.limit.upgradeCost);
      prices.Count(u.name);
    }
    // The finite test comes first, so NaN and infinity are replaced too; 0 and 100 themselves are
    // accepted.
    if (!(std::isfinite(d.upgradeIncreaseRate) && d.upgradeIncreaseRate >= 0 && d.upgradeIncreaseRate <= 100)) {
      d.upgradeIncreaseRate = u.limit.upgradeIncreaseRate;
      factors.Count(u.name);
    }
  }

  if (p.Money < 0) {
    p.Money = 0;
    money.Count();
  }
  // Shares its kind with the balance above, so a record with both amounts negative reports 2
  // values on one line.
  if (p.UncollectedMoney < 0) {
    p.UncollectedMoney = 0;
    money.Count();
  }

  // Counts: never below 0, and the beds bought never more than the farm has. (The counters of
  // launches and unlocked fields only name analytics events; they saturate rather than wrap.)
  if (Clamp(p.SessionCounter, 0, platform::kIntMax)) counts.Count("SessionCounter");
  if (Clamp(p.cultureFieldsCount, 0, platform::kIntMax)) counts.Count("cultureFieldsCount");
  // On a farm of 12 beds a saved 15 becomes 12; when the size is -1 only negative values are
  // corrected.
  if (Clamp(p.totalBoughtGardens, 0, limits.beds >= 0 ? limits.beds : platform::kIntMax))
    counts.Count("totalBoughtGardens");
  if (Clamp(p.waterWorkersCount, 0, limits.waterWorkerZones >= 0 ? limits.waterWorkerZones : platform::kIntMax))
    counts.Count("waterWorkersCount");

  // Watering-worker zones.
  if (p.waterWorkerZoneData) {
    // With an unknown farm size this wide bound takes its place in the range of
    // gardensUntilUpgrade below.
    const int beds = limits.beds >= 0 ? limits.beds : 100000;
    auto& records = *p.waterWorkerZoneData;
    for (std::size_t i = 0; i < records.size(); ++i) {
      auto& z = records[i];
      const WaterWorkerZoneData* start =
          i < limits.waterWorkerZoneStarts.size() ? &limits.waterWorkerZoneStarts[i] : nullptr;
      if (!z) {
        // The zone's starting record when the farm's is known (a fresh record's maximum level 0
        // would count as a worker already at its last level).
        z = start ? std::make_shared<WaterWorkerZoneData>(*start) : std::make_shared<WaterWorkerZoneData>();
        emptyZones.Count();
      }
      WaterWorkerZoneData& d = *z;
      // The results are joined with |= because || would stop at the first change and leave the
      // later fields unclamped. The maximum level again goes before the level it bounds.
      bool changed = Clamp(d.maxLevel, 0, start ? std::max(0, start->maxLevel) : 1000);
      changed |= Clamp(d.workerLevel, 0, d.maxLevel);
      changed |= Clamp(d.bought, 0, 1);
      changed |= Clamp(d.currentMoney, 0, platform::kIntMax);
      // The upper end is at least 3 even on a smaller farm: 2 beds give -2..3, while 10 beds give
      // -10..10.
      changed |= Clamp(d.gardensUntilUpgrade, -beds, std::max(3, beds));
      // Counted once per zone, however many of its fields moved.
      if (changed) zones.Count();
    }
  }

  std::vector<std::string> lines;
  // This list fixes the order of the lines, whichever repair happened first.
  for (const Kind* k : {&emptyBeds, &renumbered, &payments, &watering, &levels, &prices, &factors, &money, &counts,
                        &emptyZones, &zones}) {
    if (!k->count) continue;
    std::string line = "The saved game was repaired: ";
    line += k->what;
    // Three changes over two records end the line with "(3 values: stackUpgradeData,
    // countUpgradeData)"; kinds counted without a name show the number alone.
    line += " (" + std::to_string(k->count) + (k->count == 1 ? " value" : " values");
    if (!k->names.empty()) line += ": " + k->names;
    line += ")";
    platform::Log::Warning(line);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace Velbrook
