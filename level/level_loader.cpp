// Reads a level file and checks every value the farm is built from (see level_data.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <tuple>

#include "framework/data/garden_bed_data.h"
#include "framework/data/player_data.h"
#include "level/json_reader.h"
#include "level/level_data.h"
#include "level/tutorial_builder.h"
#include "platform/core/whole_numbers.h"

namespace level {

namespace {

CropDef ReadCrop(const JsonReader& r) {
  CropDef c;
  c.name = r.String("name");
  if (c.name.empty()) r.Fail("name", "a crop name that is not empty");
  c.cost = r.Int("cost", 1, 1000000);
  c.color = r.Colour("color", c.color);
  c.look = r.String("look", c.name);
  static const std::set<std::string> looks{"wheat", "carrot", "tomato", "corn", "pumpkin", "cabbage", "red_cabbage"};
  if (!looks.count(c.look)) r.Fail("look", "one of wheat, carrot, tomato, corn, pumpkin, cabbage, red_cabbage");
  return c;
}

FieldDef ReadField(const JsonReader& r) {
  FieldDef f;
  f.name = r.String("name", "");
  f.crop = r.String("crop");
  f.position = r.Vec3("position");
  f.cost = r.Int("cost", 1, 100000000);
  f.timeToWater = r.Number("timeToWater", 0.05f, 600);
  f.waterToGrow = r.Int("waterToGrow", 0, 1000);
  f.growthTime = r.Int("growthTime", 0, 3600);
  f.cultureHitsToCollect = r.Int("cultureHitsToCollect", 1, 100);
  f.buyGardensToOpen = r.Int("buyGardensToOpen", 0, 10000);
  // Beds: either a list of [x, z] offsets, or a grid of rows × columns at a spacing.
  if (r.Has("grid")) {
    JsonReader g = r.Child("grid");
    int rows = g.Int("rows", 1, 20), columns = g.Int("columns", 1, 20);
    float spacing = g.Number("spacing", kBedFootprint, 20);
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < columns; ++j)
        f.beds.push_back({(static_cast<float>(j) - (columns - 1) * 0.5f) * spacing,
                          (static_cast<float>(i) - (rows - 1) * 0.5f) * spacing});
  } else {
    r.Fail("grid", "an object {\"rows\": R, \"columns\": C, \"spacing\": S} describing the field's beds");
  }
  return f;
}

void CheckLayout(const LevelData& d, const JsonReader& top) {
  // Every bed inside the fence, and no two bed triggers overlapping.
  struct Placed {
    platform::Vector2 at;
    std::string path;
  };
  std::vector<Placed> placed;
  for (std::size_t fi = 0; fi < d.fields.size(); ++fi) {
    const FieldDef& f = d.fields[fi];
    for (std::size_t bi = 0; bi < f.beds.size(); ++bi) {
      platform::Vector2 at{f.position.x + f.beds[bi].x, f.position.z + f.beds[bi].y};
      std::string path = "fields[" + std::to_string(fi) + "] bed " + std::to_string(bi + 1);
      float h = kBedFootprint / 2;
      if (at.x - h < d.boundsMin.x || at.x + h > d.boundsMax.x || at.y - h < d.boundsMin.y || at.y + h > d.boundsMax.y)
        throw LevelError(d.file + ": " + path + ": expected the bed inside the fenced area (bounds), it lies at (" +
                         std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
      const float apart = kBedFootprint + std::max(d.cloud.size.x, d.cloud.size.z);
      for (const Placed& p : placed)
        if (std::fabs(p.at.x - at.x) < apart && std::fabs(p.at.y - at.y) < apart)
          throw LevelError(d.file + ": " + path +
                           ": expected beds far enough apart that the cloud touches one at a time (" +
                           std::to_string(apart).substr(0, 4) + " between centres), but it is too close to " + p.path);
      placed.push_back({at, path});
    }
  }
  (void)top;
}

UpgradeStart ReadUpgrade(const JsonReader& parent, const char* key, UpgradeStart fallback, int maxLevel = 1000) {
  if (!parent.Has(key)) return fallback;
  JsonReader r = parent.Child(key);
  UpgradeStart u;
  u.upgradeCost = r.Int("upgradeCost", 0, 1000000000);
  u.maxLevel = r.Int("maxLevel", 0, maxLevel);
  u.level = r.Int("level", 0, 1000);
  if (u.level > u.maxLevel) r.Fail("level", "a level from 0 to the maximum level (" + std::to_string(u.maxLevel) + ")");
  u.upgradeIncreaseRate = r.Number("upgradeIncreaseRate", 0, 100);
  return u;
}

// A place on the farm (x, z) must lie inside the fence.
void CheckInside(const LevelData& d, const JsonReader& r, const char* key, platform::Vector3 at) {
  if (at.x < d.boundsMin.x || at.x > d.boundsMax.x || at.z < d.boundsMin.y || at.z > d.boundsMax.y)
    r.Fail(key, "a place inside the fenced area (bounds)");
}

bool Has(const std::vector<std::string>& steps, const char* name) {
  return std::find(steps.begin(), steps.end(), name) != steps.end();
}

// A new player's money must carry them through the tutorial's purchases whatever they buy on the
// way: garden beds (as many as they can pay for, in any field open from the start or opened by
// the beds bought, each dearer than the one before in its field), the one hire, and as many cloud
// levels as they like (the only upgrade the tutorial leaves on sale). No money comes in before
// the hire: the first crop is sold by the hired worker. Every way of spending is tried (money only
// goes down, so there are few); the first that leaves the player unable to buy what a step asks
// for is named.
void CheckTutorialPlayable(const LevelData& d, const JsonReader& tutorial) {
  const std::vector<std::string>& steps = d.tutorial.steps;
  const bool needBed = Has(steps, "BuyGardenBedStep") || Has(steps, "WaterGardebBedStep") ||
                       Has(steps, "WorkerSellStep") || Has(steps, "GetMoneyStep");
  const bool needHire = Has(steps, "BuyWorkerStep");
  if (!needBed && !needHire) return;
  const int start = Velbrook::PlayerData{}.Money;
  const int hire = d.workers.count.upgradeCost;
  const UpgradeStart& cloud = d.flaskUpgrades.cloud;

  struct State {
    int money;
    std::vector<int> beds;  // bought in each field
    bool hired;
    int cloudLevels;
    unsigned waterWorkersBought;  // one bit per zone
    bool operator<(const State& o) const {
      return std::tie(money, beds, hired, cloudLevels, waterWorkersBought) <
             std::tie(o.money, o.beds, o.hired, o.cloudLevels, o.waterWorkersBought);
    }
  };
  auto total = [](const State& s) {
    int n = 0;
    for (int b : s.beds) n += b;
    return n;
  };
  // What the next bed of field f costs, or 0 when none of it is on sale.
  auto bedPrice = [&](const State& s, std::size_t f) {
    const FieldDef& field = d.fields[f];
    if (total(s) < field.buyGardensToOpen || s.beds[f] >= static_cast<int>(field.beds.size())) return 0;
    return ::GardenBedData::RaisedPrice(field.cost, d.costFactor, s.beds[f]);
  };
  std::set<State> seen;
  std::vector<std::string> bought;  // the purchases on the way to the state being looked at
  auto describe = [&](int money) {
    std::string text = "with the " + std::to_string(start) + " money a new player starts with";
    if (!bought.empty()) {
      text += ", after buying ";
      for (std::size_t i = 0; i < bought.size(); ++i) text += (i ? ", " : "") + bought[i];
      text += " (" + std::to_string(money) + " left)";
    }
    return text;
  };
  auto fail = [&](const std::string& why) { tutorial.Fail(nullptr, "a tutorial a new player can finish, but " + why); };
  std::function<void(const State&, int)> visit = [&](const State& s, int cloudCost) {
    if (!seen.insert(s).second) return;
    const int owned = total(s);
    int cheapest = 0;
    for (std::size_t f = 0; f < d.fields.size(); ++f)
      if (const int c = bedPrice(s, f); c > 0 && (cheapest == 0 || c < cheapest)) cheapest = c;
    if (needBed && owned == 0 && (cheapest == 0 || cheapest > s.money))
      fail(
          describe(s.money) + " no garden bed on sale from the start can be paid for" +
          (cheapest == 0 ? std::string(" (there is none)") : " (the cheapest costs " + std::to_string(cheapest) + ")"));
    if (needHire && !s.hired && hire > s.money)
      fail(describe(s.money) + " the first hire (workers.count.upgradeCost " + std::to_string(hire) +
           ") cannot be paid for");
    for (std::size_t f = 0; f < d.fields.size(); ++f) {
      const int c = bedPrice(s, f);
      if (c <= 0 || c > s.money) continue;
      State next = s;
      next.money -= c;
      next.beds[f] += 1;
      bought.push_back("a garden bed for " + std::to_string(c));
      visit(next, cloudCost);
      bought.pop_back();
    }
    if (!s.hired && needHire) {
      State next = s;
      next.money -= hire;
      next.hired = true;
      bought.push_back("the first hire for " + std::to_string(hire));
      visit(next, cloudCost);
      bought.pop_back();
    }
    // A free cloud level changes nothing the money can buy.
    if (cloudCost > 0 && cloudCost <= s.money) {
      State next = s;
      next.money -= cloudCost;
      next.cloudLevels += 1;
      bought.push_back("a cloud level for " + std::to_string(cloudCost));
      visit(next, platform::ScaleTruncated(cloudCost, cloud.upgradeIncreaseRate));
      bought.pop_back();
    }
    // The water workers offered once enough beds are owned.
    for (std::size_t i = 0; i < d.waterWorkers.zones.size() && i < 32; ++i) {
      const WaterWorkerZoneDef& z = d.waterWorkers.zones[i];
      const unsigned bit = 1u << i;
      if ((s.waterWorkersBought & bit) || z.gardensToOpen > owned || z.defaultCost > s.money) continue;
      State next = s;
      next.money -= z.defaultCost;
      next.waterWorkersBought |= bit;
      bought.push_back("a water worker for " + std::to_string(z.defaultCost));
      visit(next, cloudCost);
      bought.pop_back();
    }
  };
  visit({start, std::vector<int>(d.fields.size(), 0), false, 0, 0u}, cloud.upgradeCost);
}

// The tutorial's node and the arrow's places, when the level has a tutorial (the shipped farm
// does; levels for tests and benchmarks may leave it out, and are played past it). Its steps must
// make a tutorial that can be played through and that ends by storing the finished tutorial.
void ReadTutorial(LevelData& d, const JsonReader& top) {
  if (!top.Has("tutorial")) return;
  if (!d.hasEconomy)
    top.Fail("tutorial", "no tutorial on a level without the barn, the workers and the upgrades (its steps need them)");
  JsonReader t = top.Child("tutorial");
  d.hasTutorial = true;
  TutorialDef& def = d.tutorial;
  def.key = t.String("key");
  if (def.key.empty() || def.key.size() > kMaxTutorialKey)
    t.Fail("key", "a node key of 1 to " + std::to_string(kMaxTutorialKey) + " characters");

  def.steps = t.Strings("steps", kMaxTutorialSteps);
  if (def.steps.empty()) t.Fail("steps", "at least one step");
  std::string names;
  for (std::string_view n : TutorialStepNames()) names += (names.empty() ? "" : ", ") + std::string(n);
  auto before = [&](std::size_t i, const char* name) {
    return std::find(def.steps.begin(), def.steps.begin() + static_cast<std::ptrdiff_t>(i), name) !=
           def.steps.begin() + static_cast<std::ptrdiff_t>(i);
  };
  for (std::size_t i = 0; i < def.steps.size(); ++i) {
    const std::string& s = def.steps[i];
    const auto& known = TutorialStepNames();
    if (std::find(known.begin(), known.end(), s) == known.end()) t.FailEntry("steps", i, "one of the steps " + names);
    const bool last = i + 1 == def.steps.size();
    const bool ends = s == "GetMoneyStep" || s == "UpdateCloudStep";
    if (ends && !last) t.FailEntry("steps", i, "GetMoneyStep and UpdateCloudStep last only: they end the tutorial");
    if (last && !ends)
      t.FailEntry("steps", i, "GetMoneyStep or UpdateCloudStep as the last step (it stores the finished tutorial)");
    if ((s == "BuyGardenBedStep" || s == "BuyWorkerStep") && before(i, s.c_str()))
      t.FailEntry("steps", i, s + " once only: the tutorial has one step for each of its purchases");
    const bool needsWater = s == "WaterGardebBedStep" || s == "WorkerSellStep" || s == "GetMoneyStep";
    if (needsWater && !before(i, "GetWaterStep"))
      t.FailEntry("steps", i,
                  "GetWaterStep before " + s + " (the cloud waters beds in the tutorial only once that step is done)");
    if ((s == "WorkerSellStep" || s == "GetMoneyStep") && !before(i, "BuyWorkerStep"))
      t.FailEntry("steps", i, "BuyWorkerStep before " + s + " (a hired worker sells the first crop)");
  }

  def.arrowPath = t.Points("arrowPath", kMaxTutorialPlaces);
  if (def.arrowPath.size() < def.steps.size())
    t.Fail("arrowPath", "a place for each of the " + std::to_string(def.steps.size()) +
                            " steps (the arrow points at one place per step, in order)");
  def.textPositions = t.Points("textPositions", kMaxTutorialPlaces);
  if (def.textPositions.size() < def.arrowPath.size())
    t.Fail("textPositions", "a caption position for each of the " + std::to_string(def.arrowPath.size()) + " places");
  auto inside = [&](platform::Vector3 at) {
    return at.x >= d.boundsMin.x && at.x <= d.boundsMax.x && at.z >= d.boundsMin.y && at.z <= d.boundsMax.y;
  };
  for (std::size_t i = 0; i < def.arrowPath.size(); ++i)
    if (!inside(def.arrowPath[i])) t.FailEntry("arrowPath", i, "a place inside the fenced area (bounds)");
  for (std::size_t i = 0; i < def.textPositions.size(); ++i)
    if (!inside(def.textPositions[i])) t.FailEntry("textPositions", i, "a place inside the fenced area (bounds)");

  def.cameraOffset = t.Vec3("cameraOffset", d.cloud.cameraOffset, 100);

  if (Has(def.steps, "BuyWorkerStep") && d.workers.count.level != 0)
    top.Child("workers").Child("count").Fail(
        "level",
        "0 when the tutorial hires the first worker (during the tutorial the hire button works only "
        "while nobody has been hired)");
  CheckTutorialPlayable(d, t);
}

// A place on the farm, for the check that a water worker zone stands clear of everything else
// the cloud touches or cannot pass: the middle and half the size (x, z) of its box on the ground.
struct Footprint {
  platform::Vector2 at;
  platform::Vector2 half;
  std::string what;
};

// The water workers and their zones. Each zone's index is its place in the chain (0 .. count - 1,
// each once); the zones are kept in index order, which is the order the farm builds them in, so
// the start-up finds zone i at element i of the saved zone records.
void ReadWaterWorkers(LevelData& d, const JsonReader& top) {
  auto w = top.OptionalChild("waterWorkers");
  if (!w) return;
  WaterWorkersDef& ww = d.waterWorkers;
  ww.maxGardensToWater = w->Int("maxGardensToWater", 1, 1000);
  ww.reloadTime = w->Number("reloadTime", 0, 600);
  ww.moveSpeedDef = w->Number("moveSpeedDef", 0.1f, 50);
  ww.maxGardensGainPerLevel = w->Int("maxGardensGainPerLevel", 0, 1000);
  ww.reloadDecrasePerLevel = w->Number("reloadDecrasePerLevel", 0, 600);

  auto zones = w->Array("zones");
  if (zones.size() > kMaxWaterWorkerZones)
    w->Fail("zones", "at most " + std::to_string(kMaxWaterWorkerZones) + " water worker zones");
  int beds = 0;
  for (const FieldDef& f : d.fields) beds += static_cast<int>(f.beds.size());
  const int count = static_cast<int>(zones.size());
  std::vector<WaterWorkerZoneDef> byIndex(zones.size());
  std::vector<bool> seen(zones.size(), false);
  std::vector<const JsonReader*> readerOf(zones.size(), nullptr);
  for (const JsonReader& z : zones) {
    WaterWorkerZoneDef def;
    def.index = z.Int("index", 0, std::max(0, count - 1));
    if (seen[static_cast<std::size_t>(def.index)])
      z.Fail("index", "each index from 0 to " + std::to_string(count - 1) + " once (the zone's place in the chain)");
    def.position = z.Vec3("position");
    CheckInside(d, z, "position", def.position);
    def.defaultCost = z.Int("defaultCost", 1, 100000000);
    def.gardensToOpen = z.Int("gardensToOpen", 0, beds);
    def.maxLevel = z.Int("maxLevel", 1, kMaxWaterWorkerLevel);
    seen[static_cast<std::size_t>(def.index)] = true;
    byIndex[static_cast<std::size_t>(def.index)] = def;
    readerOf[static_cast<std::size_t>(def.index)] = &z;
  }
  ww.zones = byIndex;

  // Each zone stands clear of the beds, of the other zones and of the barn, so that the cloud can
  // hover in its middle (where its worker refills) and touches it alone, as it touches one bed at
  // a time.
  std::vector<Footprint> taken;
  const float bed = kBedFootprint / 2;
  for (std::size_t fi = 0; fi < d.fields.size(); ++fi)
    for (std::size_t bi = 0; bi < d.fields[fi].beds.size(); ++bi) {
      const FieldDef& f = d.fields[fi];
      taken.push_back({{f.position.x + f.beds[bi].x, f.position.z + f.beds[bi].y},
                       {bed, bed},
                       "fields[" + std::to_string(fi) + "] bed " + std::to_string(bi + 1)});
    }
  const float zone = kZoneTriggerSide / 2;
  taken.push_back(
      {{d.flask.position.x, d.flask.position.z}, {d.flask.zoneSize.x / 2, d.flask.zoneSize.z / 2}, "the flask"});
  if (d.hasEconomy) {
    taken.push_back({{d.barn.position.x, d.barn.position.z}, {kBarnWalls.x / 2, kBarnWalls.y / 2}, "the barn"});
    taken.push_back(
        {{d.barn.stack.x, d.barn.stack.z}, {d.barn.zoneSize.x / 2, d.barn.zoneSize.z / 2}, "the barn's money stack"});
    taken.push_back({{d.workers.zone.x, d.workers.zone.z}, {zone, zone}, "the workers zone"});
    taken.push_back({{d.flaskUpgrades.zone.x, d.flaskUpgrades.zone.z}, {zone, zone}, "the cloud-level zone"});
  }
  const float cloud = std::max(d.cloud.size.x, d.cloud.size.z);
  for (std::size_t i = 0; i < ww.zones.size(); ++i) {
    const platform::Vector2 at{ww.zones[i].position.x, ww.zones[i].position.z};
    for (const Footprint& t : taken)
      if (std::fabs(t.at.x - at.x) < zone + t.half.x + cloud && std::fabs(t.at.y - at.y) < zone + t.half.y + cloud)
        throw LevelError(d.file + ": " + readerOf[i]->PathOf("position") +
                         ": expected a place clear of the beds, the other zones and the barn (the cloud touches one "
                         "at a time), but it is too close to " +
                         t.what);
    taken.push_back({at, {zone, zone}, "waterWorkers.zones index " + std::to_string(i)});
  }
}

}  // namespace

LevelData ParseLevel(const std::string& text, const std::string& fileName) {
  const nlohmann::json j = JsonReader::Parse(text, fileName);
  JsonReader top(j, fileName);
  if (!j.is_object()) top.Fail(nullptr, "an object at the top of the file");
  LevelData d;
  d.file = fileName;

  // Places on the farm, checked against the fence once it has been read.
  struct Place {
    JsonReader reader;
    const char* key;
    platform::Vector3 at;
  };
  std::vector<Place> places;

  JsonReader cfg = top.Child("config");
  d.cloudMoveSpeed = cfg.Number("cloudMoveSpeed", 0.1f, 100);
  d.costFactor = cfg.Number("costFactor", 0, 100);
  d.timeToWater = cfg.Numbers("timeToWater", 0, 3600);
  d.cost = cfg.Ints("cost", 0, 100000000);

  JsonReader buy = top.Child("buying");
  d.timeToBuy = buy.Number("timeToBuy", 0, 120);

  JsonReader cloud = top.Child("cloud");
  d.cloud.position = cloud.Vec3("position");
  places.push_back({cloud, "position", d.cloud.position});
  d.cloud.capacity = cloud.Number("capacity", 1, 100000);
  d.cloud.maximumAddScale = cloud.Number("maximumAddScale", 0, 10, d.cloud.maximumAddScale);
  d.cloud.durationMeshSize = cloud.Number("durationMeshSize", 0, 10, d.cloud.durationMeshSize);
  d.cloud.cameraOffset = cloud.Vec3("cameraOffset", d.cloud.cameraOffset, 100);
  if (cloud.Has("cameraArea")) {
    JsonReader area = cloud.Child("cameraArea");
    d.cloud.hasCameraArea = true;
    d.cloud.cameraAreaMin = area.Vec2("min");
    d.cloud.cameraAreaMax = area.Vec2("max");
    if (d.cloud.cameraAreaMin.x > d.cloud.cameraAreaMax.x || d.cloud.cameraAreaMin.y > d.cloud.cameraAreaMax.y)
      area.Fail("max", "a corner at or beyond min in x and z");
  }
  d.cloud.size = cloud.Size3("contactBox", 0.05f, 10, d.cloud.size);

  JsonReader flask = top.Child("flask");
  d.flask.position = flask.Vec3("position");
  places.push_back({flask, "position", d.flask.position});
  d.flask.zoneSize = flask.Size3("zoneSize", 0.1f, 50, d.flask.zoneSize);

  if (auto money = top.OptionalChild("money")) {
    d.money.timeToSave = money->Number("timeToSave", -1, 3600, d.money.timeToSave);
    d.money.coinDuration = money->Number("coinDuration", 0.01f, 10, d.money.coinDuration);
    d.money.coinJumpPower = money->Number("coinJumpPower", 0, 50, d.money.coinJumpPower);
    if (money->Has("coinEase")) {
      std::string e = money->String("coinEase");
      if (!platform::ParseEase(e, d.money.coinEase)) money->Fail("coinEase", "an ease name such as OutQuad");
    }
  }

  if (auto away = top.OptionalChild("away"))
    d.away.maxSeconds = away->Number("maxSeconds", 0, 86400, static_cast<float>(d.away.maxSeconds));

  if (top.Has("barn") || top.Has("workers") || top.Has("flaskUpgrades")) {
    d.hasEconomy = true;
    JsonReader barn = top.Child("barn");
    d.barn.position = barn.Vec3("position");
    places.push_back({barn, "position", d.barn.position});
    d.barn.stack = barn.Vec3("stack");
    places.push_back({barn, "stack", d.barn.stack});
    d.barn.zoneSize = barn.Size3("zoneSize", 0.1f, 50, d.barn.zoneSize);
    d.barn.columns = barn.Int("columns", 1, 10, d.barn.columns);
    d.barn.rows = barn.Int("rows", 1, 10, d.barn.rows);
    d.barn.maxHeight = barn.Int("maxHeight", 0, 100, d.barn.maxHeight);
    d.barn.pieces = barn.Int("pieces", 1, 20, d.barn.pieces);
    JsonReader w = top.Child("workers");
    d.workers.zone = w.Vec3("zone");
    places.push_back({w, "zone", d.workers.zone});
    d.workers.sellPoint = w.Vec3("sellPoint");
    places.push_back({w, "sellPoint", d.workers.sellPoint});
    d.workers.firstWorker = w.Bool("firstWorker", d.workers.firstWorker);
    d.workers.moveSpeed = w.Number("moveSpeed", 0.1f, 50, d.workers.moveSpeed);
    d.workers.swingSeconds = w.Number("swingSeconds", 0.05f, 10, d.workers.swingSeconds);
    d.workers.count = ReadUpgrade(w, "count", d.workers.count, kMaxWorkers);
    d.workers.efficiency = ReadUpgrade(w, "efficiency", d.workers.efficiency);
    d.workers.capacity = ReadUpgrade(w, "capacity", d.workers.capacity);
    // A worker carries four blocks per capacity level; its backpack holds 100, and one purchase
    // past the maximum is possible.
    if ((d.workers.capacity.maxLevel + 1) * 4 > 100)
      w.Child("capacity").Fail("maxLevel", "a maximum level of 24 or less (a backpack holds 100 blocks)");
    JsonReader f = top.Child("flaskUpgrades");
    d.flaskUpgrades.zone = f.Vec3("zone");
    places.push_back({f, "zone", d.flaskUpgrades.zone});
    d.flaskUpgrades.cloud = ReadUpgrade(f, "cloud", d.flaskUpgrades.cloud);
    d.flaskUpgrades.amount = ReadUpgrade(f, "amount", d.flaskUpgrades.amount);
    d.flaskUpgrades.gain = ReadUpgrade(f, "gain", d.flaskUpgrades.gain);
  }

  JsonReader bounds = top.Child("bounds");
  d.boundsMin = bounds.Vec2("min");
  d.boundsMax = bounds.Vec2("max");
  if (!(d.boundsMin.x < d.boundsMax.x && d.boundsMin.y < d.boundsMax.y))
    bounds.Fail("max", "a corner above and to the right of min");
  char fence[96];
  std::snprintf(fence, sizeof fence, "a fenced area at most %g long on each side", kMaxFenceSide);
  if (d.boundsMax.x - d.boundsMin.x > kMaxFenceSide || d.boundsMax.y - d.boundsMin.y > kMaxFenceSide)
    bounds.Fail("max", fence);
  for (const Place& p : places) CheckInside(d, p.reader, p.key, p.at);

  std::set<std::string> cropNames;
  auto crops = top.Array("crops");
  if (crops.size() > kMaxFields) top.Fail("crops", "at most " + std::to_string(kMaxFields) + " crops");
  for (const JsonReader& c : crops) {
    d.crops.push_back(ReadCrop(c));
    if (!cropNames.insert(d.crops.back().name).second) c.Fail("name", "a crop name used once only");
  }
  auto fields = top.Array("fields");
  if (fields.empty()) top.Fail("fields", "at least one field of garden beds");
  if (fields.size() > kMaxFields) top.Fail("fields", "at most " + std::to_string(kMaxFields) + " fields");
  std::size_t beds = 0;
  for (const JsonReader& f : fields) {
    d.fields.push_back(ReadField(f));
    if (!cropNames.count(d.fields.back().crop)) f.Fail("crop", "the name of one of the crops");
    beds += d.fields.back().beds.size();
  }
  if (beds > kMaxBeds)
    throw LevelError(d.file + ": fields: expected at most " + std::to_string(kMaxBeds) +
                     " garden beds in all fields, found " + std::to_string(beds));
  CheckLayout(d, top);
  ReadWaterWorkers(d, top);
  ReadTutorial(d, top);
  return d;
}

LevelData LoadLevelFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw LevelError(path + ": expected a level file, found a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LevelError(path + ": cannot open the level file");
  // A level file is a few kilobytes; a huge one is refused before it is read into memory.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size > kMaxLevelFileBytes)
    throw LevelError(path + ": expected a level file of at most " + std::to_string(kMaxLevelFileBytes >> 20) +
                     " MiB, found " + std::to_string(size >> 20) + " MiB");
  in.seekg(0, std::ios::beg);
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseLevel(ss.str(), path);
}

}  // namespace level
