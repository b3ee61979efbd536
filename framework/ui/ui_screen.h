// UIScreen: a panel of the interface that opens and closes with the game states.
#pragma once

#include <set>
#include <vector>

#include "framework/data/injectable.h"
#include "framework/states/game_state_id.h"
#include "platform/scene/component.h"

namespace platform {
class GameObject;
}

namespace Velbrook {

class IUIScreen {
 public:
  virtual ~IUIScreen() = default;
  virtual void Open() = 0;
  virtual void Close() = 0;
};

class UIScreen : public platform::Component, public IUIScreen, public IInjectable {
 public:
  bool shouldOpenWithState = true;
  bool getScreenFromChild = false;
  platform::GameObject* screen = nullptr;
  std::vector<GameStateID> statesToOpenWith;
  bool hideElementsOnOpen = false;
  bool showElementsOnHide = false;
  std::vector<platform::GameObject*> elementsToHideOnOpen;
  std::vector<platform::GameObject*> elementsToShowOnHide;
  std::set<GameStateID> statesMap;

  void Awake() override;
  void Open() override;
  void Close() override;
  // Wires the screen's own controls; called once by the UI manager.
  virtual void Subscribe() {}
  void TryOpenWithState(GameStateID id);
};

}  // namespace Velbrook
