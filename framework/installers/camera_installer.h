// CameraInstaller: fits the cameras' view to the screen's aspect ratio, keeping the horizontal
// view that the target resolution would give.
#pragma once

#include <map>
#include <vector>

#include "framework/bootstrap/installer.h"
#include "platform/core/math.h"

namespace platform {
class Camera;
}

namespace Velbrook {

class CameraInstaller : public Installer {
 public:
  bool scaleFOV = true;
  bool allCameras = true;
  bool clampAspectRatio = false;
  std::vector<platform::Camera*> cameras;
  platform::Vector2 targetResolution{1080, 1920};
  platform::Vector2 screenRatioClamp{0, 1};
  // Off: every screen keeps the target's horizontal view. On: a screen wider than the target
  // keeps the target's vertical view instead, so that every screen shows at least the target's
  // view both ways (a level framed for the target is never cut on a wide screen).
  bool fitInside = false;

  int Order() const override { return 1000; }
  void Process() override;

  void AddCamera(platform::Camera* camera, bool autoResize);
  void Resize();
  // Fits again whenever the window or page changes size.
  void Update() override;
  // The fitted value for a camera with base value `base` (degrees or orthographic size).
  static float FitValue(float base, float targetAspect, float screenAspect);

 private:
  std::map<platform::Camera*, float> fovDictionary;
  platform::Vector2 fittedFor_{};
};

}  // namespace Velbrook
