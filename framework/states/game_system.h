// Game systems: components that receive the phase calls of the game state they belong to.
//
// A system class says which hooks it overrides with CLOUDACRE_SYSTEM(ClassName) in its body; the
// override test is then made at compile time: a hook counts as overridden when the class, or one
// of its bases between it and GameSystem, declares it. Phase lists hold exactly those systems.
#pragma once

#include <type_traits>

#include "framework/data/injectable.h"
#include "platform/scene/component.h"

namespace Velbrook {

class PlayerData;
class GameConfig;
class GameData;
class Injector;

enum Hook : unsigned {
  kOnGameStart = 1u << 0,
  kOnStateEnter = 1u << 1,
  kOnInit = 1u << 2,
  kOnUpdate = 1u << 3,
  kOnLateUpdate = 1u << 4,
  kOnFixedUpdate = 1u << 5,
  kOnCustomTick = 1u << 6,
  kOnStateExit = 1u << 7,
  kOnGameEnd = 1u << 8,
};

class IGameSystem {
 public:
  virtual ~IGameSystem() = default;
  virtual void OnGameStart() = 0;
  virtual void OnStateEnter() = 0;
  virtual void OnInit() = 0;
  virtual void OnUpdate() = 0;
  virtual void OnLateUpdate() = 0;
  virtual void OnFixedUpdate() = 0;
  virtual void OnCustomTick() = 0;
  virtual void OnStateExit() = 0;
  virtual void OnGameEnd() = 0;
  // Bit set of the hooks the system's class overrides.
  virtual unsigned OverriddenHooks() const = 0;
  virtual const char* SystemClassName() const = 0;
};

class GameSystem : public platform::Component, public IGameSystem {
 public:
  PlayerData* player = nullptr;
  GameData* game = nullptr;

  void OnCustomTick() override {}
  void OnFixedUpdate() override {}
  void OnGameEnd() override {}
  void OnGameStart() override {}
  void OnInit() override {}
  void OnLateUpdate() override {}
  void OnStateEnter() override {}
  void OnStateExit() override {}
  void OnUpdate() override {}

  unsigned OverriddenHooks() const override { return 0; }
  const char* SystemClassName() const override { return "GameSystem"; }

  // Declares the fields that receive items of the injection list; a class with injected fields of
  // its own overrides it and calls its base first.
  virtual void DeclareInjections(Injector& injector);

 protected:
  GameConfig* config = nullptr;
};

template <class T>
constexpr unsigned HookMaskOf() {
  unsigned m = 0;
  using Base = void (GameSystem::*)();
  if constexpr (!std::is_same_v<decltype(&T::OnGameStart), Base>) m |= kOnGameStart;
  if constexpr (!std::is_same_v<decltype(&T::OnStateEnter), Base>) m |= kOnStateEnter;
  if constexpr (!std::is_same_v<decltype(&T::OnInit), Base>) m |= kOnInit;
  if constexpr (!std::is_same_v<decltype(&T::OnUpdate), Base>) m |= kOnUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), Base>) m |= kOnLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), Base>) m |= kOnFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnCustomTick), Base>) m |= kOnCustomTick;
  if constexpr (!std::is_same_v<decltype(&T::OnStateExit), Base>) m |= kOnStateExit;
  if constexpr (!std::is_same_v<decltype(&T::OnGameEnd), Base>) m |= kOnGameEnd;
  return m;
}

}  // namespace Velbrook

// Put in the public part of every concrete system class.
#define CLOUDACRE_SYSTEM(T)                                                         \
  unsigned OverriddenHooks() const override { return ::Velbrook::HookMaskOf<T>(); } \
  const char* SystemClassName() const override { return #T; }
