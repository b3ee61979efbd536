// A small farm for the cloud and money tests: Bootstrap and its installers, the game screen with
// its joystick and money text, the cloud with its look and effects, the water flask, and the game
// state with the systems in the order the game needs them:
//   cloud set-up (stands in for the garden start-up and the cloud upgrade), input, movement,
//   flask, money, coins, game UI.
// The money system is initialised before the game UI system so that the UI's spend of 0 reaches
// it and the loaded balance is shown.
#pragma once

#include <string>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/save_extension.h"
#include "framework/framework_fixture.h"
#include "framework/ui/game_ui_screen.h"
#include "framework/utils/collision_listener.h"
#include "money/coin.h"
#include "money/coin_transition_system.h"
#include "money/money_system.h"
#include "money/ui_money.h"
#include "platform/input/joystick.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/random/random.h"
#include "platform/render/follow_camera.h"
#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/slider.h"
#include "platform/render/text_label.h"
#include "player/game_ui_system.h"
#include "player/input_system.h"
#include "player/player_component.h"
#include "player/player_movement_system.h"
#include "player/water_flask_component.h"
#include "player/water_flask_system.h"

namespace player_testing {

constexpr float kFrame = 1.0f / 60;

// Publishes the cloud in the game data and gives it room, as the garden start-up and the cloud
// upgrade do in the game before the other systems initialise.
struct CloudSetupSystem : Velbrook::GameSystem {
  CLOUDACRE_SYSTEM(CloudSetupSystem)
  float capacity = 10;
  void OnInit() override {
    game->PlayerComponent = scene().FindObjectOfType<PlayerComponent>();
    game->PlayerComponent->WaterCapacityAmount = capacity;
  }
};

inline platform::Template MoneyLabelTemplate() {
  return {
      "MoneyLabel", [](platform::GameObject& root) {
        auto& label = root.AddComponent<UIMoney>();
        label.text = &root.scene().CreateObject("Text", &root)->AddComponent<platform::TextLabel>();
        label.coinImage =
            &root.scene().CreateObject("Coin", &root)->AddComponent<platform::Image>("coin", platform::Vector2{40, 40});
      }};
}

inline platform::Template CoinTemplate() {
  return {"Coin", [](platform::GameObject& root) { root.AddComponent<Coin>(); }};
}

struct SceneOptions {
  float capacity = 10;
  float moveSpeed = 5;
  int savedMoney = -1;  // >= 0: a saved player record with this balance is in the store
};

class CloudScene {
 public:
  static constexpr platform::Vector3 kFlaskPosition{20, 0, 0};
  static constexpr platform::Vector3 kAway{0, 0, 0};
  static constexpr platform::Vector3 kCameraOffset{0, 10, -8};

  testing_support::FrameworkScene s;
  platform::Joystick* joystick = nullptr;
  platform::GameObject* joystickView = nullptr;
  platform::TextLabel* moneyText = nullptr;
  platform::Image* moneyIcon = nullptr;
  platform::FollowCamera* camera = nullptr;

  PlayerComponent* cloud = nullptr;
  platform::ParticleSystem* fullPs = nullptr;
  platform::ParticleSystem* glow[2] = {nullptr, nullptr};
  platform::ParticleSystem* rain = nullptr;
  platform::GameObject* gettingEffect = nullptr;

  WaterFlaskComponent* flask = nullptr;
  platform::GameObject* water = nullptr;

  CloudSetupSystem* setup = nullptr;
  InputSystem* input = nullptr;
  PlayerMovementSystem* movement = nullptr;
  WaterFlaskSystem* flaskSystem = nullptr;
  MoneySystem* money = nullptr;
  CoinTransitionSystem* coins = nullptr;
  GameUISystem* ui = nullptr;

  int saves = 0;

