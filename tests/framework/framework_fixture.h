// A minimal scene for framework tests: Bootstrap, the four installers, a UI manager and game
// states whose systems the test adds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "framework/installers/camera_installer.h"
#include "framework/installers/game_state_installer.h"
#include "framework/installers/injections_installer.h"
#include "framework/installers/player_data_installer.h"
#include "framework/states/game_state_component.h"
#include "framework/ui/ui_manager.h"
#include "platform/feedback/analytics.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/storage/memory_preferences.h"

namespace testing_support {

// One list for the whole test program: a static local of an inline function is shared by every
// file that includes it. The FrameworkScene constructor empties it, so entries made before the
// scene exists are lost.
inline std::vector<std::string>& Trace() {
  static std::vector<std::string> t;
  return t;
}

// A system that records the hooks it receives. Each Tag makes a distinct class.
template <int Tag>
struct Recorder : Velbrook::GameSystem {
  CLOUDACRE_SYSTEM(Recorder)
  std::string name = "S" + std::to_string(Tag);
  // Recorder<1> writes S1.OnGameStart here; the tag keeps the entries of several recorders apart.
  void OnGameStart() override { Trace().push_back(name + ".OnGameStart"); }
  void OnStateEnter() override { Trace().push_back(name + ".OnStateEnter"); }
  void OnInit() override { Trace().push_back(name + ".OnInit"); }
  void OnUpdate() override { Trace().push_back(name + ".OnUpdate"); }
  void OnStateExit() override { Trace().push_back(name + ".OnStateExit"); }
  void OnGameEnd() override { Trace().push_back(name + ".OnGameEnd"); }
};

// Overrides only OnInit.
template <int Tag>
struct InitOnly : Velbrook::GameSystem {
  CLOUDACRE_SYSTEM(InitOnly)
  void OnInit() override { Trace().push_back("InitOnly" + std::to_string(Tag) + ".OnInit"); }
};

// Owns the engine and the stores and config used with it. The order of use is: construct, add
// states and systems, then Start; the build stays open from the constructor until then.
class FrameworkScene {
 public:
  platform::Engine engine;
  platform::MemoryPreferences prefs;
  platform::MemoryAnalytics analytics;
  Velbrook::GameConfig config;
  platform::GameObject* root = nullptr;
  Velbrook::Bootstrap* bootstrap = nullptr;
  Velbrook::GameStateInstaller* stateInstaller = nullptr;
  Velbrook::PlayerDataInstaller* playerInstaller = nullptr;

  FrameworkScene() {
    // Set before any component exists, so loads and saves during the test go to memory.
    platform::Preferences::SetCurrent(&prefs);
    platform::Analytics::SetCurrent(&analytics);
    Trace().clear();
    engine.scene.BeginBuild();
    root = engine.scene.CreateObject("Root");
    auto* boot = engine.scene.CreateObject("Bootstrap", root);
    bootstrap = &boot->AddComponent<Velbrook::Bootstrap>();
    // The config is a member of this fixture, so a test can change it before Start or compare its
    // address.
    bootstrap->config = &config;
    auto* inst = engine.scene.CreateObject("Installers", root);
    stateInstaller = &inst->AddComponent<Velbrook::GameStateInstaller>();
    playerInstaller = &inst->AddComponent<Velbrook::PlayerDataInstaller>();
    inst->AddComponent<Velbrook::InjectionsInstaller>();
    engine.scene.CreateObject("UI", root)->AddComponent<Velbrook::UIManager>();
  }
  ~FrameworkScene() {
    // Unload first, while the stores are current and the config is alive. Members are destroyed in
    // reverse order, so the engine goes last, after all of them.
    engine.UnloadScene();
    platform::Preferences::SetCurrent(nullptr);
    platform::Analytics::SetCurrent(nullptr);
  }

  Velbrook::GameStateComponent& State(Velbrook::GameStateID id) {
    auto* go = engine.scene.CreateObject("State" + std::to_string(static_cast<int>(id)), root);
    auto& c = go->AddComponent<Velbrook::GameStateComponent>();
    // Components wake only when the build closes, so setting the id after AddComponent is still
    // early enough.
    c.id = id;
    return c;
  }
  template <class S>
  S& System(Velbrook::GameStateComponent& state) {
    // Each system gets its own object under its state, so a test can add the same class twice.
    auto* go = engine.scene.CreateObject("System", state.gameObject());
    return go->AddComponent<S>();
  }
  // Closes the build (components wake) and runs the first frame, in which Bootstrap starts.
  void Start() {
    engine.scene.EndBuild();
    engine.Frame(1.0f / 60);
  }
};

}  // namespace testing_support
