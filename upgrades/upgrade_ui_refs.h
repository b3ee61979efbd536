// UpgradeUiRefs: the on-screen controls of one upgrade (a row of an upgrade panel).
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class Button;
class TextLabel;
}  // namespace platform

class UpgradeUiRefs : public platform::Component {
 public:
  // Editor-set.
  platform::Button* button = nullptr;
  platform::TextLabel* costText = nullptr;
  platform::TextLabel* levelText = nullptr;
  // The pointing hand shown during the tutorial (the tutorial's TutorialFinger, in a folder above
  // the upgrades, which only hide it); may be absent.
  platform::Ref<platform::Component> tutorialFinger;
};
