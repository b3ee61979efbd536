// Timed routines on C++20 coroutines.
//
//   Routine Blink(GameObject* go) {
//     for (;;) { go->SetActive(!go->activeSelf()); co_await WaitSeconds{0.5f}; }
//   }
//   RoutineHandle h = component->StartCoroutine(Blink(go));
//
// A Routine is a shared reference to one coroutine frame, like an enumerator object: it does
// nothing until it is started, and starting runs it at once up to its first wait. Stopping a
// started routine takes it off the scheduler but keeps its state, so starting the same Routine
// again continues where it stood. Frames come from a pooled allocator, so a steady stream of
// short routines costs no heap traffic once the pools have warmed up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>

#include "platform/core/coro.h"

namespace platform {

enum class WakeKind : std::uint8_t { Now, NextFrame, Time, FramesOrWatched };

class Routine {
 public:
  struct promise_type {
    int refs = 0;
    WakeKind wake = WakeKind::Now;
    std::uint64_t wakeFrame = 0;
    double wakeTime = 0;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(const Routine& o) : h_(o.h_) { AddRef(); }
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(const Routine& o) {
    if (this != &o) {
      Release();
      h_ = o.h_;
      AddRef();
    }
    return *this;
  }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Release();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  ~Routine() { Release(); }

  bool Valid() const { return static_cast<bool>(h_); }
  bool Done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }
  bool operator==(const Routine& o) const { return h_ == o.h_; }
  void Reset() { Release(); }

 private:
  explicit Routine(Handle h) : h_(h) { AddRef(); }
  void AddRef() {
    if (h_) ++h_.promise().refs;
  }
  void Release() {
    if (h_ && --h_.promise().refs == 0) h_.destroy();
    h_ = nullptr;
  }
  Handle h_ = nullptr;
};

// co_await NextFrame{}: resume in the next frame's routine pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await WaitSeconds{s}: resume in the first routine pass at least s seconds of game time later
// (always at least one frame later).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await SleepFrames{n}: resume in the routine pass n frames later, or in the first pass in
// which somebody watches the frames again (RoutineScheduler::SetWatched), whichever comes first.
// For work that nobody needs to see frame by frame while the time away is played out.
struct SleepFrames {
  std::uint64_t frames;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Names a started routine; 0 means none. Stopping a handle whose routine has ended is harmless.
struct RoutineHandle {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace platform
