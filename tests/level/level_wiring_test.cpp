// The level file's wiring: one level gives every key a value of its own (no number used by two
// keys, and none of the round figures the game's components start with), and each key is looked
// up where the game reads it, in the component or record it must reach. A key dropped or crossed
// on its way from the file to the game fails its own row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_config.h"
#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "garden/culture_garden.h"
#include "garden/garden_bed_buy_system.h"
#include "garden/garden_bed_component.h"
#include "level/farm_builder.h"
#include "level/json_reader.h"
#include "money/coin_transition_system.h"
#include "money/money_barn.h"
#include "money/money_block.h"
#include "money/money_system.h"
#include "platform/feedback/analytics.h"
#include "platform/feedback/haptics.h"
#include "platform/loop/engine.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/render/follow_camera.h"
#include "platform/render/image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_label.h"
#include "platform/storage/memory_preferences.h"
#include "player/player_component.h"
#include "player/water_flask_component.h"
#include "tutorial/engine/tutorial_system.h"
#include "tutorial/tutorial_arrow.h"
#include "upgrades/water_flask_upgrade_zone.h"
#include "waterworkers/water_worker_component.h"
#include "waterworkers/water_worker_zone.h"
#include "workers/worker_component.h"
#include "workers/worker_upgrade_system.h"
#include "workers/workers_zone_component.h"

namespace {

using nlohmann::json;
using platform::Vector3;

// The farm built from the level, before its first frame and after it started.
struct Wiring {
  platform::MemoryPreferences prefs;
  platform::MemoryAnalytics analytics;
  platform::RecordingHaptics haptics;
  std::unique_ptr<platform::Engine> engine;
  level::Level assets;
  level::Farm farm;

