#include "platform/loop/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace platform {

int FramePacer::FramesDue(double nowSeconds) {
  if (!started_) {
    started_ = true;
    last_ = nowSeconds;
    owed_ = 0;
    return 1;
  }
  // A clock that stands still or steps back adds nothing.
  owed_ += std::max(0.0, nowSeconds - last_);
  last_ = nowSeconds;
  int frames = static_cast<int>(std::floor((owed_ + kEarlySeconds) / kFrameSeconds));
  frames = std::clamp(frames, 0, kMaxFramesPerDisplayFrame);
  owed_ -= frames * kFrameSeconds;
  // Still behind after the most a display frame may run: drop the rest, do not race through it.
  if (frames == kMaxFramesPerDisplayFrame) owed_ = std::min(owed_, 0.0);
  return frames;
}

double FramePacer::SecondsUntilNextFrame() const { return std::max(0.0, kFrameSeconds - kEarlySeconds - owed_); }

}  // namespace platform
