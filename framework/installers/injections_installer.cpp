/*
 * Process only subscribes; the work happens when Bootstrap raises its pre-start event. Inject then
 * gathers the systems and the injectable items, and each system declares its fields to one shared
 * Injector.
 */
#include "framework/installers/injections_installer.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/states/injector.h"

namespace Velbrook {

void GameSystem::DeclareInjections(Injector& injector) {
  injector.Field(player);
  injector.Field(config);
  injector.Field(game);
}

void InjectionsInstaller::Process() {
  // Waiting for the event lets items and systems registered after this installer ran take part.
  Bootstrap::Instance->GamePreStartEvent.Subscribe([this] { Inject(); }, this);
}

void InjectionsInstaller::Inject() {
  std::vector<GameSystem*> systems;
  for (auto& [type, s] : Bootstrap::Instance->systems) systems.push_back(s);
  std::vector<IInjectable*> injections = Bootstrap::Instance->itemsToInject;
  injections.insert(injections.end(), additionalInjections.begin(), additionalInjections.end());
  Inject(systems, injections);
}

void InjectionsInstaller::Inject(const std::vector<GameSystem*>& systems, const std::vector<IInjectable*>& injections) {
  // With nothing to inject, the systems' fields stay untouched.
  if (injections.empty()) return;
  Injector injector(injections);
  for (GameSystem* s : systems) s->DeclareInjections(injector);
}

}  // namespace Velbrook