  explicit Wiring(const level::LevelData& data) {
    platform::Preferences::SetCurrent(&prefs);
    platform::Analytics::SetCurrent(&analytics);
    platform::Haptics::SetCurrent(&haptics);
    prefs.SetInt("Tutorial", 1);
    engine = std::make_unique<platform::Engine>();
    farm = level::BuildFarm(engine->scene, assets, data);
  }
  ~Wiring() {
    engine.reset();
    platform::Haptics::SetCurrent(nullptr);
    platform::Analytics::SetCurrent(nullptr);
    platform::Preferences::SetCurrent(nullptr);
  }
  platform::Scene& scene() { return engine->scene; }
  template <class T>
  T& Find() {
    T* t = scene().FindObjectOfType<T>(true);
    if (!t) throw std::runtime_error("no component of the wanted class in the scene");
    return *t;
  }
  platform::GameObject& Object(const std::string& name) {
    platform::GameObject* go = scene().FindObject(name);
    if (!go) throw std::runtime_error("no object named " + name);
    return *go;
  }
  Velbrook::GameConfig& config() { return *Velbrook::Bootstrap::Instance->config; }
  Velbrook::PlayerData& player() { return *Velbrook::Bootstrap::Instance->PlayerData(); }
  // The beds of field `index`, from the game's own list.
  std::vector<GardenBedComponent*> Beds(int index) {
    std::vector<GardenBedComponent*> out;
    for (GardenBedComponent* b : Velbrook::Bootstrap::Instance->GameData()->GardenBedComponents)
      if (b->GardenBedData->GardenIndex == index) out.push_back(b);
    return out;
  }
  CultureGarden& Field(int index) {
    for (CultureGarden* g : scene().FindObjectsOfType<CultureGarden>(true))
      if (g->gardenIndex == index) return *g;
    throw std::runtime_error("no field " + std::to_string(index));
  }
};

json V3(Vector3 v) { return {v.x, v.y, v.z}; }
json Record(const std::shared_ptr<UpgradeData>& u) {
  if (!u) return nullptr;
  return {{"upgradeCost", u->upgradeCost},
          {"level", u->level},
          {"maxLevel", u->maxLevel},
          {"upgradeIncreaseRate", u->upgradeIncreaseRate}};
}
// One value when every bed of the field has it, else all of them (the row then shows the odd one).
template <class F>
json PerBed(Wiring& w, int field, F value) {
  json all = json::array();
  for (GardenBedComponent* b : w.Beds(field)) all.push_back(value(*b));
  if (all.empty()) return nullptr;
  for (const json& v : all)
    if (v != all[0]) return all;
  return all[0];
}
// How many distinct coordinates the objects have along x (axis 0) or z (axis 2), and the smallest
// gap between neighbours.
template <class T>
std::vector<float> Coordinates(const std::vector<T*>& items, int axis) {
  std::vector<float> out;
  for (T* t : items) {
    const Vector3 p = t->transform().localPosition();
    const float c = axis == 0 ? p.x : p.z;
    if (std::none_of(out.begin(), out.end(), [&](float o) { return std::fabs(o - c) < 1e-3f; })) out.push_back(c);
  }
  std::sort(out.begin(), out.end());
  return out;
}
template <class T>
json SmallestGap(const std::vector<T*>& items) {
  float gap = 1e9f;
  for (int axis : {0, 2}) {
    std::vector<float> c = Coordinates(items, axis);
    for (std::size_t i = 1; i < c.size(); ++i) gap = std::min(gap, c[i] - c[i - 1]);
  }
  return gap;
}
// What follows a fixed start ("Field " before a field's name, "crop_" before a crop's icon).
json After(const std::string& prefix, const std::string& text) {
  return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : "(" + text + ")";
}
// World positions of an object's children, in order.
json ChildPositions(platform::GameObject* parent) {
  json all = json::array();
  for (platform::GameObject* c : parent->children()) all.push_back(V3(c->transform().position()));
  return all;
}

// The one water worker zone, and a value of the worker its template makes (read from a copy that
// is removed again).
WaterWorkerZone& Zone(Wiring& w) { return w.Find<WaterWorkerZone>(); }
template <class F>
json WaterWorker(Wiring& w, F value) {
  platform::GameObject* copy = w.scene().Instantiate(Zone(w).waterWorkerPrefab);
  const json v = value(*copy->GetComponent<WaterWorkerComponent>());
  w.scene().DestroyImmediate(copy);
  return v;
}
json FenceCorner(Wiring& w, const char* alongZ, const char* alongX) {
  return {w.Object(alongZ).transform().position().x, w.Object(alongX).transform().position().z};
}

struct Row {
  const char* key;  // the key's path in the level file
  json value;       // the value the level gives it
  bool started;     // looked up after the first frame (the game's start-up copies it on)
  std::function<json(Wiring&)> arrived;
};

using V = std::vector<float>;

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      // GameConfig: the one configuration Bootstrap hands every system.
      {"/config/cloudMoveSpeed", 7.25, true, [](Wiring& w) { return w.config().CloudMoveSpeed(); }},
      {"/config/costFactor", 1.35, true, [](Wiring& w) { return w.config().costFactor; }},
      {"/config/timeToWater", V{2.15f, 2.65f}, true, [](Wiring& w) { return w.config().TimeToWater(); }},
      {"/config/cost", {27, 28}, true, [](Wiring& w) { return w.config().Cost(); }},
      {"/buying/timeToBuy", 1.85, true, [](Wiring& w) { return w.Find<GardenBedBuySystem>().timeToBuy; }},

