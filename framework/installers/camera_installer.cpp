/*
 * Records each camera's unfitted view value once, then derives the fitted value from it for the
 * current screen. Process and AddCamera fill fovDictionary, Resize writes the results to the
 * cameras, and Update calls Resize when the screen differs from fittedFor_. Since a fit starts
 * from the recorded base, repeated resizes don't compound.
 */
#include "framework/installers/camera_installer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/input/input_state.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"

namespace Velbrook {

namespace {
float BaseValue(const platform::Camera* c) { return c->orthographic ? c->orthographicSize : c->fieldOfView; }
}  // namespace

void CameraInstaller::Process() {
  if (!scaleFOV) return;
  std::vector<platform::Camera*> list = cameras;
  if (allCameras) {
    list.clear();
    scene().FindObjectsOfType(list);
  }
  for (platform::Camera* c : list) fovDictionary[c] = BaseValue(c);
  Resize();
}

// Converts the vertical half-angle to a horizontal one at the target aspect, then back at the
// screen's. Base 60 with target 0.5625 on a 0.5 screen: 0.577 * 0.5625 / 0.5 = 0.650, giving about
// 66 degrees.
float CameraInstaller::FitValue(float base, float targetAspect, float screenAspect) {
  const double pi = 3.14159265358979323846;
  double h = std::atan(std::tan(base * pi / 360.0) * targetAspect);
  return static_cast<float>(2.0 * std::atan(std::tan(h) / screenAspect) * 180.0 / pi);
}

void CameraInstaller::Resize() {
  if (!scaleFOV) {
    platform::Log::Info("Resize is disabled in Installer's settings");
    return;
  }
  platform::Vector2 screen = platform::InputState::Current().screenSize();
  fittedFor_ = screen;
  float screenAspect = screen.x / screen.y;
  float targetAspect = targetResolution.x / targetResolution.y;
  if (clampAspectRatio) targetAspect = platform::Clamp(targetAspect, screenRatioClamp.x, screenRatioClamp.y);
  char line[160];
  std::snprintf(line, sizeof line, "Current screen size is %gx%g. Aspect ratio is %g", screen.x, screen.y,
                screenAspect);
  platform::Log::Info(line);
  for (auto& [camera, base] : fovDictionary) {
    float v = FitValue(base, targetAspect, screenAspect);
    // With the same base and target, a square screen fits to about 36, so 60 is kept.
    if (fitInside) v = std::max(v, base);
    if (camera->orthographic)
      camera->orthographicSize = v;
    else
      camera->fieldOfView = v;
  }
}

void CameraInstaller::Update() {
  if (!scaleFOV || fovDictionary.empty()) return;
  platform::Vector2 screen = platform::InputState::Current().screenSize();
  // A zero height or width would make the aspect ratio unusable as a divisor.
  if (screen.x > 0 && screen.y > 0 && !(screen == fittedFor_)) Resize();
}

void CameraInstaller::AddCamera(platform::Camera* camera, bool autoResize) {
  if (!scaleFOV) return;
  // Recording a camera again would take its already fitted value as the base.
  if (fovDictionary.count(camera)) {
    platform::Log::Info("Camera was already added");
    return;
  }
  fovDictionary[camera] = BaseValue(camera);
  if (autoResize) Resize();
}

}  // namespace Velbrook
