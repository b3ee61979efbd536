// Game time: the frame time, the fixed physics step and the running clock.
#pragma once

#include <cstdint>

namespace platform {

struct TimeState {
  float deltaTime = 0;               // this frame's time (the fixed step while a physics step runs)
  float frameDeltaTime = 0;          // this frame's time, also during physics steps
  float fixedDeltaTime = 0.02f;      // physics step length
  float maximumDeltaTime = 0.3333f;  // longer frames are cut to this
  double time = 0;                   // game time at the start of this frame
  std::uint64_t frameCount = 0;
  int targetFrameRate = 60;
  bool inFixedStep = false;
};

// Read access from gameplay code, for the engine that is running.
struct Time {
  static float deltaTime();
  static float fixedDeltaTime();
  static double time();
  static std::uint64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace platform