      // The cloud, as built (its water upgrade sets the capacity at start).
      {"/cloud/position", V{0.35f, 2.45f, -8.15f}, false, [](Wiring& w) { return V3(w.farm.cloud->transform().position()); }},
      {"/cloud/capacity", 6.5, false, [](Wiring& w) { return w.farm.cloud->WaterCapacityAmount; }},
      {"/cloud/maximumAddScale", 0.57, false, [](Wiring& w) { return w.farm.cloud->maximumAddScale; }},
      {"/cloud/durationMeshSize", 0.27, false, [](Wiring& w) { return w.farm.cloud->durationMeshSize; }},
      {"/cloud/cameraOffset", V{0.4f, 12.5f, -10.25f}, false, [](Wiring& w) { return V3(w.farm.cloud->followCamera->followOffset); }},
      {"/cloud/cameraArea/min", V{-2.25f, -8.75f}, false,
       [](Wiring& w) { return V{w.farm.cloud->followCamera->followMin.x, w.farm.cloud->followCamera->followMin.y}; }},
      {"/cloud/cameraArea/max", V{2.85f, 5.5f}, false,
       [](Wiring& w) { return V{w.farm.cloud->followCamera->followMax.x, w.farm.cloud->followCamera->followMax.y}; }},
      {"/cloud/contactBox", V{0.45f, 0.95f, 0.55f}, false, [](Wiring& w) { return V3(w.farm.cloud->characterMover->size); }},

      {"/flask/position", V{-7.1f, 0.02f, -9.45f}, true,
       [](Wiring& w) { return V3(w.Find<WaterFlaskComponent>().transform().position()); }},
      {"/flask/zoneSize", V{3.15f, 7.5f, 3.05f}, true,
       [](Wiring& w) { return V3(w.Find<WaterFlaskComponent>().gameObject()->GetComponent<platform::BoxCollider>()->size); }},

      {"/away/maxSeconds", 7250, false, [](Wiring& w) { return w.farm.awayMaxSeconds; }},

      {"/money/timeToSave", 4.5, true, [](Wiring& w) { return w.Find<MoneySystem>().timeToSave; }},
      {"/money/coinDuration", 0.33, true, [](Wiring& w) { return w.Find<CoinTransitionSystem>().transitionDuration; }},
      {"/money/coinJumpPower", 1.65, true, [](Wiring& w) { return w.Find<CoinTransitionSystem>().jumpPower; }},
      {"/money/coinEase", "InOutSine", true, [](Wiring& w) { return std::string(platform::EaseName(w.Find<CoinTransitionSystem>().ease)); }},

      {"/barn/position", V{7.15f, 0.03f, -11.15f}, true, [](Wiring& w) { return V3(w.Object("Barn").transform().position()); }},
      {"/barn/stack", V{4.25f, 0.04f, -10.55f}, true, [](Wiring& w) { return V3(w.Find<MoneyBarn>().transform().position()); }},
      {"/barn/zoneSize", V{3.35f, 7.75f, 3.25f}, true,
       [](Wiring& w) { return V3(w.Find<MoneyBarn>().gameObject()->GetComponent<platform::BoxCollider>()->size); }},
      {"/barn/columns", 5, true, [](Wiring& w) { return Coordinates(w.Find<MoneyBarn>().spawnPositions, 0).size(); }},
      {"/barn/rows", 6, true, [](Wiring& w) { return Coordinates(w.Find<MoneyBarn>().spawnPositions, 2).size(); }},
      {"/barn/maxHeight", 8, true, [](Wiring& w) { return w.Find<MoneyBarn>().maxHeight; }},
      {"/barn/pieces", 9, true, [](Wiring& w) { return w.Find<MoneyBlock>().moneyElements.size(); }},

