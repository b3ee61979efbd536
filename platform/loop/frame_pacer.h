// FramePacer: the game's frame is 1/60 s on every build. A window or a web page is driven by the
// display's frames, whose rate is the display's (60, 90, 120, 144 Hz, or slower on a busy
// machine); the pacer says at each display frame how many game frames are due, so the game runs
// 60 frames per second of wall time, never more, whatever the display does: on a faster display
// some display frames run none, on a slower one a display frame runs several (at most six, a
// tenth of a second; time beyond that, such as a tab in the background, is dropped rather than
// caught up).
#pragma once

namespace platform {

class FramePacer {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60;
  static constexpr int kMaxFramesPerDisplayFrame = 6;
  // A display frame may come this much early and still run its game frame, so that a 60 Hz
  // display whose frames jitter runs one game frame at each of them.
  static constexpr double kEarlySeconds = kFrameSeconds / 4;

  // The game frames due at a display frame shown at `nowSeconds` (any clock that counts seconds
  // forwards). The first call always runs one.
  int FramesDue(double nowSeconds);
  // Seconds from the last call until the next game frame is due (0 when one is due already): a
  // loop whose display frame ran no game frame may wait this long instead of drawing again.
  double SecondsUntilNextFrame() const;
  // The length of one game frame, for Frame(dt).
  static float FrameSeconds() { return static_cast<float>(kFrameSeconds); }

 private:
  bool started_ = false;
  double last_ = 0;
  // Wall time passed minus game time run: how far the game lags behind the clock.
  double owed_ = 0;
};

}  // namespace platform
