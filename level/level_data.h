// LevelData: the farm as the level file describes it; every value the designers set.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/tweens/ease.h"

namespace level {

struct CropDef {
  std::string name;
  int cost = 10;  // money value of one crop block
  platform::Color color{0.9f, 0.7f, 0.2f, 1};
  std::string look = "wheat";  // plant model and icon: wheat, carrot, tomato, corn, pumpkin, cabbage, red_cabbage
};

struct FieldDef {
  std::string name;
  std::string crop;
  platform::Vector3 position;
  int cost = 10;
  float timeToWater = 2;
  int waterToGrow = 1;
  int growthTime = 5;
  int cultureHitsToCollect = 3;
  int buyGardensToOpen = 0;
  std::vector<platform::Vector2> beds;  // bed centres relative to the field, on the ground (x, z)
};

struct CloudDef {
  platform::Vector3 position{0, 2.5f, 0};
  float capacity = 5;  // water units until the cloud upgrade takes over
  float maximumAddScale = 0.6f;
  float durationMeshSize = 0.25f;
  platform::Vector3 cameraOffset{0, 13, -10};
  // Where the camera may follow the cloud to (x, z of the cloud); without it, everywhere.
  bool hasCameraArea = false;
  platform::Vector2 cameraAreaMin{0, 0}, cameraAreaMax{0, 0};
  // The cloud's contact box: small, so that it touches one bed at a time (beds stand further apart
  // than a bed's trigger plus this box).
  platform::Vector3 size{0.5f, 1.0f, 0.5f};
};

struct FlaskDef {
  platform::Vector3 position;
  platform::Vector3 zoneSize{3.2f, 8, 3.2f};
};

struct MoneyDef {
  float timeToSave = 5;
  float coinDuration = 0.35f;
  float coinJumpPower = 1.6f;
  platform::Ease coinEase = platform::Ease::OutQuad;
};

// The starting record of one upgrade.
struct UpgradeStart {
  int upgradeCost = 50;
  int level = 1;
  int maxLevel = 10;
  float upgradeIncreaseRate = 1.5f;
};

struct BarnDef {
  platform::Vector3 position;  // the barn building
  platform::Vector3 stack;     // the middle of the money stack, where the cloud collects
  platform::Vector3 zoneSize{3.4f, 8, 3.2f};
  int columns = 3, rows = 2;  // slots of one layer of the stack
  int maxHeight = 10;
  int pieces = 4;  // notes in one money block
};

struct WorkersDef {
  platform::Vector3 zone;       // the workers zone: hiring and the upgrades panel
  platform::Vector3 sellPoint;  // where workers sell their crops
  bool firstWorker = true;      // one worker already works on the farm at the start
  float moveSpeed = 3.2f;
  float swingSeconds = 0.7f;  // one scythe swing at attack speed 1
  UpgradeStart count{60, 1, 8, 1.6f};
  UpgradeStart efficiency{50, 1, 10, 1.45f};
  UpgradeStart capacity{45, 1, 10, 1.5f};
};

struct FlaskUpgradesDef {
  platform::Vector3 zone;  // beside the flask: hovering buys a cloud level
  UpgradeStart cloud{30, 1, 10, 1.5f};
  UpgradeStart amount{35, 1, 10, 1.4f};
  UpgradeStart gain{35, 1, 10, 1.4f};
};

// The first-run tutorial: one node of steps, named by their step classes in the order they run, and
// the arrow's places. Place i is where the arrow points during the i-th step that shows it (the
// arrow's tip, in the world), with the caption at textPositions[i].
struct TutorialDef {
  std::string key;                 // the node's key, saved once the node is done
  std::vector<std::string> steps;  // e.g. "BuyGardenBedStep", "GetWaterStep", ...
  std::vector<platform::Vector3> arrowPath;
  std::vector<platform::Vector3> textPositions;
  // The camera that follows the hired worker to the barn: its offset from what it follows (by
  // default the cloud camera's). A steeper view keeps the barn from hiding the point of sale.
  platform::Vector3 cameraOffset{0, 13, -10};
};

// One water worker zone: where it stands, its place in the chain, the worker's price (also the
// base of the upgrade prices), the beds the player must own before it is offered, and the last
// level its worker reaches.
struct WaterWorkerZoneDef {
  int index = 0;
  platform::Vector3 position;
  int defaultCost = 100;
  int gardensToOpen = 0;
  int maxLevel = 5;
};

// The water worker's editor values (at level 0, and what each level adds or saves) and the zones
// that sell and level the workers, in the order of their index.
struct WaterWorkersDef {
  int maxGardensToWater = 3;
  float reloadTime = 4;
  float moveSpeedDef = 2.4f;
  int maxGardensGainPerLevel = 1;
  float reloadDecrasePerLevel = 0.5f;
  std::vector<WaterWorkerZoneDef> zones;
};

// The time away: how much of an absence the farm plays out when the player comes back.
struct AwayDef {
  double maxSeconds = 28800;  // eight hours
};

struct LevelData {
  std::string file;
  // GameConfig
  float cloudMoveSpeed = 7;
  float costFactor = 1.4f;
  std::vector<float> timeToWater;
  std::vector<int> cost;

  float timeToBuy = 2;
  CloudDef cloud;
  FlaskDef flask;
  MoneyDef money;
  BarnDef barn;
  WorkersDef workers;
  FlaskUpgradesDef flaskUpgrades;
  WaterWorkersDef waterWorkers;
  AwayDef away;
  bool hasEconomy = false;  // the barn, the workers and the upgrades are in the level file
  // The first-run tutorial; it needs the economy. A level without one has no tutorial to run: a
  // new player on it keeps the first-run rules (tests and benchmarks play it past the tutorial).
  bool hasTutorial = false;
  TutorialDef tutorial;
  std::vector<CropDef> crops;
  std::vector<FieldDef> fields;
  platform::Vector2 boundsMin{-12, -12}, boundsMax{12, 12};  // fenced play area (x, z)
};

// Upper limits of a level file, so that no file can make the farm too big to build or play: the
// fenced area's sides, the fields (and crops), the garden beds in all fields, the hired workers
// (the worker count upgrade's maximum level) and the file itself.
constexpr float kMaxFenceSide = 400;
constexpr std::size_t kMaxFields = 100;
constexpr std::size_t kMaxBeds = 2000;
constexpr int kMaxWorkers = 100;
constexpr std::size_t kMaxWaterWorkerZones = 20;
constexpr int kMaxWaterWorkerLevel = 50;
constexpr long long kMaxLevelFileBytes = 16ll << 20;
// A tutorial node's steps, the arrow's places and the length of the node's key.
constexpr std::size_t kMaxTutorialSteps = 32;
constexpr std::size_t kMaxTutorialPlaces = 64;
constexpr std::size_t kMaxTutorialKey = 64;

// Bed footprint on the ground: a bought bed's trigger is this wide. Beds stand at least this far
// apart plus the cloud's contact box, so the cloud never touches two beds at once.
constexpr float kBedFootprint = 1.8f;

// The square trigger of a hover zone (the workers zone, the cloud-level zone, a water worker zone)
// on the ground, and the barn's walls (x, z), which the cloud cannot pass.
constexpr float kZoneTriggerSide = 2.4f;
constexpr platform::Vector2 kBarnWalls{4.2f, 3.4f};

// Reads and checks a level file. Throws LevelError naming the file, the path of the bad value
// and what was expected.
LevelData LoadLevelFile(const std::string& path);
LevelData ParseLevel(const std::string& text, const std::string& fileName);

}  // namespace level
