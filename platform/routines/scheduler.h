// RoutineScheduler: runs the started routines once per frame, after the per-frame step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/routines/routine.h"

namespace platform {

class Component;

class RoutineScheduler {
 public:
  // Routines that can run at once before the scheduler's list grows; the frame pool holds as many
  // frames of the common (smallest) size class from the first routine on.
  static constexpr std::size_t kRoutinesAtOnce = 512;

  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts `r` for `owner` and runs it at once up to its first wait; `ownerLife` watches the
  // owner's lifetime (a routine whose owner went ends instead of running on). Returns no handle
  // when the routine ended in that first run (or had already ended).
  RoutineHandle Start(const Component* owner, std::weak_ptr<char> ownerLife, const Routine& r);
  void Stop(RoutineHandle h);
  void Stop(const Routine& r);
  void StopOwnedBy(const Component* owner);
  bool IsRunning(RoutineHandle h) const;
  std::size_t RunningCount() const;

  // One routine pass. `frame` is the frame number, `time` the game time in seconds.
  void Tick(std::uint64_t frame, double time);

  // The clock the waits read while a routine runs; set by the engine each frame.
  void SetClock(std::uint64_t frame, double time) {
    frame_ = frame;
    time_ = time;
  }
  std::uint64_t frame() const { return frame_; }
  double time() const { return time_; }
  // Whether anybody watches the frames (the engine says so): a SleepFrames wait ends early in the
  // first pass that is watched.
  void SetWatched(bool on) { watched_ = on; }

  static RoutineScheduler& Current();

 private:
  struct Entry {
    Routine routine;
    const Component* owner;
    std::weak_ptr<char> ownerLife;
    std::uint32_t id;
    bool stopped;
    // The routine's wait, as it stood when it last suspended: a pass finds what is due without
    // reaching into every routine's frame.
    WakeKind wake = WakeKind::Now;
    std::uint64_t wakeFrame = 0;
    double wakeTime = 0;
  };
  void Resume(std::size_t index);
  void Compact();

  std::vector<Entry> entries_;
  std::uint32_t lastId_ = 0;
  std::uint64_t frame_ = 0;
  double time_ = 0;
  int ticking_ = 0;
  bool dirty_ = false;
  bool watched_ = true;
  RoutineScheduler* previous_ = nullptr;
};

}  // namespace platform
