// Autopilot: a built-in player for headless runs and demos. It looks at the farm as a player sees
// it (where things are, prices, the cloud's water) and plays only through the joystick and the
// buttons: it flies to the flask when the cloud runs low, buys the cheapest bed, upgrade or water
// worker (and its levels) it can afford, waters dry beds, and keeps going. A target it cannot get
// closer to is given up for a while, so it never keeps flying into a wall. During the first-run
// tutorial it plays as a new player does: it flies where the tutorial's arrow points and does what
// is to be done there.
#pragma once

#include <array>
#include <vector>

#include "app/autopilot_path.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {
class GameObject;
class Joystick;
}  // namespace platform

namespace Velbrook {
class GameData;
}
class GardenBedComponent;
class MoneyBarn;
class TutorialArrow;
class WelcomeBackScreen;
class Upgrade;
class WorkerUpgradeSystem;
class WaterFlaskUpgradeSystem;
class WaterWorkerZone;

namespace app {

class Autopilot : public platform::Component {
 public:
  explicit Autopilot(platform::Joystick* stick) : stick_(stick) {}

  // Follow: hover where the tutorial's arrow points.
  enum class Goal { None, Refill, Water, Buy, Collect, Upgrade, CloudLevel, WaterZone, Idle, Follow };
  Goal goal() const { return goal_; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  int ExecutionOrder() const override { return -200; }

 private:
  void Think();
  // The tutorial's part of Think: the goal at the arrow's place. False once the tutorial is done.
  bool FollowTutorial();
  // What the tutorial's arrow points at: the bed, flask, zone or barn ahead of its tip.
  platform::Vector3 PointedAt(Velbrook::GameData& game) const;
  // Switches to a goal (and a bed); a new one starts the progress watch afresh.
  void SetGoal(Goal next, GardenBedComponent* bed, WaterWorkerZone* zone = nullptr);
  void Steer();
  bool Blocked(const GardenBedComponent* bed) const;
  void GiveUp();
  void Replan();
  // Buying in the upgrades panel: presses the cheapest button it can pay, then closes the panel.
  void UsePanel();
  // The cheapest upgrade the player can pay now (a pressable button), or null.
  Upgrade* CheapestUpgrade(int money) const;
  // The water worker zone offering the cheapest worker or level the player can pay now, or null.
  WaterWorkerZone* CheapestWaterZone(int money) const;
  void FindScene();
  // With the trace on: a line for every purchase since the last frame.
  void TracePurchases();

  platform::Joystick* stick_;
  Goal goal_ = Goal::None;
  GardenBedComponent* bed_ = nullptr;
  platform::Vector3 target_{};
  float thinkTimer_ = 0;
  // Progress watch: the best distance to the target and when it last improved.
  float bestDistance_ = 1e9f;
  double lastProgress_ = 0;
  struct Banned {
    const GardenBedComponent* bed;
    double until;
  };
  std::vector<Banned> banned_;
  AutopilotPath planner_;
  bool plannerReady_ = false;
  std::size_t waypoint_ = 0;
  bool havePath_ = false;
  float replanTimer_ = 0;
  MoneyBarn* barn_ = nullptr;
  WorkerUpgradeSystem* workerUpgrades_ = nullptr;
  WaterFlaskUpgradeSystem* waterUpgrades_ = nullptr;
  platform::Vector3 barnPosition_{}, workersZone_{}, cloudZone_{};
  std::vector<const platform::GameObject*> workersZoneObjects_, cloudZoneObjects_;
  std::vector<WaterWorkerZone*> waterZonesToAvoid_;  // every water zone, shown or not
  std::vector<WaterWorkerZone*> waterZones_;
  WaterWorkerZone* waterZone_ = nullptr;  // the zone of the WaterZone goal
  double payUntil_ = 0;                   // when the zone's payment should be over
  bool sceneFound_ = false;
  float panelTimer_ = 0;
  bool leaveZone_ = false;  // after using a zone, get out of it before anything else
  double collectUntil_ = 0;
  double blocksSince_ = 0;  // since when money has been waiting at the barn
  double arrivedAt_ = -1;
  TutorialArrow* arrow_ = nullptr;
  WelcomeBackScreen* welcome_ = nullptr;
  float welcomeTimer_ = 0;             // how long the welcome-back panel has been read
  platform::Vector3 tutorialPlace_{};  // where the arrow pointed last
  bool haveTutorialPlace_ = false;
  // What the purchase trace has told so far (a level has at most 20 water worker zones).
  struct Told {
    bool started = false;
    int beds = 0;
    std::vector<int> fields;  // beds bought per field, as the record counts them
    std::array<int, 6> upgrades{};
    std::array<int, 20> zoneWorkers{}, zoneLevels{};
  } told_;
};

}  // namespace app
