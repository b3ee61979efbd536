// Game time: the frame time, the fixed physics step and the running clock. The engine owns one
// clock and advances it (platform/loop/engine.h); the game reads it through Time.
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
  // The running engine's clock, or null when no engine runs. An engine makes its clock the
  // running one for as long as it lives, and gives the place back to the one before it.
  static TimeState* Current();
  static TimeState* SetCurrent(TimeState* clock);  // returns the clock that was running

  static float deltaTime();
  static float fixedDeltaTime();
  static double time();
  static std::uint64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace platform
