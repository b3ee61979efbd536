// CatchUpProgress: what the screen shows while the time away is played out, when that takes a
// moment: a sheet over the whole screen (the farm behind it is not drawn before the time is
// played), the caption "Your farm kept working...", a bar and its percentage. The program shows
// it between the slices of the catch-up and hides it when the catch-up ends.
#pragma once

#include "platform/scene/component.h"

namespace platform {
class GameObject;
class Image;
class TextLabel;
}  // namespace platform

namespace Velbrook {

class CatchUpProgress : public platform::Component {
 public:
  static constexpr const char* kCaption = "Your farm kept working...";

  // Set by the scene: the sheet with everything on it (hidden at the start), the bar filled to
  // the share played, and the label of the percentage.
  platform::GameObject* view = nullptr;
  platform::Image* bar = nullptr;
  platform::TextLabel* percent = nullptr;

  // Shows the sheet with `share` (0..1) of the time played.
  void Show(double share);
  void Hide();
  bool shown() const { return shown_; }

 private:
  int shownPercent_ = -1;
  bool shown_ = false;
};

}  // namespace Velbrook
