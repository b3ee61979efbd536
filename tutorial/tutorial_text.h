// TutorialText: the tutorial's caption, a text label in the world beside the arrow.
#pragma once

#include <string>
#include <string_view>

#include "platform/scene/component.h"

namespace platform {
class TextLabel;
}

class TutorialText : public platform::Component {
 public:
  // The caption's label (editor-set): a world label that faces the camera; its size is in world
  // units times the caption object's scale, which the arrow tweens between 0 and 0.007.
  platform::TextLabel* text = nullptr;
  // A caption longer than this many characters is shown on two lines, broken at the space nearest
  // its middle (0: always one line). The words stay as they are.
  int maxLineLength = 0;

  // Shows `caption` on the label, on two lines when it is too long for one.
  void Show(std::string_view caption);
  // The caption as Show lays it out.
  static std::string Lines(std::string_view caption, int maxLineLength);
};
