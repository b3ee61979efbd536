// Camera: a perspective or orthographic view of the scene from its object's transform.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;
  float nearClip = 0.3f;
  float farClip = 500.0f;
  Color background{0.55f, 0.78f, 0.95f, 1.0f};
  int depth = 0;  // cameras draw in ascending depth; the lowest is the main view

  void OnEnable() override;
  void OnDisable() override;
  // The enabled camera with the lowest depth, or null.
  static Camera* main();
};

}  // namespace platform
