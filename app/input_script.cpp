/*
 * Reads timed stick positions and taps from text and replays them against the game clock. The
 * parser rejects times that go backwards, which lets Apply walk the list with one cursor, next_,
 * that only moves forward. Start takes over the stick; Update and FixedUpdate both call Apply, so
 * whichever runs first once a step is due plays it and the other finds it used up.
 */
#include "app/input_script.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/input/input_state.h"
#include "platform/input/joystick.h"
#include "platform/render/button.h"
#include "platform/time/time.h"

namespace app {

std::vector<InputStep> ParseInputScript(const std::string& text, const std::string& fileName) {
  std::vector<InputStep> steps;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    double t;
    float x, y;
    std::string extra;
    const std::string where = fileName + ":" + std::to_string(number) + ": ";
    const char* expected = "expected \"T X Y\" (seconds, joystick x, joystick y) or \"T tap X Y\"";
    // No number means either a blank line, skipped, or a bad one. '\r' counts as blank because
    // files are opened in binary mode and may keep it.
    if (!(fields >> t)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      throw std::runtime_error(where + expected);
    }
    bool tap = false;
    if (fields >> std::ws; fields.peek() == 't') {
      std::string word;
      fields >> word;
      if (word != "tap") throw std::runtime_error(where + expected);
      tap = true;
    }
    // The read of `extra` has to fail: "1 0 0 7" is refused for its fourth field.
    if (!(fields >> x >> y) || (fields >> extra)) throw std::runtime_error(where + expected);
    // NaN must be caught here, as every range comparison below would be false for it and let it
    // through.
    if (!std::isfinite(t) || t < 0 || !std::isfinite(x) || !std::isfinite(y))
      throw std::runtime_error(where + "expected T >= 0 and X, Y from -1 to 1 (a tap: from 0 to 1)");
    if (tap && (x < 0 || x > 1 || y < 0 || y > 1))
      throw std::runtime_error(where + "expected a tap at X, Y from 0 to 1 (fractions of the screen)");
    if (!tap && (x < -1 || x > 1 || y < -1 || y > 1))
      throw std::runtime_error(where + "expected T >= 0 and X, Y from -1 to 1");
    // Equal times are allowed and play in the order of the file.
    if (!steps.empty() && t < steps.back().time) throw std::runtime_error(where + "times must not go backwards");
    steps.push_back({t, x, y, tap});
  }
  return steps;
}

std::vector<InputStep> LoadInputScript(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error(path + ": cannot open the input script");
  std::stringstream ss;
  ss << f.rdbuf();
  return ParseInputScript(ss.str(), path);
}

ScriptedJoystick::ScriptedJoystick(platform::Joystick* stick, std::vector<InputStep> steps)
    : stick_(stick), steps_(std::move(steps)) {}

void ScriptedJoystick::Start() {
  stick_->SetScripted(true);
  Apply();
}

void ScriptedJoystick::Apply() {
  // The game clock counts from the first frame; the script's times are seconds of play.
  double now = platform::Time::time() - origin;
  // Plays everything due in one call, so after a long frame the last stick position wins but each
  // tap is still tried. The slack lets a step at 0.5 play when rounding makes the clock read
  // 0.4999999999.
  while (next_ < steps_.size() && steps_[next_].time <= now + 1e-9) {
    const InputStep& step = steps_[next_++];
    if (!step.tap) {
      stick_->SetScriptedAxes(step.x, step.y);
      continue;
    }
    // A tap presses the button shown at that point of the screen, if any (a press and a release
    // on the same button).
    const platform::Vector2 screen = platform::InputState::Current().screenSize();
    // Fractions become screen units here: (0.5, 0.25) on a 400 by 800 screen looks at (200, 200).
    if (platform::Button* button =
            platform::UiPointerRouter::ButtonAt(scene(), {step.x * screen.x, step.y * screen.y}, screen))
      if (button->isActiveAndEnabled()) button->Press();
  }
}

void ScriptedJoystick::Update() { Apply(); }
void ScriptedJoystick::FixedUpdate() { Apply(); }

}  // namespace app
