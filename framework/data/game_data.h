// GameData: run-time references and flags that systems publish for each other at init. A new,
// empty one is made at every start; it is never saved.
#pragma once

#include <string_view>
#include <vector>

#include "framework/data/injectable.h"
#include "platform/scene/ref.h"

namespace platform {
class Joystick;
class TextLabel;
}  // namespace platform

class PlayerComponent;
class WaterFlaskComponent;
class GardenBedsHolderComponent;
class WaterFlaskSystem;
class WorkersZoneComponent;
class WorkerComponent;
class WaterWorkerComponent;
class WaterFlaskUpgradeZone;
class GardenBedComponent;
class InputSystem;

namespace Velbrook {

class GameData : public IInjectable {
 public:
  ::PlayerComponent* PlayerComponent = nullptr;
  ::WaterFlaskComponent* WaterFlaskComponent = nullptr;
  platform::Joystick* Joystick = nullptr;
  platform::TextLabel* MoneyText = nullptr;
  ::GardenBedsHolderComponent* GardenBedsHolderComponent = nullptr;
  ::WaterFlaskSystem* WaterFlaskSystem = nullptr;
  ::WorkersZoneComponent* WorkersZoneComponent = nullptr;
  std::vector<platform::Ref<WorkerComponent>> Workers;
  std::vector<platform::Ref<WaterWorkerComponent>> WaterWorkers;
  ::WaterFlaskUpgradeZone* WaterFlaskUpgradeZone = nullptr;
  std::vector<GardenBedComponent*> GardenBedComponents;
  bool completedTutorial = false;
  bool completetedWaterGainStep = false;
  InputSystem* inputSystem = nullptr;
  bool WaterFlaskRefilling = false;

  // Reports an analytics design event: the log line "+++ GA Event: <value>", then the event.
  void Event(std::string_view value);
};

}  // namespace Velbrook
