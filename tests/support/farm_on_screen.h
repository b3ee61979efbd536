// The shipped farm built for a screen, without a window: the upright phone (390x844 CSS pixels at
// a device pixel ratio of 3, drawn into a buffer of at most 2 pixels per CSS pixel: 780x1688) and
// the window (540x960), with the helpers the tests of what the screen shows share: the frame's
// view, a world point projected as the renderer does, the cloud put somewhere.
#pragma once

#include <algorithm>

#include "framework/data/game_data.h"
#include "level/farm_builder.h"
#include "level/level_data.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/render/gl/frame_view.h"
#include "platform/scene/game_object.h"
#include "player/player_component.h"
#include "support/farm_session.h"

namespace farm_on_screen {

struct Screen {
  const char* name;
  int width, height;   // drawing buffer pixels
  float pixelsPerCss;  // drawing buffer pixels per CSS pixel
  float cssWidth() const { return static_cast<float>(width) / pixelsPerCss; }
};
// The phone: 390x844 CSS pixels at ratio 3, its buffer capped at 2 pixels per CSS pixel.
inline constexpr Screen kPhone{"phone", 780, 1688, 2.0f};
inline constexpr Screen kWindow{"window", 540, 960, 1.0f};
inline constexpr Screen kScreens[] = {kPhone, kWindow};

// The shipped level, read once.
inline const level::LevelData& ShippedLevel() {
  static const level::LevelData data = level::LoadLevelFile(test_support::ShippedLevelPath());
  return data;
}

// The shipped farm (seed 1, no autopilot) on a screen of `s`, three frames in.
struct Farm : test_support::FarmSession {
  level::LevelData data = ShippedLevel();
  Screen screen;

  // `tutorialDone`: false starts a new player in the tutorial.
  explicit Farm(Screen s, bool tutorialDone = true)
      : FarmSession(
            ShippedLevel(),
            [tutorialDone](platform::MemoryPreferences& p) {
              if (!tutorialDone) p.DeleteKey("Tutorial");
            },
            /*autopilot=*/false, /*seed=*/1),
        screen(s) {
    engine->input.SetScreenSize({static_cast<float>(s.width), static_cast<float>(s.height)});
    Frames(3);
  }
  platform::gl::FrameView View() {
    return platform::gl::MakeFrameView(platform::Camera::main(), screen.width, screen.height);
  }
  // Puts the cloud at (x, z) and lets the camera settle there.
  void CloudAt(float x, float z) {
    platform::Transform& t = farm.cloud->transform();
    t.SetPosition({x, t.position().y, z});
    if (auto* rig = platform::Camera::main()->gameObject()->GetComponent<platform::CameraRig>()) rig->SnapNext();
    engine->Frame(1.0f / 60);
  }
};

// A world point in drawing-buffer pixels (origin bottom left); w <= 0 behind the camera.
inline platform::Vector2 Project(const platform::gl::FrameView& v, platform::Vector3 p, float* wOut = nullptr) {
  const platform::gl::Mat4& m = v.viewProj;
  float x = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3);
  float y = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
  float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
  if (wOut) *wOut = w;
  return {(x / w + 1) * 0.5f * static_cast<float>(v.width), (y / w + 1) * 0.5f * static_cast<float>(v.height)};
}

inline bool OnScreen(const platform::gl::FrameView& v, platform::Vector3 p) {
  float w = 0;
  platform::Vector2 s = Project(v, p, &w);
  return w > 0 && s.x >= 0 && s.x <= static_cast<float>(v.width) && s.y >= 0 && s.y <= static_cast<float>(v.height);
}

// A rectangle on the screen (pixels or reference units).
struct Rect {
  float x0, y0, x1, y1;
  bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Inside(const Rect& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
  Rect Union(const Rect& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
};

}  // namespace farm_on_screen