      {"/workers/zone", V{0.61f, 0.05f, -11.35f}, true,
       [](Wiring& w) { return V3(w.Find<WorkersZoneComponent>().transform().position()); }},
      // As built: every hired worker moves the shared sell point a little.
      {"/workers/sellPoint", V{7.22f, 0.06f, -8.85f}, false,
       [](Wiring& w) { return V3(w.Find<WorkerUpgradeSystem>().sellPosition->transform().position()); }},
      // No first worker: none stands on the farm before the start hires the count's workers.
      {"/workers/firstWorker", false, false, [](Wiring& w) { return w.scene().FindObjectOfType<WorkerComponent>(true) != nullptr; }},
      {"/workers/moveSpeed", 3.35, true,
       [](Wiring& w) { return w.Find<WorkerComponent>().movement.moveSpeed; }},
      {"/workers/swingSeconds", 0.65, true, [](Wiring& w) { return w.Find<WorkerComponent>().animations.swingSeconds; }},
      // The upgrades' starting records: [upgradeCost, level, maxLevel, upgradeIncreaseRate] each,
      // in the player record the start-up made from them.
      {"/workers/count", {{"upgradeCost", 61}, {"level", 7}, {"maxLevel", 31}, {"upgradeIncreaseRate", 1.55}}, true,
       [](Wiring& w) { return Record(w.player().countUpgradeData); }},
      {"/workers/efficiency", {{"upgradeCost", 52}, {"level", 11}, {"maxLevel", 32}, {"upgradeIncreaseRate", 1.43}}, true,
       [](Wiring& w) { return Record(w.player().efficentUpgradeData); }},
      {"/workers/capacity", {{"upgradeCost", 47}, {"level", 15}, {"maxLevel", 22}, {"upgradeIncreaseRate", 1.52}}, true,
       [](Wiring& w) { return Record(w.player().stackUpgradeData); }},

      {"/flaskUpgrades/zone", V{-3.55f, 0.07f, -11.25f}, true,
       [](Wiring& w) { return V3(w.Find<WaterFlaskUpgradeZone>().transform().position()); }},
      {"/flaskUpgrades/cloud", {{"upgradeCost", 33}, {"level", 20}, {"maxLevel", 34}, {"upgradeIncreaseRate", 1.47}}, true,
       [](Wiring& w) { return Record(w.player().cloudSpaceUpgradeData); }},
      {"/flaskUpgrades/amount", {{"upgradeCost", 36}, {"level", 21}, {"maxLevel", 35}, {"upgradeIncreaseRate", 1.41}}, true,
       [](Wiring& w) { return Record(w.player().waterAmountUpgradeData); }},
      {"/flaskUpgrades/gain", {{"upgradeCost", 38}, {"level", 25}, {"maxLevel", 37}, {"upgradeIncreaseRate", 1.39}}, true,
       [](Wiring& w) { return Record(w.player().waterGainUpgradeData); }},

      // The water workers: the template's editor values, and the zone with its starting record.
      {"/waterWorkers/maxGardensToWater", 42, false,
       [](Wiring& w) { return WaterWorker(w, [](WaterWorkerComponent& c) { return c.maxGardensToWater; }); }},
      {"/waterWorkers/reloadTime", 5.15, false,
       [](Wiring& w) { return WaterWorker(w, [](WaterWorkerComponent& c) { return c.reloadTime; }); }},
      {"/waterWorkers/moveSpeedDef", 2.75, false,
       [](Wiring& w) { return WaterWorker(w, [](WaterWorkerComponent& c) { return c.moveSpeedDef; }); }},
      {"/waterWorkers/maxGardensGainPerLevel", 43, false,
       [](Wiring& w) { return WaterWorker(w, [](WaterWorkerComponent& c) { return c.maxGardensGainPerLevel; }); }},
      {"/waterWorkers/reloadDecrasePerLevel", 0.62, false,
       [](Wiring& w) { return WaterWorker(w, [](WaterWorkerComponent& c) { return c.reloadDecrasePerLevel; }); }},
      // The zone's index is its element of the player's zone records.
      {"/waterWorkers/zones/0/index", 0, true,
       [](Wiring& w) -> json {
         const auto& records = w.player().waterWorkerZoneData;
         const int i = Zone(w).index;
         if (!records || i < 0 || static_cast<std::size_t>(i) >= records->size() || (*records)[static_cast<std::size_t>(i)] != Zone(w).data)
           return "(not its element of the records)";
         return i;
       }},
      {"/waterWorkers/zones/0/position", V{-7.45f, 0.11f, -4.05f}, true, [](Wiring& w) { return V3(Zone(w).transform().position()); }},
      {"/waterWorkers/zones/0/defaultCost", 131, true, [](Wiring& w) { return Zone(w).cost; }},
      // Closed at the start, the zone counts down from its bed count.
      {"/waterWorkers/zones/0/gardensToOpen", 10, true, [](Wiring& w) { return std::stoi(Zone(w).gardensBeforeUnlock->text()); }},
      {"/waterWorkers/zones/0/maxLevel", 41, true, [](Wiring& w) { return w.player().waterWorkerZoneData->at(0)->maxLevel; }},

