/*
 * Brings a scene up in a fixed order: systems are gathered, installers run, the shared records are
 * picked, and the start events fire before the first state is entered. From then on the frame
 * updates go to the current state, and each state change is announced by an exit and an enter
 * event.
 */
#include "framework/bootstrap/bootstrap.h"

#include <algorithm>
#include <stdexcept>

#include "framework/bootstrap/installer.h"
#include "platform/loop/engine.h"

namespace Velbrook {

Bootstrap::Bootstrap() = default;
Bootstrap::~Bootstrap() = default;

std::function<void(int)>& Bootstrap::SceneLoader() {
  // One loader shared by all callers, empty until somebody assigns it.
  static std::function<void(int)> loader;
  return loader;
}

void Bootstrap::SaveGame() {
  if (Instance) Instance->SaveEvent.Invoke();
}

void Bootstrap::Start() {
  // 1-2. The configuration and a new game data record join the injection list.
  itemsToInject.push_back(config);
  ownedGameData_ = std::make_unique<Velbrook::GameData>();
  itemsToInject.push_back(ownedGameData_.get());

  // 3. Every game system on an active object, one per concrete class.
  std::vector<GameSystem*> found;
  scene().FindObjectsOfType(found);
  for (GameSystem* s : found) {
    // typeid of the dereferenced pointer gives the concrete class, so two different systems never
    // share a key.
    auto key = std::type_index(typeid(*s));
    if (!systems.emplace(key, s).second)
      throw std::runtime_error(std::string("the scene holds two systems of class ") + s->SystemClassName());
  }

  // 4. Installers.
  ProcessInstallers();

  // 5. The shared records, exactly of their classes.
  for (IInjectable* item : itemsToInject) {
    // An unset config is null here, and typeid on a dereferenced null pointer throws
    // std::bad_typeid.
    if (!item) continue;
    // The first match is kept, so the game data made above wins over any appended later.
    if (!gameData_ && typeid(*item) == typeid(Velbrook::GameData)) gameData_ = static_cast<Velbrook::GameData*>(item);
    if (!playerData_ && typeid(*item) == typeid(Velbrook::PlayerData))
      playerData_ = static_cast<Velbrook::PlayerData*>(item);
  }
  if (!playerData_) throw std::runtime_error("the scene has no PlayerDataInstaller: there is no player record");

  // 6-8.
  GamePreStartEvent.Invoke();
  GameStartEvent.Invoke();
  LaunchStates();
}

void Bootstrap::ProcessInstallers() {
  std::vector<Installer*> installers;
  scene().FindObjectsOfType(installers);
  // Installers of equal Order keep the order in which they were found.
  std::stable_sort(installers.begin(), installers.end(),
                   [](Installer* a, Installer* b) { return a->Order() < b->Order(); });
  for (Installer* i : installers) i->Process();
}

void Bootstrap::LaunchStates() {
  // Each state is entered in turn, so the last in the list stays current.
  for (GameStateID id : launchStates) ChangeGameState(id);
}

void Bootstrap::ChangeGameState(GameStateID id) {
  if (currentState_) {
    StateExitEvent.Invoke(currentState_->ID());
    lastState_ = currentState_;
  }
  fsm->ChangeState(id);
  StateEnterEvent.Invoke(id);
  // Refreshed last: during both events GetCurrentGamestateID still answers with the state being
  // left, or Loading on the first change.
  currentState_ = fsm->CurrentState();
}

// The end and save events fire even with no loader set. The delayed call captures only the index,
// so it does not need this object to be alive.
void Bootstrap::GameRestart(int sceneIndex) {
  GameEndEvent.Invoke();
  SaveEvent.Invoke();
  // The scene is rebuilt outside of this call, once the frame's updates are over.
  if (SceneLoader()) platform::Engine::Current().RunLater([sceneIndex] { SceneLoader()(sceneIndex); });
}

GameStateID Bootstrap::GetCurrentGamestateID() const {
  return currentState_ ? currentState_->ID() : GameStateID::Loading;
}
GameStateID Bootstrap::GetLastGamestateID() const { return lastState_ ? lastState_->ID() : GameStateID::Loading; }

void Bootstrap::Update() {
  if (currentState_) currentState_->Update();
}
void Bootstrap::LateUpdate() {
  if (currentState_) currentState_->LateUpdate();
}
void Bootstrap::FixedUpdate() {
  if (currentState_) currentState_->FixedUpdate();
}

}  // namespace Velbrook
