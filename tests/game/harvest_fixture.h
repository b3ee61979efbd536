// Small harvest farms: the garden test farm (garden_fixture.h) plus a sell point, a crop block
// template and hired harvest workers built like the game's: a worker root with its animator, a
// backpack on its back, a scythe whose box swings with the "Harvesting" clip, an upgrade effect.
//
// Places: field f lies at z = 30 f, its beds at x = 0, 6, 12, ... (or at the field's spacing:
// RealSpacing() gives the shipped farm's 2.4, where a bought bed's 1.8 wide trigger leaves 0.6
// between neighbours); the sell point starts at (9, 0, -8) (each hire moves it by up to 0.6 in x
// and z).
#pragma once

#include <vector>

#include "framework/signals/signals.h"
#include "game/garden_fixture.h"
#include "garden/garden_signals.h"
#include "garden/plant_block.h"
#include "platform/core/subscriptions.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "workers/worker_backpack.h"
#include "workers/worker_component.h"
#include "workers/worker_scythe.h"

namespace harvest_test {

using garden_test::kFrame;
using platform::Vector3;

struct WorkerLook {
  float moveSpeed = 4;
  float swingSeconds = 0.5f;  // one swing of the "Harvesting" clip at "AttackSpeed" 1
  int maxBlocks = 100;
};

// The worker template: root (WorkerComponent, Animator), "Backpack", "Scythe" (WorkerScythe,
// trigger box on a swinging part), "UpgradeFx".
inline platform::Template WorkerTemplate(WorkerLook look = {}) {
  return {"Worker", [look](platform::GameObject& root) {
            platform::Scene& sc = root.scene();
            auto& animator = root.AddComponent<platform::Animator>();
            auto& worker = root.AddComponent<WorkerComponent>();
            worker.movement.moveSpeed = look.moveSpeed;
            worker.animations.animator = &animator;
            worker.animations.swingSeconds = look.swingSeconds;

            platform::GameObject* pack = sc.CreateObject("Backpack", &root);
            pack->transform().SetLocalPosition({0, 1.0f, -0.35f});
            worker.workerBackpack = &pack->AddComponent<WorkerBackpack>();
            worker.workerBackpack->maxBlocks = look.maxBlocks;

            // The blade is held up at rest and comes down in front of the worker at the swing's
            // hit point (a quarter turn about the worker's sideways axis).
            platform::GameObject* blade = sc.CreateObject("Scythe", &root);
            blade->transform().SetLocalPosition({0.3f, 0.5f, 0});
            auto& box = blade->AddComponent<platform::BoxCollider>();
            box.isTrigger = true;
            box.size = {0.3f, 0.3f, 0.3f};
            box.center = {0, 0.8f, 0};
            auto& swing = blade->AddComponent<platform::AnimatedPart>();
            swing.parameter = "Harvesting";
            swing.motion = platform::AnimatedPart::Motion::Swing;
            swing.axis = {1, 0, 0};
            swing.amplitude = 90;
            swing.cyclesPerSecond = 1.0f / look.swingSeconds;
            swing.phase = 0.25f - worker.animations.swingHitPoint;
            worker.scythe = &blade->AddComponent<WorkerScythe>();
            worker.scythe->Worker = &worker;

            worker.upgradePs = &sc.CreateObject("UpgradeFx", &root)->AddComponent<platform::ParticleSystem>();
          }};
}

// One row of `beds` beds as close together as on the shipped farm.
inline garden_test::FieldSpec RealSpacing(int beds, int hits = 3) {
  return {.beds = beds, .growthTime = 1, .hits = hits, .spacing = 2.4f};
}

struct FarmOptions {
  std::vector<garden_test::FieldSpec> fields{{.beds = 4, .growthTime = 1, .hits = 3}};
  int cropCost = 10;
  bool tutorialDone = true;
  garden_test::LevelOptions level{};
};

// Counts the harvest's signals while it lives.
struct HarvestSignals {
  int collected = 0;
  std::vector<int> money;
  HarvestSignals() {
    money.reserve(256);
    platform::Signals::Get<CultureCollectedSignal>().Subscribe([this] { ++collected; }, this);
    platform::Signals::Get<SpawnMoneySignal>().Subscribe([this](int v) { money.push_back(v); }, this);
  }
  ~HarvestSignals() {
    platform::Signals::Get<CultureCollectedSignal>().UnsubscribeOwner(this);
    platform::Signals::Get<SpawnMoneySignal>().UnsubscribeOwner(this);
  }
};

class HarvestFarm {
  // The listener the hiring system has for the workers it lists; first, so it goes last.
  platform::Subscriptions listeners_;

 public:
  garden_test::Device device;
  garden_test::GardenLevel level;
  platform::GameObject* sellPoint = nullptr;

  platform::Subscriptions& subscriptions() { return listeners_; }

  explicit HarvestFarm(FarmOptions o = {}) : device(o.tutorialDone), level(device, o.fields, o.level) {
    // Harvestable beds send the idle listed workers to look again, as the hiring system does.
    platform::Signals::Get<HarvestableBedsSignal>().Subscribe([this] { WorkerComponent::RetargetIdle(game().Workers); },
                                                              this);
    level.crop.cost = o.cropCost;
    level.crop.blockPrefab = {"CropBlock", [](platform::GameObject& go) { go.AddComponent<PlantBlock>(); }};
    sellPoint = level.engine.scene.CreateObject("SellPoint");
    sellPoint->transform().SetPosition({9, 0, -8});
    level.Start();
  }

  platform::Scene& scene() { return level.engine.scene; }
  Velbrook::GameData& game() { return level.game(); }
  void Frames(int n) { level.Frames(n); }
  void Seconds(float s) { level.Seconds(s); }
  template <class F>
  int FramesUntil(F&& done, int limit = 3000) {
    return level.FramesUntil(std::forward<F>(done), limit);
  }

  // Hires a worker the way the hiring system does; it starts in the next frame.
  WorkerComponent* Hire(Vector3 at, int capacity = 1, int percent = 100, WorkerLook look = {}) {
    platform::GameObject* go = scene().Instantiate(WorkerTemplate(look), at, platform::Quaternion::Euler(0, -180, 0));
    auto* w = go->GetComponent<WorkerComponent>();
    w->IncreaseAttackSpeed(percent);
    w->SetMaxStack(capacity);
    w->SetSellPosition(sellPoint);
    game().Workers.push_back(w);
    return w;
  }

  // A bought bed whose crop is fully grown (by a real watering end and growth).
  void Grow(GardenBedComponent* bed) {
    bed->GardenBedData->IsBought = true;
    bed->SetMaterial(true);
    bed->CompleteWatering();
    FramesUntil([&] { return bed->GardenBedData->IsGrowth; });
  }

  // Crop blocks now in the scene.
  std::vector<PlantBlock*> Blocks() { return scene().FindObjectsOfType<PlantBlock>(true); }
};

inline bool Running(const WorkerComponent* w) { return w->animations.animator->GetBool("Running"); }
inline bool SwingAnimation(const WorkerComponent* w) { return w->animations.animator->GetBool("Harvesting"); }
inline bool BladeOn(const WorkerComponent* w) { return w->scythe->boxCollider->enabled(); }

}  // namespace harvest_test
