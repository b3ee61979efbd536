// Small farms for the garden tests: Bootstrap with its installers, a Game state holding the garden
// systems in their start-up order, a cloud, and a holder with one to three fields of beds.
//
// A Device is what survives between launches (the preferences store and the analytics log); a
// GardenLevel is one launch of the game on it. Destroy one launch before starting the next.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "framework/installers/game_state_installer.h"
#include "framework/installers/injections_installer.h"
#include "framework/installers/player_data_installer.h"
#include "framework/signals/signals.h"
#include "framework/states/game_state_component.h"
#include "framework/ui/ui_manager.h"
#include "framework/utils/collision_listener.h"
#include "garden/culture_garden.h"
#include "garden/garden_bed_buy_system.h"
#include "garden/garden_bed_component.h"
#include "garden/garden_bed_watering_system.h"
#include "garden/garden_beds_holder_component.h"
#include "garden/garden_ben_culture_growth_system.h"
#include "garden/initialize_index_garden_bed_system.h"
#include "platform/feedback/analytics.h"
#include "platform/loop/engine.h"
#include "platform/physics/collider.h"
#include "platform/random/random.h"
#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/slider.h"
#include "platform/render/text_label.h"
#include "platform/storage/memory_preferences.h"
#include "player/player_component.h"

namespace garden_test {

// Builds a small farm in code and runs it frame by frame, so tests can play the garden without the
// real scene. The GardenLevel constructor makes the scene, wires the systems, cloud, fields and
// beds together and points the global preferences and analytics at the Device. Nothing runs until
// Start plays the first frame, which loads the record and enters the Game state. After that a test
// moves the cloud and runs frames, and the physics contacts drive buying and watering. A SignalLog
// listens beside it on the global signals and counts what the systems send.
constexpr float kFrame = 1.0f / 60;

// GardenLevel hands out pointers to both members and keeps a reference to the whole, so a Device
// has to outlive every level built on it.
struct Device {
  platform::MemoryPreferences prefs;
  platform::MemoryAnalytics analytics;
  // Most tests play after the tutorial, so that progress survives a relaunch.
  explicit Device(bool tutorialDone = true) {
    if (tutorialDone) prefs.SetInt("Tutorial", 1);
  }
};

// The defaults let a test name only the settings it is about. BuildField copies them to a
// CultureGarden.
struct FieldSpec {
  int beds = 2;
  int cost = 50;
  float timeToWater = 1;
  int growthTime = 2;
  int waterToGrow = 10;
  int hits = 3;
  // Zero leaves the field open from the start. A higher number keeps it covered until that many
  // beds are bought.
  int buyGardensToOpen = 0;
  // Distance between neighbouring beds of the row (the shipped farm's fields use 2.4).
  float spacing = 6;
};

struct LevelOptions {
  float costFactor = 1.5f;
  float timeToBuy = 2;
  int money = 1000;        // put into a fresh player record before the systems see it
  float cloudWater = 100;  // also the cloud's capacity
  // A fixed seed makes random choices repeat from run to run.
  std::uint64_t seed = 7;
};

// One launch of the game. The constructor only builds; call Start once before running frames or
// reading the player's record.
class GardenLevel {
 public:
  // Holds plain pointers to objects in the scene, so copying a Field is cheap, but its pointers
  // are no good once the level is gone.
  struct Field {
    CultureGarden* garden = nullptr;
    platform::GameObject* cover = nullptr;
    platform::TextLabel* leftToBuy = nullptr;
    std::vector<GardenBedComponent*> beds;
  };

  platform::Engine engine;
  Velbrook::GameConfig config;
  PlantData crop;
  // The beds share these three. Renderers start with soil and show disabled while the bed is
  // unbought, and dry is the model for each bed's own material.
  std::shared_ptr<platform::Material> soil = std::make_shared<platform::Material>("soil", "soil");
  std::shared_ptr<platform::Material> dry = std::make_shared<platform::Material>("dry", "soil");
  std::shared_ptr<platform::Material> disabled = std::make_shared<platform::Material>("disabled", "soil");