      // The fence: west and east walls stand at min and max x, south and north at min and max z.
      {"/bounds/min", V{-10.5f, -13.5f}, true, [](Wiring& w) { return FenceCorner(w, "FenceWest", "FenceSouth"); }},
      {"/bounds/max", V{10.75f, 14.25f}, true, [](Wiring& w) { return FenceCorner(w, "FenceEast", "FenceNorth"); }},

      // Crops, through the fields that grow them (field i grows crop i).
      {"/crops/0/name", "barley", true, [](Wiring& w) { return w.Field(0).plantData->name; }},
      {"/crops/0/cost", 24, true, [](Wiring& w) { return w.Field(0).plantData->cost; }},
      {"/crops/0/color", V{0.91f, 0.53f, 0.14f}, true,
       [](Wiring& w) {
         platform::GameObject* block = w.scene().Instantiate(w.Field(0).plantData->blockPrefab);
         const platform::Color c = block->GetComponentInChildren<platform::MeshRenderer>()->sharedMaterial->color;
         return json{c.r, c.g, c.b};
       }},
      {"/crops/0/look", "carrot", true, [](Wiring& w) { return After("crop_", w.Beds(0).at(0)->lockedImage->sprite); }},
      {"/crops/1/name", "gourd", true, [](Wiring& w) { return w.Field(1).plantData->name; }},
      {"/crops/1/cost", 26, true, [](Wiring& w) { return w.Field(1).plantData->cost; }},
      {"/crops/1/color", V{0.57f, 0.84f, 0.36f}, true,
       [](Wiring& w) {
         platform::GameObject* block = w.scene().Instantiate(w.Field(1).plantData->blockPrefab);
         const platform::Color c = block->GetComponentInChildren<platform::MeshRenderer>()->sharedMaterial->color;
         return json{c.r, c.g, c.b};
       }},
      {"/crops/1/look", "pumpkin", true, [](Wiring& w) { return After("crop_", w.Beds(1).at(0)->lockedImage->sprite); }},

