// UIManager: gathers the UI screens, offers the typed ones for injection, and opens and closes
// screens with the game states.
#pragma once

#include <map>
#include <stdexcept>
#include <typeindex>
#include <vector>

#include "framework/states/game_state_id.h"
#include "framework/ui/ui_screen.h"
#include "platform/scene/component.h"

namespace Velbrook {

class UIManager : public platform::Component {
 public:
  static std::map<std::type_index, UIScreen*> uiScreensByType;
  static std::vector<UIScreen*> uiScreens;

  void Start() override;
  void OnDestroy() override;
  // Before Bootstrap starts.
  int ExecutionOrder() const override { return 100; }

  static void CloseAllScreens();
  void TryOpenScreenWithState(GameStateID id);
  static void OpenScreen(std::type_index type);
  static void CloseScreen(std::type_index type);
  template <class T>
  static T* GetUIScreen() {
    auto it = uiScreensByType.find(std::type_index(typeid(T)));
    if (it == uiScreensByType.end()) throw std::runtime_error("no UI screen of the asked class is registered");
    return static_cast<T*>(it->second);
  }
};

}  // namespace Velbrook