  Velbrook::Bootstrap* bootstrap = nullptr;
  InitializeIndexGardenBedSystem* init = nullptr;
  GardenBedBuySystem* buy = nullptr;
  GardenBedWateringSystem* watering = nullptr;
  GardenBenCultureGrowthSystem* growth = nullptr;
  PlayerComponent* cloud = nullptr;
  std::vector<Field> fields;
  std::vector<GardenBedComponent*> beds;  // every bed, in bed-index order

  GardenLevel(Device& device, const std::vector<FieldSpec>& specs, LevelOptions options = {})
      : device_(device), options_(options) {
    // Set before the scene is built, so whatever reads the global preferences or analytics during
    // this launch gets this Device.
    platform::Preferences::SetCurrent(&device.prefs);
    platform::Analytics::SetCurrent(&device.analytics);
    platform::Random::Seed(options.seed);
    config.costFactor = options.costFactor;
    // The bed tests look for this value on a bed's ActiveMaterial to tell that it took over the
    // dry look.
    dry->SetFloat("_Dry", 1);
    crop.name = "wheat";
    // A prefab here is a name and a function that adds the components to each new object.
    crop.plantPrefab = {"Plant", [](platform::GameObject& go) { go.AddComponent<platform::MeshRenderer>("crop"); }};

    auto& scene = engine.scene;
    scene.BeginBuild();
    platform::GameObject* root = scene.CreateObject("Root");
    bootstrap = &scene.CreateObject("Bootstrap", root)->AddComponent<Velbrook::Bootstrap>();
    // The references between components are filled in before EndBuild, so they are in place when
    // the first frame starts the components.
    bootstrap->config = &config;
    platform::GameObject* installers = scene.CreateObject("Installers", root);
    installers->AddComponent<Velbrook::GameStateInstaller>();
    installers->AddComponent<Velbrook::PlayerDataInstaller>();
    installers->AddComponent<Velbrook::InjectionsInstaller>();
    scene.CreateObject("UI", root)->AddComponent<Velbrook::UIManager>();

    platform::GameObject* state = scene.CreateObject("Game", root);
    state->AddComponent<Velbrook::GameStateComponent>().id = Velbrook::GameStateID::Game;
    // Init is created before the buying, watering and growth systems, and this order is the one
    // they start in. Keep it when adding a system.
    init = &scene.CreateObject("Init", state)->AddComponent<InitializeIndexGardenBedSystem>();
    buy = &scene.CreateObject("Buy", state)->AddComponent<GardenBedBuySystem>();
    buy->timeToBuy = options.timeToBuy;
    watering = &scene.CreateObject("Watering", state)->AddComponent<GardenBedWateringSystem>();
    growth = &scene.CreateObject("Growth", state)->AddComponent<GardenBenCultureGrowthSystem>();

    platform::GameObject* cloudObject = scene.CreateObject("Cloud", root);
    // Parked away from the beds, so no contact begins before a test asks for one.
    cloudObject->transform().SetPosition(kAway);
    cloud = &cloudObject->AddComponent<PlayerComponent>();
    cloudObject->AddComponent<platform::BoxCollider>();
    cloud->rainParticles = &scene.CreateObject("Rain", cloudObject)->AddComponent<platform::ParticleSystem>();
    cloud->WaterCapacityAmount = options.cloudWater;
    // The tank starts full: its amount and its capacity come from the same option.
    cloud->SetWaterAmount(options.cloudWater);

    platform::GameObject* holder = scene.CreateObject("Holder", root);
    holder->AddComponent<GardenBedsHolderComponent>();
    // The position in specs becomes the field's gardenIndex, so level.fields[i] and the game's own
    // index agree.
    for (std::size_t f = 0; f < specs.size(); ++f) BuildField(holder, static_cast<int>(f), specs[f]);
    scene.EndBuild();
  }