      // Fields, through their beds' records and components after the start-up.
      {"/fields/0/name", "Barley", true, [](Wiring& w) { return After("Field ", w.Field(0).gameObject()->name); }},
      {"/fields/0/crop", "barley", true, [](Wiring& w) { return PerBed(w, 0, [](GardenBedComponent& b) { return b.GardenBedData->PlantData->name; }); }},
      {"/fields/0/position", V{0.15f, 0.08f, -2.85f}, true, [](Wiring& w) { return V3(w.Field(0).transform().position()); }},
      {"/fields/0/grid/rows", 2, true, [](Wiring& w) { return Coordinates(w.Beds(0), 2).size(); }},
      {"/fields/0/grid/columns", 3, true, [](Wiring& w) { return Coordinates(w.Beds(0), 0).size(); }},
      {"/fields/0/grid/spacing", 2.47, true, [](Wiring& w) { return SmallestGap(w.Beds(0)); }},
      {"/fields/0/cost", 23, true, [](Wiring& w) { return PerBed(w, 0, [](GardenBedComponent& b) { return b.GardenBedData->DefaultCost; }); }},
      {"/fields/0/timeToWater", 2.35, true, [](Wiring& w) { return PerBed(w, 0, [](GardenBedComponent& b) { return b.GardenBedData->TimeToWater; }); }},
      {"/fields/0/waterToGrow", 13, true, [](Wiring& w) { return PerBed(w, 0, [](GardenBedComponent& b) { return b.GardenBedData->WaterToGrow; }); }},
      {"/fields/0/growthTime", 16, true, [](Wiring& w) { return PerBed(w, 0, [](GardenBedComponent& b) { return b.GardenBedData->GrowthTime; }); }},
      {"/fields/0/cultureHitsToCollect", 39, true, [](Wiring& w) { return PerBed(w, 0, [](GardenBedComponent& b) { return b.cultureHitsToCollect; }); }},
      {"/fields/0/buyGardensToOpen", 18, true, [](Wiring& w) { return w.Field(0).buyGardensToOpen; }},
      {"/fields/1/name", "Gourds", true, [](Wiring& w) { return After("Field ", w.Field(1).gameObject()->name); }},
      {"/fields/1/crop", "gourd", true, [](Wiring& w) { return PerBed(w, 1, [](GardenBedComponent& b) { return b.GardenBedData->PlantData->name; }); }},
      {"/fields/1/position", V{-6.05f, 0.09f, 4.55f}, true, [](Wiring& w) { return V3(w.Field(1).transform().position()); }},
      {"/fields/1/grid/rows", 4, true, [](Wiring& w) { return Coordinates(w.Beds(1), 2).size(); }},
      {"/fields/1/grid/columns", 1, true, [](Wiring& w) { return Coordinates(w.Beds(1), 0).size(); }},
      {"/fields/1/grid/spacing", 2.55, true, [](Wiring& w) { return SmallestGap(w.Beds(1)); }},
      {"/fields/1/cost", 29, true, [](Wiring& w) { return PerBed(w, 1, [](GardenBedComponent& b) { return b.GardenBedData->DefaultCost; }); }},
      {"/fields/1/timeToWater", 3.45, true, [](Wiring& w) { return PerBed(w, 1, [](GardenBedComponent& b) { return b.GardenBedData->TimeToWater; }); }},
      {"/fields/1/waterToGrow", 14, true, [](Wiring& w) { return PerBed(w, 1, [](GardenBedComponent& b) { return b.GardenBedData->WaterToGrow; }); }},
      {"/fields/1/growthTime", 17, true, [](Wiring& w) { return PerBed(w, 1, [](GardenBedComponent& b) { return b.GardenBedData->GrowthTime; }); }},
      {"/fields/1/cultureHitsToCollect", 12, true, [](Wiring& w) { return PerBed(w, 1, [](GardenBedComponent& b) { return b.cultureHitsToCollect; }); }},
      {"/fields/1/buyGardensToOpen", 19, true, [](Wiring& w) { return w.Field(1).buyGardensToOpen; }},

      // The tutorial: its node in the runner, the arrow's places and caption positions, the sale
      // step's camera under the arrow.
      {"/tutorial/key", "WiringNode", false,
       [](Wiring& w) { return w.Find<Snippets::Tutorial::TutorialSystem>().nodes.at(0)->Key(); }},
      {"/tutorial/steps", {"GetWaterStep", "UpdateCloudStep"}, false,
       [](Wiring& w) {
         json names = json::array();
         for (const auto& step : w.Find<Snippets::Tutorial::TutorialSystem>().nodes.at(0)->Steps())
           names.push_back(step->ClassName());
         return names;
       }},
      {"/tutorial/arrowPath", {V{1.11f, 1.21f, 1.31f}, V{-2.11f, 3.21f, 4.31f}}, false,
       [](Wiring& w) { return ChildPositions(w.Find<TutorialArrow>().arrowPath); }},
      {"/tutorial/textPositions", {V{1.12f, 2.22f, 1.32f}, V{-2.12f, 5.22f, 4.32f}}, false,
       [](Wiring& w) {
         json all = json::array();
         for (platform::GameObject* at : w.Find<TutorialArrow>().textPositions) all.push_back(V3(at->transform().position()));
         return all;
       }},
      {"/tutorial/cameraOffset", V{0.13f, 15.5f, -7.75f}, false,
       [](Wiring& w) {
         return V3(w.Find<TutorialArrow>().gameObject()->GetComponentInChildren<platform::FollowCamera>(true)->followOffset);
       }},
  };
  return rows;
}

