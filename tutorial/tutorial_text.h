// TutorialText: the tutorial's caption, a text label in the world beside the arrow.
#pragma once

#include "platform/scene/component.h"

namespace platform {
class TextLabel;
}

class TutorialText : public platform::Component {
 public:
  // The caption's label (editor-set): a world label that faces the camera; its size is in world
  // units times the caption object's scale, which the arrow tweens between 0 and 0.007.
  platform::TextLabel* text = nullptr;
};
