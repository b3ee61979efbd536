// GameConfig: the designer's global tuning values (read from the level file).
#pragma once

#include <vector>

#include "framework/data/injectable.h"

namespace Velbrook {

class GameConfig : public IInjectable {
 public:
  float cloudMoveSpeed = 0;
  std::vector<float> timeToWater;
  std::vector<int> cost;
  float costFactor = 1;

  float CloudMoveSpeed() const { return cloudMoveSpeed; }
  const std::vector<float>& TimeToWater() const { return timeToWater; }
  const std::vector<int>& Cost() const { return cost; }
};

}  // namespace Velbrook