// The level file the rows make together.
json LevelOfRows() {
  json level;
  for (const Row& r : Rows()) level[json::json_pointer(r.key)] = r.value;
  return level;
}

// Numbers compare as floats (the game keeps most values as float); arrays and objects element by
// element.
bool Same(const json& expected, const json& arrived) {
  if (expected.is_number() && arrived.is_number())
    return std::fabs(expected.get<double>() - arrived.get<double>()) <=
           1e-5 * std::max(1.0, std::fabs(expected.get<double>()));
  if (expected.is_structured() && expected.type() == arrived.type()) {
    if (expected.size() != arrived.size()) return false;
    for (auto e = expected.begin(), a = arrived.begin(); e != expected.end(); ++e, ++a)
      if ((expected.is_object() && e.key() != a.key()) || !Same(*e, *a)) return false;
    return true;
  }
  return expected == arrived;
}

void Numbers(const json& j, std::vector<double>& out) {
  if (j.is_number()) out.push_back(j.get<double>());
  if (j.is_structured())
    for (const json& c : j) Numbers(c, out);
}

// The keys of a level file: objects by name, the entries of a list of objects as "*"; a list of
// numbers is one key.
void Keys(const json& j, const std::string& path, std::set<std::string>& out) {
  if (j.is_object()) {
    for (const auto& [k, v] : j.items()) Keys(v, path + "/" + k, out);
  } else if (j.is_array() && !j.empty() && j[0].is_object()) {
    for (const json& v : j) Keys(v, path + "/*", out);
  } else {
    out.insert(path);
  }
}

TEST(LevelWiringTest, EveryKeyOfTheShippedLevelHasARow) {
  std::ifstream in(std::string(CLOUDACRE_SOURCE_DIR) + "/assets/levels/farm.json");
  std::set<std::string> shipped, covered;
  Keys(json::parse(in), "", shipped);
  Keys(LevelOfRows(), "", covered);
  for (const std::string& key : shipped) EXPECT_TRUE(covered.count(key)) << key << " has no row";
}

TEST(LevelWiringTest, EveryKeyOfTheLevelHasAValueOfItsOwn) {
  // No two keys share a number, so a key read in place of another shows.
  std::vector<double> numbers;
  Numbers(LevelOfRows(), numbers);
  std::sort(numbers.begin(), numbers.end());
  for (std::size_t i = 1; i < numbers.size(); ++i) EXPECT_NE(numbers[i], numbers[i - 1]) << "used twice";
}

TEST(LevelWiringTest, EveryKeyArrivesWhereTheGameReadsIt) {
  const json file = LevelOfRows();
  level::LevelData data;
  try {
    data = level::ParseLevel(file.dump(), "wiring.json");
  } catch (const level::LevelError& e) {
    FAIL() << e.what();
  }
  Wiring w(data);
  auto check = [&](bool started) {
    for (const Row& r : Rows()) {
      if (r.started != started) continue;
      json arrived;
      try {
        arrived = r.arrived(w);
      } catch (const std::exception& e) {
        arrived = std::string("nothing: ") + e.what();
      }
      EXPECT_TRUE(Same(r.value, arrived))
          << r.key << ": the level says " << r.value.dump() << ", the game has " << arrived.dump();
    }
  };
  check(false);
  for (int i = 0; i < 3; ++i) w.engine->Frame(1.0f / 60);
  check(true);
}

}  // namespace
