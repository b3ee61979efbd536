// GrowthSystem: a scene component left over from the farm's first layout; it does nothing.
#pragma once

#include "platform/scene/component.h"

class GrowthSystem : public platform::Component {
 public:
  void Start() override;
  void Update() override;
};
