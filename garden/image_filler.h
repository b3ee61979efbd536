// ImageFiller: a scene component placed beside some progress images; it does nothing.
#pragma once

#include "platform/scene/component.h"

class ImageFiller : public platform::Component {
 public:
  void Start() override;
  void Update() override;
};