  explicit CloudScene(SceneOptions o = {}) {
    platform::Random::Seed(7);
    s.config.cloudMoveSpeed = o.moveSpeed;
    if (o.savedMoney >= 0) {
      Velbrook::PlayerData saved;
      saved.Money = o.savedMoney;
      Velbrook::SaveExtension::Save(saved, "saveKey");
    }
    platform::Scene& sc = s.engine.scene;

    // The game screen: its panel holds the joystick (whose first child is its visible part), the
    // money icon and the money text.
    auto* screenGo = sc.CreateObject("GameScreen", s.root);
    auto& screen = screenGo->AddComponent<Velbrook::GameUIScreen>();
    screen.statesToOpenWith = {Velbrook::GameStateID::Game};
    auto* panel = sc.CreateObject("Panel", screenGo);
    auto* stickGo = sc.CreateObject("Joystick", panel);
    joystick = &stickGo->AddComponent<platform::Joystick>();
    joystick->SetScripted(true);
    joystickView = sc.CreateObject("JoystickView", stickGo);
    screen.joystick = joystick;
    moneyIcon = &sc.CreateObject("MoneyIcon", panel)->AddComponent<platform::Image>("coin", platform::Vector2{64, 64});
    moneyIcon->transform().SetPosition({900, 1800, 0});
    moneyText = &sc.CreateObject("MoneyText", panel)->AddComponent<platform::TextLabel>();
    auto* slider = &sc.CreateObject("CloudSlider", panel)->AddComponent<platform::Slider>();

    auto* cameraGo = sc.CreateObject("FollowCamera", s.root);
    camera = &cameraGo->AddComponent<platform::FollowCamera>();
    camera->followOffset = kCameraOffset;

    // The cloud: mover and component on its root; the visible cloud with body and face below.
    auto* cloudGo = sc.CreateObject("Cloud", s.root);
    auto& mover = cloudGo->AddComponent<platform::CharacterMover>();
    cloud = &cloudGo->AddComponent<PlayerComponent>();
    cloud->characterMover = &mover;
    cloud->followCamera = camera;
    cloud->cloudView = sc.CreateObject("CloudView", cloudGo);
    cloud->cloud = sc.CreateObject("Body", cloud->cloudView);
    cloud->cloud->AddComponent<platform::MeshRenderer>("sphere",
                                                       std::make_shared<platform::Material>("cloud", "cloud"));
    cloud->cloudFace = sc.CreateObject("Face", cloud->cloudView);
    cloud->cloudFace->AddComponent<platform::MeshRenderer>("quad",
                                                           std::make_shared<platform::Material>("face", "face"));
    gettingEffect = sc.CreateObject("WaterGettingEffect", cloudGo);
    gettingEffect->SetActive(false);
    cloud->waterGettingEffect = gettingEffect;
    fullPs = &sc.CreateObject("FullBurst", cloudGo)->AddComponent<platform::ParticleSystem>();
    cloud->fullPs = fullPs;
    for (auto*& g : glow) {
      g = &sc.CreateObject("FullGlow", cloudGo)->AddComponent<platform::ParticleSystem>();
      g->SetEmission(false);
      cloud->fullParticles.push_back(g);
    }
    rain = &sc.CreateObject("Rain", cloudGo)->AddComponent<platform::ParticleSystem>();
    cloud->rainParticles = rain;
    cloud->upgradePs = &sc.CreateObject("UpgradeBurst", cloudGo)->AddComponent<platform::ParticleSystem>();
    cloud->maximumAddScale = 0.6f;
    cloud->durationMeshSize = 0.3f;

    // The flask: a trigger zone with its listener, and the water column.
    auto* flaskGo = sc.CreateObject("Flask", s.root);
    flaskGo->transform().SetPosition(kFlaskPosition);
    auto& zone = flaskGo->AddComponent<platform::BoxCollider>();
    zone.isTrigger = true;
    zone.size = {4, 4, 4};
    flask = &flaskGo->AddComponent<WaterFlaskComponent>();
    flask->collisionListener = &flaskGo->AddComponent<Velbrook::CollisionListener>();
    water = sc.CreateObject("Water", flaskGo);
    flask->water = water;

    auto& state = s.State(Velbrook::GameStateID::Game);
    setup = &s.System<CloudSetupSystem>(state);
    setup->capacity = o.capacity;
    input = &s.System<InputSystem>(state);
    input->workerUpgradesPanel = sc.CreateObject("WorkerUpgradesPanel", panel);
    movement = &s.System<PlayerMovementSystem>(state);
    flaskSystem = &s.System<WaterFlaskSystem>(state);
    money = &s.System<MoneySystem>(state);
    money->moneyScreenPos = moneyIcon;
    money->uiMoneyPrefab = MoneyLabelTemplate();
    coins = &s.System<CoinTransitionSystem>(state);
    coins->coinPrefab = CoinTemplate();
    coins->transitionDuration = 0.5f;
    coins->jumpPower = 2;
    coins->ease = platform::Ease::OutQuad;
    ui = &s.System<GameUISystem>(state);
    ui->moneyText = moneyText;
    ui->cloudWaterSlider = slider;
  }

  // Closes the build and runs the first frame, in which the game starts; saves are counted from
  // the start on.
  void Start() {
    s.engine.scene.EndBuild();
    Velbrook::Bootstrap::Instance->SaveEvent.Subscribe([this] { ++saves; });
    s.engine.Frame(kFrame);
  }

  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) s.engine.Frame(dt);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  Velbrook::PlayerData& Player() { return *Velbrook::Bootstrap::Instance->PlayerData(); }
  Velbrook::GameData& Game() { return *Velbrook::Bootstrap::Instance->GameData(); }

  void EnterFlask() { cloud->transform().SetPosition(kFlaskPosition); }
  void LeaveFlask() { cloud->transform().SetPosition(kAway); }

  int ActiveLabels() const {
    int n = 0;
    for (UIMoney* l : money->moneyPool->pooledObjects) n += l->gameObject()->activeInHierarchy() ? 1 : 0;
    return n;
  }
  int ActiveCoins() const {
    int n = 0;
    for (Coin* c : coins->coinPool->pooledObjects) n += c->gameObject()->activeInHierarchy() ? 1 : 0;
    return n;
  }
};

}  // namespace player_testing
