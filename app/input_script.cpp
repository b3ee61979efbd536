#include "app/input_script.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/input/joystick.h"
#include "platform/loop/time.h"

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
    if (!(fields >> t)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      throw std::runtime_error(fileName + ":" + std::to_string(number) + ": expected \"T X Y\" (seconds, joystick x, joystick y)");
    }
    if (!(fields >> x >> y) || (fields >> extra))
      throw std::runtime_error(fileName + ":" + std::to_string(number) + ": expected \"T X Y\" (seconds, joystick x, joystick y)");
    if (!std::isfinite(t) || t < 0 || !std::isfinite(x) || !std::isfinite(y) || x < -1 || x > 1 || y < -1 || y > 1)
      throw std::runtime_error(fileName + ":" + std::to_string(number) + ": expected T >= 0 and X, Y from -1 to 1");
    if (!steps.empty() && t < steps.back().time)
      throw std::runtime_error(fileName + ":" + std::to_string(number) + ": times must not go backwards");
    steps.push_back({t, x, y});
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
  double now = platform::Time::time();
  while (next_ < steps_.size() && steps_[next_].time <= now + 1e-9) {
    stick_->SetScriptedAxes(steps_[next_].x, steps_[next_].y);
    ++next_;
  }
}

void ScriptedJoystick::Update() { Apply(); }
void ScriptedJoystick::FixedUpdate() { Apply(); }

}  // namespace app
