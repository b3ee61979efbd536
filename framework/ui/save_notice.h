// SaveNotice: a short line on the game screen, "Progress cannot be saved on this device", shown
// while the store refuses the saved game: from the first refused save to the next one it keeps
// (PlayerDataInstaller::saveRefused). The game plays on meanwhile and every save tries again.
#pragma once

#include "platform/scene/component.h"

namespace platform {
class GameObject;
}

namespace Velbrook {

class PlayerDataInstaller;

class SaveNotice : public platform::Component {
 public:
  // Only the line on the screen: it catches up in the first frame somebody watches.
  static constexpr bool kCosmetic = true;
  static constexpr const char* kText = "Progress cannot be saved on this device";

  // Set by the scene: whose saves it follows, and the line it shows (hidden at the start).
  PlayerDataInstaller* installer = nullptr;
  platform::GameObject* line = nullptr;

  void LateUpdate() override;
  bool Shown() const { return shown_; }

 private:
  bool shown_ = false;
};

}  // namespace Velbrook
