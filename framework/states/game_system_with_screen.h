// GameSystemWithScreen<T>: a system that receives the one UI screen of class T by injection.
#pragma once

#include "framework/states/game_system.h"
#include "framework/states/injector.h"

namespace Velbrook {

template <class T>
class GameSystemWithScreen : public GameSystem {
 public:
  void DeclareInjections(Injector& injector) override {
    GameSystem::DeclareInjections(injector);
    injector.Field(screen);
  }

 protected:
  T* screen = nullptr;
};

}  // namespace Velbrook
