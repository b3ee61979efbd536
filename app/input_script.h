// InputScript: a joystick script for headless runs. Lines "T X Y": from T seconds on the stick
// reads (X, Y); lines "T tap X Y": at T seconds the screen is tapped at (X, Y), fractions of its
// width and height from the bottom left (0..1), which presses the button shown there, as a finger
// would. '#' starts a comment; blank lines are ignored. Times must not go backwards.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace platform {
class Joystick;
}

namespace app {

struct InputStep {
  double time;
  float x, y;
  bool tap = false;  // a tap at (x, y) of the screen instead of a stick position
};

// Throws std::runtime_error naming the file and line of a bad entry.
std::vector<InputStep> ParseInputScript(const std::string& text, const std::string& fileName);
std::vector<InputStep> LoadInputScript(const std::string& path);

// Drives the joystick from a script, before the joystick's own frame step.
class ScriptedJoystick : public platform::Component {
 public:
  ScriptedJoystick(platform::Joystick* stick, std::vector<InputStep> steps);
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  int ExecutionOrder() const override { return -200; }
  // Game time at which the script's clock reads 0: the start, or the end of the time away that a
  // launch played out first.
  double origin = 0;

 private:
  void Apply();
  platform::Joystick* stick_;
  std::vector<InputStep> steps_;
  std::size_t next_ = 0;
};

}  // namespace app