  ~GardenLevel() {
    // Unloading comes first, while the Device is still current and config, crop and the materials
    // still exist, since members are destroyed only after this body. The globals are cleared next.
    // A second level alive at that moment would lose its preferences and analytics, which is why
    // launches must not overlap.
    engine.UnloadScene();
    platform::Preferences::SetCurrent(nullptr);
    platform::Analytics::SetCurrent(nullptr);
  }

  // The first frame: components start, then Bootstrap loads the record and enters the Game state.
  // A fresh record gets the test's money once it is loaded, before any system runs.
  void Start() {
    // Subscribed before the first frame, because the event fires during it. Only a Device without
    // a saved record gets the money, so a relaunch keeps the balance that was stored.
    bootstrap->GamePreStartEvent.Subscribe([this] {
      if (!device_.prefs.HasKey("saveKey")) bootstrap->PlayerData()->Money = options_.money;
    });
    engine.Frame(kFrame);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  // Adding 0.5 rounds to the nearest frame: 0.05 s gives 3 frames even when the product falls a
  // little below 3.
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  // Runs frames until `done` holds (at most `limit` frames); returns the frames run.
  template <class F>
  int FramesUntil(F&& done, int limit = 2000) {
    int n = 0;
    // The condition is tested before each frame, so one that already holds returns 0 and runs
    // nothing. Reaching the limit is not reported, so callers check the condition again if it
    // matters.
    while (!done() && n < limit) {
      engine.Frame(kFrame);
      ++n;
    }
    return n;
  }

  // Moves the cloud over the bed, or away from every bed, and runs the two frames in which the
  // physics step reports the contact.
  void CloudOver(GardenBedComponent* bed) {
    // One unit above the bed puts the cloud inside the trigger box, which is 3 high and so reaches
    // 1.5 above its middle.
    cloud->transform().SetPosition(bed->transform().position() + platform::Vector3{0, 1, 0});
    Frames(2);
  }
  void CloudAt(platform::Vector3 p) {
    cloud->transform().SetPosition(p);
    Frames(2);
  }
  // Runs two frames as well, so the end of the contact has been reported when it returns.
  void CloudAway() { CloudAt(kAway); }

  // Looks the record up on each call, so a test does not hold on to an old one.
  Velbrook::PlayerData& player() const { return *bootstrap->PlayerData(); }
  Velbrook::GameData& game() const { return *bootstrap->GameData(); }
  // The saved entry of bed i.
  GardenBedData& saved(std::size_t i) const { return *player().GardenBedDatas->at(i); }

  // Plays a watering to its end and lets the crop grow.
  void WaterAndGrow(GardenBedComponent* bed) {
    // The cloud has to stay until the bed is watered. It then leaves, and the growth goes on
    // without it. Use it on a bought bed, since an unbought one would start a purchase instead.
    CloudOver(bed);
    FramesUntil([&] { return bed->GardenBedData->Watered; });
    CloudAway();
    FramesUntil([&] { return bed->GardenBedData->IsGrowth; });
  }

  // Fields begin at x = 0 and z = 0 and extend towards positive values, so this corner is far from
  // all of them.
  static constexpr platform::Vector3 kAway{-100, 1, -100};

 private:
  void BuildField(platform::GameObject* holder, int index, const FieldSpec& settings) {
    auto& scene = engine.scene;
    Field field;
    platform::GameObject* go = scene.CreateObject("Field" + std::to_string(index), holder);
    // Fields lie 30 apart along z while the beds of a field run along x, so the cloud over one
    // field does not touch another.
    go->transform().SetPosition({0, 0, 30.0f * static_cast<float>(index)});
    field.garden = &go->AddComponent<CultureGarden>();
    CultureGarden& g = *field.garden;
    g.timeToWater = settings.timeToWater;
    g.cost = settings.cost;
    g.gardenIndex = index;
    g.waterToGrow = settings.waterToGrow;
    g.growthTime = settings.growthTime;
    g.cultureHitsToCollect = settings.hits;
    g.plantData = &crop;
    // Two separate prefabs, so a bed can have different particle systems for a hit and for grown
    // crops.
    g.hitParticles = {"Hit", [](platform::GameObject& o) { o.AddComponent<platform::ParticleSystem>(); }};
    g.growParticles = {"Grown", [](platform::GameObject& o) { o.AddComponent<platform::ParticleSystem>(); }};
    g.buyGardensToOpen = settings.buyGardensToOpen;
    g.cultureIcon = "crop_wheat";
    field.cover = scene.CreateObject("Cover", go);
    // The text is a child of the cover, so hiding the cover when the field opens hides the text
    // too.
    field.leftToBuy = &scene.CreateObject("LeftToBuy", field.cover)->AddComponent<platform::TextLabel>();
    g.closeCover = field.cover;
    g.leftToBuyText = field.leftToBuy;
    platform::GameObject* bedsParent = scene.CreateObject("Beds", go);
    for (int b = 0; b < settings.beds; ++b) field.beds.push_back(BuildBed(bedsParent, b, settings.spacing));
    // Appending field by field gives the farm-wide bed index. With fields of two beds and one,
    // beds[2] is the only bed of field 1.
    beds.insert(beds.end(), field.beds.begin(), field.beds.end());
    fields.push_back(field);
  }

  GardenBedComponent* BuildBed(platform::GameObject* parent, int index, float spacing) {
    auto& scene = engine.scene;
    platform::GameObject* go = scene.CreateObject("Bed" + std::to_string(index), parent);
    // With the default spacing of 6 the beds stand at x = 0, 6 and 12, far enough apart for the
    // cloud to touch one at a time.
    go->transform().SetLocalPosition({spacing * static_cast<float>(index), 0, 0});
    go->AddComponent<platform::MeshRenderer>("rounded_box", soil);
    auto& box = go->AddComponent<platform::BoxCollider>();
    // A trigger reports contacts without pushing bodies away, so the cloud can stay inside it.
    box.isTrigger = true;
    // Smaller than the box of a bought bed, which lets a test see the change that SetMaterial
    // makes.
    box.size = {1.6f, 3, 1.6f};
    go->AddComponent<Velbrook::CollisionListener>();
    auto& bed = go->AddComponent<GardenBedComponent>();
    for (int s = 0; s < 4; ++s) {
      platform::GameObject* spot = scene.CreateObject("Spot" + std::to_string(s), go);
      // The low bit of s picks the side in x and the next one the side in z: 0 is (-0.4, -0.4), 1
      // is (0.4, -0.4), 2 is (-0.4, 0.4) and 3 is (0.4, 0.4).
      spot->transform().SetLocalPosition({s % 2 ? 0.4f : -0.4f, 0.1f, s / 2 ? 0.4f : -0.4f});
      bed.GardenBedMeshRenderers.push_back(&spot->AddComponent<platform::MeshRenderer>("plane", soil));
    }
    // The bed's own renderer goes last, after the four spots, so index 0 is a spot and the list
    // has five entries.
    bed.GardenBedMeshRenderers.push_back(go->GetComponent<platform::MeshRenderer>());
    bed.dryMaterial = dry;
    bed.disabledMaterial = disabled;
    bed.PriceText = &scene.CreateObject("Price", go)->AddComponent<platform::TextLabel>();
    bed.FillImage = &scene.CreateObject("Ring", go)->AddComponent<platform::Image>();
    bed.FillImage->SetFillAmount(0);
    bed.lockedUi = scene.CreateObject("Locked", go);
    // A child of the locked UI, so the crop icon disappears together with it.
    bed.lockedImage = &scene.CreateObject("Icon", bed.lockedUi)->AddComponent<platform::Image>();
    bed.fillWaterBar = scene.CreateObject("WaterBar", go);
    bed.wateringFillImage = &scene.CreateObject("WaterFill", bed.fillWaterBar)->AddComponent<platform::Image>();
    bed.wateringSlider = &bed.fillWaterBar->AddComponent<platform::Slider>();
    // Hidden at first. The slider sits on the bar itself and the fill image below it, so switching
    // this one object covers both.
    bed.fillWaterBar->SetActive(false);
    return &bed;
  }

  Device& device_;
  LevelOptions options_;
};

// Counts the garden's signals while it lives.
struct SignalLog {
  // One counter for each signal the constructor subscribes to. A new one needs a Subscribe, an
  // UnsubscribeOwner and a place in Clear.
  int buying = 0, stopBuying = 0, bought = 0, watering = 0, stopWatering = 0, growth = 0, coins = 0, spend = 0,
      updateText = 0, tick = 0, stopTick = 0;
  std::vector<int> spendValues;
  platform::Vector3 lastCoin{};
  // The callbacks hold this, so a log must stay where it was created and must not be copied.
  // Signals are global, so one created after Start misses what the start sends.
  SignalLog() {
    using platform::Signals;
    Signals::Get<BuyingGardenBedSignal>().Subscribe([this](GardenBedComponent*) { ++buying; }, this);
    Signals::Get<StopBuyingGardenBedSignal>().Subscribe([this] { ++stopBuying; }, this);
    Signals::Get<BoughtGardenSignal>().Subscribe([this] { ++bought; }, this);
    Signals::Get<WateringSignal>().Subscribe([this](GardenBedComponent*) { ++watering; }, this);
    Signals::Get<StopWateringSignal>().Subscribe([this](GardenBedComponent*) { ++stopWatering; }, this);
    Signals::Get<CultureGrowthSignal>().Subscribe([this](GardenBedComponent*) { ++growth; }, this);
    Signals::Get<CoinTransitionSignal>().Subscribe(
        [this](platform::Vector3 p) {
          ++coins;
          lastCoin = p;
        },
        this);
    Signals::Get<SpendMoneySignal>().Subscribe(
        [this](int v) {
          ++spend;
          spendValues.push_back(v);
        },
        this);
    Signals::Get<UpdateTextSignal>().Subscribe([this] { ++updateText; }, this);
    Signals::Get<TickVibrationSignal>().Subscribe([this] { ++tick; }, this);
    Signals::Get<StopTickVibrationSignal>().Subscribe([this] { ++stopTick; }, this);
  }
  // Each subscription above has its match here. One left behind would go on writing to a log that
  // no longer exists.
  ~SignalLog() {
    using platform::Signals;
    Signals::Get<BuyingGardenBedSignal>().UnsubscribeOwner(this);
    Signals::Get<StopBuyingGardenBedSignal>().UnsubscribeOwner(this);
    Signals::Get<BoughtGardenSignal>().UnsubscribeOwner(this);
    Signals::Get<WateringSignal>().UnsubscribeOwner(this);
    Signals::Get<StopWateringSignal>().UnsubscribeOwner(this);
    Signals::Get<CultureGrowthSignal>().UnsubscribeOwner(this);
    Signals::Get<CoinTransitionSignal>().UnsubscribeOwner(this);
    Signals::Get<SpendMoneySignal>().UnsubscribeOwner(this);
    Signals::Get<UpdateTextSignal>().UnsubscribeOwner(this);
    Signals::Get<TickVibrationSignal>().UnsubscribeOwner(this);
    Signals::Get<StopTickVibrationSignal>().UnsubscribeOwner(this);
  }
  // Resets the counts and the list of amounts. The position in lastCoin stays until the next coin
  // flies.
  void Clear() {
    buying = stopBuying = bought = watering = stopWatering = growth = coins = spend = updateText = tick = stopTick = 0;
    spendValues.clear();
  }
};

// Reads the bed's own material, so it needs a level that has started.
inline platform::Color HColor(const GardenBedComponent* bed) {
  return bed->ActiveMaterial->GetColor(GardenBedComponent::HColorId());
}

}  // namespace garden_test
