// InjectionsInstaller: at pre-start, hands the injection list to the systems by type.
#pragma once

#include <vector>

#include "framework/bootstrap/installer.h"
#include "framework/data/injectable.h"
#include "framework/states/game_system.h"

namespace Velbrook {

class InjectionsInstaller : public Installer {
 public:
  std::vector<IInjectable*> additionalInjections;

  int Order() const override { return 100; }
  void Process() override;

  void Inject();
  static void Inject(const std::vector<GameSystem*>& systems, const std::vector<IInjectable*>& injections);
  static void Process(const std::vector<GameSystem*>& systems, const std::vector<IInjectable*>& injections) {
    Inject(systems, injections);
  }
};

}  // namespace Velbrook
